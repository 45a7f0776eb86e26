#include "platform/db/sqlite/SqliteConnection.h"

#include <sqlite3.h>

#include <cmath>

#include "platform/db/DatabaseError.h"
#include "platform/db/NameCompare.h"
#include "platform/db/SqliteSettings.h"
#include "platform/db/sqlite/SqliteCatalog.h"
#include "platform/db/sqlite/SqliteFunctions.h"
#include "platform/db/sqlite/SqliteStatement.h"
#include "platform/variant/DateTime.h"

namespace est03::db {

namespace {

void callScalar(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* fn = static_cast<SqliteConnection::ScalarFunction*>(sqlite3_user_data(ctx));
    try {
        (*fn)(ctx, argc, argv);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

void destroyScalar(void* p)
{
    delete static_cast<SqliteConnection::ScalarFunction*>(p);
}

} // namespace

SqliteConnection::SqliteConnection(const std::string& file, const std::string& userName)
    : m_userName(upperName(userName))
{
    int rc = sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                             nullptr);
    if (rc != SQLITE_OK) {
        const std::string msg = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError("ORA-12154: cannot open database '" + file + "': " + msg, rc);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Names are emitted in double quotes; an unknown one must be an error, not
    // SQLite's legacy fallback to a string literal.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Another process (the host, a report job) may hold the file briefly.
    sqlite3_busy_timeout(m_db, 10000);
    // LIKE compares case-sensitively on the server.
    sqlite3_exec(m_db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
    // The reading settings read the schema: the first statements that need
    // the file, so a file another writer holds locked, or one that is no
    // database, fails here, once, rather than silently and again at the
    // first query.
    char* err = nullptr;
    rc = sqlite3_exec(m_db, kSqliteReadingPragmas, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const std::string msg = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError("ORA-12154: cannot open database '" + file + "': " + msg, rc);
    }
    m_catalog = std::make_unique<SqliteCatalog>(*this);
    registerOracleFunctions(m_db, *this);
}

SqliteConnection::~SqliteConnection()
{
    m_catalog.reset();
    // Package functions may hold statements of this connection; dropping them
    // first lets the connection close for real.
    for (const auto& [name, nArgs] : m_registered)
        sqlite3_create_function_v2(m_db, name.c_str(), nArgs, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                                   nullptr);
    sqlite3_close_v2(m_db);
}

Catalog& SqliteConnection::catalog()
{
    return *m_catalog;
}

std::unique_ptr<BackendStatement> SqliteConnection::prepare(const std::string& sql)
{
    return std::make_unique<SqliteStatement>(*this, sql);
}

void SqliteConnection::executeScript(const std::string& sql)
{
    beginStatement();
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const std::string msg = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw DatabaseError(msg, rc);
    }
}

bool SqliteConnection::beginReadSnapshot()
{
    if (!sqlite3_get_autocommit(m_db))
        return false;   // a transaction of someone else's is open
    // Only a write-ahead log lets writers commit while a transaction reads;
    // with a rollback journal the file's writers would wait for the report.
    sqlite3_stmt* mode = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(m_db, "PRAGMA main.journal_mode", -1, &mode, nullptr) == SQLITE_OK
        && sqlite3_step(mode) == SQLITE_ROW)
        wal = sqlite3_stricmp(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal") == 0;
    sqlite3_finalize(mode);
    if (!wal)
        return false;
    // The first read takes the moment every later statement reads.
    executeScript("BEGIN; SELECT 1 FROM main.sqlite_schema LIMIT 1;");
    return true;
}

void SqliteConnection::endReadSnapshot() noexcept
{
    if (sqlite3_get_autocommit(m_db))
        return;
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteConnection::beginStatement()
{
    // Whole seconds, as the server's DATE holds.
    const double now = DateTime::now().days() + m_clockOffset;
    m_statementClock = std::floor(now * 86400.0 + 1e-6) / 86400.0;
}

void SqliteConnection::registerFunction(const std::string& qualifiedName, SqlType returnType, int nArgs,
                                        ScalarFunction fn)
{
    const std::string key = upperName(qualifiedName);
    std::string backendName;
    for (char c : key)
        backendName += c == '.' ? std::string("__") : std::string(1, c);
    auto* holder = new ScalarFunction(std::move(fn));
    const int rc = sqlite3_create_function_v2(m_db, backendName.c_str(), nArgs, SQLITE_UTF8, holder, callScalar,
                                              nullptr, nullptr, destroyScalar);
    if (rc != SQLITE_OK)
        throw DatabaseError("Cannot register function " + qualifiedName + ": " + sqlite3_errmsg(m_db), rc);
    m_functions[key] = {backendName, returnType, nArgs};
    m_registered.emplace_back(backendName, nArgs);
}

const CatalogFunction* SqliteConnection::function(const std::string& qualifiedName) const
{
    const auto it = m_functions.find(upperName(qualifiedName));
    return it == m_functions.end() ? nullptr : &it->second;
}

} // namespace est03::db
