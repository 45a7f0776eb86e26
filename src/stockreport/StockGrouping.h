#pragma once

namespace est03 {

// One entry of the grouping list: its caption, its summary query, its detail
// lists (null where it has none), the grouping flags the run binds, and its
// report (a second one where the synthetic option prints another).
struct StockGrouping {
    int index;
    const char* caption;
    const char* summary;
    const char* analytic;
    const char* addressed;
    int agrupaSif;
    int agrupaValidade;
    const char* report;
    const char* syntheticReport = nullptr;

    const char* reportFor(int rgTipoRelatorio) const
    {
        return rgTipoRelatorio != 0 && syntheticReport ? syntheticReport : report;
    }
};

} // namespace est03
