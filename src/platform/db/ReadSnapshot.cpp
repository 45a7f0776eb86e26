/*
 * Asks the backend for a read snapshot and remembers the connection only if one began, so end()
 * acts once and later calls do nothing.
 */
#include "platform/db/ReadSnapshot.h"

#include "platform/db/BackendConnection.h"
#include "platform/db/Connection.h"

namespace est03::db {

ReadSnapshot::ReadSnapshot(Connection& connection)
{
    if (connection.backend().beginReadSnapshot())
        m_connection = &connection;
}

ReadSnapshot::~ReadSnapshot()
{
    end();
}

void ReadSnapshot::end() noexcept
{
    if (m_connection)
        m_connection->backend().endReadSnapshot();
    m_connection = nullptr;
}

} // namespace est03::db
