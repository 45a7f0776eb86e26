#pragma once

#include <QString>

#include "export/XlsxWorkbook.h"

namespace est03 {

class Variant;

// A sheet of a workbook being written. Rows are written in order (the
// workbook streams them); rows and columns count from 0.
class XlsxSheet {
public:
    using Format = XlsxWorkbook::Format;

    void text(int row, int col, const QString& text, Format format = nullptr);
    // The one way a value becomes a cell: a number as a number, a date as a
    // date in dateFormat (the host's empty date, day 0, as an empty cell: a
    // spreadsheet has no such day to show), text as text; null or empty
    // leaves the cell empty.
    void value(int row, int col, const Variant& value, Format numberFormat, Format dateFormat);
    // A text across columns first..last of a row.
    void merge(int row, int first, int last, const QString& text, Format format);
    // The row folds under an outline level (0: none).
    void setOutlineLevel(int row, int level);
    void setColumnWidth(int col, double width);
    // The first rows stay in view and print on every page.
    void freezeRows(int rows);
    void repeatRows(int first, int last);
    // Printed landscape on A4, every column on one page's width, under a centred header text.
    void setPrintLayout(const QString& header);
    // Printed on A4 with every column on one page's width.
    void fitToPageWidth();
    void setAutofilter(int lastRow, int lastCol);

private:
    friend class XlsxWorkbook;
    XlsxSheet(lxw_worksheet* sheet, const XlsxWorkbook& book) : m_sheet(sheet), m_book(&book) {}

    lxw_worksheet* m_sheet;
    const XlsxWorkbook* m_book;
};

} // namespace est03
