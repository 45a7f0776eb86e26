#pragma once

#include <memory>

#include "platform/report/PageModel.h"
#include "platform/report/Paginator.h"
#include "platform/report/ReportDefinition.h"
#include "stockreport/layouts/HeaderFill.h"

namespace est03 {

namespace db {
class Query;
}
struct FilterState;
struct StockGrouping;
struct StockLayout;
class QueryPipeline;

// One stock report ready to print: its layout built over the grouping's
// summary query, the page header filled from the filter state, and the label
// lists of an analytic run, whose detail queries the detail band reopens for
// every summary row. Built once and reused by every run of its report.
class StockReport {
public:
    StockReport(const StockLayout& layout, const StockGrouping& grouping, db::Query& summary,
                const FilterState& filters, HeaderFill::Sources sources);
    ~StockReport();

    const StockLayout& layout() const { return m_layout; }
    report::ReportDefinition& definition() { return m_report; }
    db::Query& summary() { return m_summary; }
    // The query of the label list of all boxes behind the summary's current
    // row (null where the layout has none); reopen it for each row.
    db::Query* labels() { return m_analytic.get(); }

    // Lays the report out over the summary query's rows as it stands.
    report::PageModel pages(const report::Paginator::Progress& progress = {});

private:
    // For every summary row: which label lists show, and their queries reopened.
    void detailBeforePrint(report::Band& band);

    const StockLayout& m_layout;
    const FilterState& m_filters;
    db::Query& m_summary;
    std::unique_ptr<db::Query> m_analytic, m_addressed;
    std::unique_ptr<QueryPipeline> m_rows, m_analyticRows, m_addressedRows;
    report::ReportDefinition m_report;
};

} // namespace est03
