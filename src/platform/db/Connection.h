#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/db/BackendConnection.h"
#include "platform/db/ConnectionParams.h"
#include "platform/db/SqlFrontEnd.h"
#include "platform/db/StatementCache.h"
#include "platform/variant/Export.h"

namespace est03::db {

// An open connection of the engine. Its address is the handle a host hands to
// the plug-in; the engine's registry says whether an address is one of these.
class EST03DB_EXPORT Connection {
public:
    Connection(std::unique_ptr<BackendConnection> backend, std::shared_ptr<const SqlFrontEnd> frontEnd,
               ConnectionParams params);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const ConnectionParams& params() const { return m_params; }
    std::string dialect() const { return m_backend->dialect(); }

    // The statement as the backend receives it. Translations are cached by
    // text, parameter types and the values written in place of switches:
    // detail queries reopen once per summary row. The parameter SWITCHES=BOUND
    // keeps every switch bound (the general statement), to compare with.
    const TranslatedStatement& translate(const StatementText& statement);
    // SWITCHES=BOUND: statements keep their switches bound.
    bool keepsSwitchesBound() const { return m_switchesBound; }
    StatementLease prepare(const std::string& backendSql)
    {
        ++m_statementsRun;
        return m_statements.acquire(backendSql);
    }
    // How many statements this connection has prepared to run since it opened.
    unsigned long long statementsRun() const { return m_statementsRun; }
    // Runs backend SQL directly (set-up scripts, no parameters, no results).
    void executeScript(const std::string& backendSql);

    BackendConnection& backend() { return *m_backend; }
    // The front-end itself, without the cache.
    const SqlFrontEnd& frontEnd() const { return *m_frontEnd; }

private:
    std::unique_ptr<BackendConnection> m_backend;
    std::shared_ptr<const SqlFrontEnd> m_frontEnd;
    ConnectionParams m_params;
    std::unordered_map<std::string, TranslatedStatement> m_translations;
    StatementCache m_statements;
    unsigned long long m_statementsRun = 0;
    bool m_switchesBound = false;
};

} // namespace est03::db
