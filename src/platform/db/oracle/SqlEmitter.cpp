/*
 * Turns an analyzed statement tree into SQL text, building strings recursively from statement to
 * query to expression. emit collects the results of emitInto, which writes one string per step;
 * select, core and tableRef handle the layers of a query, and expr is the common point through
 * which nested expressions and subqueries pass. Where dialects differ, the code calls a virtual
 * hook such as objectName, placeholder or concat, so a backend overrides single pieces and not the
 * traversal. Names and types must already be resolved in the tree, since resolvedName, type and
 * sessionRows are read here and not computed. The one state that changes while writing is the
 * counter for names of inline views.
 */
#include "platform/db/oracle/SqlEmitter.h"

#include <map>

#include "platform/db/Catalog.h"
#include "platform/db/NameCompare.h"
#include "platform/db/oracle/FunctionCatalog.h"
#include "platform/db/oracle/SyntaxError.h"

namespace est03::db::oracle {

std::string SqlEmitter::quoteName(const std::string& name)
{
    return quotedIdentifier(name);
}

// Doubling each single quote keeps the text inside its literal: it's becomes 'it''s'.
std::string SqlEmitter::quoteText(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += '\'';
        out += c;
    }
    return out + "'";
}

namespace {

// Oracle's heading of an unnamed expression: as written, blanks outside
// quotes removed and letters outside quotes in upper case.
std::string oracleHeading(const std::string& source)
{
    std::string out;
    char quote = 0;
    for (char c : source) {
        if (quote) {
            out += c;
            // A quoted part ends only at the character that opened it, so a double quote within a
            // text literal does not end it.
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out += c;
        } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }
    return out;
}

} // namespace

std::vector<std::string> SqlEmitter::emit(const Statement& stmt) const
{
    std::vector<std::string> out;
    emitInto(stmt, out);
    return out;
}

// The fallback for a change a backend does not handle. An override may also delegate to it, as
// PostgreSQL's does for an UPDATE or an INSERT from a query. The exception leaves emit, so the
// caller gets none of the strings already collected for a block.
std::string SqlEmitter::sessionRowsChange(const Statement& stmt) const
{
    throw SyntaxError("unsupported change of the session's rows of " + dottedName(stmt.table.name), stmt.pos);
}

void SqlEmitter::emitInto(const Statement& stmt, std::vector<std::string>& out) const
{
    const bool changesTable = stmt.kind == Statement::Kind::Insert || stmt.kind == Statement::Kind::Update
        || stmt.kind == Statement::Kind::Delete;
    // This must come before the switch: for such a table the whole statement is replaced by the
    // backend's own, and no ordinary DML may be written as well.
    if (changesTable && !stmt.table.sessionRows.empty()) {
        out.push_back(sessionRowsChange(stmt));
        return;
    }
    switch (stmt.kind) {
    case Statement::Kind::Select:
        out.push_back(select(*stmt.select));
        return;
    case Statement::Kind::Insert: {
        std::string s = "INSERT INTO " + objectName(stmt.table.resolvedName);
        // Without a column list the values go to the columns in the table's own order, so the list
        // is left out and not written empty.
        if (!stmt.columns.empty()) {
            s += " (";
            for (size_t i = 0; i < stmt.columns.size(); ++i)
                s += (i ? ", " : "") + quoteName(stmt.columns[i]);
            s += ")";
        }
        if (stmt.select) {
            s += " " + select(*stmt.select);
        } else {
            s += " VALUES (";
            for (size_t i = 0; i < stmt.values.size(); ++i)
                s += (i ? ", " : "") + expr(*stmt.values[i]);
            s += ")";
        }
        out.push_back(s);
        return;
    }
    case Statement::Kind::Update: {
        // The target is aliased to its exposed name because column references in the condition and
        // the assigned values may be qualified by it.
        std::string s = "UPDATE " + objectName(stmt.table.resolvedName) + " AS " + quoteName(stmt.table.exposedName())
            + " SET ";
        // setColumns and values run in parallel: the value at i belongs to the column at i, so
        // both must have the same length.
        for (size_t i = 0; i < stmt.setColumns.size(); ++i)
            s += (i ? ", " : "") + quoteName(stmt.setColumns[i]) + " = " + expr(*stmt.values[i]);
        if (stmt.where)
            s += " WHERE " + expr(*stmt.where);
        out.push_back(s);
        return;
    }
    case Statement::Kind::Delete: {
        std::string s = "DELETE FROM " + objectName(stmt.table.resolvedName) + " AS "
            + quoteName(stmt.table.exposedName());
        if (stmt.where)
            s += " WHERE " + expr(*stmt.where);
        out.push_back(s);
        return;
    }
    case Statement::Kind::Call:
        out.push_back("SELECT " + functionObject(stmt.call->resolvedName) + "(" + args(*stmt.call) + ")");
        return;
    case Statement::Kind::SetRole:
        // quoteText is used and not stringLiteral, so a dialect's special handling of text values
        // does not apply to these arguments.
        out.push_back("SELECT ora_set_role(" + quoteText(stmt.role) + ", " + quoteText(stmt.password) + ")");
        return;
    case Statement::Kind::Block:
        // Steps are appended to the same list in source order. A nested block is flattened into
        // it, and an empty one adds nothing.
        for (const auto& s : stmt.body)
            emitInto(*s, out);
        return;
    }
}

std::string SqlEmitter::select(const SelectStmt& s) const
{
    std::string out;
    for (size_t i = 0; i < s.cores.size(); ++i) {
        if (i) {
            // setOps holds the operators between the cores, one fewer than the cores: operator i -
            // 1 stands before core i.
            const std::string& op = s.setOps[i - 1];
            out += " " + (op == "MINUS" ? std::string("EXCEPT") : op) + " ";
        }
        out += core(s.cores[i]);
    }
    if (!s.orderBy.empty()) {
        out += " ORDER BY ";
        for (size_t i = 0; i < s.orderBy.size(); ++i) {
            const OrderItem& o = s.orderBy[i];
            out += (i ? ", " : "") + expr(*o.expr);
            // The server sorts NULL last ascending and first descending.
            out += o.descending ? " DESC" : " ASC";
            // Zero means the query did not say, 1 is NULLS FIRST and 2 is NULLS LAST. The order is
            // spelled out each time because backends differ in their default: a plain DESC gives
            // 1, a plain ASC gives 2.
            const int nulls = o.nulls ? o.nulls : (o.descending ? 1 : 2);
            out += nulls == 1 ? " NULLS FIRST" : " NULLS LAST";
        }
    }
    return out;
}

// Picks the name the host's server would report for a column: the alias, else the bare column name
// without its qualifier, else the parameter's name, else the expression as written. An index
// outside the known names falls through to the source text.
std::string SqlEmitter::heading(const SelectItem& item) const
{
    if (!item.alias.empty())
        return item.alias;
    const Expr& e = *item.expr;
    if (e.kind == Expr::Kind::Column)
        return e.parts.back();
    if (e.kind == Expr::Kind::Placeholder && e.index >= 1 && static_cast<size_t>(e.index) <= m_paramNames.size())
        return ":" + m_paramNames[static_cast<size_t>(e.index) - 1];
    return oracleHeading(item.sourceText);
}

std::string SqlEmitter::core(const SelectCore& c) const
{
    std::string out = "SELECT ";
    if (c.distinct)
        out += "DISTINCT ";
    for (size_t i = 0; i < c.items.size(); ++i) {
        const SelectItem& item = c.items[i];
        out += i ? ", " : "";
        out += expr(*item.expr);
        // A star stands for several columns and cannot take an alias. Other items get an explicit
        // one, so that result names do not depend on the backend's own rules.
        if (item.expr->kind != Expr::Kind::Star)
            out += " AS " + quoteName(heading(item));
    }
    if (!c.from.empty()) {
        out += " FROM ";
        for (size_t i = 0; i < c.from.size(); ++i) {
            const TableRef& t = c.from[i];
            // A joined table attaches to what was written before it, so it needs a preceding entry
            // and at least one ON condition. The first entry is a Comma one and gets no separator.
            if (t.join != TableRef::Join::Comma) {
                out += t.join == TableRef::Join::Left ? " LEFT JOIN " : " INNER JOIN ";
                out += tableRef(t) + " ON ";
                for (size_t k = 0; k < t.on.size(); ++k)
                    out += (k ? " AND " : "") + expr(*t.on[k]);
            } else {
                out += (i ? commaJoin() : "") + tableRef(t);
            }
        }
    }
    if (c.where)
        out += " WHERE " + expr(*c.where);
    if (!c.groupBy.empty()) {
        out += " GROUP BY ";
        for (size_t i = 0; i < c.groupBy.size(); ++i)
            out += (i ? ", " : "") + expr(*c.groupBy[i]);
    }
    if (c.having)
        out += " HAVING " + expr(*c.having);
    return out;
}

std::string SqlEmitter::tableRef(const TableRef& t) const
{
    std::string out;
    if (t.subquery)
        out = "(" + select(*t.subquery) + ")";
    else if (t.resolvedName == "DUAL")
        out = "(SELECT 'X' AS \"DUMMY\")";
    else
        out = objectName(t.resolvedName);
    std::string name = t.exposedName();
    // Every inline view gets a name: some servers require one.
    if (name.empty() && t.subquery)
        name = "_view" + std::to_string(++m_views);
    if (!name.empty())
        out += " AS " + quoteName(name);
    return out;
}

// Collects the operands from left to right, whichever way the tree leans, so a || b || c yields
// three parts and one concat call instead of nested ones.
void SqlEmitter::flattenConcat(const Expr& e, std::vector<const Expr*>& parts) const
{
    if (e.kind == Expr::Kind::Binary && e.text == "||") {
        flattenConcat(*e.args[0], parts);
        flattenConcat(*e.args[1], parts);
    } else {
        parts.push_back(&e);
    }
}

// The from offset lets IN skip its tested operand, which is args[0].
std::string SqlEmitter::args(const Expr& e, size_t from) const
{
    std::string out;
    for (size_t i = from; i < e.args.size(); ++i)
        out += (i > from ? ", " : "") + expr(*e.args[i]);
    return out;
}

std::string SqlEmitter::expr(const Expr& e) const
{
    switch (e.kind) {
    case Expr::Kind::Number:
        return e.text;
    case Expr::Kind::String:
        return stringLiteral(e.text);
    case Expr::Kind::Null:
        return "NULL";
    case Expr::Kind::Placeholder:
        return placeholder(e.index);
    case Expr::Kind::Star:
        return e.parts.empty() ? "*" : quoteName(e.parts.back()) + ".*";
    case Expr::Kind::Column: {
        // schema.table.column is referred to by the table's own name.
        const size_t first = e.parts.size() == 3 ? 1 : 0;
        std::string out;
        for (size_t i = first; i < e.parts.size(); ++i)
            out += (i > first ? "." : "") + quoteName(e.parts[i]);
        return out;
    }
    case Expr::Kind::Unary:
        if (e.text == "NOT")
            return "(NOT " + expr(*e.args[0]) + ")";
        return "(" + e.text + expr(*e.args[0]) + ")";
    case Expr::Kind::Binary: {
        if (e.text == "||") {
            std::vector<const Expr*> parts;
            flattenConcat(e, parts);
            return concat(parts);
        }
        return binary(e);
    }
    case Expr::Kind::Function:
        return function(e);
    case Expr::Kind::Case: {
        std::string out = "CASE";
        // args[0] is the operand of a simple CASE and null for a searched one. WHEN and THEN pairs
        // follow from index 1, so five entries make two pairs.
        if (e.args[0])
            out += " " + expr(*e.args[0]);
        for (size_t i = 1; i + 1 < e.args.size(); i += 2)
            out += " WHEN " + expr(*e.args[i]) + " THEN " + expr(*e.args[i + 1]);
        if (e.elseExpr)
            out += " ELSE " + expr(*e.elseExpr);
        return out + " END";
    }
    case Expr::Kind::InList:
        return "(" + expr(*e.args[0]) + (e.negated ? " NOT IN (" : " IN (") + args(e, 1) + "))";
    case Expr::Kind::InSubquery:
        return "(" + expr(*e.args[0]) + (e.negated ? " NOT IN (" : " IN (") + select(*e.subquery) + "))";
    case Expr::Kind::Exists:
        return std::string(e.negated ? "(NOT EXISTS (" : "(EXISTS (") + select(*e.subquery) + "))";
    case Expr::Kind::Between:
        return "(" + expr(*e.args[0]) + (e.negated ? " NOT BETWEEN " : " BETWEEN ") + expr(*e.args[1]) + " AND "
            + expr(*e.args[2]) + ")";
    case Expr::Kind::IsNull:
        return "(" + expr(*e.args[0]) + (e.negated ? " IS NOT NULL)" : " IS NULL)");
    case Expr::Kind::Like: {
        std::string out = "(" + expr(*e.args[0]) + (e.negated ? " NOT LIKE " : " LIKE ") + expr(*e.args[1]);
        if (e.args.size() > 2)
            out += " ESCAPE " + expr(*e.args[2]);
        return out + ")";
    }
    case Expr::Kind::Subquery:
        return "(" + select(*e.subquery) + ")";
    case Expr::Kind::Convert:
        return e.text + "(" + expr(*e.args[0]) + ")";
    }
    // Each case above returns, so only a kind without a case gets here.
    return {};
}

// The parentheses keep the tree's grouping whatever precedence the backend gives its operators.
std::string SqlEmitter::binary(const Expr& e) const
{
    return "(" + expr(*e.args[0]) + " " + e.text + " " + expr(*e.args[1]) + ")";
}

// Order matters: a per-statement call and a name resolved by the catalog are settled before the
// table of host functions is asked. That table is searched by one-part names only, so a qualified
// name left unresolved ends in the SyntaxError.
std::string SqlEmitter::function(const Expr& e) const
{
    if (e.perStatement)
        return statementValue(functionObject(e.resolvedName) + "()");
    if (!e.resolvedName.empty())
        return functionObject(e.resolvedName) + "(" + args(e) + ")";
    const std::string name = e.parts.size() == 1 ? e.parts[0] : std::string();
    const HostFunction* f = name.empty() ? nullptr : hostFunction(name);
    if (!f)
        throw SyntaxError("unsupported function " + name, e.pos);
    std::string out;
    switch (f->emission) {
    case FunctionEmission::Case: {
        // DECODE: the first match wins; NULL matches NULL ("IS" compares NULLs as equal).
        out = "CASE";
        // The subject's text is repeated in every WHEN, since a simple CASE would compare with =
        // and miss NULL.
        const std::string subject = expr(*e.args[0]);
        size_t i = 1;
        for (; i + 1 < e.args.size(); i += 2)
            out += " WHEN " + nullSafeMatch(subject, expr(*e.args[i])) + " THEN " + expr(*e.args[i + 1]);
        // An argument left after the pairs is the default. With four arguments the loop takes 1
        // and 2, stops at 3, and args[3] becomes the ELSE; with three there is none.
        if (i < e.args.size())
            out += " ELSE " + expr(*e.args[i]);
        return out + " END";
    }
    case FunctionEmission::ByFirstArgument:
        // The first argument's analyzed type picks the variant; a call without arguments takes the
        // ordinary name.
        out = !e.args.empty() && e.args[0]->type == SqlType::Date ? f->dateVariant : nameOn(*f);
        break;
    case FunctionEmission::ByName:
        out = nameOn(*f);
        break;
    }
    out += "(";
    if (e.starArg)
        out += "*";
    else
        out += std::string(e.distinct ? "DISTINCT " : "") + args(e);
    out += ")";
    if (e.over) {
        if (!f->aggregate)
            throw SyntaxError("unsupported analytic function " + name, e.pos);
        out += " OVER (";
        if (!e.over->partitionBy.empty()) {
            out += "PARTITION BY ";
            for (size_t i = 0; i < e.over->partitionBy.size(); ++i)
                out += (i ? ", " : "") + expr(*e.over->partitionBy[i]);
        }
        out += ")";
    }
    return out;
}

} // namespace est03::db::oracle
