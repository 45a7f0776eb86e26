#pragma once

#include <QString>

#include "platform/report/Paginator.h"

namespace est03 {

namespace db {
class Field;
class Query;
}
class StockReport;

// The files est03-report writes from a prepared stock report. Each appears
// under its name only when complete; a failure leaves an existing file as it
// was and throws with the technical text.
class ReportFiles {
public:
    struct Totals {
        long long rows = 0;    // summary rows
        long long boxes = 0;   // the sum of CAIXAS over them
        double weight = 0;     // the sum of PESO
        // Adds the summary's current row, given its CAIXAS and PESO fields (null when it has none).
        void add(const db::Field* boxesField, const db::Field* weightField);
    };
    // What a file took: the pages the report lays out to (none for CSV), and
    // the totals of the summary rows, read on the same pass as the file so
    // that the summary statement runs once.
    struct Written {
        int pages = 0;
        Totals totals;
    };

    // The report as printed.
    static Written pdf(StockReport& report, const QString& path, const report::Paginator::Progress& progress);
    // The summary rows, UTF-8, a header line of field names.
    static Written csv(db::Query& summary, const QString& path);
    // A workbook shaped as the report: the filters on top, the summary rows
    // under frozen heads with a filter, group totals as foldable outline
    // levels, the grand total; with the label list, a sheet of every box.
    // The pages are counted by laying the report out.
    static Written xlsx(StockReport& report, const QString& path, bool labels,
                        const report::Paginator::Progress& progress);
};
} // namespace est03
