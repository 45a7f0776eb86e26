#include "platform/db/sqlite/SqliteConnection.h"

#include <sqlite3.h>

#include "platform/db/DatabaseError.h"
#include "platform/db/sqlite/SqliteStatement.h"

namespace est03::db {

SqliteConnection::SqliteConnection(const std::string& file)
{
    const int rc = sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                                   nullptr);
    if (rc != SQLITE_OK) {
        const std::string msg = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError("Cannot open database '" + file + "': " + msg, rc);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Another process (the host, a report job) may hold the file briefly.
    sqlite3_busy_timeout(m_db, 10000);
}

SqliteConnection::~SqliteConnection()
{
    sqlite3_close_v2(m_db);
}

std::unique_ptr<BackendStatement> SqliteConnection::prepare(const std::string& sql)
{
    return std::make_unique<SqliteStatement>(m_db, sql);
}

void SqliteConnection::executeScript(const std::string& sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const std::string msg = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw DatabaseError(msg, rc);
    }
}

} // namespace est03::db
