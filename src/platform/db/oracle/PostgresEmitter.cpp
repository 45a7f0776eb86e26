#include "platform/db/oracle/PostgresEmitter.h"

#include <algorithm>

#include "platform/db/Catalog.h"
#include "platform/db/NameCompare.h"
#include "platform/db/oracle/FunctionCatalog.h"

namespace est03::db::oracle {

namespace {

// "SCHEMA.REST" as a schema and a name within it (the rest may hold dots).
std::string qualified(const std::string& resolved)
{
    const size_t dot = resolved.find('.');
    if (dot == std::string::npos)
        return SqlEmitter::quoteName(resolved);
    return SqlEmitter::quoteName(resolved.substr(0, dot)) + "." + SqlEmitter::quoteName(resolved.substr(dot + 1));
}

} // namespace

std::string PostgresEmitter::objectName(const std::string& resolved) const
{
    return qualified(resolved);
}

std::string PostgresEmitter::functionObject(const std::string& resolved) const
{
    // The backend's own helpers (ora_sysdate, ...) are found on the search path.
    return resolved.find('.') == std::string::npos ? resolved : qualified(resolved);
}

std::string PostgresEmitter::statementValue(const std::string& call) const
{
    // The server calls a stable function again for every row it filters; a
    // scalar subquery is computed once (an init plan). SYSDATE in a stock
    // filter was a third of the summary statement's time.
    return "(SELECT " + call + ")";
}

std::string PostgresEmitter::placeholder(int index) const
{
    const std::string p = "$" + std::to_string(index);
    switch (paramType(index)) {
    case ParamType::Real:
    case ParamType::Integer:
        return "(" + p + "::numeric)";
    case ParamType::Date:
    case ParamType::DateTime:
        return "(" + p + "::timestamp(0))";
    case ParamType::Text:
        return "(" + p + "::text)";
    case ParamType::Blob:
        return "(" + p + "::bytea)";
    case ParamType::Unknown:
        break;
    }
    return p;   // not bound yet: the server infers the type from the context
}

std::string PostgresEmitter::stringLiteral(const std::string& text) const
{
    // The host's server knows no empty text: '' is NULL.
    return text.empty() ? std::string("NULL::text") : quoteText(text);
}

std::string PostgresEmitter::concat(const std::vector<const Expr*>& parts) const
{
    std::string out = "ora_concat(";
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? ", " : "") + std::string("ora_text(") + expr(*parts[i]) + ")";
    return out + ")";
}

std::string PostgresEmitter::binary(const Expr& e) const
{
    const Expr& a = *e.args[0];
    const Expr& b = *e.args[1];
    if (e.text == "/")
        return "(" + expr(a) + ")::numeric / (" + expr(b) + ")::numeric";
    const bool dateA = a.type == SqlType::Date;
    const bool dateB = b.type == SqlType::Date;
    if (e.text == "+" && (dateA || dateB))
        return dateA ? "ora_date_add(" + expr(a) + ", " + expr(b) + ")" : "ora_date_add(" + expr(b) + ", " + expr(a) + ")";
    if (e.text == "-" && dateA)
        return dateB ? "ora_date_diff(" + expr(a) + ", " + expr(b) + ")"
                     : "ora_date_add(" + expr(a) + ", -(" + expr(b) + "))";
    return SqlEmitter::binary(e);
}

const char* PostgresEmitter::nameOn(const HostFunction& f) const
{
    return f.postgres;
}

std::string PostgresEmitter::sessionRowsChange(const Statement& stmt) const
{
    const TableRef& t = stmt.table;
    const std::string setting = quoteText(t.sessionRows);
    auto list = [](const std::vector<std::string>& items) {
        std::string out;
        for (const std::string& item : items)
            out += (out.empty() ? "" : ", ") + item;
        return out;
    };
    if (stmt.kind == Statement::Kind::Insert && !stmt.select) {
        // The values in the table's column order, NULL for a column not named.
        std::vector<std::string> row(t.columns.size(), "NULL");
        for (size_t i = 0; i < stmt.values.size() && i < t.columns.size(); ++i) {
            size_t at = i;
            if (!stmt.columns.empty()) {
                const auto it = std::find_if(t.columns.begin(), t.columns.end(),
                                             [&](const auto& c) { return sameName(c.first, stmt.columns[i]); });
                at = static_cast<size_t>(it - t.columns.begin());
            }
            if (at < row.size())
                row[at] = expr(*stmt.values[i]);
        }
        return "SELECT est03.session_rows_add(" + setting + ", jsonb_build_array(" + list(row) + ")) AS "
            + kRowsChangedColumn;
    }
    if (stmt.kind == Statement::Kind::Delete) {
        // The rows the condition does not remove are kept.
        std::string kept = "NULL";
        if (stmt.where) {
            std::vector<std::string> columns;
            for (const auto& c : t.columns)
                columns.push_back(quoteName(c.first));
            kept = "(SELECT string_agg(jsonb_build_array(" + list(columns) + ")::text || E'\\n', '') FROM "
                + objectName(t.resolvedName) + " AS " + quoteName(t.exposedName()) + " WHERE NOT coalesce(("
                + expr(*stmt.where) + "), false))";
        }
        return "SELECT est03.session_rows_set(" + setting + ", " + kept + ") AS " + kRowsChangedColumn;
    }
    return SqlEmitter::sessionRowsChange(stmt);
}

} // namespace est03::db::oracle
