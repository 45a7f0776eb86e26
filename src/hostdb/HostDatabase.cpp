#include "hostdb/HostDatabase.h"

#include <filesystem>
#include <string_view>

#include "hostdb/ErrorMessages.h"
#include "hostdb/PostgresDdl.h"
#include "hostdb/RolePassword.h"
#include "hostdb/sqlite/SqlitePackages.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Engine.h"
#include "platform/db/NameCompare.h"
#include "platform/db/SqliteServer.h"
#include "platform/variant/Conversions.h"

namespace est03::hostdb {

namespace sql {
extern const std::string_view kSqliteSchema;
extern const std::string_view kSqliteSession;
extern const std::string_view kPostgresSessionRows;
extern const std::string_view kPostgresPackages;
}

namespace {

// Installs the package bodies on an embedded database; false for a server's client.
bool installOnEmbedded(db::Connection& connection)
{
    db::SqliteServer* server = connection.backend().sqliteServer();
    if (!server)
        return false;
    installSqlitePackages(connection.backend(), *server);
    return true;
}

bool onPostgres(db::Connection& connection)
{
    return connection.dialect() == "postgres";
}

std::string sqlText(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// The error translation on the server, from the same rules as on SQLite.
std::string postgresErrorFunction()
{
    std::string cases;
    for (const ErrorRule& r : errorRules())
        cases += "    WHEN strpos(t, " + sqlText(r.needle) + ") > 0 THEN " + sqlText(r.message) + "\n";
    return "CREATE OR REPLACE FUNCTION \"KERVA\".\"PKG_ERRO.MENSAGEM_ERRO\"(t text) RETURNS text\n"
           "LANGUAGE sql IMMUTABLE AS $$ SELECT CASE\n" + cases + "    ELSE t END $$;\n";
}

// Whether the session may not write: a hot standby's sessions, or a server
// whose transactions are read-only by default.
bool readOnly(db::Connection& connection)
{
    auto q = connection.backend().prepare("SELECT current_setting('transaction_read_only') = 'on'");
    return q->step() && q->value(0, db::FieldType::Number).toDouble() != 0;
}

// The session's own tables and the server clock's offset, on every PostgreSQL
// session. The session parameters and the IN-lists are held by the session
// (views over its settings); the accounting screen's table is a table of the
// server, which a read-only session cannot make.
void preparePostgresSession(db::Connection& connection)
{
    const bool writable = !readOnly(connection);
    if (writable)
        connection.executeScript(postgresDdl(sql::kSqliteSession));
    auto hasSchema = connection.backend().prepare("SELECT to_regclass('\"KERVA\".\"SERVER_SETTINGS\"') IS NOT NULL");
    if (!hasSchema->step() || hasSchema->value(0, db::FieldType::Number).toDouble() == 0)
        return;   // a database without the host schema (yet)
    auto hasLists = connection.backend().prepare("SELECT to_regclass('\"KERVA\".\"CLAUSULA_IN\"') IS NOT NULL");
    if (writable && hasLists->step() && hasLists->value(0, db::FieldType::Number).toDouble() == 0)
        connection.executeScript(std::string(sql::kPostgresSessionRows));   // a database made before the views
    auto settings = connection.backend().prepare(
        "SELECT \"VALUE\" FROM \"KERVA\".\"SERVER_SETTINGS\" WHERE \"NAME\" = 'CLOCK_OFFSET_DAYS'");
    std::string offset;
    if (settings->step())
        offset = settings->value(0, db::FieldType::Text).toString();
    if (!offset.empty())
        connection.executeScript("SELECT set_config('est03.clock_offset_days', " + sqlText(offset) + ", false)");
}

void putSetting(db::Connection& connection, const std::string& name, const std::string& value)
{
    auto stmt = connection.backend().prepare(
        onPostgres(connection)
            ? "INSERT INTO \"KERVA\".\"SERVER_SETTINGS\" (\"NAME\", \"VALUE\") VALUES ($1, $2) "
              "ON CONFLICT (\"NAME\") DO UPDATE SET \"VALUE\" = EXCLUDED.\"VALUE\""
            : "INSERT OR REPLACE INTO \"KERVA.SERVER_SETTINGS\" (NAME, VALUE) VALUES (?1, ?2)");
    stmt->bind(1, Variant::string(name), db::ParamType::Text);
    stmt->bind(2, Variant::string(value), db::ParamType::Text);
    while (stmt->step()) {
    }
}

} // namespace

void HostDatabase::installPackages()
{
    db::Engine::instance().addConnectionSetup("hostdb", [](db::Connection& connection) {
        if (!installOnEmbedded(connection) && onPostgres(connection))
            preparePostgresSession(connection);
    });
}

void HostDatabase::requireExisting(const std::string& database)
{
    if (database == ":memory:" || db::Engine::isPostgresConnection(database) || std::filesystem::exists(database))
        return;
    throw db::DatabaseError("no database " + database + " (create one with est03-demo-db)");
}

void HostDatabase::createSchema(db::Connection& connection)
{
    if (onPostgres(connection)) {
        // Tables from the same definitions as on SQLite; the view and the packages written for the
        // server. The session's own tables come first: package bodies name them.
        connection.executeScript(postgresDdl(sql::kSqliteSession));
        connection.executeScript("BEGIN;" + postgresDdl(sql::kSqliteSchema) + std::string(sql::kPostgresSessionRows)
                                 + std::string(sql::kPostgresPackages) + postgresErrorFunction() + "COMMIT;");
        preparePostgresSession(connection);
        return;
    }
    connection.executeScript("BEGIN;" + std::string(sql::kSqliteSchema) + "COMMIT;");
    // The packages that read the schema are installed with it.
    if (!installOnEmbedded(connection))
        throw db::DatabaseError("The host database stand-in needs an SQLite or PostgreSQL connection");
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
