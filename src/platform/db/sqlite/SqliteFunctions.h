#pragma once

struct sqlite3;

namespace est03::db {

class SqliteConnection;

// Registers the ora_* functions through which translated statements keep the
// server's semantics on SQLite: NULL-tolerant concatenation, real division,
// strict TO_NUMBER, TO_CHAR formats, the text functions (an empty result is
// NULL), TRUNC/ROUND, SYSDATE and USER. The context connection gives them the
// session's conventions, clock and user; db is where they are registered
// (the connection's own handle, or a foreign one such as the sqlite3 shell's).
void registerOracleFunctions(sqlite3* db, SqliteConnection& context);

} // namespace est03::db
