#pragma once

#include "platform/db/SqlFrontEnd.h"
#include "platform/db/oracle/Catalog.h"

namespace est03::db::oracle {

// Statements of the host's Oracle dialect, parsed, analyzed against the
// backend's catalog and written in SQLite's dialect.
class OracleFrontEnd : public SqlFrontEnd {
public:
    explicit OracleFrontEnd(Catalog& catalog) : m_catalog(catalog) {}
    TranslatedStatement translate(const StatementText& statement) const override;

private:
    Catalog& m_catalog;
};

} // namespace est03::db::oracle
