/*
 * Edits a lookup's SQL as a list of lines, using two comment markers as fixed points. build lays
 * the markers down; placeCondition rewrites what stands between them, and orderBy what follows the
 * second, so either can be repeated in any order without disturbing the other. Both read the lines
 * from the query, change a copy and set it back, after which the caller has to open the query
 * again.
 */
#include "lookup/LookupStatement.h"

#include <stdexcept>

#include "dbhelpers/SqlLines.h"
#include "platform/db/NameCompare.h"
#include "platform/db/Query.h"
#include "platform/variant/FormatSettings.h"

namespace est03 {

namespace {

// A date format of the library's notation ("dd/mm/yyyy", "hh:nn:ss") in the
// server's ("DD/MM/YYYY", "HH24:MI:SS").
std::string serverDateFormat(const std::string& format)
{
    // The first match wins, so "yyyy" has to stand before "yy"; otherwise a four-digit year would
    // come out as two pairs. "mm" is the month wherever it stands, and minutes are written "nn".
    static const std::pair<const char*, const char*> kElements[] = {
        {"yyyy", "YYYY"}, {"yy", "YY"}, {"mm", "MM"}, {"dd", "DD"}, {"hh", "HH24"}, {"nn", "MI"}, {"ss", "SS"}};
    std::string out;
    for (size_t i = 0; i < format.size();) {
        const QString rest = QString::fromStdString(format.substr(i));
        bool matched = false;
        for (const auto& [library, server] : kElements)
            if (rest.startsWith(QLatin1String(library), Qt::CaseInsensitive)) {
                out += server;
                i += std::char_traits<char>::length(library);
                matched = true;
                break;
            }
        // Separators and other characters outside the table are copied as they are, one at a time.
        if (!matched)
            out += format[i++];
    }
    return out;
}

} // namespace

std::vector<std::string> LookupStatement::build(const std::string& open, const std::string& sql,
                                                const std::string& close, const QString& orderField)
{
    // The ordering marker is written even when there is no ordering, because placeCondition needs
    // it as the end of the part it replaces.
    std::vector<std::string> lines = {open, sql, close, kWhereMarker, kOrderMarker};
    if (!orderField.trimmed().isEmpty())
        lines.push_back("ORDER BY " + quoted(orderField.trimmed()));
    return lines;
}

std::string LookupStatement::quoted(const QString& name)
{
    return db::quotedIdentifier(name.toStdString());
}

// The wildcards go into the bound value and not into the text: "Iniciado" with ANA gives "LIKE
// :valor_pesquisa" and the value "ANA%".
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
    // The operator is joined to the SQL as text, so only those in this list get through; any other
    // throws.
    if (!comparisons.contains(operador))
        throw std::invalid_argument("Operador de pesquisa desconhecido: " + operador.toStdString());
    return {operador.toStdString() + " :" + kValueParam, valor};
}

void LookupStatement::placeCondition(db::Query& query, const QString& column, db::FieldType type,
                                     LetterCase letterCase, const QString& operador, const QString& word)
{
    std::vector<std::string> lines = query.sql();
    const int where = lastLineContaining(lines, kWhereMarker);
    const int order = lastLineContaining(lines, kOrderMarker);
    // A missing ordering marker has a negative index and so also fails the second test. Throwing
    // here leaves the query unchanged.
    if (where < 0 || order < where)
        throw std::logic_error("A pesquisa não encontrou as marcas do comando.");
    lines.erase(lines.begin() + where, lines.begin() + order);

    std::string expression = quoted(column);
    QString value = word.trimmed();
    // The call with an empty value only asks whether the operator is a pattern.
    const bool datePattern = type == db::FieldType::DateTime && Predicado(operador, {}).text.rfind("LIKE", 0) == 0;
    if (datePattern) {
        // TRUNC drops the time, so a value at midnight equals its truncated self and is written as
        // a date alone; one at 14:30 is written with its time. The letter case is not applied
        // here.
        expression = "DECODE(TRUNC(" + expression + "), " + expression + ", TO_CHAR(" + expression + ", :"
            + kDateParam + "), TO_CHAR(" + expression + ", :" + kDateTimeParam + "))";
    } else if (letterCase == LetterCase::Upper) {
        // Column and word are converted alike; converting only one would miss values stored in
        // mixed case.
        expression = "UPPER(" + expression + ")";
        value = value.toUpper();
    } else if (letterCase == LetterCase::Lower) {
        expression = "LOWER(" + expression + ")";
        value = value.toLower();
    }
    const Predicate predicate = Predicado(operador, value.toStdString());
    lines.insert(lines.begin() + where, {kWhereMarker, "WHERE " + expression + " " + predicate.text});
    query.setSql(std::move(lines));
    // Bound after setSql, because the parameters belong to the new text. The two format parameters
    // occur only in the date pattern, hence the test below.
    query.paramByName(kValueParam).setAsString(predicate.value);
    if (datePattern) {
        const FormatSettings& fs = FormatSettings::library();
        query.paramByName(kDateParam).setAsString(serverDateFormat(fs.shortDateFormat));
        query.paramByName(kDateTimeParam).setAsString(serverDateFormat(fs.shortDateFormat + " " + fs.longTimeFormat));
    }
}

void LookupStatement::orderBy(db::Query& query, const QString& column)
{
    std::vector<std::string> lines = query.sql();
    const int order = lastLineContaining(lines, kOrderMarker);
    // Everything from the marker to the end goes, so the ordering has to stay the last part of the
    // statement. Without a marker, both lines are simply appended.
    if (order >= 0)
        lines.erase(lines.begin() + order, lines.end());
    lines.push_back(kOrderMarker);
    lines.push_back("ORDER BY " + quoted(column));
    query.setSql(std::move(lines));
}

QStringList LookupStatement::operators()
{
    // The position matters: offerSearch takes its default operator counted from 1, so in this list
    // 1 is "Iniciado" and 3 is "Contendo". Each text must match what Predicado compares with.
    return {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"};
}

} // namespace est03
