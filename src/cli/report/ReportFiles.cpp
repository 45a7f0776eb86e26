/*
 * Writes one stock report as a PDF, a CSV file or an Excel workbook, and returns its totals, title
 * and filters, with a page count where pages are laid out. The three formats move the same summary
 * query, each from its first row, so two of them must not run over one report at once. PDF and
 * workbook go through layOut(), which totals the rows while the paginator reads them; CSV walks
 * the query itself. describe() also moves the query to its first row, so it belongs before a pass
 * over the rows and not inside one.
 */
#include "ReportFiles.h"

#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <xlsxwriter.h>

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/PdfStreamWriter.h"
#include "platform/report/ReportRows.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/DisplayFormat.h"
#include "platform/variant/FormatSettings.h"
#include "screens/XlsxWorkbook.h"
#include "stockreport/StockReport.h"
#include "stockreport/layouts/ReportFrame.h"

namespace est03 {

namespace {

// Declared noreturn, so a caller needs no return after it. Callers pass the file's own error text
// as the reason.
[[noreturn]] void cannotWrite(const QString& path, const QString& why)
{
    throw std::runtime_error("Cannot write " + path.toStdString() + ": " + why.toStdString());
}

// Counts pages and lets them go.
class PageCounter : public report::PageSink {
public:
    // The page is not stored, so counting a long report does not keep its pages in memory.
    void page(report::Page&&) override { ++pages; }
    void finish(const std::vector<int>&, std::vector<report::OutlineNode>) override {}
    int pages = 0;
};

bool isDate(const Variant& v)
{
    return v.type() == varDate;
}

// One value as CSV text, the same under any user locale: numbers with a decimal point, dates in
// year-month-day order. Null and empty values give an empty field.
QString csvField(const Variant& v)
{
    if (v.isEmptyOrNull())
        return {};
    // 15 significant digits drop the binary noise of a sum: 0.1 + 0.2 is written as 0.3, not as
    // 0.30000000000000004.
    if (v.isNumeric())
        return QString::number(v.toDouble(), 'g', 15);
    if (isDate(v)) {
        const DateTime d = v.toDateTime();
        if (d.days() == 0)
            return {};   // the host's empty date
        // The time is added only when the value has one, so a plain date stays ten characters
        // long.
        return QString::fromStdString(formatDateTime(d.hasTime() ? "yyyy-mm-dd hh:nn:ss" : "yyyy-mm-dd", d,
                                                     FormatSettings::forLocale("C")))
            .replace(QLatin1Char('/'), QLatin1Char('-'));
    }
    QString text = QString::fromStdString(v.toString());
    // Only a text with a comma, a quote or a line break is quoted, and its own quotes are doubled:
    // 5" tube, new becomes "5"" tube, new".
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r')))
        text = QLatin1Char('"') + text.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
    return text;
}


} // namespace

// Adds the row the query stands on. Either field may be null, when the query has no such column,
// and then its total stays as it is; a null value is skipped too. The row itself is counted in
// each case.
void ReportFiles::Totals::add(const db::Field* boxesField, const db::Field* weightField)
{
    ++rows;
    if (boxesField && !boxesField->isNull())
        boxes += boxesField->asInteger();
    if (weightField && !weightField->isNull())
        weight += weightField->asFloat();
}

namespace {

// Adds each summary row to the totals as the report reads it.
class TotallingPipeline : public report::DataPipeline {
public:
    // The rows and the summary must stand on the same query: the rows are moved through the one,
    // and the boxes and weights read through the other.
    TotallingPipeline(report::DataPipeline& rows, db::Query& summary, ReportFiles::Totals& totals)
        : m_rows(rows), m_summary(summary), m_totals(totals)
    {
    }
    void first() override
    {
        // Starting again clears the totals, so a consumer that goes through the rows twice does
        // not count them double.
        m_totals = {};
        m_rows.first();
        m_boxes = m_summary.findField("CAIXAS");
        m_weight = m_summary.findField("PESO");
        // The first row is counted here and each later one in next(), so a row is added once, when
        // the pipeline arrives at it.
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
        // After the last row, or on an empty result, there is no current row to add.
        if (!m_rows.eof())
            m_totals.add(m_boxes, m_weight);
    }

    report::DataPipeline& m_rows;
    db::Query& m_summary;
    ReportFiles::Totals& m_totals;
    db::Field* m_boxes = nullptr;
    db::Field* m_weight = nullptr;
};

// Lays the report out into the sink, totalling the summary rows on the way.
ReportFiles::Written layOut(StockReport& report, report::PageSink& sink, const report::Paginator::Progress& progress)
{
    // The definition's pipeline is replaced by the totalling one for the length of the run.
    // Restore puts the report's own back, also when the paginator throws; being declared after
    // rows, it is destroyed first, so the definition does not point at a pipeline that is gone.
    report::ReportDefinition& definition = report.definition();
    ReportFiles::Written written;
    TotallingPipeline rows(*definition.pipeline, report.summary(), written.totals);
    report::DataPipeline* own = definition.pipeline;
    definition.pipeline = &rows;
    struct Restore {
        report::ReportDefinition& d;
        report::DataPipeline* p;
        ~Restore() { d.pipeline = p; }
    } restore{definition, own};
    report::Paginator(definition, FormatSettings::library(), DateTime::now()).run(sink, progress);
    return written;
}

using Column = report::ReportRows::Column;

// The decimals a number format prints ("#,0.000" gives 3): a cell holds the
// value the report prints, not the binary noise of a sum.
int decimalsOf(const QString& format)
{
    // Counts the zeros directly behind the point and stops at any other character, so "0.0#" gives
    // 1. A format without a point gives 0.
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    int n = 0;
    for (qsizetype i = dot + 1; dot >= 0 && i < format.size() && format[i] == QLatin1Char('0'); ++i)
        ++n;
    return n;
}

// Scales, rounds and scales back: 0.30000000000000004 with 3 decimals becomes 300 and then 0.3.
// Halves are rounded away from zero, as std::round does.
double asPrinted(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// A row's keys: the fields its group headers print, then its own columns (its
// texts and dates only, unless its quantities too), each field once.
std::vector<Column> rowColumns(const report::ReportRows& rows, bool quantities)
{
    // The first column added for a field wins, so a field that is both a group's and the row's own
    // keeps its place among the group columns. Comparing with all columns so far keeps the order,
    // which a set would not.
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
    // One format for each column, and the three vectors have the same length: the index passed to
    // text() and value() must be below it.
    explicit ColumnWidths(std::vector<QString> formats)
        : m_formats(std::move(formats)), m_widths(m_formats.size(), 0), m_largest(m_formats.size(), 0)
    {
    }
    void text(size_t i, qsizetype size) { m_widths[i] = std::max(m_widths[i], size); }
    // A text that runs over the first two columns (a total's caption): the second widens for it.
    void overFirstTwo(qsizetype size) { m_overFirstTwo = std::max(m_overFirstTwo, size); }
    // Numbers are only compared here and not formatted, which spares a formatting for each cell.
    // The comparison ignores the sign but the value keeps it: -1234 replaces 999, and its minus
    // sign then counts in the width.
    void value(size_t i, const Variant& v)
    {
        if (v.isNumeric()) {
            if (std::abs(v.toDouble()) > std::abs(m_largest[i]))
                m_largest[i] = v.toDouble();
        } else if (!v.isEmptyOrNull()) {
            // 10 is the length of a date as dd/mm/yyyy.
            text(i, isDate(v) ? qsizetype(10) : QString::fromStdString(v.toString()).size());
        }
    }
    // To be called once the cells are written, since the widest value is known only then. A column
    // without numbers formats a 0, so its width is at least that of a printed zero.
    void apply(XlsxWorkbook& book, lxw_worksheet* sheet) const
    {
        constexpr qsizetype kWidest = 60;
        std::vector<qsizetype> widths(m_widths.size());
        for (size_t i = 0; i < m_widths.size(); ++i) {
            const std::string number = m_formats[i].isEmpty()
                ? floatToStr(m_largest[i], FormatSettings::library())
                : formatFloat(m_formats[i].toStdString(), m_largest[i], FormatSettings::library());
            widths[i] = std::min(std::max(m_widths[i], static_cast<qsizetype>(number.size())), kWidest);
        }
        // The first column is set 2 wider than its content, so the second needs only the rest: a
        // caption of 30 over a first column of 10 asks for 30 - 10 - 2 = 18 here. The limit of 60
        // still holds.
        if (widths.size() > 1)
            widths[1] = std::min(std::max(widths[1], m_overFirstTwo - widths[0] - 2), kWidest);
        for (size_t i = 0; i < widths.size(); ++i) {
            const qsizetype width = widths[i];
            book.check(worksheet_set_column(sheet, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i),
                                            static_cast<double>(width + 2), nullptr));
        }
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

lxw_format* centredBold(XlsxWorkbook& book)
{
    lxw_format* f = workbook_add_format(book.book());
    format_set_bold(f);
    format_set_align(f, LXW_ALIGN_CENTER);
    return f;
}

// The report's rows under its heads: the heads spanning several columns above
// the columns' own, frozen and repeated on each printed page; rows folding one
// outline level below their group's total, nested per group, so that level 1
// shows the grand total and level 2 the outer group's totals.
void writeStock(XlsxWorkbook& book, lxw_worksheet* sheet, const report::ReportDefinition& definition,
                const report::ReportRows& rows, const QString& title)
{
    auto check = [&book](lxw_error e) { book.check(e); };
    // The vectors below are indexed by column, and so are the values of each row further down;
    // their order must stay that of rows.columns().
    const std::vector<Column>& columns = rows.columns();
    lxw_format* bold = book.format({}, true);
    std::vector<lxw_format*> formats, totalFormats;
    std::vector<int> decimals;
    for (const Column& c : columns) {
        const std::string number = c.format.isEmpty() ? std::string() : XlsxWorkbook::excelNumberFormat(c.format);
        formats.push_back(c.format.isEmpty() ? nullptr : book.format(number, false));
        totalFormats.push_back(book.format(number, true));
        decimals.push_back(decimalsOf(c.format));
    }
    lxw_format* date = book.format("dd/mm/yyyy", false);
    lxw_format* totalDate = book.format("dd/mm/yyyy", true);
    ColumnWidths widths(formatsOf(columns));
    lxw_row_t row = 0;
    // The upper head row is written only when a column has a span, so the columns' own heads are
    // in row 0 or row 1.
    if (std::any_of(columns.begin(), columns.end(), [](const Column& c) { return !c.span.isEmpty(); })) {
        lxw_format* spanFormat = centredBold(book);
        for (size_t i = 0, j = 0; i < columns.size(); i = j + 1) {
            // Finds the last neighbour with the same span: for the spans "", "A", "A", "B" the
            // loop skips column 0, merges 1 to 2 and writes 3 alone. Equal spans that are not side
            // by side stay separate.
            for (j = i; j + 1 < columns.size() && columns[j + 1].span == columns[i].span;)
                ++j;
            const QByteArray text = columns[i].span.toUtf8();
            if (columns[i].span.isEmpty())
                continue;
            // Excel has no merged range of one cell, so a span over a single column is written as
            // a plain text.
            if (j > i)
                check(worksheet_merge_range(sheet, row, static_cast<lxw_col_t>(i), row, static_cast<lxw_col_t>(j),
                                            text.constData(), spanFormat));
            else
                check(worksheet_write_string(sheet, row, static_cast<lxw_col_t>(i), text.constData(), spanFormat));
        }
        ++row;
    }
    lxw_format* numberHead = workbook_add_format(book.book());   // over right-aligned figures
    format_set_bold(numberHead);
    format_set_align(numberHead, LXW_ALIGN_RIGHT);
    for (size_t i = 0; i < columns.size(); ++i) {
        check(worksheet_write_string(sheet, row, static_cast<lxw_col_t>(i), columns[i].title.toUtf8().constData(),
                                     columns[i].format.contains(QLatin1Char('0')) ? numberHead : bold));
        widths.text(i, columns[i].title.size());
    }
    ++row;
    // row now stands behind the heads: 2 with a span row, 1 without. The rows above it are frozen,
    // and the same ones, 0 to row - 1, are repeated in print.
    worksheet_freeze_panes(sheet, row, 0);
    check(worksheet_repeat_rows(sheet, 0, row - 1));
    // In a header "&" starts a control code, "&C" being the centred part, so one in the title is
    // doubled: "A & B" is passed as "&CA && B".
    const std::string pageHeader = "&C" + QString(title).replace(QStringLiteral("&"), QStringLiteral("&&")).toStdString();
    check(worksheet_set_header(sheet, pageHeader.c_str()));
    // Printed, every column on one page's width.
    worksheet_set_landscape(sheet);
    worksheet_set_paper(sheet, 9);   // A4
    // One page wide and, with 0, as many pages tall as the rows need.
    worksheet_fit_to_pages(sheet, 1, 0);

    const int groups = static_cast<int>(definition.groups.size());
    rows.run([&](const report::ReportRows::Row& r) {
        using Kind = report::ReportRows::Row::Kind;
        // With two groups, the grand total has level 0, the outer footer 1, the inner footer 2 and
        // the detail rows 3; a group's header lies one below its footer, so it folds away with the
        // rows while the total stays.
        lxw_row_col_options level{};
        const int outline = r.kind == Kind::Detail ? groups + 1
            : r.kind == Kind::GroupHeader          ? r.level + 2
            : r.kind == Kind::GroupFooter          ? r.level + 1
                                                   : 0;
        // Excel knows no outline level above 7, so deeper groups share the last one.
        level.level = static_cast<uint8_t>(std::min(outline, 7));
        check(worksheet_set_row_opt(sheet, row, LXW_DEF_ROW_HEIGHT, nullptr, &level));
        // A header row holds nothing but its label, and moves on to the next row itself because it
        // returns before the increment at the end.
        if (r.kind == Kind::GroupHeader) {
            check(worksheet_write_string(sheet, row++, 0, r.label.toUtf8().constData(), bold));
            return;
        }
        const bool total = r.kind != Kind::Detail;
        if (total) {
            const QString caption = r.kind == Kind::Total ? QStringLiteral("Total Geral") : QStringLiteral("Total ") + r.label;
            check(worksheet_write_string(sheet, row, 0, caption.toUtf8().constData(), bold));
            // The caption may run on into the second column, so its length goes to both columns
            // together and does not widen the first one alone.
            widths.overFirstTwo(caption.size() + 2);   // bold
        }
        for (size_t i = 0; i < r.values.size(); ++i) {
            const Variant& v = r.values[i];
            const auto col = static_cast<lxw_col_t>(i);
            // On a total row the first cell already holds the caption, so a value for that column
            // would overwrite it. Empty values leave the cell unwritten.
            if (v.isEmptyOrNull() || (total && i == 0))
                continue;
            // The width is taken from the full value, the cell gets the rounded one; both show the
            // same digits under the column's format.
            widths.value(i, v);
            lxw_format* f = total ? totalFormats[i] : formats[i];
            if (v.isNumeric())
                check(worksheet_write_number(sheet, row, col, asPrinted(v.toDouble(), decimals[i]), f));
            else if (isDate(v))
                check(XlsxWorkbook::writeDate(sheet, row, col, v.toDateTime(), total ? totalDate : date));
            else
                check(worksheet_write_string(sheet, row, col, v.toString().c_str(), f));
        }
        ++row;
    });
    widths.apply(book, sheet);
}

// The heads of the list fields on the box sheet; the list's session user is not a box's.
QString boxHead(const std::string& field)
{
    // A field without an entry appears under its own name, so a new list column needs no change
    // here to be written.
    static const std::map<std::string, QString> heads = {{"ID", QStringLiteral("Id")},
                                                         {"NUMERO_CAIXA", QStringLiteral("Etiqueta")},
                                                         {"PESO", QStringLiteral("Peso")},
                                                         {"DATA_PRODUCAO", QStringLiteral("Produção")}};
    const auto it = heads.find(field);
    return it == heads.end() ? QString::fromStdString(field) : it->second;
}

// Every box behind every summary row once: the row's keys, the list it prints
// in, and the box, under a filter.
void writeBoxes(XlsxWorkbook& book, lxw_worksheet* sheet, StockReport& report, const report::ReportRows& rows,
                const std::vector<StockReport::LabelList>& lists)
{
    auto check = [&book](lxw_error e) { book.check(e); };
    db::Query& summary = report.summary();
    const std::vector<Column> keys = rowColumns(rows, false);
    // The lists' fields side by side by name (the two lists need not have the same
    // ones), read from the first row's lists: the sheet is written row by row.
    std::vector<std::string> fields;
    // Also places the summary for the loop that writes the boxes, which does not call first()
    // itself; nothing between the two may move the query.
    summary.first();
    for (const StockReport::LabelList& list : lists) {
        // Without summary rows no list is opened: the sheet then gets only the heads of the keys
        // and of the list's name.
        if (summary.eof())
            break;
        list.query->close();
        list.query->open();
        for (int i = 0; i < list.query->fieldCount(); ++i) {
            const std::string name = list.query->field(i).fieldName();
            // A field takes its place at its first appearance: lists with ID, PESO and with ID,
            // DATA_PRODUCAO give the columns ID, PESO, DATA_PRODUCAO.
            if (name != "USUARIO" && std::find(fields.begin(), fields.end(), name) == fields.end())
                fields.push_back(name);
        }
    }
    // Heads and formats run in parallel, in the order of the sheet's columns: the keys, the list's
    // name, the lists' fields. The cell formats and widths below use the same index.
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
    std::vector<lxw_format*> cellFormats;
    for (const QString& f : formats)
        cellFormats.push_back(f.isEmpty() ? nullptr : book.format(XlsxWorkbook::excelNumberFormat(f), false));
    lxw_format* date = book.format("dd/mm/yyyy", false);
    ColumnWidths widths(formats);
    lxw_format* bold = book.format({}, true);
    for (size_t i = 0; i < heads.size(); ++i) {
        check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(i), heads[i].toUtf8().constData(), bold));
        widths.text(i, heads[i].size() + 2);   // room for the filter's button
    }
    worksheet_freeze_panes(sheet, 1, 0);
    // Writes a cell and reports its width in one step. Numbers go in unrounded here, and only the
    // cell's format limits the decimals shown.
    auto write = [&](lxw_row_t r, size_t col, const Variant& v) {
        widths.value(col, v);
        const auto c = static_cast<lxw_col_t>(col);
        if (v.isNumeric())
            check(worksheet_write_number(sheet, r, c, v.toDouble(), cellFormats[col]));
        else if (isDate(v))
            check(XlsxWorkbook::writeDate(sheet, r, c, v.toDateTime(), date));
        else if (!v.isEmptyOrNull())
            check(worksheet_write_string(sheet, r, c, v.toString().c_str(), nullptr));
    };
    // The list's name takes the column right after the keys: with 3 keys it is column 3, and the
    // fields start at column 4.
    const size_t firstField = keys.size() + 1;
    lxw_row_t r = 1;
    for (; !summary.eof(); summary.next())
        for (const StockReport::LabelList& list : lists) {
            db::Query& q = *list.query;
            // Closed and opened again for each summary row, so that the list is read anew for the
            // row the summary now stands on.
            q.close();
            q.open();
            // The row number runs on over all lists and summary rows, and ends one behind the last
            // box written.
            for (; !q.eof(); q.next(), ++r) {
                for (size_t k = 0; k < keys.size(); ++k)
                    write(r, k, summary.fieldByName(keys[k].field.toStdString()).value());
                write(r, keys.size(), Variant::string(list.caption.toStdString()));
                for (int i = 0; i < q.fieldCount(); ++i) {
                    // Placed by name and not by position, since the lists may order their fields
                    // differently. A field not collected above, such as USUARIO, is left out.
                    const auto at = std::find(fields.begin(), fields.end(), q.field(i).fieldName());
                    if (at != fields.end())
                        write(r, firstField + static_cast<size_t>(at - fields.begin()), q.field(i).value());
                }
            }
        }
    // Covers the heads down to the last box; with no boxes r is still 1, and the range is the head
    // row alone.
    check(worksheet_autofilter(sheet, 0, 0, r - 1, static_cast<lxw_col_t>(heads.size() - 1)));
    widths.apply(book, sheet);
}

// The title and each filter as its caption and the text the page header shows for it.
void writeFilters(XlsxWorkbook& book, lxw_worksheet* sheet, const ReportFiles::Description& description)
{
    auto check = [&book](lxw_error e) { book.check(e); };
    lxw_format* bold = book.format({}, true);
    lxw_format* big = workbook_add_format(book.book());
    format_set_bold(big);
    format_set_font_size(big, 14);
    check(worksheet_write_string(sheet, 0, 0, description.title.toUtf8().constData(), big));
    const auto& lines = description.filters;
    // Two columns without a number format. The title is not measured, so a long one runs over the
    // cells beside it and does not widen the first column.
    ColumnWidths widths({{}, {}});
    // Leaves row 1 empty between the title and the filters.
    lxw_row_t row = 2;
    for (const auto& [caption, value] : lines) {
        check(worksheet_write_string(sheet, row, 0, caption.toUtf8().constData(), bold));
        check(worksheet_write_string(sheet, row++, 1, value.toUtf8().constData(), nullptr));
        widths.text(0, caption.size());
        widths.text(1, value.size());
    }
    widths.apply(book, sheet);
}

} // namespace

// Lets the page header fill itself in as it would for printing and reads the result from its
// components. The summary goes to its first row before that, because the header's texts and data
// fields are taken from the current row.
ReportFiles::Description ReportFiles::describe(StockReport& report)
{
    report::Band& header = report.definition().pageHeader;
    report.summary().first();
    if (header.beforePrint)
        header.beforePrint(header, report::PrintContext{});
    // The header's title as filled in by beforePrint comes first; the definition's own is used
    // when the header has no such component.
    const report::Component* title = header.find(QStringLiteral("lblTitulo"));
    Description d;
    d.title = title ? title->text : report.definition().title;
    // A data field is read from the summary's current row, a system value is given as the present
    // date and time, and any other component has its text already.
    auto shown = [&report](const report::Component& value) {
        using Kind = report::Component::Kind;
        if (value.kind == Kind::DataText)
            return QString::fromStdString(report.summary().fieldByName(value.field.toStdString()).asString());
        if (value.kind == Kind::SystemValue)
            return QString::fromStdString(formatDateTime("dd/mm/yyyy hh:nn", DateTime::now(), FormatSettings::library()));
        return value.text;
    };
    // A filter is listed only when the header shows both its caption and its value, so the files
    // name the same filters as the printed page.
    for (const ReportFrame::Filter& f : ReportFrame::filters(header))
        if (f.caption->visible && f.value->visible && !f.caption->text.isEmpty())
            d.filters.emplace_back(f.caption->text, shown(*f.value));
    // An option is listed whether checked or not, as "Sim" or "Não", as long as its box is visible
    // and its text not empty.
    for (const ReportFrame::Option& o : ReportFrame::options(header))
        if (o.box && o.text && o.box->visible && !o.text->text.isEmpty())
            d.filters.emplace_back(o.text->text, o.box->checked ? QStringLiteral("Sim") : QStringLiteral("Não"));
    return d;
}

ReportFiles::Written ReportFiles::pdf(StockReport& report, const QString& path, const report::Paginator::Progress& progress)
{
    // The document's title is the report's, as its header writes it.
    const Description description = describe(report);
    // The writer takes the title when it is made, which is why the report is described before the
    // layout and not after it.
    report::PdfStreamWriter writer(path, report.definition().page.pageSize(), description.title);
    Written written = layOut(report, writer, progress);
    // The count is complete only once layOut() has run.
    written.pages = writer.pageCount();
    written.description = description;
    return written;
}

// Lays out no pages, so it adds up the totals itself and leaves the page count untouched.
ReportFiles::Written ReportFiles::csv(StockReport& report, const QString& path)
{
    Written written;
    written.description = describe(report);
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed export
    // leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(path, file.errorString());
    db::Query& summary = report.summary();
    // The quantities are included here, unlike in the keys of the box sheet.
    const std::vector<Column> fields = rowColumns(report::ReportRows(report.definition()), true);
    // RFC 4180: a head line of the report's fields in lower case, CRLF line ends.
    QStringList head;
    for (const Column& f : fields)
        head << f.field.toLower();
    QByteArray out = head.join(QLatin1Char(',')).toUtf8() + "\r\n";
    const db::Field* boxes = summary.findField("CAIXAS");
    const db::Field* weight = summary.findField("PESO");
    for (summary.first(); !summary.eof(); summary.next()) {
        written.totals.add(boxes, weight);
        QStringList row;
        for (const Column& f : fields)
            row << csvField(summary.fieldByName(f.field.toStdString()).value());
        out += row.join(QLatin1Char(',')).toUtf8() + "\r\n";
        // Written out in pieces of about 1 MiB, so that a large report does not gather in memory.
        if (out.size() > (1 << 20)) {
            file.write(out);
            out.clear();
        }
    }
    file.write(out);
    // Also catches the writes above, whose results are not tested one by one: QSaveFile remembers
    // a failed write, and commit() then returns false.
    if (!file.commit())
        cannotWrite(path, file.errorString());
    return written;
}

ReportFiles::Written ReportFiles::xlsx(StockReport& report, const QString& path, bool labels,
                                      const report::Paginator::Progress& progress)
{
    // The pages first: the workbook appears under its name last of all.
    PageCounter counter;
    // Goes through the whole report for its totals and page count only; the progress callback
    // follows this pass, not the writing of the sheets.
    Written written = layOut(report, counter, progress);
    written.pages = counter.pages;
    XlsxWorkbook book(path);
    // The stock first, where the workbook opens; the boxes; the run's filters on a
    // sheet of their own, so that freezing the heads freezes nothing else.
    lxw_worksheet* sheet = book.addSheet(QStringLiteral("Estoque"));
    // The sheet of boxes exists only when it was asked for and the report has label lists;
    // otherwise the list is empty and the pointer null.
    const std::vector<StockReport::LabelList> lists = labels ? report.labelLists() : std::vector<StockReport::LabelList>();
    lxw_worksheet* boxes = lists.empty() ? nullptr : book.addSheet(QStringLiteral("Etiquetas"));
    lxw_worksheet* filters = book.addSheet(QStringLiteral("Filtros"));

    report::ReportDefinition& definition = report.definition();
    // Read at the summary's first row, as the page header shows them.
    const Description description = describe(report);
    const report::ReportRows rows(definition);
    writeStock(book, sheet, definition, rows, description.title);
    if (boxes)
        writeBoxes(book, boxes, report, rows, lists);
    // Comes from the description made before the rows were read, so it does not matter that the
    // sheets above have moved the summary to its end.
    writeFilters(book, filters, description);
    book.commit();
    written.description = description;
    return written;
}

} // namespace est03
