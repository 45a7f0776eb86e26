#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/BackendConnection.h"
#include "platform/db/SqliteServer.h"
#include "platform/db/Catalog.h"
#include "platform/db/sqlite/OracleText.h"

namespace est03::db {

class SqliteCatalog;

// A connection to an SQLite database file, with the server-side behaviour the
// host's dialect expects: the session's NLS conventions, its user, its clock
// (fixed for the length of each statement, as the server's SYSDATE is) and the
// functions of the host's packages.
class SqliteConnection : public BackendConnection, public SqliteServer {
public:
    SqliteConnection(const std::string& file, const std::string& userName);
    ~SqliteConnection() override;

    std::string dialect() const override { return "sqlite"; }
    std::unique_ptr<BackendStatement> prepare(const std::string& sql) override;
    void executeScript(const std::string& sql) override;
    bool beginReadSnapshot() override;
    void endReadSnapshot() noexcept override;

    sqlite3* handle() const override { return m_db; }
    Catalog& catalog() override;

    NlsSettings& nls() { return m_nls; }
    const std::string& userName() const override { return m_userName; }

    SqliteServer* sqliteServer() override { return this; }
    void setClockOffset(double days) override { m_clockOffset = days; }
    void beginStatement();               // fixes SYSDATE for the statement that starts
    double statementClock() const override { return m_statementClock; }
    void setNlsParameters(char decimalSeparator, char groupSeparator, const std::string& dateFormat) override
    {
        m_nls = NlsSettings{decimalSeparator, groupSeparator, dateFormat};
    }

    void registerFunction(const std::string& qualifiedName, SqlType returnType, int nArgs,
                          ScalarFunction fn) override;
    const CatalogFunction* function(const std::string& qualifiedName) const;

private:
    sqlite3* m_db = nullptr;
    std::string m_userName;
    NlsSettings m_nls;
    double m_clockOffset = 0;
    double m_statementClock = 0;
    std::map<std::string, CatalogFunction> m_functions;
    std::vector<std::pair<std::string, int>> m_registered;   // backend name, argument count
    std::unique_ptr<SqliteCatalog> m_catalog;
};

} // namespace est03::db
