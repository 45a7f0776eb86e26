/*
 * Runs one server-side prepared statement and reads its rows as Variants. The constructor prepares
 * and describes it, so parameter count and columns are known before it runs. bind only stores
 * text; the first step sends all parameters, executes and receives the whole result, and later
 * steps just advance m_row. reset drops the result so that the next step executes again. The
 * connection is held by reference and must outlive the statement.
 */
#include "platform/db/postgres/PgStatement.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/db/Catalog.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/postgres/PgConnection.h"
#include "platform/db/postgres/PgError.h"

namespace est03::db {

namespace {

// Type OIDs of the server's catalog (pg_type).
enum : Oid {
    // PostgreSQL fixes these numbers for its built-in types, so they can be compared without
    // asking the server.
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701,
    kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700
};

// to_chars writes the shortest text that reads back as the same double, with a point whatever the
// locale: 0.1 gives "0.1". Such a text fits well within the buffer.
std::string numberText(double v)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Year first and zero-padded, so the server cannot confuse day and month: 5 March 2024, 7:08:09
// becomes "2024-03-05 07:08:09".
std::string timestampText(DateTime d)
{
    const DateTime::Parts p = d.parts();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return buf;
}

// Relies on the ISO date style that PgConnection sets for the session. A date column's text has no
// time, so sscanf stops after three fields and the others keep what Parts gave them.
DateTime parseTimestamp(const char* text)
{
    DateTime::Parts p;
    // Whole seconds: a fraction (which would read by the locale's decimal character) is left out.
    std::sscanf(text, "%d-%d-%d %d:%d:%d", &p.year, &p.month, &p.day, &p.hour, &p.minute, &p.second);
    return DateTime::fromParts(p);
}

} // namespace

PgStatement::PgStatement(PgConnection& connection, const std::string& sql)
    : m_connection(connection), m_name(connection.nextStatementName())
{
    // No parameter types are given, so the server infers them from the statement; their count
    // comes from the description below.
    PGresult* prepared = PQprepare(connection.handle(), m_name.c_str(), sql.c_str(), 0, nullptr);
    if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
        throwPgError(prepared, connection.handle());
    PQclear(prepared);
    m_description = PQdescribePrepared(connection.handle(), m_name.c_str());
    if (PQresultStatus(m_description) != PGRES_COMMAND_OK)
        throwPgError(m_description, connection.handle());
    m_params.resize(static_cast<size_t>(PQnparams(m_description)));
    // A parameter that is never bound is sent as null.
    m_null.assign(m_params.size(), true);
}

PgStatement::~PgStatement()
{
    // On a lost connection there is nothing left to deallocate. The outcome of DEALLOCATE is
    // ignored, as a destructor must not throw.
    clearResult();
    PQclear(m_description);
    if (PQstatus(m_connection.handle()) == CONNECTION_OK)
        PQclear(PQexec(m_connection.handle(), ("DEALLOCATE \"" + m_name + "\"").c_str()));
}

void PgStatement::clearResult()
{
    // PQclear accepts null, so this may run with no result held. Row -1 stands before the first
    // row.
    PQclear(m_result);
    m_result = nullptr;
    m_row = -1;
}

void PgStatement::bind(int index, const Variant& value, ParamType type)
{
    // Indexes are 1-based: placeholder 1 is stored in m_params[0].
    if (index < 1 || index > placeholderCount())
        throw DatabaseError("Placeholder " + std::to_string(index) + " is not in the statement");
    const size_t i = static_cast<size_t>(index - 1);
    // A null leaves the earlier text in m_params; the flag alone decides what step sends.
    m_null[i] = value.isEmptyOrNull();
    if (m_null[i])
        return;
    switch (type) {
    case ParamType::Real:
        m_params[i] = numberText(value.toDouble());
        break;
    case ParamType::Integer:
        m_params[i] = std::to_string(value.toInt64());
        break;
    case ParamType::Date:
    case ParamType::DateTime:
        m_params[i] = timestampText(value.toDateTime());
        break;
    case ParamType::Blob: {
        // bytea's text form: \x and two hex digits a byte.
        static const char* digits = "0123456789abcdef";
        const std::string bytes = value.toString();
        std::string hex = "\\x";
        // Read as unsigned so that bytes above 127 do not give a negative index. Byte 79 gives 79
        // >> 4 = 4 and 79 & 15 = 15, hence "4f".
        for (unsigned char c : bytes) {
            hex += digits[c >> 4];
            hex += digits[c & 15];
        }
        m_params[i] = hex;
        break;
    }
    case ParamType::Text:
    case ParamType::Unknown:
        m_params[i] = value.toString();
        m_null[i] = m_params[i].empty();   // an empty text is null, as on the host's server
        break;
    }
}

bool PgStatement::step()
{
    // Executes only while no result is held, so a value bound after the first step takes effect
    // only after reset.
    if (!m_result) {
        std::vector<const char*> values(m_params.size());
        for (size_t i = 0; i < m_params.size(); ++i)
            values[i] = m_null[i] ? nullptr : m_params[i].c_str();
        m_result = PQexecPrepared(m_connection.handle(), m_name.c_str(), static_cast<int>(values.size()),
                                  values.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(m_result);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            // throwPgError releases the result, so the member is emptied first; otherwise the
            // destructor would release it a second time.
            PGresult* failed = m_result;
            m_result = nullptr;
            throwPgError(failed, m_connection.handle());
        }
        // PQcmdTuples gives "3" for an UPDATE of three rows and an empty text for commands that
        // count none. It also counts the rows of a SELECT, hence the test of the status.
        const char* tuples = PQcmdTuples(m_result);
        m_changes = status == PGRES_COMMAND_OK && tuples && *tuples ? std::atoll(tuples) : 0;
        // A change of the session's own rows says how many rows it changed.
        if (status == PGRES_TUPLES_OK && PQnfields(m_result) == 1 && PQntuples(m_result) == 1
            && std::string_view(PQfname(m_result, 0)) == kRowsChangedColumn)
            m_changes = std::atoll(PQgetvalue(m_result, 0, 0));
        m_row = -1;
    }
    // The first call moves from -1 to row 0. A command without rows returns false at once, and
    // further calls past the end stay false without executing again.
    return ++m_row < PQntuples(m_result);
}

void PgStatement::reset()
{
    // Bindings are kept, so the statement can run again with the same values.
    clearResult();
}

void PgStatement::clearBindings()
{
    // Only the flags change; a result already held stays until reset.
    m_null.assign(m_params.size(), true);
}

int PgStatement::columnCount() const
{
    return PQnfields(m_description);
}

std::string PgStatement::columnName(int i) const
{
    const char* n = PQfname(m_description, i);
    return n ? n : std::string();
}

FieldType PgStatement::declaredType(int i) const
{
    // Booleans count as numbers, and a type not listed, such as an interval, is read as text.
    switch (PQftype(m_description, i)) {
    case kInt2: case kInt4: case kInt8: case kFloat4: case kFloat8: case kNumeric: case kBool:
        return FieldType::Number;
    case kDate: case kTimestamp: case kTimestampTz:
        return FieldType::DateTime;
    case kBytea:
        return FieldType::Blob;
    default:
        return FieldType::Text;
    }
}

Variant PgStatement::value(int i, FieldType type) const
{
    // Before the first step there is no row to read, and the answer is null as for a null field.
    if (!m_result || m_row < 0 || PQgetisnull(m_result, m_row, i))
        return Variant::null();
    const char* text = PQgetvalue(m_result, m_row, i);
    const FieldType stored = declaredType(i);
    // Decided by the column, whatever type is asked for, because the text is bytea's escaped form.
    // The length is passed on so that zero bytes survive, and libpq's buffer is freed once copied.
    if (stored == FieldType::Blob) {
        size_t length = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
        std::string out(reinterpret_cast<const char*>(bytes), length);
        PQfreemem(bytes);
        return Variant::string(std::move(out));
    }
    // Asked for as text, a number, date or boolean comes back exactly as the server wrote it.
    if (type == FieldType::Text || (type == FieldType::Unknown && stored == FieldType::Text))
        return Variant::string(text);
    if (stored == FieldType::DateTime)
        return Variant::date(parseTimestamp(text));
    // Must come before the number branch: a boolean's text is "t" or "f", which from_chars cannot
    // read.
    if (PQftype(m_description, i) == kBool)
        return Variant::real(text[0] == 't' ? 1 : 0);
    // A text column asked for as a number is converted here too: "12" gives 12, while "abc" raises
    // the error below.
    if (stored == FieldType::Number || type == FieldType::Number) {
        double v = 0;
        const auto r = std::from_chars(text, text + std::char_traits<char>::length(text), v);
        if (r.ec != std::errc())
            throw DatabaseError("ORA-01722: invalid number ('" + std::string(text) + "' in column " + columnName(i)
                                    + ")",
                                1722);
        return Variant::real(v);
    }
    // Reached by a text column asked for as a date or a blob; its text is returned unconverted.
    return Variant::string(text);
}

} // namespace est03::db
