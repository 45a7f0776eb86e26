#include "stockreport/UndatedBoxes.h"

#include "platform/db/BackendConnection.h"
#include "platform/db/BackendStatement.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"

namespace est03 {

namespace {

// The count by backend: SQLite stores what it is given, a text included; the
// server's date column holds dates or nothing. Placeholder 1 is the company.
// On SQLite, nothing and texts or blobs are where the date index starts and
// ends (NULL sorts first, a text or blob after every number): the count reads
// those ends of the index, not the whole stock.
struct Statement {
    const char* dialect;
    const char* sql;
};
constexpr Statement kStatements[] = {
    {"sqlite",
     "SELECT count(*) FROM \"KERVA_PCP.LOTE_ENTRADA\" L"
     " WHERE L.TIPO = 'E' AND L.CANCELADO = 0 AND L.EXPEDIDO = 0"
     "   AND (L.DATA_PRODUCAO IS NULL OR L.DATA_PRODUCAO >= '')"
     "   AND typeof(L.DATA_PRODUCAO) NOT IN ('integer', 'real')"
     "   AND (?1 = 0 OR L.CODIGO_ALMOXARIFADO IN"
     "        (SELECT CODIGO_ALMOXARIFADO FROM \"KERVA_MAT.ALMOXARIFADO\" WHERE CODIGO_EMPRESA = ?1))"},
    {"postgres",
     "SELECT count(*) FROM \"KERVA_PCP\".\"LOTE_ENTRADA\" L"
     " WHERE L.\"TIPO\" = 'E' AND L.\"CANCELADO\" = 0 AND L.\"EXPEDIDO\" = 0"
     "   AND L.\"DATA_PRODUCAO\" IS NULL"
     "   AND ($1 = 0 OR L.\"CODIGO_ALMOXARIFADO\" IN"
     "        (SELECT \"CODIGO_ALMOXARIFADO\" FROM \"KERVA_MAT\".\"ALMOXARIFADO\" WHERE \"CODIGO_EMPRESA\" = $1))"},
};

} // namespace

long long UndatedBoxes::count(db::Connection& connection, int company)
{
    for (const Statement& s : kStatements) {
        if (connection.dialect() != s.dialect)
            continue;
        const auto statement = connection.backend().prepare(s.sql);
        statement->bind(1, Variant::real(company), db::ParamType::Real);
        statement->step();
        return static_cast<long long>(statement->value(0, db::FieldType::Number).toDouble());
    }
    throw db::DatabaseError("no count of undated boxes on a " + connection.dialect() + " database");
}

} // namespace est03
