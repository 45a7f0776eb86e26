/*
 * Writes cells and page settings to one libxlsxwriter worksheet. Library calls that return an
 * error code pass it to the workbook's check(), so a refused cell or setting surfaces as a
 * WriteError. The sheet holds plain pointers to the worksheet and the workbook, so it is usable
 * only while that workbook lives.
 */
#include "export/XlsxSheet.h"

#include <xlsxwriter.h>

#include <algorithm>

#include "platform/variant/DateTime.h"
#include "platform/variant/Variant.h"

namespace est03 {

namespace {

lxw_row_t rowOf(int row)
{
    return static_cast<lxw_row_t>(row);
}

lxw_col_t colOf(int col)
{
    return static_cast<lxw_col_t>(col);
}

} // namespace

void XlsxSheet::text(int row, int col, const QString& text, Format format)
{
    m_book->check(worksheet_write_string(m_sheet, rowOf(row), colOf(col), text.toUtf8().constData(), format));
}

void XlsxSheet::value(int row, int col, const Variant& value, Format numberFormat, Format dateFormat)
{
    if (value.isEmptyOrNull())
        return;
    if (value.isNumeric()) {
        m_book->check(worksheet_write_number(m_sheet, rowOf(row), colOf(col), value.toDouble(), numberFormat));
    } else if (value.type() == varDate) {
        const DateTime when = value.toDateTime();
        // A bare time also has day 0 and leaves the cell empty.
        if (when.days() == 0)
            return;
        const DateTime::Parts p = when.parts();
        lxw_datetime d{p.year, p.month, p.day, p.hour, p.minute, static_cast<double>(p.second)};
        m_book->check(worksheet_write_datetime(m_sheet, rowOf(row), colOf(col), &d, dateFormat));
    } else {
        m_book->check(worksheet_write_string(m_sheet, rowOf(row), colOf(col), value.toString().c_str(), numberFormat));
    }
}

void XlsxSheet::merge(int row, int first, int last, const QString& text, Format format)
{
    // The library refuses to merge a single cell, so first and last must differ or this throws.
    m_book->check(worksheet_merge_range(m_sheet, rowOf(row), colOf(first), rowOf(row), colOf(last),
                                        text.toUtf8().constData(), format));
}

void XlsxSheet::setOutlineLevel(int row, int level)
{
    lxw_row_col_options options{};
    // Excel has seven outline levels, so 9 becomes 7.
    options.level = static_cast<uint8_t>(std::min(level, 7));
    m_book->check(worksheet_set_row_opt(m_sheet, rowOf(row), LXW_DEF_ROW_HEIGHT, nullptr, &options));
}

void XlsxSheet::setColumnWidth(int col, double width)
{
    m_book->check(worksheet_set_column(m_sheet, colOf(col), colOf(col), width, nullptr));
}

void XlsxSheet::freezeRows(int rows)
{
    // The argument is the first row that scrolls: 2 keeps rows 0 and 1 in view.
    worksheet_freeze_panes(m_sheet, rowOf(rows), 0);
}

void XlsxSheet::repeatRows(int first, int last)
{
    m_book->check(worksheet_repeat_rows(m_sheet, rowOf(first), rowOf(last)));
}

void XlsxSheet::setPrintLayout(const QString& header)
{
    // &C starts the centred part and a lone & would start a code, so Stock & Sales is sent as
    // &CStock && Sales.
    const std::string text = "&C" + QString(header).replace(QStringLiteral("&"), QStringLiteral("&&")).toStdString();
    m_book->check(worksheet_set_header(m_sheet, text.c_str()));
    worksheet_set_landscape(m_sheet);
    fitToPageWidth();
}

void XlsxSheet::fitToPageWidth()
{
    worksheet_set_paper(m_sheet, 9);   // A4
    // One page wide; 0 leaves the number of pages down open.
    worksheet_fit_to_pages(m_sheet, 1, 0);
}

void XlsxSheet::setAutofilter(int lastRow, int lastCol)
{
    m_book->check(worksheet_autofilter(m_sheet, 0, 0, rowOf(lastRow), colOf(lastCol)));
}

} // namespace est03
