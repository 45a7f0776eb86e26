#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/report/PageModel.h"
#include "platform/report/Paginator.h"
#include "platform/report/ReportDefinition.h"
#include "stockreport/layouts/HeaderFill.h"
#include "stockreport/layouts/StockModel.h"

namespace est03 {

namespace db {
class Query;
class ReadSnapshot;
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
    // What the report shows, as data: the bands are drawn from it, the workbook and the CSV written from it.
    const StockModel& model() const { return m_model; }
    const FilterState& filters() const { return m_filters; }
    report::ReportDefinition& definition() { return m_report; }
    db::Query& summary() { return m_summary; }
    // A label list as an analytic run prints it under each summary row: its
    // query (reopen it for each row) and the caption it prints under.
    struct LabelList {
        db::Query* query;
        QString caption;
    };
    // The lists of an analytic run, which together hold every box behind the
    // row once: the boxes of the row, or its unaddressed and its addressed
    // boxes when the run lists them apart. None for a synthetic run.
    std::vector<LabelList> labelLists() const;

    // The title and filters the page header shows, read at the summary's first row, emitted now.
    HeaderFill::Description describe();
    // What "now" is to a report's files (the local clock, unless a run states its own time).
    static std::function<DateTime()> clock;

    // The moment of the database the run's statements read, held until the
    // report has been read through (laid out, or written to a file).
    void holdReading(std::unique_ptr<db::ReadSnapshot> snapshot);
    // Lets that moment go: a layout does once it has read every row, a file writer once written.
    void finishReading();

    // The boxes in stock that no total holds (no readable production date),
    // as the run counted them; the grand total states them.
    void setUndatedBoxes(long long undated);
    long long undatedBoxes() const { return m_undated; }

    // Lays the report out over the summary query's rows as it stands.
    report::PageModel pages(const report::Paginator::Progress& progress = {});

private:
    bool analytic() const;
    bool listsAddressedApart() const;
    // For every summary row: which label lists show, and their queries reopened.
    void detailBeforePrint(report::Band& band);

    const StockLayout& m_layout;
    const FilterState& m_filters;
    const StockModel m_model;
    db::Query& m_summary;
    std::unique_ptr<db::Query> m_analytic, m_addressed;
    std::unique_ptr<QueryPipeline> m_rows, m_analyticRows, m_addressedRows;
    report::ReportDefinition m_report;
    std::unique_ptr<db::ReadSnapshot> m_reading;
    long long m_undated = 0;
};

} // namespace est03
