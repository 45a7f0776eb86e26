#pragma once

#include <QString>

#include "platform/report/Paginator.h"

namespace est03 {

namespace db {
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
    };
    static Totals totals(db::Query& summary);

    // The report as printed; returns the pages.
    static int pdf(StockReport& report, const QString& path, const report::Paginator::Progress& progress);
    // The pages the report lays out to, without writing them.
    static int pageCount(StockReport& report, const report::Paginator::Progress& progress);
    // The summary rows, UTF-8, a header line of field names.
    static void csv(db::Query& summary, const QString& path);
    // A workbook shaped as the report: the filters on top, the summary rows
    // under frozen heads with a filter, group totals as foldable outline
    // levels, the grand total; with the label list, a sheet of every box.
    static void xlsx(StockReport& report, const QString& path, bool labels);
};

} // namespace est03
