#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace est03::cli {

// Splits a script into statements: a statement ends with ";" at the end of a
// line, or with a line holding only "/" (needed after PL/SQL blocks, whose
// body holds semicolons of its own). Quoted text and comments do not end one.
std::vector<std::string> splitSqlScript(std::string_view script);

} // namespace est03::cli
