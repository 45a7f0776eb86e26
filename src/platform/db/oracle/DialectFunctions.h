#pragma once

#include <string>

namespace est03::db::oracle {

// A host function that each backend has with the same arguments: its name on
// SQLite (its own or an ora_* function the backend registers) and on
// PostgreSQL (its own or an ora_* function the backend installs).
struct DialectFunction {
    const char* host;
    const char* sqlite;
    const char* postgres;
};

// The row of a host function; null when it needs a translation of its own.
const DialectFunction* dialectFunction(const std::string& hostName);

} // namespace est03::db::oracle
