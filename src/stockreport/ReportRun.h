#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "stockreport/FilterState.h"
#include "stockreport/FilterTable.h"
#include "stockreport/layouts/HeaderFill.h"

namespace est03 {

namespace db {
class Query;
}
struct StockGrouping;
class StockReport;

// The report run up to the report ready to print: the checks of the panel's
// values, the derived fields and header texts, the IN-lists of keys 1 to 4,
// the base-date consistency check, the grouping's summary query bound and
// opened (its handler switching the blocks), and the grouping's report over
// it. A refused run shows its message, asks for the focus where the message
// says and ends in a silent abort. The run works on a filter state, so the
// screen and a headless run share it; the output (preview, print, files)
// takes the report from here.
class ReportRun {
public:
    // The run reads and updates the filter state (the derived fields, and the
    // edits it rewrites: the upper days bound, an empty warehouse).
    explicit ReportRun(FilterState& filters);
    ~ReportRun();

    // Where a refused run wants the focus: the control's name.
    std::function<void(const QString& control)> focus;

    // Where the report headers take the company logo and the database user;
    // by default from the database, as the session knows them.
    void setFrameSources(HeaderFill::Sources sources) { m_sources = std::move(sources); }

    // Runs the checks, opens the chosen grouping's summary query and returns
    // its report, ready to lay out; null for an index outside the grouping list.
    StockReport* prepare();

    const StockGrouping* grouping() const;
    // Whether the last run read one moment of the database; a database file
    // without a write-ahead log is read statement by statement instead, so
    // that its writers never wait for a report.
    bool readsOneMoment() const { return m_oneMoment; }

private:
    void checks();
    void inLists();
    void baseDateCheck();
    db::Query* openSummary();
    // A memo's lines into one IN-list key; returns the accepted lines' header text.
    QString storeLines(const QString& memo, int key, bool numbers, double& flag);
    // The checked mix's products into its IN-list key; the mix as the header states it.
    void storeMixItems(const FilterTable::InList& list);

    FilterState& m_filters;
    HeaderFill::Sources m_sources;
    std::map<std::string, std::unique_ptr<db::Query>> m_summaries;
    std::map<std::string, std::unique_ptr<StockReport>> m_reports;   // built once, by report name
    bool m_oneMoment = false;
};

} // namespace est03
