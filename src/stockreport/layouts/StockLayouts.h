#pragma once

#include <span>
#include <string_view>

#include "stockreport/layouts/StockLayout.h"

namespace est03 {

// The fifteen stock reports as data, one row per report.
class StockLayouts {
public:
    static std::span<const StockLayout> all();
    // By report name; std::out_of_range when unknown.
    static const StockLayout& find(std::string_view report);
    // The product report's column places for a grouping that groups on its
    // validity, on its SIF, or (both false) on neither.
    static const ProductColumns& productColumns(bool validity, bool sif);
};

} // namespace est03
