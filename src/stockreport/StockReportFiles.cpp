#include "stockreport/StockReportFiles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "export/CsvFile.h"
#include "export/ReportPdf.h"
#include "export/XlsxSheet.h"
#include "export/XlsxWorkbook.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/ReportRows.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/DisplayFormat.h"
#include "platform/variant/FormatSettings.h"
#include "platform/variant/NumericOverflow.h"
#include "stockreport/StockReport.h"

namespace est03 {

namespace {

// Counts pages and lets them go.
class PageCounter : public report::PageSink {
public:
    void page(report::Page&&) override { ++pages; }
    void finish(const std::vector<int>&, std::vector<report::OutlineNode>) override {}
    int pages = 0;
};

bool isDate(const Variant& v)
{
    return v.type() == varDate;
}

} // namespace

void StockReportFiles::Totals::add(const db::Field* boxesField, const db::Field* weightField)
{
    ++rows;
    if (boxesField && !boxesField->isNull())
        boxes += boxesField->asInteger();
    if (weightField && !weightField->isNull())
        weight = NumericOverflow::checked(weight + weightField->asFloat());
}

namespace {

// Adds each summary row to the totals as the report reads it.
class TotallingPipeline : public report::DataPipeline {
public:
    TotallingPipeline(report::DataPipeline& rows, db::Query& summary, StockReportFiles::Totals& totals)
        : m_rows(rows), m_summary(summary), m_totals(totals)
    {
    }
    void first() override
    {
        m_totals = {};
        m_rows.first();
        m_boxes = m_summary.findField("CAIXAS");
        m_weight = m_summary.findField("PESO");
        count();
    }
    void next() override
    {
        m_rows.next();
        count();
    }
    bool eof() const override { return m_rows.eof(); }
    Variant value(const QString& field) const override { return m_rows.value(field); }

private:
    void count()
    {
        if (!m_rows.eof())
            m_totals.add(m_boxes, m_weight);
    }

    report::DataPipeline& m_rows;
    db::Query& m_summary;
    StockReportFiles::Totals& m_totals;
    db::Field* m_boxes = nullptr;
    db::Field* m_weight = nullptr;
};

// Lays the report out (into a file or a page count), totalling the summary
// rows on the way; the layout's pages are what it returns.
StockReportFiles::Written layOut(StockReport& report, const std::function<int(report::ReportDefinition&)>& run)
{
    report::ReportDefinition& definition = report.definition();
    StockReportFiles::Written written;
    TotallingPipeline rows(*definition.pipeline, report.summary(), written.totals);
    report::DataPipeline* own = definition.pipeline;
    definition.pipeline = &rows;
    struct Restore {
        report::ReportDefinition& d;
        report::DataPipeline* p;
        ~Restore() { d.pipeline = p; }
    } restore{definition, own};
    written.pages = run(definition);
    return written;
}

using Column = report::ReportRows::Column;

// The decimals a number format prints ("#,0.000" gives 3): a cell holds the
// value the report prints, not the binary noise of a sum.
int decimalsOf(const QString& format)
{
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    int n = 0;
    for (qsizetype i = dot + 1; dot >= 0 && i < format.size() && format[i] == QLatin1Char('0'); ++i)
        ++n;
    return n;
}

double asPrinted(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// A row's keys: the fields its group headers print, then its own columns (its
// texts and dates only, unless its quantities too), each field once.
std::vector<Column> rowColumns(const report::ReportRows& rows, bool quantities)
{
    std::vector<Column> out;
    auto add = [&out](const Column& c) {
        if (std::none_of(out.begin(), out.end(), [&c](const Column& o) { return o.field == c.field; }))
            out.push_back(c);
    };
    for (const Column& c : rows.groupColumns())
        add(c);
    for (const Column& c : rows.columns())
        if (quantities || !c.format.contains(QLatin1Char('0')))
            add(c);
    return out;
}

// Each column as wide as its head and the widest value it shows as printed (a
// number wider than its cell shows as "###"), up to a limit. A column's widest
// number is its largest in size, formatted once at the end.
class ColumnWidths {
public:
    explicit ColumnWidths(std::vector<QString> formats)
        : m_formats(std::move(formats)), m_widths(m_formats.size(), 0), m_largest(m_formats.size(), 0)
    {
    }
    void text(size_t i, qsizetype size) { m_widths[i] = std::max(m_widths[i], size); }
    // A text that runs over the first two columns (a total's caption): the second widens for it.
    void overFirstTwo(qsizetype size) { m_overFirstTwo = std::max(m_overFirstTwo, size); }
    void value(size_t i, const Variant& v)
    {
        if (v.isNumeric()) {
            if (std::abs(v.toDouble()) > std::abs(m_largest[i]))
                m_largest[i] = v.toDouble();
        } else if (!v.isEmptyOrNull()) {
            text(i, isDate(v) ? qsizetype(10) : QString::fromStdString(v.toString()).size());
        }
    }
    void apply(XlsxSheet& sheet) const
    {
        constexpr qsizetype kWidest = 60;
        std::vector<qsizetype> widths(m_widths.size());
        for (size_t i = 0; i < m_widths.size(); ++i) {
            const std::string number = m_formats[i].isEmpty()
                ? floatToStr(m_largest[i], FormatSettings::library())
                : formatFloat(m_formats[i].toStdString(), m_largest[i], FormatSettings::library());
            widths[i] = std::min(std::max(m_widths[i], static_cast<qsizetype>(number.size())), kWidest);
        }
        if (widths.size() > 1)
            widths[1] = std::min(std::max(widths[1], m_overFirstTwo - widths[0] - 2), kWidest);
        for (size_t i = 0; i < widths.size(); ++i)
            sheet.setColumnWidth(static_cast<int>(i), static_cast<double>(widths[i] + 2));
    }

private:
    std::vector<QString> m_formats;
    std::vector<qsizetype> m_widths;
    std::vector<double> m_largest;
    qsizetype m_overFirstTwo = 0;
};

std::vector<QString> formatsOf(const std::vector<Column>& columns)
{
    std::vector<QString> formats;
    for (const Column& c : columns)
        formats.push_back(c.format);
    return formats;
}

// The report's rows under its heads: the heads spanning several columns above
// the columns' own, frozen and repeated on each printed page; rows folding one
// outline level below their group's total, nested per group, so that level 1
// shows the grand total and level 2 the outer group's totals.
void writeStock(XlsxWorkbook& book, XlsxSheet sheet, const report::ReportDefinition& definition,
                const report::ReportRows& rows, const QString& title)
{
    const std::vector<Column>& columns = rows.columns();
    XlsxWorkbook::Format bold = book.format({.bold = true});
    std::vector<XlsxWorkbook::Format> formats, totalFormats;
    std::vector<int> decimals;
    for (const Column& c : columns) {
        const std::string number = c.format.isEmpty() ? std::string() : XlsxWorkbook::excelNumberFormat(c.format);
        formats.push_back(c.format.isEmpty() ? nullptr : book.format({.number = number}));
        totalFormats.push_back(book.format({.number = number, .bold = true}));
        decimals.push_back(decimalsOf(c.format));
    }
    XlsxWorkbook::Format date = book.format({.number = "dd/mm/yyyy"});
    XlsxWorkbook::Format totalDate = book.format({.number = "dd/mm/yyyy", .bold = true});
    ColumnWidths widths(formatsOf(columns));
    int row = 0;
    if (std::any_of(columns.begin(), columns.end(), [](const Column& c) { return !c.span.isEmpty(); })) {
        XlsxWorkbook::Format spanFormat = book.format({.bold = true, .align = XlsxStyle::Align::Centre});
        for (size_t i = 0, j = 0; i < columns.size(); i = j + 1) {
            for (j = i; j + 1 < columns.size() && columns[j + 1].span == columns[i].span;)
                ++j;
            if (columns[i].span.isEmpty())
                continue;
            if (j > i)
                sheet.merge(row, static_cast<int>(i), static_cast<int>(j), columns[i].span, spanFormat);
            else
                sheet.text(row, static_cast<int>(i), columns[i].span, spanFormat);
        }
        ++row;
    }
    // Over right-aligned figures.
    XlsxWorkbook::Format numberHead = book.format({.bold = true, .align = XlsxStyle::Align::Right});
    for (size_t i = 0; i < columns.size(); ++i) {
        sheet.text(row, static_cast<int>(i), columns[i].title,
                   columns[i].format.contains(QLatin1Char('0')) ? numberHead : bold);
        widths.text(i, columns[i].title.size());
    }
    ++row;
    sheet.freezeRows(row);
    sheet.repeatRows(0, row - 1);
    sheet.setPrintLayout(title);

    const int groups = static_cast<int>(definition.groups.size());
    rows.run([&](const report::ReportRows::Row& r) {
        using Kind = report::ReportRows::Row::Kind;
        const int outline = r.kind == Kind::Detail ? groups + 1
            : r.kind == Kind::GroupHeader          ? r.level + 2
            : r.kind == Kind::GroupFooter          ? r.level + 1
                                                   : 0;
        sheet.setOutlineLevel(row, outline);
        if (r.kind == Kind::GroupHeader) {
            sheet.text(row++, 0, r.label, bold);
            return;
        }
        const bool total = r.kind != Kind::Detail;
        if (total) {
            const QString caption = r.kind == Kind::Total ? QStringLiteral("Total Geral") : QStringLiteral("Total ") + r.label;
            sheet.text(row, 0, caption, bold);
            widths.overFirstTwo(caption.size() + 2);   // bold
        }
        for (size_t i = 0; i < r.values.size(); ++i) {
            const Variant& v = r.values[i];
            if (v.isEmptyOrNull() || (total && i == 0))
                continue;
            widths.value(i, v);
            // A cell holds the value the report prints, not the binary noise of a sum.
            const Variant printed = v.isNumeric() ? Variant::real(asPrinted(v.toDouble(), decimals[i])) : v;
            sheet.value(row, static_cast<int>(i), printed, total ? totalFormats[i] : formats[i], total ? totalDate : date);
        }
        ++row;
    });
    widths.apply(sheet);
}

// The heads of the list fields on the box sheet; the list's session user is not a box's.
QString boxHead(const std::string& field)
{
    static const std::map<std::string, QString> heads = {{"ID", QStringLiteral("Id")},
                                                         {"NUMERO_CAIXA", QStringLiteral("Etiqueta")},
                                                         {"PESO", QStringLiteral("Peso")},
                                                         {"DATA_PRODUCAO", QStringLiteral("Produção")}};
    const auto it = heads.find(field);
    return it == heads.end() ? QString::fromStdString(field) : it->second;
}

// Every box behind every summary row once: the row's keys, the list it prints
// in, and the box, under a filter.
void writeBoxes(XlsxWorkbook& book, XlsxSheet sheet, StockReport& report, const report::ReportRows& rows,
                const std::vector<StockReport::LabelList>& lists)
{
    db::Query& summary = report.summary();
    const std::vector<Column> keys = rowColumns(rows, false);
    // The lists' fields side by side by name (the two lists need not have the same
    // ones), read from the first row's lists: the sheet is written row by row.
    std::vector<std::string> fields;
    summary.first();
    for (const StockReport::LabelList& list : lists) {
        if (summary.eof())
            break;
        list.query->close();
        list.query->open();
        for (int i = 0; i < list.query->fieldCount(); ++i) {
            const std::string name = list.query->field(i).fieldName();
            if (name != "USUARIO" && std::find(fields.begin(), fields.end(), name) == fields.end())
                fields.push_back(name);
        }
    }
    std::vector<QString> heads, formats;
    for (const Column& k : keys) {
        heads.push_back(k.title);
        formats.push_back(k.format);
    }
    heads.push_back(QStringLiteral("Lista"));
    formats.push_back({});
    for (const std::string& f : fields) {
        heads.push_back(boxHead(f));
        formats.push_back(f == "PESO" ? QStringLiteral("#,0.000") : QString());
    }
    std::vector<XlsxWorkbook::Format> cellFormats;
    for (const QString& f : formats)
        cellFormats.push_back(f.isEmpty() ? nullptr : book.format({.number = XlsxWorkbook::excelNumberFormat(f)}));
    XlsxWorkbook::Format date = book.format({.number = "dd/mm/yyyy"});
    ColumnWidths widths(formats);
    XlsxWorkbook::Format bold = book.format({.bold = true});
    for (size_t i = 0; i < heads.size(); ++i) {
        sheet.text(0, static_cast<int>(i), heads[i], bold);
        widths.text(i, heads[i].size() + 2);   // room for the filter's button
    }
    sheet.freezeRows(1);
    auto write = [&](int r, size_t col, const Variant& v) {
        widths.value(col, v);
        sheet.value(r, static_cast<int>(col), v, cellFormats[col], date);
    };
    const size_t firstField = keys.size() + 1;
    int r = 1;
    for (; !summary.eof(); summary.next())
        for (const StockReport::LabelList& list : lists) {
            db::Query& q = *list.query;
            q.close();
            q.open();
            for (; !q.eof(); q.next(), ++r) {
                for (size_t k = 0; k < keys.size(); ++k)
                    write(r, k, summary.fieldByName(keys[k].field.toStdString()).value());
                write(r, keys.size(), Variant::string(list.caption.toStdString()));
                for (int i = 0; i < q.fieldCount(); ++i) {
                    const auto at = std::find(fields.begin(), fields.end(), q.field(i).fieldName());
                    if (at != fields.end())
                        write(r, firstField + static_cast<size_t>(at - fields.begin()), q.field(i).value());
                }
            }
        }
    sheet.setAutofilter(r - 1, static_cast<int>(heads.size() - 1));
    widths.apply(sheet);
}

// The title and each filter as its caption and the text the page header shows for it.
void writeFilters(XlsxWorkbook& book, XlsxSheet sheet, const StockReportFiles::Description& description)
{
    XlsxWorkbook::Format bold = book.format({.bold = true});
    sheet.text(0, 0, description.title, book.format({.bold = true, .fontSize = 14}));
    ColumnWidths widths({{}, {}});
    int row = 2;
    for (const auto& [caption, value] : description.filters) {
        sheet.text(row, 0, caption, bold);
        sheet.text(row++, 1, value);
        widths.text(0, caption.size());
        widths.text(1, value.size());
    }
    widths.apply(sheet);
    sheet.fitToPageWidth();   // a caption and its value on one printed line
}

} // namespace

StockReportFiles::Written StockReportFiles::pdf(StockReport& report, OutputFile& out,
                                                const report::Paginator::Progress& progress)
{
    // The document's title is the report's, as its header writes it.
    const Description description = report.describe();
    Written written = layOut(report, [&](report::ReportDefinition& definition) {
        return ReportPdf::write(definition, out, description.title, progress);
    });
    written.description = description;
    return written;
}

StockReportFiles::Written StockReportFiles::csv(StockReport& report, OutputFile& out)
{
    Written written;
    written.description = report.describe();
    CsvFile file(out);
    db::Query& summary = report.summary();
    const std::vector<Column> fields = rowColumns(report::ReportRows(report.definition()), true);
    // A head line of the report's fields in lower case.
    QStringList head;
    for (const Column& f : fields)
        head << f.field.toLower();
    file.writeRow(head);
    const db::Field* boxes = summary.findField("CAIXAS");
    const db::Field* weight = summary.findField("PESO");
    std::vector<Variant> row;
    for (summary.first(); !summary.eof(); summary.next()) {
        written.totals.add(boxes, weight);
        row.clear();
        for (const Column& f : fields)
            row.push_back(summary.fieldByName(f.field.toStdString()).value());
        file.writeRow(row);
    }
    file.finish();
    return written;
}

StockReportFiles::Written StockReportFiles::xlsx(StockReport& report, OutputFile& out, bool labels,
                                                 const report::Paginator::Progress& progress)
{
    // The pages first: the workbook appears under its name last of all.
    Written written = layOut(report, [&](report::ReportDefinition& definition) {
        PageCounter counter;
        report::Paginator(definition, FormatSettings::library(), DateTime::now()).run(counter, progress);
        return counter.pages;
    });
    XlsxWorkbook book(out);
    // The stock first, where the workbook opens; the boxes; the run's filters on a
    // sheet of their own, so that freezing the heads freezes nothing else.
    XlsxSheet sheet = book.addSheet(QStringLiteral("Estoque"));
    const std::vector<StockReport::LabelList> lists = labels ? report.labelLists() : std::vector<StockReport::LabelList>();
    std::optional<XlsxSheet> boxes;
    if (!lists.empty())
        boxes = book.addSheet(QStringLiteral("Etiquetas"));
    XlsxSheet filters = book.addSheet(QStringLiteral("Filtros"));

    report::ReportDefinition& definition = report.definition();
    // Read at the summary's first row, as the page header shows them.
    const Description description = report.describe();
    const report::ReportRows rows(definition);
    writeStock(book, sheet, definition, rows, description.title);
    if (boxes)
        writeBoxes(book, *boxes, report, rows, lists);
    writeFilters(book, filters, description);
    book.finish();
    written.description = description;
    return written;
}

} // namespace est03
