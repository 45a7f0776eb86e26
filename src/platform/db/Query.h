#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Field.h"
#include "platform/db/Params.h"
#include "platform/db/StatementCache.h"
#include "platform/variant/Export.h"

namespace est03::db {

class Database;

// A statement of the data-access layer: SQL text kept as lines, named
// parameters derived from the text, a cursor over the result.
//
// Whenever the text changes the query closes and rebuilds its parameter list
// from the new text; parameters whose names survive keep their values. Open
// runs BeforeOpen first (an exception there aborts the open), then sends the
// statement through the connection's front-end to the backend.
class EST03DB_EXPORT Query {
public:
    explicit Query(Database* database = nullptr);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Binds to a database object, or to a database name resolved when opening.
    void setDatabase(Database* database);
    void setDatabaseName(std::string name);
    const std::string& databaseName() const { return m_databaseName; }

    const std::vector<std::string>& sql() const { return m_sql; }
    std::string sqlText() const;   // lines joined with line breaks
    void setSql(std::vector<std::string> lines);
    void setSqlText(std::string_view text);   // split at line breaks

    Params& params() { return m_params; }
    Param& paramByName(std::string_view name) { return m_params.byName(name); }

    std::function<void(Query&)> beforeOpen;

    void open();
    void close();
    void execSql();
    bool isActive() const { return m_active; }
    long long rowsAffected() const { return m_rowsAffected; }

    // Cursor: back to the first row, to the next row, past the last one.
    void first();
    void next();
    bool eof() const { return m_eof; }

    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    Field& field(int i) { return m_fields.at(static_cast<size_t>(i)); }
    Field* findField(std::string_view name);
    // The field of that name (any case), or DatabaseError naming it.
    Field& fieldByName(std::string_view name);

private:
    friend class Database;
    void textChanged();
    Database& resolveDatabase();
    void databaseDestroyed(Database* database);
    // The backend statements of the current text with its parameter types.
    std::vector<std::string> translate(Database& db);
    // Prepares one backend statement and binds the parameters it uses.
    void prepareAndBind(Database& db, const std::string& backendSql);
    void fetchRow();

    Database* m_database = nullptr;   // bound object
    Database* m_openOn = nullptr;     // the database of the open cursor
    std::string m_databaseName;
    std::vector<std::string> m_sql;
    std::vector<std::string> m_paramOrder;   // parameter names as their placeholders number them
    std::string m_serverText;                // text with "?N" placeholders
    Params m_params;

    StatementLease m_stmt;
    std::vector<Field> m_fields;
    std::vector<FieldType> m_columnTypes;
    bool m_active = false;
    bool m_eof = true;
    bool m_atFirst = false;
    long long m_rowsAffected = 0;
};

} // namespace est03::db
