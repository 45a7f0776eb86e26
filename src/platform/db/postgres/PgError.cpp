/*
 * Turns a libpq failure into a DatabaseError with an Oracle-style text and number. The checks run
 * from the most to the least specific cause: a lost connection, an error raised by a function, a
 * SQLSTATE in the table, and last the server's plain text with number 0.
 */
#include "platform/db/postgres/PgError.h"

#include <libpq-fe.h>

#include "platform/db/DatabaseError.h"

namespace est03::db {

namespace {

// One translation: the five-character SQLSTATE, the text that opens the message, and the number
// given to DatabaseError, which repeats the one in the text.
struct Code {
    const char* sqlState;
    const char* oracle;
    int number;
};

// SQLSTATEs with an Oracle counterpart; errors raised by the stand-in's own
// functions (P0001) already carry their Oracle-style text.
constexpr Code kCodes[] = {
    {"22P02", "ORA-01722: invalid number", 1722},
    {"22018", "ORA-01722: invalid number", 1722},
    {"22012", "ORA-01476: divisor is equal to zero", 1476},
    {"22007", "ORA-01858: a non-numeric character was found where a numeric was expected", 1858},
    {"22008", "ORA-01858: a non-numeric character was found where a numeric was expected", 1858},
    {"42P01", "ORA-00942: table or view does not exist", 942},
    {"42703", "ORA-00904: invalid identifier", 904},
    {"42883", "PLS-00201: identifier must be declared", 201},
    {"23505", "ORA-00001: unique constraint violated", 1},
    {"42601", "ORA-00900: invalid SQL statement", 900},
    {"08006", "ORA-03114: not connected to ORACLE", 3114},
    {"25006", "ORA-16000: database open for read-only access", 16000},
};

// Needs its row in kCodes as well: the text naming the server is added only to a message built
// from that table.
constexpr const char* kReadOnly = "25006";

} // namespace

std::string pgErrorText(const pg_conn* connection)
{
    // Each run of blanks becomes one space and those at either end go, so "ERROR:  a\n  b\n"
    // becomes "ERROR: a b".
    std::string text;
    for (const char* c = PQerrorMessage(connection); *c; ++c) {
        const bool blank = *c == '\n' || *c == '\t' || *c == ' ';
        if (!blank)
            text += *c;
        else if (!text.empty() && text.back() != ' ')
            text += ' ';
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

void throwPgError(pg_result* result, const pg_conn* connection)
{
    // Every way out of this function is a throw, so a destructor releases the result. It runs
    // after the message is copied, which matters because state and primary point into the result.
    struct Clear {
        pg_result* r;
        ~Clear() { PQclear(r); }
    } clear{result};
    const std::string fallback = pgErrorText(connection);
    // Tested before the SQLSTATE, so a lost connection is reported as such even when the result
    // carries a code of its own.
    if (PQstatus(connection) == CONNECTION_BAD)
        throw DatabaseError("ORA-03114: not connected to ORACLE (the connection to the database server was lost: "
                                + fallback + "); connect again and repeat the operation",
                            3114);
    // The result may be null, when libpq could not make one; the connection's own text then serves
    // as the message.
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const std::string message = primary ? primary : fallback;
    if (state) {
        if (std::string(state) == "P0001")
            throw DatabaseError(message, 0);
        // A write refused by a read-only server (a standby) names the server: it needs the primary.
        const std::string where = std::string(state) == kReadOnly
            ? std::string(" on the server ") + PQhost(connection) + ":" + PQport(connection)
                + ", which is read-only (a standby?): this needs the primary server"
            : std::string();
        // A state not in the table falls through to the plain message below.
        for (const Code& c : kCodes)
            if (std::string(state) == c.sqlState)
                throw DatabaseError(std::string(c.oracle) + " (" + message + where + ")", c.number);
    }
    throw DatabaseError(message.empty() ? fallback : message, 0);
}

} // namespace est03::db
