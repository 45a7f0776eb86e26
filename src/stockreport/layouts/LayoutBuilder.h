#pragma once

#include "platform/report/ReportDefinition.h"
#include "stockreport/layouts/StockLayout.h"
#include "stockreport/layouts/StockModel.h"

namespace est03 {

// Builds a stock report from its row of layout data: the common frame, the
// column heads, the groups with their headers and totals, the detail row with
// its label lists, and the grand total. One mechanism serves every family: a
// family is a grid of columns (head, field, format, place, total), where its
// heads go, and the look of its group bands.
class LayoutBuilder {
public:
    // The pipelines of the label lists (null where the layout has none).
    struct Lists {
        report::DataPipeline* analytic = nullptr;
        report::DataPipeline* addressed = nullptr;
    };
    static void build(report::ReportDefinition& report, const StockLayout& layout, report::DataPipeline* rows,
                      Lists lists);
    // The same, drawn from the layout's model as the report already holds it.
    static void build(report::ReportDefinition& report, const StockLayout& layout, const StockModel& model,
                      report::DataPipeline* rows, Lists lists);

    // The names of the detail band's two label lists and of the analytic list's caption.
    static const char* const kAnalyticList;
    static const char* const kAddressedList;
    static const char* const kListCaption;
    // The name of the grand total's note of the boxes no total holds (hidden while there are none).
    static const char* const kOutsideTotals;
    // The names of a label list's title, column-head and continuation bands, as its pages show them.
    static const char* const kListTitleBand;
    static const char* const kListHeadsBand;
    static const char* const kListContinuedBand;
};

} // namespace est03
