/*
 * Answers what a table's columns or a function's return type are by querying PostgreSQL's system
 * catalogs. A lookup tries the map under the dotted name, then splits the name, asks the server
 * through rows and stores the entry it builds. The pointer handed out leads into a std::map, whose
 * entries do not move when others are added, and nothing here erases one, so it stays valid as
 * long as the catalog.
 */
#include "platform/db/postgres/PgCatalog.h"

#include <libpq-fe.h>

#include <string_view>

#include "platform/db/NameCompare.h"
#include "platform/db/postgres/PgConnection.h"
#include "platform/db/postgres/PgError.h"

namespace est03::db {

namespace {

// Searches within the type's name because format_type adds modifiers and longer forms: "character
// varying(20)" holds "char", "numeric(10,2)" holds "numeric", and "bigint" and "smallint" hold
// "int". The first group that matches decides.
SqlType typeOf(const std::string& pgType)
{
    auto has = [&pgType](const char* s) { return pgType.find(s) != std::string::npos; };
    if (has("timestamp") || has("date"))
        return SqlType::Date;
    if (has("char") || has("text"))
        return SqlType::Text;
    if (has("numeric") || has("int") || has("double") || has("real") || has("bool"))
        return SqlType::Number;
    return SqlType::Unknown;
}

// The rows of a parameterised catalog query; none when it fails, but a lost
// connection is the server's error, never an object that does not exist.
std::vector<std::vector<std::string>> rows(PgConnection& c, const char* sql, const std::string& a,
                                           const std::string& b)
{
    // An empty b means the query has only $1; the second pointer is then filled but not counted.
    const char* values[] = {a.c_str(), b.c_str()};
    PGresult* r = PQexecParams(c.handle(), sql, b.empty() ? 1 : 2, nullptr, values, nullptr, nullptr, 0);
    std::vector<std::vector<std::string>> out;
    // A lost connection leaves through throwPgError, which releases r itself; the other failures
    // must clear it here.
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        if (PQstatus(c.handle()) == CONNECTION_BAD)
            throwPgError(r, c.handle());
        PQclear(r);
        return out;
    }
    for (int i = 0; i < PQntuples(r); ++i) {
        std::vector<std::string> row;
        // A null field arrives as an empty string, so callers cannot tell the two apart.
        for (int j = 0; j < PQnfields(r); ++j)
            row.emplace_back(PQgetvalue(r, i, j));
        out.push_back(std::move(row));
    }
    PQclear(r);
    return out;
}

// Schema and name of a table or function written as parts.
std::pair<std::string, std::string> split(const std::vector<std::string>& name)
{
    // The name must have at least one part. A single part has no schema, which is returned empty.
    if (name.size() == 1)
        return {std::string(), name[0]};
    // Parts after the first are joined again: {"KERVA", "PKG", "F"} becomes "KERVA" and "PKG.F".
    std::string rest = name[1];
    for (size_t i = 2; i < name.size(); ++i)
        rest += "." + name[i];
    return {name[0], rest};
}

} // namespace

const CatalogTable* PgCatalog::table(const std::vector<std::string>& name)
{
    const std::string key = dottedName(name);
    if (auto it = m_tables.find(key); it != m_tables.end())
        return &it->second;
    // A table of a schema ("KERVA"."T"), a session's own table kept under the
    // whole dotted name (pg_temp."KERVA.T"), or an unqualified name on the search path.
    const auto [schema, table] = split(name);
    std::vector<std::pair<std::string, std::string>> candidates;   // regclass text, backend name
    if (name.size() == 1) {
        candidates.push_back({"\"" + table + "\"", table});
    } else {
        // The session's own table is tried first, so it hides a schema's table of the same name.
        // The quotes keep letter case, and keep the dot inside the temporary table's name from
        // being read as a separator.
        candidates.push_back({"pg_temp.\"" + key + "\"", "pg_temp." + key});
        candidates.push_back({"\"" + schema + "\".\"" + table + "\"", schema + "." + table});
    }
    for (const auto& [regclass, backendName] : candidates) {
        // to_regclass yields null for a name that does not exist instead of failing, so a missing
        // table simply gives no rows. Positive attnum leaves out the system columns, and dropped
        // columns keep a row in pg_attribute that must be skipped.
        const auto columns = rows(m_connection,
                                  "SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                                  "WHERE a.attrelid = to_regclass($1) AND a.attnum > 0 AND NOT a.attisdropped "
                                  "ORDER BY a.attnum",
                                  regclass, {});
        // No columns counts as not found, and the next candidate is tried.
        if (columns.empty())
            continue;
        CatalogTable t;
        t.backendName = backendName;
        for (const auto& c : columns)
            t.columns.push_back({upperName(c[0]), typeOf(c[1])});
        // A view over rows the session holds says where, in its comment.
        const auto comment = rows(m_connection, "SELECT obj_description(to_regclass($1), 'pg_class')", regclass, {});
        constexpr std::string_view kSessionRows = "est03.session_rows:";
        // An object without a comment gives one row with an empty text, which lacks the prefix; no
        // row at all means the query failed.
        if (!comment.empty() && comment[0][0].rfind(kSessionRows, 0) == 0)
            t.sessionRows = comment[0][0].substr(kSessionRows.size());
        // Stored under the name that was asked for, not the backend name, since the next lookup
        // searches by the former.
        return &m_tables.emplace(key, std::move(t)).first->second;
    }
    return nullptr;
}

const CatalogFunction* PgCatalog::function(const std::vector<std::string>& name)
{
    const std::string key = dottedName(name);
    if (auto it = m_functions.find(key); it != m_functions.end())
        return &it->second;
    // A function is looked up only with its schema; a bare name is answered with null without
    // asking the server.
    if (name.size() < 2)
        return nullptr;
    const auto [schema, function] = split(name);
    const auto found = rows(m_connection,
                            "SELECT format_type(p.prorettype, NULL) FROM pg_proc p "
                            "JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = $1 AND p.proname = $2 "
                            "LIMIT 1",
                            schema, function);
    if (found.empty())
        return nullptr;
    CatalogFunction f;
    f.backendName = schema + "." + function;
    f.returnType = typeOf(found[0][0]);
    return &m_functions.emplace(key, std::move(f)).first->second;
}

} // namespace est03::db
