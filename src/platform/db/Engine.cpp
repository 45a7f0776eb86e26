/*
 * Keeps the process-wide registry of connections, database objects and setup hooks, and builds
 * connections from parameters. Opening picks a backend and a front-end, runs the setups and only
 * then enters the connection in m_connections, which owns it. Closing first makes the attached
 * databases let go, then removes and destroys it. One mutex guards the three containers, while
 * connecting, running setups and closing data sets happen without openConnection or
 * closeConnection holding it.
 */
#include "platform/db/Engine.h"

#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/NameCompare.h"
#include "platform/db/oracle/OracleFrontEnd.h"
#include "platform/db/postgres/PgCatalog.h"
#include "platform/db/postgres/PgConnection.h"
#include "platform/db/sqlite/SqliteConnection.h"

namespace est03::db {

bool Engine::isPostgresConnection(const std::string& database)
{
    // The URI schemes must stand at the very start, in lower case, while "host=" or "dbname="
    // counts anywhere in the text.
    return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0
        || database.find("host=") != std::string::npos || database.find("dbname=") != std::string::npos;
}

Engine& Engine::instance()
{
    static Engine engine;
    return engine;
}

Connection* Engine::openConnection(const ConnectionParams& params)
{
    const std::string backend = upperName(params.valueOr("BACKEND", "sqlite"));
    std::unique_ptr<BackendConnection> conn;
    std::shared_ptr<const SqlFrontEnd> frontEnd = std::make_shared<PassThroughFrontEnd>();
    // The database: DATABASE, or the host's "SERVER NAME"; a PostgreSQL URI or
    // key=value connection text selects the server backend.
    auto file = params.value("DATABASE");
    // An empty DATABASE counts as missing, so "DATABASE=" followed by "SERVER NAME=x" connects to
    // x.
    if (!file || file->empty())
        file = params.value("SERVER NAME");
    const bool server = file && isPostgresConnection(*file);
    const bool oracleDialect = upperName(params.valueOr("DIALECT", "oracle")) == "ORACLE";
    // Server text wins over BACKEND: "host=db1" selects PostgreSQL even when BACKEND is absent or
    // says sqlite.
    if (backend == "POSTGRES" || server) {
        if (!file || file->empty())
            throw DatabaseError("ORA-12154: no server to connect to (connection parameter DATABASE or SERVER NAME)");
        auto pg = std::make_unique<PgConnection>(*file, params.valueOr("USER NAME", "KERVA"),
                                                 params.valueOr("PASSWORD", ""));
        // The catalog is taken from pg before the move below empties it. With any other DIALECT
        // the pass-through front-end chosen above stays.
        if (oracleDialect)
            frontEnd = std::make_shared<oracle::OracleFrontEnd>(pg->catalog(), oracle::OracleFrontEnd::Target::Postgres);
        conn = std::move(pg);
    } else if (backend == "SQLITE") {
        if (!file || file->empty())
            throw DatabaseError("ORA-12154: no database to connect to (connection parameter DATABASE or SERVER NAME)");
        auto sqlite = std::make_unique<SqliteConnection>(*file, params.valueOr("USER NAME", "KERVA"));
        if (oracleDialect)
            frontEnd = std::make_shared<oracle::OracleFrontEnd>(sqlite->catalog());
        conn = std::move(sqlite);
    } else {
        throw DatabaseError("Unknown database backend '" + params.valueOr("BACKEND", "") + "'");
    }
    auto connection = std::make_unique<Connection>(std::move(conn), std::move(frontEnd), params);
    // The setups are copied under the lock and run after it is released, so a slow one does not
    // block other threads. They run in key order, and if one throws, the unregistered connection
    // is destroyed with its unique_ptr.
    std::map<std::string, ConnectionSetup> setups;
    {
        std::lock_guard lock(m_mutex);
        setups = m_setups;
    }
    for (const auto& [key, setup] : setups)
        setup(*connection);
    // Read before the move, which leaves the unique_ptr empty. Until the emplace,
    // connectionFromHandle refuses this address.
    Connection* raw = connection.get();
    std::lock_guard lock(m_mutex);
    m_connections.emplace(raw, std::move(connection));
    return raw;
}

void Engine::closeConnection(Connection* connection)
{
    // Declared outside the locks, so the connection is destroyed on return, after the mutex has
    // been released.
    std::unique_ptr<Connection> owned;
    std::vector<Database*> users;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_connections.find(connection);
        if (it == m_connections.end())
            throw DatabaseError("Invalid database handle: not a connection of this engine session");
        for (Database* db : m_databases)
            if (db->attachedConnection() == connection)
                users.push_back(db);
    }
    // The users are told while the connection still exists, because closing their data sets may
    // still need it.
    for (Database* db : users)
        db->connectionClosing();
    std::lock_guard lock(m_mutex);
    // Searched again because the lock was released in between; if another thread has closed the
    // connection meanwhile, nothing is left to do.
    auto it = m_connections.find(connection);
    if (it != m_connections.end()) {
        owned = std::move(it->second);
        m_connections.erase(it);
    }
}

bool Engine::isConnection(std::uintptr_t handle) const
{
    std::lock_guard lock(m_mutex);
    // The handle is only compared with the registered addresses and never dereferenced, so any
    // number may be asked about.
    return m_connections.count(reinterpret_cast<const Connection*>(handle)) != 0;
}

Connection& Engine::connectionFromHandle(std::uintptr_t handle) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_connections.find(reinterpret_cast<const Connection*>(handle));
    if (it == m_connections.end())
        throw DatabaseError("Invalid database handle: the handle is not a connection of this engine's default "
                            "session (a handle from another engine session)");
    return *it->second;
}

void Engine::addConnectionSetup(const std::string& key, ConnectionSetup setup)
{
    std::lock_guard lock(m_mutex);
    // A second setup under the same key replaces the first.
    m_setups[key] = std::move(setup);
}

void Engine::registerDatabase(Database* database)
{
    std::lock_guard lock(m_mutex);
    m_databases.insert(database);
}

void Engine::unregisterDatabase(Database* database)
{
    std::lock_guard lock(m_mutex);
    m_databases.erase(database);
}

Database* Engine::findDatabase(std::string_view name) const
{
    std::lock_guard lock(m_mutex);
    // Unnamed databases are never matched. Names should be unique, since among equal ones the
    // set's pointer order decides which is found.
    for (Database* db : m_databases)
        if (!db->databaseName().empty() && sameName(db->databaseName(), name))
            return db;
    return nullptr;
}

} // namespace est03::db
