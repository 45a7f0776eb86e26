#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "platform/db/ConnectionParams.h"
#include "platform/variant/Export.h"

namespace est03::db {

class Connection;
class Query;

// A database object of the data-access layer: a name (the alias queries bind
// to), connection parameters, and either a foreign connection attached by
// handle or a connection of its own opened from the parameters.
// A foreign connection is only ever let go, never closed.
class EST03DB_EXPORT Database {
public:
    explicit Database(std::string databaseName = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& databaseName() const { return m_name; }

    ConnectionParams& params() { return m_params; }
    const ConnectionParams& params() const { return m_params; }
    void setParams(ConnectionParams params) { m_params = std::move(params); }

    // Runs each time the database has opened a connection of its own; an
    // exception from it closes that connection again and fails the open.
    std::function<void(Database&)> afterConnect;

    // Attaches a handle of the engine's default session (DatabaseError for
    // anything else). A connection held before is let go first.
    void attachHandle(std::uintptr_t handle);
    // Closes the data sets and lets the attached handle go.
    void detachHandle();
    std::uintptr_t handle() const;
    bool isAttached() const { return m_connection && !m_ownsConnection; }
    bool isConnected() const { return m_connection != nullptr; }

    // Opens a connection of its own from the parameters and runs afterConnect;
    // nothing happens when already connected.
    void open();
    // Closes every open data set, then closes its own connection or lets an
    // attached one go.
    void close();
    void closeDataSets();

    // The connection queries run on; opens one of its own when there is none.
    Connection& connection();
    Connection* attachedConnection() const { return m_connection; }

private:
    friend class Engine;
    friend class Query;
    void connectionClosing();     // the engine is about to close our connection
    void addQuery(Query* query) { m_queries.insert(query); }
    void removeQuery(Query* query) { m_queries.erase(query); }

    std::string m_name;
    ConnectionParams m_params;
    Connection* m_connection = nullptr;
    bool m_ownsConnection = false;
    std::set<Query*> m_queries;
};

} // namespace est03::db
