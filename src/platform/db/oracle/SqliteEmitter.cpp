#include "platform/db/oracle/SqliteEmitter.h"

#include <map>

namespace est03::db::oracle {

namespace {

// Host functions written as SQLite functions of the same arguments.
const std::map<std::string, std::string>& directFunctions()
{
    static const std::map<std::string, std::string> m = {
        {"NVL", "ifnull"},          {"COALESCE", "coalesce"},       {"NULLIF", "nullif"},
        {"COUNT", "count"},         {"SUM", "ora_sum"},             {"AVG", "ora_avg"},
        {"MIN", "min"},             {"MAX", "max"},                 {"ABS", "abs"},
        {"GREATEST", "max"},        {"LEAST", "min"},               {"TO_NUMBER", "ora_to_number"},
        {"TO_DATE", "ora_to_date"}, {"UPPER", "ora_upper"},         {"LOWER", "ora_lower"},
        {"TRIM", "ora_trim"},       {"LTRIM", "ora_ltrim"},         {"RTRIM", "ora_rtrim"},
        {"SUBSTR", "ora_substr"},   {"LPAD", "ora_lpad"},           {"RPAD", "ora_rpad"},
        {"REPLACE", "ora_replace"}, {"LENGTH", "ora_length"},       {"INSTR", "ora_instr"},
        {"ROUND", "ora_round"},     {"MOD", "ora_mod"},             {"SIGN", "ora_sign"},
        {"FLOOR", "ora_floor"},     {"CEIL", "ora_ceil"},           {"INITCAP", "ora_initcap"},
    };
    return m;
}

} // namespace

std::string SqliteEmitter::concat(const std::vector<const Expr*>& parts) const
{
    std::string out = "ora_concat(";
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? ", " : "") + expr(*parts[i]);
    return out + ")";
}

std::string SqliteEmitter::binary(const Expr& e) const
{
    // Division is always exact on the server, never integer division.
    if (e.text == "/")
        return "ora_div(" + expr(*e.args[0]) + ", " + expr(*e.args[1]) + ")";
    return SqlEmitter::binary(e);
}

std::string SqliteEmitter::functionFor(const std::string& hostName) const
{
    const auto it = directFunctions().find(hostName);
    return it == directFunctions().end() ? std::string() : it->second;
}

} // namespace est03::db::oracle
