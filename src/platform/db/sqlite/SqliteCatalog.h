#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/db/Catalog.h"

namespace est03::db {

class SqliteConnection;

// Tables and views of an SQLite database as the front-end sees them: a
// schema-qualified name is one table whose name holds the dot
// ("KERVA_MAT.CAMARA"); column types come from the declared types.
class SqliteCatalog : public Catalog {
public:
    explicit SqliteCatalog(SqliteConnection& connection) : m_connection(connection) {}
    const CatalogTable* table(const std::vector<std::string>& name) override;
    const CatalogFunction* function(const std::vector<std::string>& name) override;

private:
    void dropIfSchemaChanged();

    SqliteConnection& m_connection;
    long long m_schemaVersion = -1;
    std::map<std::string, std::optional<CatalogTable>> m_tables;
};

} // namespace est03::db
