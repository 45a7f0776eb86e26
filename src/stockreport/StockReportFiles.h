#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "platform/report/Paginator.h"
#include "stockreport/layouts/HeaderFill.h"

namespace est03 {

namespace db {
class Field;
class Query;
}
class OutputFile;
class StockReport;

// The files a prepared stock report is written to without a screen (the
// report command, the tests). Each is written whole into an output file and
// finished there, or throws with the technical text; the caller commits it.
class StockReportFiles {
public:
    struct Totals {
        long long rows = 0;    // summary rows
        long long boxes = 0;   // the sum of CAIXAS over them
        double weight = 0;     // the sum of PESO
        // Adds the summary's current row, given its CAIXAS and PESO fields (null when it has none).
        void add(const db::Field* boxesField, const db::Field* weightField);
    };
    using Description = HeaderFill::Description;
    // What a file took: the pages the report lays out to (none for a workbook or CSV), and
    // the totals of the summary rows, read on the same pass as the file so
    // that the summary statement runs once.
    struct Written {
        int pages = 0;
        Totals totals;
        Description description;
    };
    // The report as printed.
    static Written pdf(StockReport& report, OutputFile& out, const report::Paginator::Progress& progress);
    // The report's rows for programs (RFC 4180, UTF-8, CRLF), headed by the
    // fields' names in lower case: each summary row's keys (its groups' fields
    // first) and figures, or with the label lists one line per box under its
    // row's keys; the columns the report shows, numbers as it prints them with
    // a decimal point, ISO dates, texts trimmed, nothing where it prints nothing.
    static Written csv(StockReport& report, OutputFile& out);
    // A workbook shaped as the report, written without laying out pages.
    static Written xlsx(StockReport& report, OutputFile& out, bool labels);
};
} // namespace est03
