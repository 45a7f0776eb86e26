#pragma once

namespace est03::db {

class SqliteConnection;

// Registers the ora_* functions through which translated statements keep the
// server's semantics on SQLite: NULL-tolerant concatenation, real division,
// strict TO_NUMBER, TO_CHAR formats, the text functions (an empty result is
// NULL), TRUNC/ROUND, SYSDATE and USER.
void registerOracleFunctions(SqliteConnection& connection);

} // namespace est03::db
