#pragma once

#include <string>

struct pg_result;

namespace est03::db {

// A failed command as the engine reports it: the server's code in the
// Oracle-style form the error translation knows, then the server's text.
[[noreturn]] void throwPgError(const pg_result* result, const std::string& fallback);

} // namespace est03::db
