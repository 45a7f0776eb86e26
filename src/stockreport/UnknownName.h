#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace est03 {

// A name looked up in one of the stock report's tables (queries and their
// handlers, layouts, the components of the report frame) that is not there:
// a fault of the caller, with the table and the name in its text.
class UnknownName : public std::out_of_range {
public:
    UnknownName(std::string_view table, std::string_view name)
        : std::out_of_range("No " + std::string(table) + " " + std::string(name))
    {
    }
};

} // namespace est03
