#pragma once

#include <string>

struct pg_conn;
struct pg_result;

namespace est03::db {

// A failed command as the engine reports it: the server's code in the
// Oracle-style form the error translation knows, then the server's text. A
// connection that is gone (the server stopped, the session ended) says so and
// what to do, whatever the command was.
// It takes the failed command's result and releases it.
[[noreturn]] void throwPgError(pg_result* result, const pg_conn* connection);

// The connection's last error as one line (libpq writes it over several).
std::string pgErrorText(const pg_conn* connection);

} // namespace est03::db
