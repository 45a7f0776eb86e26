/*
 * Copies a statement character by character, replacing each named parameter with a numbered
 * placeholder. Quoted text passes through as it is; outside it a colon begins an escape or a
 * parameter, or stands for itself. Names are collected in order of first appearance, and a
 * repeated name reuses its number.
 */
#include "platform/db/SqlParameterScanner.h"

#include "platform/db/NameCompare.h"

namespace est03::db {

namespace {

bool isNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

size_t indexOfName(std::vector<std::string>& names, std::string_view name)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (sameName(names[i], name))
            return i;
    names.emplace_back(name);
    return names.size() - 1;
}

} // namespace

ScannedSql scanParameters(std::string_view sql)
{
    ScannedSql out;
    out.text.reserve(sql.size());
    char quote = 0;
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        // While a quote is open, colons are plain text; if it never closes, that holds to the end
        // of the statement.
        if (quote) {
            out.text += c;
            if (c == quote)
                quote = 0;   // a doubled quote closes and reopens: same result
            ++i;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            out.text += c;
            ++i;
            continue;
        }
        if (c != ':') {
            out.text += c;
            ++i;
            continue;
        }
        if (i + 1 < sql.size() && sql[i + 1] == ':') {
            out.text += ':';
            i += 2;
            continue;
        }
        size_t end = i + 1;
        while (end < sql.size() && isNameChar(sql[end]))
            ++end;
        if (end == i + 1) {
            out.text += ':';
            ++i;
            continue;
        }
        // For example, "a = :Id or b = :ID or c = :x" becomes "a = ?1 or b = ?1 or c = ?2", with
        // the names Id and x.
        const size_t index = indexOfName(out.names, sql.substr(i + 1, end - i - 1));
        out.text += '?';
        out.text += std::to_string(index + 1);
        i = end;
    }
    return out;
}

} // namespace est03::db
