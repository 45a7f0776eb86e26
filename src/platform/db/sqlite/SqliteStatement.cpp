/*
 * Runs one SQLite statement behind the BackendStatement interface. The constructor compiles the
 * text, bind fills the placeholders by each Variant's own kind, step moves from row to row, and
 * value converts a cell of the row that the last step reached, so it needs a step that returned
 * true. Dates are stored as plain day numbers and empty strings as NULL. Errors leave as
 * DatabaseError, with Oracle's codes for an unknown column, a broken unique constraint and a text
 * that is no number. Placeholders count from 1, columns from 0.
 */
#include "platform/db/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <cstring>

#include "platform/db/DatabaseError.h"
#include "platform/db/NameCompare.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/variant/Conversions.h"

namespace est03::db {

namespace {

const FormatSettings& storageFormat()
{
    // Numbers SQLite keeps as text use its own notation.
    static const FormatSettings fs = [] {
        FormatSettings f;
        f.decimalSeparator = '.';
        f.thousandSeparator = ',';
        return f;
    }();
    return fs;
}

std::string columnText(sqlite3_stmt* stmt, int i)
{
    // The text is fetched before its length: sqlite3_column_text may convert the cell, and
    // sqlite3_column_bytes then counts the converted form. Using that length keeps embedded zero
    // bytes.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, i))) : std::string();
}

} // namespace

SqliteStatement::SqliteStatement(SqliteConnection& connection, const std::string& sql)
    : m_connection(connection), m_db(connection.handle())
{
    sqlite3* db = m_db;
    const char* tail = nullptr;
    // The length includes the terminating zero, which spares SQLite a copy of the text. On failure
    // SQLite leaves m_stmt null, so throwing here leaks nothing.
    int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()) + 1, SQLITE_PREPARE_PERSISTENT, &m_stmt,
                                &tail);
    if (rc != SQLITE_OK)
        fail(rc);
    // A text of only blanks or comments compiles without error but yields no statement.
    if (!m_stmt)
        throw DatabaseError("Empty statement");
    // The rest of the text is compiled to see whether it holds anything. After "SELECT 1; -- done"
    // the tail gives SQLITE_OK and no statement, so it passes; after "SELECT 1; SELECT 2" it gives
    // a second statement and is refused.
    if (tail && *tail) {
        sqlite3_stmt* extra = nullptr;
        rc = sqlite3_prepare_v2(db, tail, -1, &extra, nullptr);
        sqlite3_finalize(extra);
        if (rc != SQLITE_OK || extra) {
            // The destructor does not run when a constructor throws, so the statement is released
            // by hand.
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw DatabaseError("A statement text must hold a single statement");
        }
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::fail(int rc) const
{
    throwOracleStyle(sqlite3_errmsg(m_db), rc);
}

// Only the start of SQLite's message is compared. "no such column: X" becomes ORA-00904 with code
// 904, while a message with neither prefix passes unchanged with SQLite's own code.
void SqliteStatement::throwOracleStyle(const std::string& message, int rc)
{
    // The server's code, so the error translation knows it.
    if (message.rfind("no such column", 0) == 0)
        throw DatabaseError("ORA-00904: invalid identifier (" + message + ")", 904);
    if (message.rfind("UNIQUE constraint failed", 0) == 0)
        throw DatabaseError("ORA-00001: unique constraint violated (" + message + ")", 1);
    throw DatabaseError(message, rc);
}

int SqliteStatement::placeholderCount() const
{
    return sqlite3_bind_parameter_count(m_stmt);
}

// Null, date and boolean are tested before the general numeric case, so each keeps its own storage
// form. SQLite refuses to bind to a statement that has been stepped and not reset since.
void SqliteStatement::bind(int index, const Variant& value, ParamType type)
{
    (void)type;   // the value's own kind decides the storage
    int rc;
    if (value.isEmptyOrNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else if (value.kind() == varDate) {
        rc = sqlite3_bind_double(m_stmt, index, value.toDateTime().days());
    } else if (value.kind() == varBoolean) {
        rc = sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0);
    } else if (value.isNumeric()) {
        switch (value.kind()) {
        case varSingle:
        case varDouble:
        case varCurrency:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        default:
            rc = sqlite3_bind_int64(m_stmt, index, value.toInt64());
        }
    } else {
        const std::string text = value.toString();
        // SQLITE_TRANSIENT makes SQLite take its own copy, because the local string is gone when
        // bind returns.
        rc = text.empty() ? sqlite3_bind_null(m_stmt, index)
                          : sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()),
                                              SQLITE_TRANSIENT);
    }
    if (rc == SQLITE_RANGE)
        throw DatabaseError("Placeholder " + std::to_string(index) + " is not in the statement", rc);
    if (rc != SQLITE_OK)
        fail(rc);
}

bool SqliteStatement::step()
{
    // The connection is told once per execution, on the first step; reset or a failed step makes
    // the next one count as a new execution.
    if (!m_started) {
        m_connection.beginStatement();
        m_started = true;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        // sqlite3_changes64 keeps the count of the connection's last data change, so a query would
        // otherwise report the rows of an earlier statement.
        m_changes = sqlite3_stmt_readonly(m_stmt) ? 0 : sqlite3_changes64(m_db);
        return false;
    }
    // The message is copied before the reset, since a later SQLite call may overwrite or free the
    // buffer it lives in.
    const std::string msg = sqlite3_errmsg(m_db);
    sqlite3_reset(m_stmt);
    m_started = false;
    throwOracleStyle(msg, rc);
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_stmt);
    m_started = false;
}

void SqliteStatement::clearBindings()
{
    // A reset keeps the bound values; this sets them back to NULL.
    sqlite3_clear_bindings(m_stmt);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

std::string SqliteStatement::columnName(int i) const
{
    const char* n = sqlite3_column_name(m_stmt, i);
    return n ? n : std::string();
}

// SQLite knows a declared type only for columns taken straight from a table, so expressions give
// Unknown. The tests look for fragments and the first hit wins: VARCHAR2(10) is Text through CHAR,
// TIMESTAMP is DateTime through TIME.
FieldType SqliteStatement::declaredType(int i) const
{
    const char* d = sqlite3_column_decltype(m_stmt, i);
    if (!d)
        return FieldType::Unknown;
    const std::string t = upperName(d);
    auto has = [&t](const char* s) { return t.find(s) != std::string::npos; };
    if (has("DATE") || has("TIME"))
        return FieldType::DateTime;
    if (has("CHAR") || has("TEXT") || has("CLOB"))
        return FieldType::Text;
    if (has("BLOB") || has("RAW"))
        return FieldType::Blob;
    if (has("NUM") || has("INT") || has("REAL") || has("FLOA") || has("DOUB") || has("DEC"))
        return FieldType::Number;
    return FieldType::Unknown;
}

Variant SqliteStatement::value(int i, FieldType type) const
{
    // The storage class is read first, because it is no longer defined once a column call has
    // converted the cell.
    const int storage = sqlite3_column_type(m_stmt, i);
    if (storage == SQLITE_NULL)
        return Variant::null();
    switch (type) {
    case FieldType::DateTime:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return Variant::date(DateTime(sqlite3_column_double(m_stmt, i)));
        break;
    case FieldType::Text:
        if (storage == SQLITE_TEXT || storage == SQLITE_BLOB)
            return Variant::string(columnText(m_stmt, i));
        if (storage == SQLITE_INTEGER)
            return Variant::string(std::to_string(sqlite3_column_int64(m_stmt, i)));
        // Only SQLITE_FLOAT is left at this point.
        return Variant::string(floatToStr(sqlite3_column_double(m_stmt, i), storageFormat()));
    case FieldType::Blob: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, i));
        return Variant::string(std::string(p, static_cast<size_t>(sqlite3_column_bytes(m_stmt, i))));
    }
    case FieldType::Number:
        // A number kept as text must parse in full with a decimal point, or the read fails like
        // Oracle's conversion.
        if (storage == SQLITE_TEXT) {
            const std::string text = columnText(m_stmt, i);
            if (auto v = tryStrToFloat(text, storageFormat()))
                return Variant::real(*v);
            throw DatabaseError("ORA-01722: invalid number ('" + text + "' in column " + columnName(i) + ")", 1722);
        }
        break;
    case FieldType::Unknown:
        break;
    }
    // Reached for Unknown, for dates not stored as numbers, and for Number cells not stored as
    // text. The storage class alone now picks the result, so a date kept as text comes back as a
    // string.
    switch (storage) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return Variant::real(sqlite3_column_double(m_stmt, i));
    default:
        return Variant::string(columnText(m_stmt, i));
    }
}

} // namespace est03::db
