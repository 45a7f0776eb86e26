#include "lookup/LookupStatement.h"

#include <stdexcept>

#include "dbhelpers/SqlLines.h"
#include "platform/db/NameCompare.h"
#include "platform/db/Query.h"

namespace est03 {

std::vector<std::string> LookupStatement::build(const std::string& open, const std::string& sql,
                                                const std::string& close, const QString& orderField)
{
    std::vector<std::string> lines = {open, sql, close, kWhereMarker, kOrderMarker};
    if (!orderField.trimmed().isEmpty())
        lines.push_back("ORDER BY " + quoted(orderField.trimmed()));
    return lines;
}

std::string LookupStatement::quoted(const QString& name)
{
    return db::quotedIdentifier(name.toStdString());
}

LookupStatement::Predicate LookupStatement::Predicado(const QString& operador, const std::string& valor)
{
    const std::string like = std::string("LIKE :") + kValueParam;
    if (operador == QLatin1String("Contendo"))
        return {like, "%" + valor + "%"};
    if (operador == QLatin1String("Iniciado"))
        return {like, valor + "%"};
    if (operador == QLatin1String("Finalizado"))
        return {like, "%" + valor};
    static const QStringList comparisons = {"=", "<", "<=", ">", ">=", "<>"};
    if (!comparisons.contains(operador))
        throw std::invalid_argument("Operador de pesquisa desconhecido: " + operador.toStdString());
    return {operador.toStdString() + " :" + kValueParam, valor};
}

void LookupStatement::placeCondition(db::Query& query, const QString& column, LetterCase letterCase,
                                     const QString& operador, const QString& word)
{
    std::vector<std::string> lines = query.sql();
    const int where = lastLineContaining(lines, kWhereMarker);
    const int order = lastLineContaining(lines, kOrderMarker);
    if (where < 0 || order < where)
        throw std::logic_error("A pesquisa não encontrou as marcas do comando.");
    lines.erase(lines.begin() + where, lines.begin() + order);

    std::string expression = quoted(column);
    QString value = word.trimmed();
    if (letterCase == LetterCase::Upper) {
        expression = "UPPER(" + expression + ")";
        value = value.toUpper();
    } else if (letterCase == LetterCase::Lower) {
        expression = "LOWER(" + expression + ")";
        value = value.toLower();
    }
    const Predicate predicate = Predicado(operador, value.toStdString());
    lines.insert(lines.begin() + where, {kWhereMarker, "WHERE " + expression + " " + predicate.text});
    query.setSql(std::move(lines));
    query.paramByName(kValueParam).setAsString(predicate.value);
}

void LookupStatement::orderBy(db::Query& query, const QString& column)
{
    std::vector<std::string> lines = query.sql();
    const int order = lastLineContaining(lines, kOrderMarker);
    if (order >= 0)
        lines.erase(lines.begin() + order, lines.end());
    lines.push_back(kOrderMarker);
    lines.push_back("ORDER BY " + quoted(column));
    query.setSql(std::move(lines));
}

QStringList LookupStatement::operators()
{
    return {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};
}

} // namespace est03
