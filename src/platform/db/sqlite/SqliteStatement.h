/*
 * Declares a wrapper that owns one compiled statement and borrows the connection it was compiled
 * on. The connection must outlive it, because stepping and error texts still go through that
 * connection.
 */
#pragma once

#include "platform/db/BackendStatement.h"

struct sqlite3;
struct sqlite3_stmt;

namespace est03::db {

class SqliteConnection;

class SqliteStatement : public BackendStatement {
public:
    // Raises DatabaseError when SQLite refuses the text or it holds more than one statement.
    SqliteStatement(SqliteConnection& connection, const std::string& sql);
    ~SqliteStatement() override;

    int placeholderCount() const override;
    void bind(int index, const Variant& value, ParamType type) override;
    bool step() override;
    void reset() override;
    void clearBindings() override;
    int columnCount() const override;
    std::string columnName(int i) const override;
    FieldType declaredType(int i) const override;
    Variant value(int i, FieldType type) const override;
    long long rowsAffected() const override { return m_changes; }

private:
    [[noreturn]] void fail(int rc) const;
    [[noreturn]] static void throwOracleStyle(const std::string& message, int rc);

    SqliteConnection& m_connection;
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    // True from the first step until a reset or a failed step.
    bool m_started = false;
    // Updated only when a step reaches the end of the statement; until then it holds the previous
    // run's count, or 0.
    long long m_changes = 0;
};

} // namespace est03::db
