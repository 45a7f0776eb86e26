#pragma once

#include <string>

#include "platform/variant/DateTime.h"

namespace est03::db {
class Connection;
}

namespace est03::hostdb {

// Where a session's data comes from: a PostgreSQL hot standby serves reads
// that are as old as the last transaction it replayed. A primary server and
// an SQLite file serve the data as it is now.
struct ReplicaState {
    bool standby = false;
    std::string server;   // host:port the session reached (a standby only)
    DateTime dataTime;    // the moment the data stood as read
    double lagSeconds = 0;   // how far behind its primary a standby is

    static ReplicaState of(db::Connection& connection);
};

} // namespace est03::hostdb
