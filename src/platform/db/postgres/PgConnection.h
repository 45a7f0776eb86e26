#pragma once

#include <memory>
#include <string>

#include "platform/db/BackendConnection.h"

struct pg_conn;

namespace est03::db {

class PgCatalog;

// A connection to a PostgreSQL server through libpq. The connection string is
// a libpq URI ("postgresql://...") or key=value list.
class PgConnection : public BackendConnection {
public:
    PgConnection(const std::string& conninfo, const std::string& userName, const std::string& password = {});
    ~PgConnection() override;

    std::string dialect() const override { return "postgres"; }
    std::unique_ptr<BackendStatement> prepare(const std::string& sql) override;
    void executeScript(const std::string& sql) override;
    bool beginReadSnapshot() override;
    void endReadSnapshot() noexcept override;

    pg_conn* handle() const { return m_conn; }
    Catalog& catalog() override;
    // A name for the next server-side prepared statement.
    std::string nextStatementName();

private:
    int installedCompatVersion();

    pg_conn* m_conn = nullptr;
    std::unique_ptr<PgCatalog> m_catalog;
    long long m_statements = 0;
};

} // namespace est03::db
