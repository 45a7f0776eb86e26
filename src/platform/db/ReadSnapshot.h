#pragma once

#include "platform/variant/Export.h"

namespace est03::db {

class Connection;

// One moment of the database for a run of statements on a connection: a
// report whose statements all read the same moment states one set of
// figures while others write. It begins on construction and ends on end()
// or destruction; the connection must outlive it. Where the database cannot
// hold one moment without holding up its writers (see oneMoment), the
// statements read as they run, each its own moment.
class EST03DB_EXPORT ReadSnapshot {
public:
    explicit ReadSnapshot(Connection& connection);
    ~ReadSnapshot();   // ends it
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

    // Whether the statements read one moment.
    bool oneMoment() const { return m_connection != nullptr; }
    // Ends it, keeping what the session wrote meanwhile (its IN-lists).
    void end() noexcept;

private:
    Connection* m_connection = nullptr;
};

} // namespace est03::db
