#pragma once

#include <functional>

#include "stockreport/layouts/HeaderFill.h"

namespace est03 {

class OutputFile;
class StockReport;

// A stock report as a workbook, written from its rows without laying out a
// page: the report's rows under frozen heads, folding under their group
// totals, each total's caption in a cell of its own beside its figures; with
// the label lists, a sheet of every box under a filter; the run's filters on
// their own sheet. The summary's rows are read once: eachRow runs for each of
// them, with the summary's cursor on it.
class StockWorkbook {
public:
    static void write(StockReport& report, OutputFile& out, bool labels, const HeaderFill::Description& description,
                      const std::function<void()>& eachRow);
};

} // namespace est03
