#pragma once

#include <QString>
#include <map>
#include <utility>
#include <vector>

#include "platform/report/ReportDefinition.h"

namespace est03 {
class FormatSettings;
}

namespace est03::report {

class DataPipeline;

// The running totals of a report's bands: each total component (sum, count,
// average) adds the rows it covers and starts again where its group does. A
// total is known by its band and its name, since callbacks may change a
// band's components.
class RunningTotals {
public:
    // Starts again the totals of these bands that reset at this group level or inside it (-1: all).
    void reset(const std::vector<const Band*>& bands, int fromGroup);
    // Adds the source's current row to the totals of these bands.
    void add(const std::vector<const Band*>& bands, const DataPipeline& source, const FormatSettings& format);
    // What a total of the band prints now (an expression over the band's other totals included).
    double value(const Band& band, const Component& total);
    void clear() { m_totals.clear(); }

private:
    struct Total {
        double sum = 0;
        long long count = 0;   // rows with a value (all rows for a count)
    };
    std::map<std::pair<const Band*, QString>, Total> m_totals;
};

} // namespace est03::report
