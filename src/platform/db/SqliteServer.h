#pragma once

#include <functional>
#include <string>

#include "platform/db/SqlType.h"

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace est03::db {

// What an embedded database needs to play the server's part: the session's
// user and clock, its conventions, and functions the SQL front-end knows by
// their qualified names. An SQLite connection offers it; the host database
// stand-in installs its package bodies through it.
class SqliteServer {
public:
    using ScalarFunction = std::function<void(sqlite3_context*, int, sqlite3_value**)>;

    virtual sqlite3* handle() const = 0;
    virtual const std::string& userName() const = 0;
    // The server clock: the local clock plus an offset in days.
    virtual void setClockOffset(double days) = 0;
    // SYSDATE as fixed for the statement that runs.
    virtual double statementClock() const = 0;
    // The session's number and date conventions.
    virtual void setNlsParameters(char decimalSeparator, char groupSeparator, const std::string& dateFormat) = 0;
    // A function or procedure of the host's packages, known to the front-end by
    // its qualified name ("KERVA.PKG_KERVA.GET_EMPRESA"); nArgs -1 for any number.
    virtual void registerFunction(const std::string& qualifiedName, SqlType returnType, int nArgs,
                                  ScalarFunction fn) = 0;

protected:
    ~SqliteServer() = default;
};

} // namespace est03::db
