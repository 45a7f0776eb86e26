#include "platform/db/postgres/PgConnection.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/db/DatabaseError.h"
#include "platform/db/postgres/PgCatalog.h"
#include "platform/db/postgres/PgError.h"
#include "platform/db/postgres/PgStatement.h"

namespace est03::db {

namespace sql {
extern const std::string_view kOracleCompat;
}

namespace {

// The version oracle_compat.sql declares; a database with an older one gets it again.
constexpr int kCompatVersion = 4;

PGresult* run(PGconn* conn, const std::string& sql)
{
    PGresult* r = PQexec(conn, sql.c_str());
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK)
        throwPgError(r, conn);
    return r;
}

void exec(PGconn* conn, const std::string& sql)
{
    PQclear(run(conn, sql));
}

std::string quoteLiteral(PGconn* conn, const std::string& text)
{
    char* q = PQescapeLiteral(conn, text.c_str(), text.size());
    if (!q)
        throw DatabaseError(PQerrorMessage(conn));
    std::string out(q);
    PQfreemem(q);
    return out;
}

// How long a session waits on a server that does not answer, unless the
// connection text (or PGCONNECT_TIMEOUT) says otherwise: a server that accepts
// and never answers ends the connection attempt after connect_timeout seconds;
// on an open session, a server that is gone (its machine down, the network
// cut) is noticed by the keepalive probes within two minutes, and data it does
// not acknowledge for two minutes ends the session, so a run fails as a lost
// connection instead of waiting forever.
struct SessionDefault {
    const char* keyword;
    const char* value;
    const char* environment;   // the libpq variable that sets it instead, if any
};
constexpr SessionDefault kSessionDefaults[] = {
    {"connect_timeout", "10", "PGCONNECT_TIMEOUT"},
    {"keepalives", "1", nullptr},
    {"keepalives_idle", "60", nullptr},
    {"keepalives_interval", "10", nullptr},
    {"keepalives_count", "6", nullptr},
    {"tcp_user_timeout", "120000", nullptr},
};

} // namespace

PgConnection::PgConnection(const std::string& conninfo, const std::string& userName, const std::string& password)
{
    // The defaults come before the connection text, which overrides them. The
    // password, when the deployment sets one, goes beside the connection text
    // rather than into it, so it never appears in a text that is shown.
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (const SessionDefault& d : kSessionDefaults)
        if (!d.environment || !std::getenv(d.environment)) {
            keywords.push_back(d.keyword);
            values.push_back(d.value);
        }
    keywords.insert(keywords.end(), {"dbname", password.empty() ? nullptr : "password", nullptr});
    values.insert(values.end(), {conninfo.c_str(), password.c_str(), nullptr});
    m_conn = PQconnectdbParams(keywords.data(), values.data(), 1);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        // The connection text may hold a password: it is not repeated.
        const std::string message = pgErrorText(m_conn);
        PQfinish(m_conn);
        m_conn = nullptr;
        throw DatabaseError("ORA-12154: cannot connect to the PostgreSQL server: " + message, 12154);
    }
    // The server's notices (its warning before it ends a session, say) are not
    // printed: what fails reaches the caller as an error, in one sentence.
    PQsetNoticeProcessor(m_conn, [](void*, const char*) {}, nullptr);
    // A failure from here on ends the connection it opened: the destructor of
    // an object whose constructor throws does not run.
    try {
        exec(m_conn, "SET client_min_messages = warning; SET datestyle = 'ISO, YMD'; SET client_encoding = 'UTF8'");
        // The host's functions, installed once per database (sessions may race: a lock orders them).
        if (const int installed = installedCompatVersion(); installed < kCompatVersion) {
            // A read-only server (a hot standby) gets them from its primary.
            PGresult* readOnly = run(m_conn, "SHOW transaction_read_only");
            const bool refused = std::string_view(PQgetvalue(readOnly, 0, 0)) == "on";
            PQclear(readOnly);
            if (refused)
                throw DatabaseError("the database of this read-only PostgreSQL server (a standby?) has the engine's "
                                    "functions version " + std::to_string(installed) + ", this engine needs version "
                                    + std::to_string(kCompatVersion) + ": open one session on the primary server first");
            exec(m_conn, "SELECT pg_advisory_lock(470203)");
            try {
                exec(m_conn, std::string(sql::kOracleCompat));
            } catch (...) {
                PQclear(PQexec(m_conn, "SELECT pg_advisory_unlock(470203)"));
                throw;
            }
            exec(m_conn, "SELECT pg_advisory_unlock(470203)");
        }
        exec(m_conn, "SET search_path = est03, public; SELECT set_config('est03.user', "
                         + quoteLiteral(m_conn, userName) + ", false)");
    } catch (...) {
        PQfinish(m_conn);
        m_conn = nullptr;
        throw;
    }
    m_catalog = std::make_unique<PgCatalog>(*this);
}

PgConnection::~PgConnection()
{
    m_catalog.reset();
    if (m_conn)
        PQfinish(m_conn);
}

std::unique_ptr<BackendStatement> PgConnection::prepare(const std::string& sql)
{
    return std::make_unique<PgStatement>(*this, sql);
}

void PgConnection::executeScript(const std::string& sql)
{
    exec(m_conn, sql);
}

bool PgConnection::beginReadSnapshot()
{
    if (PQtransactionStatus(m_conn) != PQTRANS_IDLE)
        return false;   // a transaction of someone else's is open, or the session is gone
    // Read-only repeatable read: one snapshot from the first statement on,
    // which a hot standby accepts too; the session's rows are settings, not writes.
    exec(m_conn, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    return true;
}

void PgConnection::endReadSnapshot() noexcept
{
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    if (status != PQTRANS_INTRANS && status != PQTRANS_INERROR)
        return;
    PQclear(PQexec(m_conn, status == PQTRANS_INTRANS ? "COMMIT" : "ROLLBACK"));
}

int PgConnection::installedCompatVersion()
{
    PGresult* exists = run(m_conn, "SELECT to_regprocedure('est03.ora_compat_version()') IS NOT NULL");
    const bool found = PQgetvalue(exists, 0, 0)[0] == 't';
    PQclear(exists);
    if (!found)
        return 0;
    PGresult* version = run(m_conn, "SELECT est03.ora_compat_version()");
    const int v = std::atoi(PQgetvalue(version, 0, 0));
    PQclear(version);
    return v;
}

Catalog& PgConnection::catalog()
{
    return *m_catalog;
}

std::string PgConnection::nextStatementName()
{
    return "est03_" + std::to_string(++m_statements);
}

} // namespace est03::db
