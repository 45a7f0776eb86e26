#pragma once

#include <QString>
#include <ctime>
#include <string>
#include <vector>

#include "export/CNumericLocale.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace est03 {

class OutputFile;
class XlsxSheet;

// How a cell looks: its number format (Excel's notation), weight, alignment and size.
struct XlsxStyle {
    enum class Align { General, Centre, Right };
    std::string number = {};
    bool bold = false;
    Align align = Align::General;
    double fontSize = 0;   // 0: the workbook's
};

// An Excel 2007 workbook written into an output file (which its owner
// commits). Rows stream to disk as they are written; every write is checked
// and a failed one throws WriteError. It lives on the thread that made it.
class XlsxWorkbook {
public:
    // A cell format of this workbook; null is the default one.
    using Format = lxw_format*;

    explicit XlsxWorkbook(OutputFile& out);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    XlsxSheet addSheet(const QString& name);
    Format format(const XlsxStyle& style);
    // The creation time the file states (else the time it is written): the
    // same report at the same time is the same file.
    void setCreated(std::time_t created);
    // The report engine's number format ("#,0.000;-#,0.000") in Excel's notation.
    static std::string excelNumberFormat(const QString& format);
    // Completes the workbook and finishes the output file.
    void finish();

private:
    friend class XlsxSheet;
    // Throws with the writer's text when a write failed.
    void check(int error) const;

    // The writer prints numbers with the C library: in C's notation for the whole life of the workbook.
    CNumericLocale m_numbers;
    OutputFile& m_out;
    QString m_path;
    lxw_workbook* m_book = nullptr;
    std::vector<lxw_worksheet*> m_sheets;
};

} // namespace est03
