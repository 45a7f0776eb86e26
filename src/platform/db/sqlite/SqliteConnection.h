#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/BackendConnection.h"
#include "platform/db/oracle/Catalog.h"
#include "platform/db/sqlite/OracleText.h"

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace est03::db {

class SqliteCatalog;

// A connection to an SQLite database file, with the server-side behaviour the
// host's dialect expects: the session's NLS conventions, its user, its clock
// (fixed for the length of each statement, as the server's SYSDATE is) and the
// functions of the host's packages.
class SqliteConnection : public BackendConnection {
public:
    using ScalarFunction = std::function<void(sqlite3_context*, int, sqlite3_value**)>;

    SqliteConnection(const std::string& file, const std::string& userName);
    ~SqliteConnection() override;

    std::string dialect() const override { return "sqlite"; }
    std::unique_ptr<BackendStatement> prepare(const std::string& sql) override;
    void executeScript(const std::string& sql) override;

    sqlite3* handle() const { return m_db; }
    oracle::Catalog& catalog() override;

    NlsSettings& nls() { return m_nls; }
    const std::string& userName() const { return m_userName; }

    // The server clock: the local clock plus an offset in days.
    void setClockOffset(double days) { m_clockOffset = days; }
    double clockOffset() const { return m_clockOffset; }
    void beginStatement();               // fixes SYSDATE for the statement that starts
    double statementClock() const { return m_statementClock; }

    // A function or procedure of the host's packages, known to the front-end by
    // its qualified name ("KERVA.PKG_KERVA.GET_EMPRESA"); nArgs -1 for any number.
    void registerFunction(const std::string& qualifiedName, oracle::SqlType returnType, int nArgs,
                          ScalarFunction fn);
    const oracle::CatalogFunction* function(const std::string& qualifiedName) const;

private:
    sqlite3* m_db = nullptr;
    std::string m_userName;
    NlsSettings m_nls;
    double m_clockOffset = 0;
    double m_statementClock = 0;
    std::map<std::string, oracle::CatalogFunction> m_functions;
    std::vector<std::pair<std::string, int>> m_registered;   // backend name, argument count
    std::unique_ptr<SqliteCatalog> m_catalog;
};

} // namespace est03::db
