#pragma once

#include <string>

namespace est03::db {
class Connection;
}

namespace est03::hostdb {

// The host's database as far as the plug-in relies on it: its tables, the
// stock view, the session objects and the packages.
class HostDatabase {
public:
    // From now on every connection the engine opens gets the session objects
    // (the private IN-list and inconsistency tables) and the packages.
    static void installPackages();

    // Only est03-demo-db creates a database: every other program refuses a file
    // that does not exist (DatabaseError naming it) rather than open an empty
    // one. A server's connection text passes as it is.
    static void requireExisting(const std::string& database);

    // Creates the tables and the view in an empty database.
    static void createSchema(db::Connection& connection);

    // Stores the password of a role, salted and hashed (never in clear).
    static void setRolePassword(db::Connection& connection, const std::string& role, const std::string& password);

    // How far the server clock runs ahead of the local one, in days; it applies
    // to connections opened afterwards.
    static void setClockOffset(db::Connection& connection, double days);
};

} // namespace est03::hostdb
