#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace est03 {

// Helpers for statements kept as lines and edited around comment markers
// ("/* Clausula ORDER BY */"), as the screens and lookups do.

// The index of the last line holding the text, or -1.
int lastLineContaining(const std::vector<std::string>& lines, std::string_view text);

// A name between double quotes, inner double quotes doubled: always an identifier.
std::string quotedIdentifier(std::string_view name);

} // namespace est03
