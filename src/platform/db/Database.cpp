/*
 * Ties a database object and its queries to one engine connection, either its own or borrowed. The
 * ownership flag decides whether close has the engine destroy the connection or merely forgets it.
 * Whichever way a connection is dropped, the data sets are closed first, while the pointer is
 * still set.
 */
#include "platform/db/Database.h"

#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"

namespace est03::db {

Database::Database(std::string databaseName) : m_name(std::move(databaseName))
{
    Engine::instance().registerDatabase(this);
}

Database::~Database()
{
    try {
        close();
    } catch (...) {
        // Closing our own connection cannot be reported from a destructor.
    }
    // Works on a copy, so a query that removes itself from m_queries does not upset the loop.
    const std::vector<Query*> queries(m_queries.begin(), m_queries.end());
    for (Query* q : queries)
        q->databaseDestroyed(this);
    Engine::instance().unregisterDatabase(this);
}

void Database::attachHandle(std::uintptr_t handle)
{
    // Looked up before close, so a refused handle leaves the present connection in place.
    Connection& conn = Engine::instance().connectionFromHandle(handle);
    close();
    m_connection = &conn;
    m_ownsConnection = false;
}

void Database::detachHandle()
{
    if (isAttached())
        close();
}

std::uintptr_t Database::handle() const
{
    return Engine::handleOf(m_connection);
}

void Database::open()
{
    if (m_connection)
        return;
    Connection* own = Engine::instance().openConnection(m_params);
    m_connection = own;
    m_ownsConnection = true;
    if (afterConnect) {
        try {
            // The connection is already set here, so the callback can run queries without opening
            // a second one.
            afterConnect(*this);
        } catch (...) {
            close();
            throw;
        }
    }
}

void Database::close()
{
    closeDataSets();
    Connection* conn = m_connection;
    const bool owned = m_ownsConnection;
    // Cleared before the engine is called, so closeConnection does not find this object among the
    // connection's users and call back into it.
    m_connection = nullptr;
    m_ownsConnection = false;
    if (conn && owned)
        Engine::instance().closeConnection(conn);
}

void Database::closeDataSets()
{
    const std::vector<Query*> queries(m_queries.begin(), m_queries.end());
    for (Query* q : queries)
        q->close();
}

Connection& Database::connection()
{
    if (!m_connection)
        open();
    return *m_connection;
}

void Database::connectionClosing()
{
    closeDataSets();
    m_connection = nullptr;
    m_ownsConnection = false;
}

} // namespace est03::db
