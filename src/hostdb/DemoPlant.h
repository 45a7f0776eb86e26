#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/variant/DateTime.h"

namespace est03::db {
class Connection;
}

namespace est03::hostdb {

struct DemoOptions {
    long long items = 100000;   // stock items (labelled boxes and carcasses)
    // Items of the plant's history besides: shipped or cancelled over the five
    // years before the stock's four months, with their production and slaughter records.
    long long history = 0;
    std::uint64_t seed = 1;
    // The moment the stock is dated from (default: the clock when generating).
    std::optional<DateTime> now;
    // Called now and then while the items are written.
    std::function<void(long long done, long long total)> progress;
};

// Fills an empty host database (schema created) with a plausible plant:
// companies, warehouses, chambers with and without structured addresses,
// lines, products, orders, slaughter and production records and the stock
// items. The same seed gives the same database.
class DemoPlant {
public:
    static void generate(db::Connection& connection, const DemoOptions& options);
};

} // namespace est03::hostdb
