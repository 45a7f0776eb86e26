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
    // The server-side hooks of an embedded database; null for a client of a server.
    virtual SqliteServer* sqliteServer() { return nullptr; }
};

} // namespace est03::db
