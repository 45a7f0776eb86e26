#pragma once

#include <memory>
#include <string>

#include "platform/db/BackendStatement.h"

namespace est03::db {

class Catalog;
class SqliteServer;

// One open connection of a backend (SQLite, PostgreSQL).
class BackendConnection {
public:
    virtual ~BackendConnection() = default;
    // Name of the SQL dialect the backend speaks ("sqlite", "postgres").
    virtual std::string dialect() const = 0;
    // Raises DatabaseError when the backend refuses the text.
    virtual std::unique_ptr<BackendStatement> prepare(const std::string& sql) = 0;
    // Runs one or more statements without parameters or results.
    virtual void executeScript(const std::string& sql) = 0;
    // The tables and functions the database holds, as the SQL front-end sees them.
    virtual Catalog& catalog() = 0;
    // Begins reading the database as it stands at one moment, for every
    // statement until endReadSnapshot, without holding up the database's
    // writers; the session's own rows stay writable. False, with nothing
    // begun, where the database cannot (a transaction is already open, or a
    // file whose journal would make writers wait).
    virtual bool beginReadSnapshot() = 0;
    // Ends it, keeping what the session wrote meanwhile (a transaction that
    // failed can only be rolled back). Never throws.
    virtual void endReadSnapshot() noexcept = 0;
    // The server-side hooks of an embedded database; null for a client of a server.
    virtual SqliteServer* sqliteServer() { return nullptr; }
};

} // namespace est03::db
