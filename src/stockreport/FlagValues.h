#pragma once

#include <string>
#include <utility>

#include "platform/variant/DateTime.h"

namespace est03 {

// The values of est03-report's flags read as the flag needs them; a value
// that is none is a UsageError naming the flag.
class FlagValues {
public:
    static int integer(const std::string& flag, const std::string& text, int low, int high);
    // "A..B" into its two parts.
    static std::pair<std::string, std::string> range(const std::string& flag, const std::string& text);
    // DD/MM/YYYY.
    static DateTime date(const std::string& flag, const std::string& text);
};

} // namespace est03
