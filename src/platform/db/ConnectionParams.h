#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/variant/Export.h"

namespace est03::db {

// Connection parameters as "NAME=value" lines, in order. A lookup by name finds
// the first line of that name (names compare without regard to case); later
// lines of the same name are kept but never found.
class EST03DB_EXPORT ConnectionParams {
public:
    ConnectionParams() = default;
    explicit ConnectionParams(std::vector<std::string> lines) : m_lines(std::move(lines)) {}
    // One line per line break; a trailing line break adds no empty line.
    static ConnectionParams fromText(std::string_view text);

    const std::vector<std::string>& lines() const { return m_lines; }
    std::string text() const;   // each line followed by a line break
    bool empty() const { return m_lines.empty(); }
    void clear() { m_lines.clear(); }
    void add(std::string_view name, std::string_view value);
    std::optional<std::string> value(std::string_view name) const;
    std::string valueOr(std::string_view name, std::string_view fallback) const;

private:
    std::vector<std::string> m_lines;
};

} // namespace est03::db
