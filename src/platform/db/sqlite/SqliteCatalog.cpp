/*
 * Answers the front-end's questions about tables and functions from a live SQLite database. A
 * table look-up first compares the schema version and empties the cache if it has changed, then
 * queries the columns on a miss and keeps the answer. Function look-ups go straight to the
 * connection's own registry.
 */
#include "platform/db/sqlite/SqliteCatalog.h"

#include <sqlite3.h>

#include "platform/db/NameCompare.h"
#include "platform/db/sqlite/SqliteConnection.h"

namespace est03::db {

namespace {

// Matches by substring and the first hit wins, so "VARCHAR2(30)" is Text because it contains CHAR.
SqlType typeOfDeclaration(const std::string& declared)
{
    const std::string t = upperName(declared);
    auto has = [&t](const char* s) { return t.find(s) != std::string::npos; };
    if (has("DATE") || has("TIME"))
        return SqlType::Date;
    if (has("CHAR") || has("TEXT") || has("CLOB"))
        return SqlType::Text;
    if (has("NUM") || has("INT") || has("REAL") || has("FLOA") || has("DOUB") || has("DEC"))
        return SqlType::Number;
    return SqlType::Unknown;
}

} // namespace

void SqliteCatalog::dropIfSchemaChanged()
{
    sqlite3_stmt* stmt = nullptr;
    long long version = 0;
    if (sqlite3_prepare_v2(m_connection.handle(), "PRAGMA schema_version", -1, &stmt, nullptr) == SQLITE_OK
        && sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    if (version != m_schemaVersion) {
        // This destroys the cached entries, so a pointer returned by table() is good only until a
        // later call finds a changed schema. Mere additions to the map do not move entries.
        m_tables.clear();
        m_schemaVersion = version;
    }
}

const CatalogTable* SqliteCatalog::table(const std::vector<std::string>& name)
{
    dropIfSchemaChanged();
    const std::string key = dottedName(name);
    auto it = m_tables.find(key);
    if (it == m_tables.end()) {
        // Stays empty when no column comes back, and that empty answer is cached too, so an
        // unknown name is not queried again until the schema changes.
        std::optional<CatalogTable> found;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_connection.handle(), "SELECT name, type FROM pragma_table_info(?1)", -1, &stmt,
                               nullptr)
            == SQLITE_OK) {
            // The dotted name is bound as one value, so its dot is not taken as a schema
            // separator.
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                if (!found) {
                    found.emplace();
                    found->backendName = key;
                }
                const auto* col = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                found->columns.push_back({upperName(col ? col : ""), typeOfDeclaration(type ? type : "")});
            }
        }
        sqlite3_finalize(stmt);
        it = m_tables.emplace(key, std::move(found)).first;
    }
    return it->second ? &*it->second : nullptr;
}

const CatalogFunction* SqliteCatalog::function(const std::vector<std::string>& name)
{
    return m_connection.function(dottedName(name));
}

} // namespace est03::db
