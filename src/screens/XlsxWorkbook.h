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
    // A date (and time) as the writer takes it.
    static lxw_datetime excelDate(DateTime value);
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
