/*
 * Opens an engine connection, prepares it and later closes it. The constructor runs the NLS and
 * company set-up on the new handle, and writeSessionRows() adds its rows afterwards over the same
 * handle, so both work in one session. Each wraps the raw handle in a Database of its own for the
 * length of the call.
 */
#include "host/HostSession.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/EngineApi.h"
#include "platform/db/Query.h"

using namespace est03;

HostSession::HostSession(const Options& options) : m_options(options)
{
    char error[512];
    const std::string params = "DATABASE=" + options.database + "\nUSER NAME=" + options.user + "\n";
    m_handle = est03db_open(params.c_str(), error, sizeof error);
    if (!m_handle)
        throw std::runtime_error(error);
    db::Database db;
    db.attachHandle(reinterpret_cast<std::uintptr_t>(m_handle));
    db::Query q(&db);
    q.setSqlText("BEGIN KERVA.SET_NLS_PARAMETERS; END;");
    q.execSql();
    q.setSqlText("BEGIN KERVA.PKG_KERVA.SET_EMPRESA(:empresa); END;");
    q.paramByName("empresa").setAsFloat(options.company);
    q.execSql();
}

HostSession::~HostSession()
{
    est03db_close(m_handle, nullptr, 0);
}

void HostSession::writeSessionRows() const
{
    db::Database db;
    db.attachHandle(reinterpret_cast<std::uintptr_t>(m_handle));
    db::Query q(&db);
    q.setSqlText("INSERT INTO KERVA.KERVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:NAME, :VALOR, :ORDEM)");
    // The values travel as text in C_VALUE, while N_VALUE takes the running number: SERVER NAME
    // gets 1, DEFAULT COMPANY 4. The cast drops the decimals, so company 1.0 is stored as 1 and
    // not 1.000000.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"SERVER NAME", m_options.database},
        {"USER NAME", m_options.user},
        {"LANGUAGE", std::to_string(m_options.language)},
        {"DEFAULT COMPANY", std::to_string(static_cast<long long>(m_options.company))},
    };
    int order = 0;
    for (const auto& [name, value] : rows) {
        q.paramByName("NAME").setAsString("*BDE*" + name);
        q.paramByName("VALOR").setAsString(value);
        q.paramByName("ORDEM").setAsInteger(++order);
        q.execSql();
    }
}
