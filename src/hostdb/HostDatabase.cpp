#include "hostdb/HostDatabase.h"

#include <string_view>

#include "hostdb/RolePassword.h"
#include "hostdb/sqlite/SqlitePackages.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Engine.h"
#include "platform/db/NameCompare.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/variant/Conversions.h"

namespace est03::hostdb {

namespace sql {
extern const std::string_view kSqliteSchema;
}

namespace {

db::SqliteConnection& sqliteOf(db::Connection& connection)
{
    auto* s = dynamic_cast<db::SqliteConnection*>(&connection.backend());
    if (!s)
        throw db::DatabaseError("The host database stand-in needs an SQLite connection");
    return *s;
}

void putSetting(db::Connection& connection, const std::string& name, const std::string& value)
{
    auto stmt = connection.backend().prepare(
        "INSERT OR REPLACE INTO \"KERVA.SERVER_SETTINGS\" (NAME, VALUE) VALUES (?1, ?2)");
    stmt->bind(1, Variant::string(name), db::ParamType::Text);
    stmt->bind(2, Variant::string(value), db::ParamType::Text);
    while (stmt->step()) {
    }
}

} // namespace

void HostDatabase::installPackages()
{
    db::Engine::instance().addConnectionSetup("hostdb", [](db::Connection& connection) {
        if (auto* s = dynamic_cast<db::SqliteConnection*>(&connection.backend()))
            installSqlitePackages(*s);
    });
}

void HostDatabase::createSchema(db::Connection& connection)
{
    connection.executeScript("BEGIN;" + std::string(sql::kSqliteSchema) + "COMMIT;");
    // The packages that read the schema are installed with it.
    installSqlitePackages(sqliteOf(connection));
}

void HostDatabase::setRolePassword(db::Connection& connection, const std::string& role, const std::string& password)
{
    putSetting(connection, "ROLE_PASSWORD:" + db::upperName(role), makeStoredPassword(password));
}

void HostDatabase::setClockOffset(db::Connection& connection, double days)
{
    FormatSettings fs;
    fs.decimalSeparator = '.';
    putSetting(connection, "CLOCK_OFFSET_DAYS", floatToStr(days, fs));
}

} // namespace est03::hostdb
