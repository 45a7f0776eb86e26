/*
 * Splits connection text into lines, joins them again and finds values by scanning from the top.
 * Lines are stored unparsed, so one without an equals sign is kept and merely skipped by lookups.
 */
#include "platform/db/ConnectionParams.h"

#include "platform/db/NameCompare.h"

namespace est03::db {

ConnectionParams ConnectionParams::fromText(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        // "A=1\r\n\nB=2" gives "A=1", an empty line and "B=2".
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return ConnectionParams(std::move(lines));
}

std::string ConnectionParams::text() const
{
    std::string out;
    for (const auto& l : m_lines) {
        out += l;
        out += '\n';
    }
    return out;
}

void ConnectionParams::add(std::string_view name, std::string_view value)
{
    m_lines.push_back(std::string(name) + "=" + std::string(value));
}

std::optional<std::string> ConnectionParams::value(std::string_view name) const
{
    for (const auto& l : m_lines) {
        const size_t eq = l.find('=');
        // Only the first equals sign splits: "DATABASE=host=db1" yields "host=db1".
        if (eq != std::string::npos && sameName(std::string_view(l).substr(0, eq), name))
            return l.substr(eq + 1);
    }
    return std::nullopt;
}

std::string ConnectionParams::valueOr(std::string_view name, std::string_view fallback) const
{
    auto v = value(name);
    // The fallback serves only a missing name; "NAME=" still returns the empty text.
    return v ? *v : std::string(fallback);
}

} // namespace est03::db
