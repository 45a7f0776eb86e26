#pragma once

#include "platform/db/SqlFrontEnd.h"
#include "platform/db/Catalog.h"

namespace est03::db::oracle {

// Statements of the host's Oracle dialect, parsed, analyzed against the
// backend's catalog and written in the backend's dialect.
class OracleFrontEnd : public SqlFrontEnd {
public:
    enum class Target { Sqlite, Postgres };

    explicit OracleFrontEnd(Catalog& catalog, Target target = Target::Sqlite) : m_catalog(catalog), m_target(target)
    {
    }
    TranslatedStatement translate(const StatementText& statement) const override;

private:
    Catalog& m_catalog;
    Target m_target;
};

} // namespace est03::db::oracle
