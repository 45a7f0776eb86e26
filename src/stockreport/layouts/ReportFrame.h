#pragma once

#include <vector>

#include "platform/report/ReportDefinition.h"
#include "stockreport/layouts/StockLayout.h"

namespace est03 {

// The page frame every stock report shares: the page setup, the page header
// (logo, title, the two-column filter block with its stretching SIF and
// species memos, the "EST03" box) and the page footer (maker, user, emission,
// page N of M). The components carry names the header fill writes to; the
// column heads of a layout go under the frame, at columnHeadTop(), moving
// down with the memos.
class ReportFrame {
public:
    static void build(report::ReportDefinition& report, const StockLayout& layout);
    // The band width of a layout's paper, in millimetres.
    static double bandWidth(LayoutPaper paper);
    // Where the column heads start in the page header, and the memo they move with.
    static double columnHeadTop(const StockLayout& layout);
    static QString lastMemo();
    // A filter value's caption component: "lblLinha" and "memoSIF" have "capLinha" and "capSIF".
    static QString captionName(const QString& value);
    // The filter block as captions and their value components (a label, a
    // memo, a field or the print time), and its option boxes with their
    // texts, in the order the header shows them.
    struct Filter {
        const report::Component* caption;
        const report::Component* value;
    };
    static std::vector<Filter> filters(const report::Band& header);
    struct Option {
        const report::Component* box;
        const report::Component* text;
    };
    static std::vector<Option> options(const report::Band& header);
    // The light grey of the "EST03" box and of the address reports' group bands.
    static QColor grey() { return {215, 215, 215}; }
};

} // namespace est03
