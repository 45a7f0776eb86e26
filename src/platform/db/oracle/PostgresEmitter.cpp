#include "platform/db/oracle/PostgresEmitter.h"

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

} // namespace est03::db::oracle
