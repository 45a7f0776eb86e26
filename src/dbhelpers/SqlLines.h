#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace est03 {

// Statements kept as lines are edited around comment markers
// ("/* Clausula ORDER BY */"), as the screens and lookups do.

// The index of the last line holding the text, or -1.
int lastLineContaining(const std::vector<std::string>& lines, std::string_view text);

} // namespace est03
