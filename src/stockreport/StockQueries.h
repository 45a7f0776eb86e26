#pragma once

#include <span>
#include <string>
#include <string_view>

#include "stockreport/StockGrouping.h"
#include "stockreport/StockQuery.h"

namespace est03 {

namespace db {
class Query;
}
struct FilterState;

// The stock report's queries: their templates (stored in the library, every
// block on), the handler table, and the one mechanism that runs every
// BeforeOpen handler from the filter state and, for a detail list, the current
// row of its summary query. The screen's run and a headless run use it alike.
class StockQueries {
public:
    // Every query, one row per BeforeOpen handler.
    static std::span<const StockQuery> handlers();
    // The grouping list, by index 0 to 15.
    static std::span<const StockGrouping> groupings();

    // By query name or handler name (any case); DatabaseError when unknown.
    static const StockQuery& find(std::string_view queryOrHandler);
    static const StockGrouping* grouping(int index);

    // The template as the system stores it: every block on.
    static std::string templateText(const StockQuery& query);

    // Gives a query its template and its BeforeOpen handler. The handler reads
    // the filter state and the summary query's current row at every open, so
    // both must outlive the query (summaryRow is null for a summary).
    static void prepare(const StockQuery& query, db::Query& target, const FilterState& filters,
                        db::Query* summaryRow = nullptr);

    // The handler itself: switches the template's blocks and binds the
    // parameters inside them.
    static void beforeOpen(const StockQuery& query, db::Query& target, const FilterState& filters,
                           db::Query* summaryRow);

    // What the run binds before a summary query opens: the parameters its
    // template holds outside any block. Not for the chamber-and-address query,
    // whose handler binds everything.
    static void bindSummary(const StockQuery& query, db::Query& target, const FilterState& filters);
};

} // namespace est03
