#include "ReportFiles.h"

#include <QSaveFile>
#include <algorithm>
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

[[noreturn]] void cannotWrite(const QString& path, const QString& why)
{
    throw std::runtime_error("Cannot write " + path.toStdString() + ": " + why.toStdString());
}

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

QString csvField(const Variant& v)
{
    if (v.isEmptyOrNull())
        return {};
    if (v.isNumeric())
        return QString::number(v.toDouble(), 'g', 15);
    if (isDate(v)) {
        const DateTime d = v.toDateTime();
        if (d.days() == 0)
            return {};   // the host's empty date
        return QString::fromStdString(formatDateTime(d.hasTime() ? "yyyy-mm-dd hh:nn:ss" : "yyyy-mm-dd", d,
                                                     FormatSettings::forLocale("C")))
            .replace(QLatin1Char('/'), QLatin1Char('-'));
    }
    QString text = QString::fromStdString(v.toString());
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')))
        text = QLatin1Char('"') + text.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
    return text;
}


// A cell of the box sheet: numbers and dates typed, texts as text, nothing for null.
lxw_error writeBoxCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const Variant& v, lxw_format* date)
{
    if (v.isNumeric())
        return worksheet_write_number(sheet, row, col, v.toDouble(), nullptr);
    if (isDate(v))
        return XlsxWorkbook::writeDate(sheet, row, col, v.toDateTime(), date);
    if (!v.isEmptyOrNull())
        return worksheet_write_string(sheet, row, col, v.toString().c_str(), nullptr);
    return LXW_NO_ERROR;
}

} // namespace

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
    TotallingPipeline(report::DataPipeline& rows, db::Query& summary, ReportFiles::Totals& totals)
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
    ReportFiles::Totals& m_totals;
    db::Field* m_boxes = nullptr;
    db::Field* m_weight = nullptr;
};

// Lays the report out into the sink, totalling the summary rows on the way.
ReportFiles::Written layOut(StockReport& report, report::PageSink& sink, const report::Paginator::Progress& progress)
{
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

} // namespace

ReportFiles::Written ReportFiles::pdf(StockReport& report, const QString& path, const report::Paginator::Progress& progress)
{
    report::ReportDefinition& definition = report.definition();
    // The document's title is the report's, as its header writes it.
    report::Band& header = definition.pageHeader;
    report.summary().first();
    if (header.beforePrint)
        header.beforePrint(header, report::PrintContext{});
    const report::Component* title = header.find(QStringLiteral("lblTitulo"));
    report::PdfStreamWriter writer(path, definition.page.pageSize(), title ? title->text : definition.title);
    Written written = layOut(report, writer, progress);
    written.pages = writer.pageCount();
    return written;
}

ReportFiles::Written ReportFiles::csv(db::Query& summary, const QString& path)
{
    Written written;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(path, file.errorString());
    QStringList head;
    summary.first();
    for (int i = 0; i < summary.fieldCount(); ++i)
        head << QString::fromStdString(summary.field(i).fieldName());
    QByteArray out = head.join(QLatin1Char(',')).toUtf8() + '\n';
    const db::Field* boxes = summary.findField("CAIXAS");
    const db::Field* weight = summary.findField("PESO");
    for (; !summary.eof(); summary.next()) {
        written.totals.add(boxes, weight);
        QStringList row;
        for (int i = 0; i < summary.fieldCount(); ++i)
            row << csvField(summary.field(i).value());
        out += row.join(QLatin1Char(',')).toUtf8() + '\n';
        if (out.size() > (1 << 20)) {
            file.write(out);
            out.clear();
        }
    }
    file.write(out);
    if (!file.commit())
        cannotWrite(path, file.errorString());
    return written;
}

ReportFiles::Written ReportFiles::xlsx(StockReport& report, const QString& path, bool labels,
                                      const report::Paginator::Progress& progress)
{
    // The pages first: the workbook appears under its name last of all.
    PageCounter counter;
    Written written = layOut(report, counter, progress);
    written.pages = counter.pages;
    XlsxWorkbook book(path);
    auto check = [&book](lxw_error e) { book.check(e); };
    lxw_worksheet* sheet = book.addSheet(QStringLiteral("Estoque"));
    lxw_format* bold = book.format({}, true);
    lxw_format* title = workbook_add_format(book.book());
    format_set_bold(title);
    format_set_font_size(title, 14);
    lxw_format* date = book.format("dd/mm/yyyy", false);

    // The title and the filters the page header shows for this run.
    report::ReportDefinition& definition = report.definition();
    report::Band& header = definition.pageHeader;
    report.summary().first();
    if (header.beforePrint)
        header.beforePrint(header, report::PrintContext{});
    lxw_row_t row = 0;
    if (const report::Component* t = header.find(QStringLiteral("lblTitulo")))
        check(worksheet_write_string(sheet, row++, 0, t->text.toUtf8().constData(), title));
    // Each filter as its caption and the text the page shows for it.
    auto shown = [&report](const report::Component& value) {
        using Kind = report::Component::Kind;
        if (value.kind == Kind::DataText)
            return QString::fromStdString(report.summary().fieldByName(value.field.toStdString()).asString());
        if (value.kind == Kind::SystemValue)
            return QString::fromStdString(formatDateTime("dd/mm/yyyy hh:nn", DateTime::now(), FormatSettings::library()));
        return value.text;
    };
    qsizetype captions = 0;   // the filter captions' room in the first column
    for (const ReportFrame::Filter& f : ReportFrame::filters(header)) {
        if (!f.caption->visible || !f.value->visible || f.caption->text.isEmpty())
            continue;
        captions = std::max(captions, f.caption->text.size());
        check(worksheet_write_string(sheet, row, 0, f.caption->text.toUtf8().constData(), bold));
        check(worksheet_write_string(sheet, row++, 1, shown(*f.value).toUtf8().constData(), nullptr));
    }
    for (const ReportFrame::Option& o : ReportFrame::options(header)) {
        if (!o.box || !o.text || !o.box->visible || o.text->text.isEmpty())
            continue;
        check(worksheet_write_string(sheet, row, 0, o.text->text.toUtf8().constData(), bold));
        check(worksheet_write_string(sheet, row++, 1, o.box->checked ? "Sim" : "Não", nullptr));
    }
    ++row;

    // The heads, frozen, then the rows as the report prints them.
    const report::ReportRows rows(definition);
    const auto& columns = rows.columns();
    std::vector<lxw_format*> formats, totalFormats;
    for (const report::ReportRows::Column& c : columns) {
        formats.push_back(c.format.isEmpty() ? nullptr : book.format(XlsxWorkbook::excelNumberFormat(c.format), false));
        totalFormats.push_back(book.format(c.format.isEmpty() ? std::string() : XlsxWorkbook::excelNumberFormat(c.format), true));
    }
    const lxw_row_t heads = row;
    // Each column as wide as its head and the widest value it shows, as printed
    // (a number wider than its cell shows as "###"), up to a limit.
    // A column's widest number is its largest in size, formatted once at the end.
    std::vector<qsizetype> widths;
    std::vector<double> largest(columns.size(), 0);
    for (const report::ReportRows::Column& c : columns)
        widths.push_back(widths.empty() ? std::max(captions, c.title.size()) : c.title.size());
    auto widen = [&](size_t i, const Variant& v) {
        if (v.isNumeric()) {
            if (std::abs(v.toDouble()) > std::abs(largest[i]))
                largest[i] = v.toDouble();
            return;
        }
        widths[i] = std::max(widths[i], isDate(v) ? qsizetype(10) : QString::fromStdString(v.toString()).size());
    };
    for (size_t i = 0; i < columns.size(); ++i)
        worksheet_write_string(sheet, row, static_cast<lxw_col_t>(i), columns[i].title.toUtf8().constData(), bold);
    worksheet_freeze_panes(sheet, row + 1, 0);
    ++row;
    const auto deepest = static_cast<uint8_t>(definition.groups.size());
    rows.run([&](const report::ReportRows::Row& r) {
        using Kind = report::ReportRows::Row::Kind;
        lxw_row_col_options level{};
        level.level = r.kind == Kind::Detail ? deepest : r.kind == Kind::Total ? 0 : static_cast<uint8_t>(r.level + 1);
        worksheet_set_row_opt(sheet, row, LXW_DEF_ROW_HEIGHT, nullptr, &level);
        if (r.kind == Kind::GroupHeader) {
            worksheet_write_string(sheet, row++, 0, r.label.toUtf8().constData(), bold);
            return;
        }
        const bool total = r.kind != Kind::Detail;
        if (total) {
            const QString caption = r.kind == Kind::Total ? QStringLiteral("Total Geral") : QStringLiteral("Total ") + r.label;
            worksheet_write_string(sheet, row, 0, caption.toUtf8().constData(), bold);
        }
        for (size_t i = 0; i < r.values.size(); ++i) {
            const Variant& v = r.values[i];
            const auto col = static_cast<lxw_col_t>(i);
            if (v.isEmptyOrNull() || (total && i == 0))
                continue;
            widen(i, v);
            lxw_format* f = total ? totalFormats[i] : formats[i];
            if (v.isNumeric()) {
                check(worksheet_write_number(sheet, row, col, v.toDouble(), f));
            } else if (isDate(v)) {
                check(XlsxWorkbook::writeDate(sheet, row, col, v.toDateTime(), date));
            } else {
                check(worksheet_write_string(sheet, row, col, v.toString().c_str(), f));
            }
        }
        ++row;
    });
    constexpr qsizetype kWidest = 60;
    for (size_t i = 0; i < widths.size(); ++i) {
        const std::string number = columns[i].format.isEmpty()
            ? floatToStr(largest[i], FormatSettings::library())
            : formatFloat(columns[i].format.toStdString(), largest[i], FormatSettings::library());
        widths[i] = std::max(widths[i], static_cast<qsizetype>(number.size()));
        check(worksheet_set_column(sheet, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i),
                                   static_cast<double>(std::min(widths[i], kWidest) + 2), nullptr));
    }
    worksheet_autofilter(sheet, heads, 0, row - 1, static_cast<lxw_col_t>(columns.empty() ? 0 : columns.size() - 1));

    // Every box behind every summary row once, with the row's keys and the list it prints in.
    const std::vector<StockReport::LabelList> lists = labels ? report.labelLists() : std::vector<StockReport::LabelList>();
    if (!lists.empty()) {
        lxw_worksheet* boxes = book.addSheet(QStringLiteral("Etiquetas"));
        db::Query& summary = report.summary();
        std::vector<QString> keys;
        for (const report::ReportRows::Column& c : columns)
            if (!c.format.contains(QLatin1Char('0')))   // the row's texts and dates, not its quantities
                keys.push_back(c.field);
        // The lists' fields side by side by name (the two lists need not have the same
        // ones), read from the first row's lists: the sheet is written row by row.
        std::vector<std::string> fields;
        summary.first();
        for (const StockReport::LabelList& list : lists) {
            if (summary.eof())
                break;
            list.query->close();
            list.query->open();
            for (int i = 0; i < list.query->fieldCount(); ++i)
                if (std::find(fields.begin(), fields.end(), list.query->field(i).fieldName()) == fields.end())
                    fields.push_back(list.query->field(i).fieldName());
        }
        lxw_col_t col = 0;
        for (const QString& k : keys)
            check(worksheet_write_string(boxes, 0, col++, k.toUtf8().constData(), bold));
        check(worksheet_write_string(boxes, 0, col++, "LISTA", bold));
        for (const std::string& f : fields)
            check(worksheet_write_string(boxes, 0, col++, f.c_str(), bold));
        worksheet_freeze_panes(boxes, 1, 0);
        const auto firstField = static_cast<lxw_col_t>(keys.size() + 1);
        lxw_row_t r = 1;
        for (; !summary.eof(); summary.next())
            for (const StockReport::LabelList& list : lists) {
                db::Query& q = *list.query;
                q.close();
                q.open();
                for (; !q.eof(); q.next(), ++r) {
                    col = 0;
                    for (const QString& k : keys)
                        check(writeBoxCell(boxes, r, col++, summary.fieldByName(k.toStdString()).value(), date));
                    check(worksheet_write_string(boxes, r, col, list.caption.toUtf8().constData(), nullptr));
                    for (int i = 0; i < q.fieldCount(); ++i) {
                        const auto at = std::find(fields.begin(), fields.end(), q.field(i).fieldName()) - fields.begin();
                        check(writeBoxCell(boxes, r, firstField + static_cast<lxw_col_t>(at), q.field(i).value(), date));
                    }
                }
            }
    }
    book.commit();
    return written;
}

} // namespace est03
