#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "platform/db/ConnectionParams.h"
#include "platform/variant/Export.h"

namespace est03::db {

class Connection;
class Database;

// The engine's default session: every connection opened in this process and
// every database object known by name. A handle is the address of a
// Connection of this registry; anything else is refused.
class EST03DB_EXPORT Engine {
public:
    static Engine& instance();
    // Whether a DATABASE / SERVER NAME names a PostgreSQL server (URI or key=value text) rather than a file.
    static bool isPostgresConnection(const std::string& database);

    // Opens a connection from "NAME=value" parameters:
    //   BACKEND   sqlite (default) or postgres
    //   DATABASE  SQLite: the database file (":memory:" for a private one); "SERVER NAME" also serves
    //   USER NAME the session's user (what USER returns)
    //   PASSWORD  the server login's password (PostgreSQL; never part of a text that is shown)
    //   DIALECT   oracle (default): statements in the host's dialect; native: as the backend's
    // Raises DatabaseError when the backend cannot connect.
    Connection* openConnection(const ConnectionParams& params);
    // Closes a connection of this registry; every database attached to it lets
    // it go first. Unknown handles raise DatabaseError.
    void closeConnection(Connection* connection);

    bool isConnection(std::uintptr_t handle) const;
    // The connection a handle stands for, or DatabaseError.
    Connection& connectionFromHandle(std::uintptr_t handle) const;
    static std::uintptr_t handleOf(const Connection* connection)
    {
        return reinterpret_cast<std::uintptr_t>(connection);
    }

    // Runs on every connection opened from now on, before anyone can use it
    // (the host database's packages and session objects); one setup per key.
    using ConnectionSetup = std::function<void(Connection&)>;
    void addConnectionSetup(const std::string& key, ConnectionSetup setup);

    // Database objects register themselves by name so queries can bind to an alias.
    void registerDatabase(Database* database);
    void unregisterDatabase(Database* database);
    Database* findDatabase(std::string_view name) const;

private:
    Engine() = default;

    mutable std::recursive_mutex m_mutex;
    std::map<const Connection*, std::unique_ptr<Connection>> m_connections;
    std::set<Database*> m_databases;
    std::map<std::string, ConnectionSetup> m_setups;
};

} // namespace est03::db
