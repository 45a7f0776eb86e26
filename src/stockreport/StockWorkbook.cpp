#include "stockreport/StockWorkbook.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "export/XlsxSheet.h"
#include "export/XlsxWorkbook.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/DisplayFormat.h"
#include "platform/variant/FormatSettings.h"
#include "stockreport/StockReport.h"
#include "stockreport/StockRows.h"

namespace est03 {

namespace {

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
    void value(size_t i, const Variant& v)
    {
        if (v.isNumeric()) {
            if (std::abs(v.toDouble()) > std::abs(m_largest[i]))
                m_largest[i] = v.toDouble();
        } else if (!v.isEmptyOrNull()) {
            text(i, v.type() == varDate ? qsizetype(10) : QString::fromStdString(v.toString()).size());
        }
    }
    void apply(XlsxSheet& sheet) const
    {
        constexpr qsizetype kWidest = 60;
        for (size_t i = 0; i < m_widths.size(); ++i) {
            const std::string number = m_formats[i].isEmpty()
                ? floatToStr(m_largest[i], FormatSettings::library())
                : formatFloat(m_formats[i].toStdString(), m_largest[i], FormatSettings::library());
            const qsizetype width = std::min(std::max(m_widths[i], static_cast<qsizetype>(number.size())), kWidest);
            sheet.setColumnWidth(static_cast<int>(i), static_cast<double>(width + 2));
        }
    }

private:
    std::vector<QString> m_formats;
    std::vector<qsizetype> m_widths;
    std::vector<double> m_largest;
};

bool isFigureFormat(const QString& format)
{
    return format.contains(QLatin1Char('0'));
}

// The cell formats of a sheet's columns, plain and bold.
struct CellFormats {
    std::vector<XlsxWorkbook::Format> plain, bold;
    XlsxWorkbook::Format date, boldDate;

    CellFormats(XlsxWorkbook& book, const std::vector<QString>& formats)
        : date(book.format({.number = "dd/mm/yyyy"})), boldDate(book.format({.number = "dd/mm/yyyy", .bold = true}))
    {
        for (const QString& f : formats) {
            const std::string number = f.isEmpty() ? std::string() : XlsxWorkbook::excelNumberFormat(f);
            plain.push_back(f.isEmpty() ? nullptr : book.format({.number = number}));
            bold.push_back(book.format({.number = number, .bold = true}));
        }
    }
};

// The report's rows under its heads: the block heads spanning their columns
// above the columns' own, frozen and repeated on each printed page; rows
// folding one outline level below their group's total, nested per group, so
// that level 1 shows the grand total and level 2 the outer group's totals.
// Where the first column totals, the captions take a column of their own.
// afterDetail runs after each detail row, with the summary's cursor on its row.
void writeStock(XlsxWorkbook& book, XlsxSheet sheet, const StockRows& rows, const QString& title,
                const std::function<void()>& afterDetail)
{
    const std::vector<const StockModel::Column*>& columns = rows.columns();
    const StockModel& model = rows.model();
    const auto captionAt = std::find_if(columns.begin(), columns.end(), [&model](const StockModel::Column* c) {
        return model.captionColumn >= 0 && c == &model.columns[static_cast<size_t>(model.captionColumn)];
    });
    const int first = captionAt == columns.end() ? 1 : 0;   // the first figure's column
    const int caption = first ? 0 : static_cast<int>(captionAt - columns.begin());
    std::vector<QString> heads(static_cast<size_t>(first)), blocks(static_cast<size_t>(first)),
        formats(static_cast<size_t>(first));
    for (const StockModel::Column* c : columns) {
        heads.push_back(c->head);
        blocks.push_back(c->block);
        formats.push_back(c->format);
    }
    const CellFormats cells(book, formats);
    ColumnWidths widths(formats);
    XlsxWorkbook::Format bold = book.format({.bold = true});
    int row = 0;
    if (std::any_of(blocks.begin(), blocks.end(), [](const QString& b) { return !b.isEmpty(); })) {
        XlsxWorkbook::Format spanFormat = book.format({.bold = true, .align = XlsxStyle::Align::Centre});
        for (size_t i = 0, j = 0; i < blocks.size(); i = j + 1) {
            for (j = i; j + 1 < blocks.size() && blocks[j + 1] == blocks[i];)
                ++j;
            if (blocks[i].isEmpty())
                continue;
            if (j > i)
                sheet.merge(row, static_cast<int>(i), static_cast<int>(j), blocks[i], spanFormat);
            else
                sheet.text(row, static_cast<int>(i), blocks[i], spanFormat);
        }
        ++row;
    }
    // Over right-aligned figures.
    XlsxWorkbook::Format numberHead = book.format({.bold = true, .align = XlsxStyle::Align::Right});
    for (size_t i = 0; i < heads.size(); ++i) {
        sheet.text(row, static_cast<int>(i), heads[i], isFigureFormat(formats[i]) ? numberHead : bold);
        widths.text(i, heads[i].size());
    }
    ++row;
    sheet.freezeRows(row);
    sheet.repeatRows(0, row - 1);
    sheet.setPrintLayout(title);

    rows.run([&](const StockRows::Row& r) {
        using Kind = StockRows::Row::Kind;
        sheet.setOutlineLevel(row, r.kind == Kind::Detail ? r.depth + 1
                                       : r.kind == Kind::GroupHeader ? r.depth + 2
                                       : r.kind == Kind::GroupTotal  ? r.depth + 1
                                                                     : 0);
        if (r.kind == Kind::GroupHeader) {
            sheet.text(row++, 0, r.text, bold);
            return;
        }
        const bool total = r.kind != Kind::Detail;
        if (total) {
            sheet.text(row, caption, r.text, bold);
            widths.text(static_cast<size_t>(caption), r.text.size() + 1);   // bold
        }
        for (size_t i = 0; i < r.values.size(); ++i) {
            const size_t col = i + static_cast<size_t>(first);
            widths.value(col, r.values[i]);
            sheet.value(row, static_cast<int>(col), r.values[i], total ? cells.bold[col] : cells.plain[col],
                        total ? cells.boldDate : cells.date);
        }
        ++row;
        if (!total)
            afterDetail();
    });
    widths.apply(sheet);
}

// Every box behind every summary row once: the row's keys, the list it prints
// in, and the box, under a filter; printed across the page's width with the
// heads on every page. Each row's boxes are added as the report's sheet
// writes the row, so that the rows are read once for both sheets.
class BoxSheet {
public:
    BoxSheet(XlsxWorkbook& book, XlsxSheet sheet, const StockRows& rows, const QString& title)
        : m_sheet(sheet), m_rows(rows), m_formats(formatsOf(rows)), m_cells(book, m_formats), m_widths(m_formats)
    {
        std::vector<QString> heads;
        for (const StockModel::HeaderField& k : rows.keys())
            heads.push_back(k.head);
        heads.push_back(QStringLiteral("Lista"));
        for (const StockModel::Column& c : rows.boxColumns())
            heads.push_back(c.head);
        XlsxWorkbook::Format bold = book.format({.bold = true});
        for (size_t i = 0; i < heads.size(); ++i) {
            sheet.text(0, static_cast<int>(i), heads[i], bold);
            m_widths.text(i, heads[i].size() + 2);   // room for the filter's button
        }
        sheet.freezeRows(1);
        sheet.repeatRows(0, 0);
        sheet.setPrintLayout(title);
    }

    // The boxes of the summary's current row.
    void addRow()
    {
        const std::vector<Variant> keys = m_rows.keyValues();
        m_rows.rowBoxes([&](const QString& list, const std::vector<Variant>& box) {
            size_t col = 0;
            auto write = [&](const Variant& v) {
                m_widths.value(col, v);
                m_sheet.value(m_row, static_cast<int>(col), v, m_cells.plain[col], m_cells.date);
                ++col;
            };
            for (const Variant& k : keys)
                write(k);
            write(Variant::string(list.toStdString()));
            for (const Variant& v : box)
                write(v);
            ++m_row;
        });
    }

    void finish()
    {
        m_sheet.setAutofilter(m_row - 1, static_cast<int>(m_formats.size() - 1));
        m_widths.apply(m_sheet);
    }

private:
    // The keys and the list's caption are texts; the box's columns have their formats.
    static std::vector<QString> formatsOf(const StockRows& rows)
    {
        std::vector<QString> formats(rows.keys().size() + 1);
        for (const StockModel::Column& c : rows.boxColumns())
            formats.push_back(c.format);
        return formats;
    }

    XlsxSheet m_sheet;
    const StockRows& m_rows;
    std::vector<QString> m_formats;
    CellFormats m_cells;
    ColumnWidths m_widths;
    int m_row = 1;
};

// The title, the time of emission, each filter as its caption and the text
// the page header shows for it, and each filter that narrows the report in words.
void writeFilters(XlsxWorkbook& book, XlsxSheet sheet, const HeaderFill::Description& description)
{
    XlsxWorkbook::Format bold = book.format({.bold = true});
    sheet.text(0, 0, description.title, book.format({.bold = true, .fontSize = 14}));
    ColumnWidths widths({{}, {}});
    sheet.text(1, 0, QStringLiteral("Emitido em:"), bold);
    sheet.value(1, 1, Variant::date(description.emitted), nullptr,
                book.format({.number = "dd/mm/yyyy hh:mm", .align = XlsxStyle::Align::General}));
    widths.text(1, 16);
    int row = 3;
    for (const auto& [caption, value] : description.filters) {
        sheet.text(row, 0, caption, bold);
        sheet.text(row++, 1, value);
        widths.text(0, caption.size());
        widths.text(1, value.size());
    }
    ++row;
    sheet.text(row++, 0, QStringLiteral("Restrições:"), bold);
    if (description.restrictions.empty())
        sheet.text(row++, 1, QStringLiteral("Nenhuma: todo o estoque"));
    for (const QString& r : description.restrictions) {
        sheet.text(row++, 1, r);
        widths.text(1, r.size());
    }
    if (!description.outsideTotals.isEmpty()) {
        sheet.text(++row, 1, description.outsideTotals);
        widths.text(1, description.outsideTotals.size());
    }
    widths.apply(sheet);
    sheet.fitToPageWidth();   // a caption and its value on one printed line
}

// A local time as the seconds since the epoch.
std::time_t secondsOf(DateTime t)
{
    const DateTime::Parts p = t.parts();
    return static_cast<std::time_t>(
        QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second)).toSecsSinceEpoch());
}

} // namespace

void StockWorkbook::write(StockReport& report, OutputFile& out, bool labels,
                          const HeaderFill::Description& description, const std::function<void()>& eachRow)
{
    XlsxWorkbook book(out);
    book.setCreated(secondsOf(description.emitted));
    // The stock first, where the workbook opens; the boxes; the run's filters on a
    // sheet of their own, so that freezing the heads freezes nothing else.
    XlsxSheet sheet = book.addSheet(QStringLiteral("Estoque"));
    std::optional<XlsxSheet> boxes;
    if (labels && !report.labelLists().empty())
        boxes = book.addSheet(QStringLiteral("Etiquetas"));
    XlsxSheet filters = book.addSheet(QStringLiteral("Filtros"));
    const StockRows rows(report);
    std::optional<BoxSheet> boxSheet;
    if (boxes)
        boxSheet.emplace(book, *boxes, rows, description.title);
    writeStock(book, sheet, rows, description.title, [&] {
        eachRow();
        if (boxSheet)
            boxSheet->addRow();
    });
    if (boxSheet)
        boxSheet->finish();
    writeFilters(book, filters, description);
    book.finish();
}

} // namespace est03
