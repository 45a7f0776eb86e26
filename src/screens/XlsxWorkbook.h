#pragma once

#include <QString>
#include <string>
#include <vector>
#include <xlsxwriter.h>

#include "platform/variant/DateTime.h"

namespace est03 {

// An Excel 2007 workbook written beside its target and renamed over it when
// complete: a failure leaves no half file, and an existing file of that name
// as it was. Rows stream to disk as they are written.
class XlsxWorkbook {
public:
    explicit XlsxWorkbook(const QString& path);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    lxw_workbook* book() { return m_book; }
    lxw_worksheet* addSheet(const QString& name);
    // A cell format with a number format (Excel's notation) and weight.
    lxw_format* format(const std::string& number, bool bold = false);
    // The report engine's number format ("#,0.000;-#,0.000") in Excel's notation.
    static std::string excelNumberFormat(const QString& format);
    // Writes a date (and time) in a date format. The host's empty date, day 0
    // (30/12/1899), is left an empty cell: a spreadsheet has no such day to show.
    static lxw_error writeDate(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, DateTime value, lxw_format* format);
    // Throws with the writer's text when a write failed.
    void check(int error) const;
    // Finishes the file and puts it under its name.
    void commit();

private:
    QString m_path, m_partial;
    lxw_workbook* m_book = nullptr;
    std::vector<lxw_worksheet*> m_sheets;
    bool m_done = false;
};

} // namespace est03
