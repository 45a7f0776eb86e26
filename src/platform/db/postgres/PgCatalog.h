#pragma once

#include <map>
#include <string>

#include "platform/db/Catalog.h"

namespace est03::db {

class PgConnection;

// The server's tables and functions as the front-end sees them: schema
// "KERVA", table "CLAUSULA_IN" is "KERVA.CLAUSULA_IN"; a package function is a
// function of its schema named "PACKAGE.FUNCTION". Names found are kept;
// names not found are asked again next time (a table may be created meanwhile).
class PgCatalog : public Catalog {
public:
    explicit PgCatalog(PgConnection& connection) : m_connection(connection) {}
    const CatalogTable* table(const std::vector<std::string>& name) override;
    const CatalogFunction* function(const std::vector<std::string>& name) override;

private:
    PgConnection& m_connection;
    std::map<std::string, CatalogTable> m_tables;
    std::map<std::string, CatalogFunction> m_functions;
};

} // namespace est03::db
