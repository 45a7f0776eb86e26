#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "platform/db/FieldType.h"

namespace est03::db {
class Query;
}

namespace est03 {

// The statement of a lookup dialog, edited line by line around two comment
// markers: the search condition lives between them, the ordering after the
// second. Column names are always quoted identifiers and search words always
// bound values, so nothing a user types or a statement names changes the SQL.
class LookupStatement {
public:
    static constexpr const char* kWhereMarker = "/* Clausula WHERE */";
    static constexpr const char* kOrderMarker = "/* Clausula ORDER BY */";
    // The parameter that carries the search word.
    static constexpr const char* kValueParam = "valor_pesquisa";
    // The parameters that carry the grid's date formats in the server's notation.
    static constexpr const char* kDateParam = "formato_data";
    static constexpr const char* kDateTimeParam = "formato_data_hora";

    enum class LetterCase { Upper, Lower, Exact };

    // A comparison with its bound value.
    struct Predicate {
        std::string text;   // e.g. "LIKE :valor_pesquisa"
        std::string value;  // what the parameter is bound to
    };

    // `open` + the caller's statement + `close`, the two markers, and the
    // ordering by orderField (trimmed) when one is given.
    static std::vector<std::string> build(const std::string& open, const std::string& sql, const std::string& close,
                                          const QString& orderField = {});

    // A name between double quotes, inner double quotes doubled.
    static std::string quoted(const QString& name);
    // The comparison of an operator of the lookup's list with a value (already
    // trimmed and cased): LIKE for "Iniciado", "Finalizado", "Contendo", the
    // operator itself for "=", "<", "<=", ">", ">=", "<>".
    static Predicate Predicado(const QString& operador, const std::string& valor);

    // Replaces the search condition: column (by its letter case) compared with
    // the word. A date column is matched by a pattern ("Iniciado", "Finalizado",
    // "Contendo") as the grid writes it, with its time only when it has one;
    // compared by an operator, the word is read as a date.
    static void placeCondition(db::Query& query, const QString& column, db::FieldType type, LetterCase letterCase,
                               const QString& operador, const QString& word);
    // Replaces the ordering with an ascending one by the column.
    static void orderBy(db::Query& query, const QString& column);

    // The operators of the lookups' lists, in the newer generations' order.
    static QStringList operators();
};

} // namespace est03
