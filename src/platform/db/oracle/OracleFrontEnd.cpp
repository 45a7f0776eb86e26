/*
 * Runs one statement through the whole translation: parse, specialise by switch values, analyze
 * against the catalog, then emit for the chosen target. All stages work on the same tree, so their
 * order matters. The two helpers map the caller's parameter types into the analyzer's types and
 * the analyzer's result types back.
 */
#include "platform/db/oracle/OracleFrontEnd.h"

#include "platform/db/oracle/Analyzer.h"
#include "platform/db/oracle/Parser.h"
#include "platform/db/oracle/PostgresEmitter.h"
#include "platform/db/oracle/SqliteEmitter.h"
#include "platform/db/oracle/SwitchSpecialiser.h"

namespace est03::db::oracle {

namespace {

SqlType sqlTypeOf(ParamType t)
{
    switch (t) {
    case ParamType::Real:
    case ParamType::Integer:
        return SqlType::Number;
    case ParamType::Date:
    case ParamType::DateTime:
        return SqlType::Date;
    case ParamType::Text:
        return SqlType::Text;
    case ParamType::Blob:
    case ParamType::Unknown:
        break;
    }
    return SqlType::Unknown;
}

FieldType fieldTypeOf(SqlType t)
{
    switch (t) {
    case SqlType::Number:
        return FieldType::Number;
    case SqlType::Text:
        return FieldType::Text;
    case SqlType::Date:
        // An Oracle DATE carries a time of day, so it is reported as DateTime.
        return FieldType::DateTime;
    case SqlType::Unknown:
        break;
    }
    return FieldType::Unknown;
}

} // namespace

TranslatedStatement OracleFrontEnd::translate(const StatementText& statement) const
{
    std::unique_ptr<Statement> stmt = parseSql(statement.sql);
    TranslatedStatement out;
    // SQLite plans before it sees the values; the server plans with them.
    if (m_target == Target::Sqlite)
        out.switches = SwitchSpecialiser::switches(*stmt);
    // Comes after the switches are collected from the full tree and before analysis, so the
    // analyzer and the emitter work on the specialised statement.
    if (statement.switchValues)
        SwitchSpecialiser::specialise(*stmt, *statement.switchValues);
    std::vector<SqlType> paramTypes;
    for (ParamType t : statement.paramTypes)
        paramTypes.push_back(sqlTypeOf(t));
    Analyzer(m_catalog, paramTypes).analyze(*stmt);

    if (m_target == Target::Postgres)
        out.statements = PostgresEmitter(statement.paramNames, statement.paramTypes).emit(*stmt);
    else
        out.statements = SqliteEmitter(statement.paramNames, statement.paramTypes).emit(*stmt);
    // Only a query has result columns; for other statements columnTypes stays empty.
    if (stmt->kind == Statement::Kind::Select)
        for (SqlType t : Analyzer::resultTypes(*stmt->select))
            out.columnTypes.push_back(fieldTypeOf(t));
    return out;
}

} // namespace est03::db::oracle
