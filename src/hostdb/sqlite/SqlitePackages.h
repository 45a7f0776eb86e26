#pragma once

namespace est03::db {
class BackendConnection;
class SqliteServer;
}

namespace est03::hostdb {

// Gives an SQLite connection what the host's server gives each session: the
// private IN-list and inconsistency tables, the server clock offset, and the
// packages and functions the plug-in calls, with this session's state
// (company, NLS settings, enabled roles, pending accounting inconsistencies).
void installSqlitePackages(db::BackendConnection& backend, db::SqliteServer& server);

} // namespace est03::hostdb
