/*
 * Holds one constant row per host function, from which the analyzer's typing and the written form
 * of a call can be derived, and finds a row by binary search on its name. A field that a row
 * leaves out takes the default of the struct, so TRUNC converts no argument and accepts any number
 * of them. The last parameter letter repeats: SUBSTR with "TN" wants a text first and numbers in
 * every later place.
 */
#include "platform/db/oracle/FunctionCatalog.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace est03::db::oracle {

namespace {

using T = FunctionTyping;
using E = FunctionEmission;

// One row per host function, sorted by its name.
constexpr std::array<HostFunction, 33> kFunctions = {{
    {.host = "ABS", .sqlite = "abs", .postgres = "abs", .typing = T::Number, .parameters = "N"},
    {.host = "AVG", .sqlite = "ora_avg", .postgres = "avg", .typing = T::Number, .parameters = "N", .aggregate = true},
    {.host = "CEIL", .sqlite = "ora_ceil", .postgres = "ceil", .typing = T::Number, .parameters = "N"},
    {.host = "COALESCE", .sqlite = "coalesce", .postgres = "coalesce", .typing = T::Common, .minArguments = 1},
    {.host = "COUNT", .sqlite = "count", .postgres = "count", .typing = T::Count, .aggregate = true},
    {.host = "DECODE", .sqlite = nullptr, .postgres = nullptr, .typing = T::Decode, .minArguments = 3, .emission = E::Case},
    {.host = "FLOOR", .sqlite = "ora_floor", .postgres = "floor", .typing = T::Number, .parameters = "N"},
    {.host = "GREATEST", .sqlite = "max", .postgres = "greatest", .typing = T::Common, .minArguments = 1},
    {.host = "INITCAP", .sqlite = "ora_initcap", .postgres = "initcap", .typing = T::Text, .parameters = "T"},
    {.host = "INSTR", .sqlite = "ora_instr", .postgres = "ora_instr", .typing = T::Number, .parameters = "TTN"},
    {.host = "LEAST", .sqlite = "min", .postgres = "least", .typing = T::Common, .minArguments = 1},
    {.host = "LENGTH", .sqlite = "ora_length", .postgres = "length", .typing = T::Count, .parameters = "T"},
    {.host = "LOWER", .sqlite = "ora_lower", .postgres = "lower", .typing = T::Text, .parameters = "T"},
    {.host = "LPAD", .sqlite = "ora_lpad", .postgres = "ora_lpad", .typing = T::Text, .parameters = "TNT"},
    {.host = "LTRIM", .sqlite = "ora_ltrim", .postgres = "ora_ltrim", .typing = T::Text, .parameters = "T"},
    {.host = "MAX", .sqlite = "max", .postgres = "max", .typing = T::LikeFirst, .aggregate = true},
    {.host = "MIN", .sqlite = "min", .postgres = "min", .typing = T::LikeFirst, .aggregate = true},
    {.host = "MOD", .sqlite = "ora_mod", .postgres = "mod", .typing = T::Number, .parameters = "N"},
    {.host = "NULLIF", .sqlite = "nullif", .postgres = "nullif", .typing = T::Common, .minArguments = 1, .arguments = 2},
    {.host = "NVL", .sqlite = "ifnull", .postgres = "coalesce", .typing = T::Common, .minArguments = 1, .arguments = 2},
    {.host = "REPLACE", .sqlite = "ora_replace", .postgres = "ora_replace", .typing = T::Text, .parameters = "T"},
    {.host = "ROUND", .sqlite = "ora_round", .postgres = "ora_round", .typing = T::Number, .parameters = "N"},
    {.host = "RPAD", .sqlite = "ora_rpad", .postgres = "ora_rpad", .typing = T::Text, .parameters = "TNT"},
    {.host = "RTRIM", .sqlite = "ora_rtrim", .postgres = "ora_rtrim", .typing = T::Text, .parameters = "T"},
    {.host = "SIGN", .sqlite = "ora_sign", .postgres = "sign", .typing = T::Number, .parameters = "N"},
    {.host = "SUBSTR", .sqlite = "ora_substr", .postgres = "ora_substr", .typing = T::Text, .parameters = "TN"},
    {.host = "SUM", .sqlite = "ora_sum", .postgres = "sum", .typing = T::Number, .parameters = "N", .aggregate = true},
    {.host = "TO_CHAR", .sqlite = "ora_to_char", .postgres = "ora_to_char", .typing = T::Text, .parameters = ".T", .emission = E::ByFirstArgument,
     .dateVariant = "ora_date_to_char"},
    {.host = "TO_DATE", .sqlite = "ora_to_date", .postgres = "ora_to_date", .typing = T::Date, .parameters = ".T"},
    {.host = "TO_NUMBER", .sqlite = "ora_to_number", .postgres = "ora_to_number", .typing = T::Count},
    {.host = "TRIM", .sqlite = "ora_trim", .postgres = "ora_trim", .typing = T::Text, .parameters = "T"},
    {.host = "TRUNC", .sqlite = "ora_trunc", .postgres = "ora_trunc", .typing = T::DateOrNumber},
    {.host = "UPPER", .sqlite = "ora_upper", .postgres = "upper", .typing = T::Text, .parameters = "T"},
}};

// Orders rows by host name alone, byte by byte, so case matters. It is constexpr because the
// sortedness check below runs it at compile time, and the search uses the same order.
constexpr bool byHostName(const HostFunction& a, const HostFunction& b)
{
    return std::string_view(a.host) < std::string_view(b.host);
}

static_assert(std::is_sorted(kFunctions.begin(), kFunctions.end(), byHostName), "keep the rows sorted by name");

} // namespace

// The name must be spelled as in the table, in upper case: "nvl" finds nothing. The row returned
// lives as long as the program, so callers may keep the pointer and never free it. Its backend
// names can be null, as for DECODE, which is emitted as a CASE; look at the emission before using
// them.
const HostFunction* hostFunction(const std::string& name)
{
    // The key borrows the characters of name for the length of this call. Only host takes part in
    // the comparison, so the typing given here has no effect on the result.
    const HostFunction key{.host = name.c_str(), .sqlite = nullptr, .postgres = nullptr, .typing = T::Number};
    const auto it = std::lower_bound(kFunctions.begin(), kFunctions.end(), key, byHostName);
    // Not less than the key does not mean equal: NVL2 stops at REPLACE, and the comparison with
    // name turns that into null. The test for the end comes first because a name after UPPER
    // leaves no row to read.
    return it != kFunctions.end() && name == it->host ? &*it : nullptr;
}

} // namespace est03::db::oracle
