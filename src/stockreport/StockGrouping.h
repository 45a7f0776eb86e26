#pragma once

namespace est03 {

// One entry of the grouping list: its caption, its summary query, its detail
// lists (null where it has none) and the grouping flags the run binds.
struct StockGrouping {
    int index;
    const char* caption;
    const char* summary;
    const char* analytic;
    const char* addressed;
    int agrupaSif;
    int agrupaValidade;
};

} // namespace est03
