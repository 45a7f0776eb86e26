/*
 * Passes a query's whole text through switchSqlBlocks and stores the result, even when nothing
 * changed.
 */
#include "dbhelpers/SqlBlocks.h"
#include "dbhelpers/U_KERVA.h"
#include "platform/db/Query.h"

namespace est03 {

void HabilitaBlocoSQL(db::Query& query, const std::vector<std::string>& nomes, bool habilitar)
{
    query.setSqlText(switchSqlBlocks(query.sqlText(), nomes, habilitar));
}

} // namespace est03
