/*
 * Maps a host function's name to its names on SQLite and PostgreSQL, from a table fixed at compile
 * time. The lookup is a binary search, so it relies on the rows standing in name order, which the
 * build checks.
 */
#include "platform/db/oracle/DialectFunctions.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace est03::db::oracle {

namespace {

// One row per host function, sorted by its name.
constexpr std::array<DialectFunction, 30> kFunctions = {{
    {"ABS", "abs", "abs"},
    {"AVG", "ora_avg", "avg"},
    {"CEIL", "ora_ceil", "ceil"},
    {"COALESCE", "coalesce", "coalesce"},
    {"COUNT", "count", "count"},
    {"FLOOR", "ora_floor", "floor"},
    {"GREATEST", "max", "greatest"},
    {"INITCAP", "ora_initcap", "initcap"},
    {"INSTR", "ora_instr", "ora_instr"},
    {"LEAST", "min", "least"},
    {"LENGTH", "ora_length", "length"},
    {"LOWER", "ora_lower", "lower"},
    {"LPAD", "ora_lpad", "ora_lpad"},
    {"LTRIM", "ora_ltrim", "ora_ltrim"},
    {"MAX", "max", "max"},
    {"MIN", "min", "min"},
    {"MOD", "ora_mod", "mod"},
    {"NULLIF", "nullif", "nullif"},
    {"NVL", "ifnull", "coalesce"},
    {"REPLACE", "ora_replace", "ora_replace"},
    {"ROUND", "ora_round", "ora_round"},
    {"RPAD", "ora_rpad", "ora_rpad"},
    {"RTRIM", "ora_rtrim", "ora_rtrim"},
    {"SIGN", "ora_sign", "sign"},
    {"SUBSTR", "ora_substr", "ora_substr"},
    {"SUM", "ora_sum", "sum"},
    {"TO_DATE", "ora_to_date", "ora_to_date"},
    {"TO_NUMBER", "ora_to_number", "ora_to_number"},
    {"TRIM", "ora_trim", "ora_trim"},
    {"UPPER", "ora_upper", "upper"},
}};

constexpr bool byHostName(const DialectFunction& a, const DialectFunction& b)
{
    // Views compare the characters; a plain < on the two pointers would compare addresses.
    return std::string_view(a.host) < std::string_view(b.host);
}

static_assert(std::is_sorted(kFunctions.begin(), kFunctions.end(), byHostName), "keep the rows sorted by name");

} // namespace

const DialectFunction* dialectFunction(const std::string& hostName)
{
    // The search reads only the host name, so the backend names stay null.
    const DialectFunction key{hostName.c_str(), nullptr, nullptr};
    const auto it = std::lower_bound(kFunctions.begin(), kFunctions.end(), key, byHostName);
    // The search stops at the first row not less than the key, which need not match: NVL2 lands on
    // REPLACE and gives null, and UPPERX runs past the last row, which must not be dereferenced.
    return it != kFunctions.end() && hostName == it->host ? &*it : nullptr;
}

} // namespace est03::db::oracle
