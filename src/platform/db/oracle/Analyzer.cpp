/*
 * Walks a parsed statement, ties column names to tables, gives expressions a type and inserts the
 * conversions that differing types call for, changing the tree in place. A select resolves its
 * tables first, because names are looked up through a Scope of those tables chained to the
 * enclosing query's. analyzeExpr() works from the leaves up, so a parent can compare or coerce
 * operands whose types are set. Columns it finds are noted in m_columnTables for the join
 * rewriting of their block. Unknown means that no type could be told, and such operands are left
 * unconverted.
 */
#include "platform/db/oracle/Analyzer.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "platform/db/oracle/FunctionCatalog.h"
#include "platform/db/oracle/JoinRewriter.h"
#include "platform/db/oracle/SyntaxError.h"

namespace est03::db::oracle {

namespace {

// What the host function's i-th argument is converted to (Unknown: as given).
SqlType parameterType(const HostFunction& f, size_t i)
{
    const std::string_view letters = f.parameters;
    // The last letter serves all further arguments: with "TN", argument 0 is Text, and arguments 1
    // and 5 are both Number. The letters must not be empty, since size() - 1 would wrap around.
    switch (letters[std::min(i, letters.size() - 1)]) {
    case 'N':
        return SqlType::Number;
    case 'T':
        return SqlType::Text;
    default:
        return SqlType::Unknown;
    }
}

bool isComparison(const std::string& op)
{
    return op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=";
}

std::string lastPart(const std::vector<std::string>& parts)
{
    return parts.empty() ? std::string() : parts.back();
}

// A package function takes the arguments it was declared with, as the server
// checks before it runs anything.
void checkArguments(const CatalogFunction& f, size_t given, const std::vector<std::string>& name, SourcePos pos)
{
    // A negative count in the catalog means that any number of arguments is accepted.
    if (f.arguments >= 0 && given != static_cast<size_t>(f.arguments))
        throw SyntaxError("PLS-00306: wrong number or types of arguments in call to '" + dottedName(name) + "'", pos);
}

} // namespace

Analyzer::Analyzer(Catalog& catalog, std::vector<SqlType> paramTypes)
    : m_catalog(catalog), m_paramTypes(std::move(paramTypes))
{
}

void Analyzer::analyze(Statement& stmt)
{
    switch (stmt.kind) {
    case Statement::Kind::Select:
        analyzeSelect(*stmt.select, nullptr);
        break;
    case Statement::Kind::Insert:
    case Statement::Kind::Update:
    case Statement::Kind::Delete:
        analyzeDml(stmt);
        break;
    case Statement::Kind::Call:
        analyzeCall(stmt);
        break;
    case Statement::Kind::Block:
        for (auto& s : stmt.body)
            analyze(*s);
        break;
    case Statement::Kind::SetRole:
        break;
    }
}

std::vector<std::pair<std::string, SqlType>> Analyzer::resultColumns(const SelectStmt& select)
{
    std::vector<std::pair<std::string, SqlType>> columns;
    // The first block gives the names and types of the whole result, however many blocks follow.
    const SelectCore& core = select.cores.front();
    for (const SelectItem& item : core.items) {
        // A bare star takes the columns of every table in FROM, a qualified one those of the table
        // exposed under that name. Both need the columns that resolveTable() filled in, so the
        // select must have been analyzed before.
        if (item.expr->kind == Expr::Kind::Star) {
            for (const TableRef& t : core.from)
                if (item.expr->parts.empty() || t.exposedName() == lastPart(item.expr->parts))
                    columns.insert(columns.end(), t.columns.begin(), t.columns.end());
            continue;
        }
        std::string name = item.alias;
        // An expression with neither alias nor column name gets an empty name; it still holds its
        // place, so positions match the select list.
        if (name.empty() && item.expr->kind == Expr::Kind::Column)
            name = lastPart(item.expr->parts);
        columns.emplace_back(name, item.expr->type);
    }
    return columns;
}

std::vector<SqlType> Analyzer::resultTypes(const SelectStmt& select)
{
    std::vector<SqlType> types;
    for (const auto& c : resultColumns(select))
        types.push_back(c.second);
    return types;
}

void Analyzer::resolveTable(TableRef& ref, const Scope* parent)
{
    if (ref.subquery) {
        // The subquery gets the enclosing scope, not that of the block it stands in, so it cannot
        // see its neighbours in the same FROM.
        analyzeSelect(*ref.subquery, parent);
        ref.columns = resultColumns(*ref.subquery);
        return;
    }
    // DUAL is answered here with its single text column and needs no catalog entry; a name with a
    // schema before it goes to the catalog.
    if (ref.name.size() == 1 && ref.name[0] == "DUAL") {
        ref.resolvedName = "DUAL";
        ref.columns.emplace_back("DUMMY", SqlType::Text);
        return;
    }
    const CatalogTable* table = m_catalog.table(ref.name);
    if (!table) {
        throw SyntaxError("ORA-00942: table or view does not exist: " + dottedName(ref.name), ref.pos);
    }
    ref.resolvedName = table->backendName;
    ref.sessionRows = table->sessionRows;
    for (const CatalogColumn& c : table->columns)
        ref.columns.emplace_back(c.name, c.type);
}

void Analyzer::analyzeSelect(SelectStmt& select, const Scope* parent)
{
    for (SelectCore& core : select.cores)
        analyzeCore(core, parent);
    // ORDER BY sees the first block's tables and the result columns' names.
    Scope scope{{}, parent};
    for (TableRef& t : select.cores.front().from)
        scope.tables.push_back(&t);
    // Once several blocks are combined, the first block's tables no longer apply to ORDER BY. A
    // result column's name then finds no table of this select and can be left to the backend.
    if (select.cores.size() > 1)
        scope.tables.clear();
    for (OrderItem& o : select.orderBy)
        analyzeExpr(o.expr, scope);
}

void Analyzer::analyzeCore(SelectCore& core, const Scope* parent)
{
    // All tables are resolved before any expression is analyzed, because a column may belong to
    // any of them. The scope below keeps pointers into core.from, so the list must not grow or
    // shrink while expressions are analyzed.
    for (TableRef& t : core.from)
        resolveTable(t, parent);
    Scope scope{{}, parent};
    for (TableRef& t : core.from)
        scope.tables.push_back(&t);
    for (SelectItem& item : core.items)
        analyzeExpr(item.expr, scope);
    for (TableRef& t : core.from)
        for (ExprPtr& on : t.on)
            analyzeExpr(on, scope);
    if (core.where)
        analyzeExpr(core.where, scope);
    for (ExprPtr& g : core.groupBy)
        analyzeExpr(g, scope);
    if (core.having)
        analyzeExpr(core.having, scope);
    // The rewrite is given the column-to-table ties, so it has to follow the analysis of every
    // expression in the block.
    JoinRewriter(m_columnTables).rewrite(core);
    // Only entries for this block's own tables are dropped. A column in a subquery that belongs to
    // an enclosing block stays, because that block's rewrite is still to come.
    for (auto it = m_columnTables.begin(); it != m_columnTables.end();) {
        const bool ours = std::any_of(scope.tables.begin(), scope.tables.end(),
                                      [&](TableRef* t) { return t == it->second; });
        it = ours ? m_columnTables.erase(it) : std::next(it);
    }
}

Analyzer::Resolved Analyzer::resolveColumn(const std::vector<std::string>& parts, const Scope& scope) const
{
    const std::string column = parts.back();
    // The innermost block is searched first, then the enclosing ones, which is how a correlated
    // subquery reaches outer columns. An unqualified name goes to the first table in order that
    // has it.
    for (const Scope* s = &scope; s; s = s->parent) {
        for (TableRef* t : s->tables) {
            if (parts.size() == 2 && t->exposedName() != parts[0])
                continue;
            // A name of the form schema.table.column matches only a table written with that same
            // schema and name and given no alias.
            if (parts.size() == 3 && !(t->alias.empty() && t->name.size() == 2 && t->name[0] == parts[0]
                                       && t->name[1] == parts[1]))
                continue;
            if (parts.size() > 3)
                continue;
            for (const auto& c : t->columns)
                if (c.first == column)
                    return {t, c.second, true};
            // A qualifier that matches a table ends the search, even if an outer block has a table
            // of that name with the column. Returning the table with found = false lets
            // analyzeColumn() tell a wrong column from an unknown table.
            if (parts.size() >= 2)
                return {t, SqlType::Unknown, false};   // the table exists but has no such column
        }
    }
    return {};
}

SqlType Analyzer::analyzeColumn(ExprPtr& e, const Scope& scope)
{
    const Resolved r = resolveColumn(e->parts, scope);
    if (r.found) {
        m_columnTables[e.get()] = r.table;
        return r.type;
    }
    // Real columns were tried first, so a table column named USER hides the built-in one. A name
    // carrying the outer-join mark can only be a column, so it skips these alternatives.
    if (!e->outerJoin) {
        if (e->parts.size() == 1 && e->parts[0] == "SYSDATE") {
            e->kind = Expr::Kind::Function;
            e->resolvedName = "ora_sysdate";
            e->perStatement = true;
            return SqlType::Date;
        }
        if (e->parts.size() == 1 && e->parts[0] == "USER") {
            e->kind = Expr::Kind::Function;
            e->resolvedName = "ora_user";
            e->perStatement = true;
            return SqlType::Text;
        }
        // A package function called without parentheses.
        if (const CatalogFunction* f = m_catalog.function(e->parts)) {
            // No parentheses means no arguments, so a function declared with one or more is
            // refused here.
            checkArguments(*f, 0, e->parts, e->pos);
            e->kind = Expr::Kind::Function;
            e->resolvedName = f->backendName;
            return f->returnType;
        }
    }
    // Tested after the package functions, because a package and its function are written like a
    // table and its column.
    if (r.table)
        throw SyntaxError("ORA-00904: invalid identifier " + dottedName(e->parts), e->pos);
    // Left to the backend: a result-column alias in ORDER BY, or an error it reports.
    return SqlType::Unknown;
}

void Analyzer::coerce(ExprPtr& e, SqlType to) const
{
    // A null pointer is accepted because a CASE without ELSE passes one. An Unknown type on either
    // side means there is nothing to base a conversion on.
    if (!e || e->type == to || to == SqlType::Unknown || e->type == SqlType::Unknown)
        return;
    const char* fn = nullptr;
    if (e->type == SqlType::Text && to == SqlType::Number)
        fn = "ora_to_number";
    else if (e->type == SqlType::Text && to == SqlType::Date)
        fn = "ora_to_date";
    else if (e->type == SqlType::Number && to == SqlType::Text)
        fn = "ora_to_char";
    else if (e->type == SqlType::Date && to == SqlType::Text)
        fn = "ora_date_to_char";
    if (!fn)
        return;   // numbers and dates are both day-number reals on the backend
    auto conv = std::make_unique<Expr>(Expr::Kind::Convert, e->pos);
    conv->text = fn;
    conv->type = to;
    // The old node moves under the new one without changing its address, so pointers to it in
    // m_columnTables stay valid.
    conv->args.push_back(std::move(e));
    e = std::move(conv);
}

// For a text column compared with the number 5, the column is wrapped in ora_to_number and the 5
// is left alone. Two texts, or a number and a date, stay as they are.
void Analyzer::compare(ExprPtr& a, ExprPtr& b) const
{
    // Text meeting a number or a date is converted to the other side's type.
    if (a->type == SqlType::Text && (b->type == SqlType::Number || b->type == SqlType::Date))
        coerce(a, b->type);
    else if (b->type == SqlType::Text && (a->type == SqlType::Number || a->type == SqlType::Date))
        coerce(b, a->type);
}

SqlType Analyzer::analyzeBinary(Expr& e, const Scope& scope)
{
    const SqlType l = analyzeExpr(e.args[0], scope);
    const SqlType r = analyzeExpr(e.args[1], scope);
    const std::string& op = e.text;
    // Conditions have no type of their own here: logical operators, comparisons and tests all
    // yield Number.
    if (op == "AND" || op == "OR")
        return SqlType::Number;
    if (isComparison(op)) {
        compare(e.args[0], e.args[1]);
        return SqlType::Number;
    }
    if (op == "||") {
        coerce(e.args[0], SqlType::Text);
        coerce(e.args[1], SqlType::Text);
        return SqlType::Text;
    }
    if (op == "+" || op == "-") {
        // The difference of two dates is a number of days, so this case must come before the one
        // that keeps a date a date.
        if (l == SqlType::Date && r == SqlType::Date && op == "-")
            return SqlType::Number;
        // A date plus or minus a number of days stays a date: in SYSDATE + '1' the text is wrapped
        // in ora_to_number and the result is Date. For plus, the date may also stand on the right.
        if (l == SqlType::Date) {
            coerce(e.args[1], SqlType::Number);
            return SqlType::Date;
        }
        if (r == SqlType::Date && op == "+") {
            coerce(e.args[0], SqlType::Number);
            return SqlType::Date;
        }
    }
    // What remains is numeric arithmetic, where text operands are converted: '5' * 2 becomes
    // ora_to_number('5') * 2.
    coerce(e.args[0], SqlType::Number);
    coerce(e.args[1], SqlType::Number);
    return SqlType::Number;
}

SqlType Analyzer::typeOf(const HostFunction& f, Expr& e)
{
    if (e.args.size() < static_cast<size_t>(f.minArguments))
        throw SyntaxError("ORA-00938: not enough arguments for function " + std::string(f.host), e.pos);
    if (f.arguments >= 0 && e.args.size() != static_cast<size_t>(f.arguments))
        throw SyntaxError("ORA-00909: invalid number of arguments", e.pos);
    // Arguments are converted before the result type is worked out, so "first" below is the type
    // after conversion.
    for (size_t i = 0; i < e.args.size(); ++i)
        coerce(e.args[i], parameterType(f, i));
    const SqlType first = e.args.empty() ? SqlType::Unknown : e.args[0]->type;
    switch (f.typing) {
    case FunctionTyping::Number:
    case FunctionTyping::Count:
        return SqlType::Number;
    case FunctionTyping::Text:
        return SqlType::Text;
    case FunctionTyping::Date:
        return SqlType::Date;
    case FunctionTyping::DateOrNumber:
        return first == SqlType::Date ? SqlType::Date : SqlType::Number;
    case FunctionTyping::LikeFirst:
        return first;
    case FunctionTyping::Common: {
        SqlType result = SqlType::Unknown;
        // The first argument with a known type decides and the others follow it: for (NULL, 5,
        // '7') the result is Number, '7' is wrapped in ora_to_number and the NULL is left alone.
        for (const ExprPtr& a : e.args)
            if (result == SqlType::Unknown)
                result = a->type;
        for (ExprPtr& a : e.args)
            coerce(a, result);
        return result;
    }
    case FunctionTyping::Decode: {
        // Result type: the first result that is not NULL; other results follow it.
        SqlType result = SqlType::Unknown;
        // Argument 0 is the tested value, then search and result alternate; an even count means
        // the last one is the default. With six arguments, 1 and 3 are searches, 2 and 4 results,
        // and 5 the default.
        for (size_t i = 2; i < e.args.size(); i += 2)
            if (result == SqlType::Unknown)
                result = e.args[i]->type;
        if (e.args.size() % 2 == 0 && result == SqlType::Unknown)
            result = e.args.back()->type;
        // The bound i + 1 keeps a trailing default out of the comparisons. The tested value may
        // itself be wrapped on the way: once a number has turned it from text to Number, later
        // text searches are converted to Number too.
        for (size_t i = 1; i + 1 < e.args.size(); i += 2)
            compare(e.args[0], e.args[i]);
        for (size_t i = 2; i < e.args.size(); i += 2)
            coerce(e.args[i], result);
        if (e.args.size() % 2 == 0)
            coerce(e.args.back(), result);
        return result;
    }
    }
    return SqlType::Unknown;
}

SqlType Analyzer::analyzeFunction(Expr& e, const Scope& scope)
{
    // Arguments come first because typeOf() reads and converts by their types.
    for (ExprPtr& a : e.args)
        analyzeExpr(a, scope);
    if (e.over)
        for (ExprPtr& p : e.over->partitionBy)
            analyzeExpr(p, scope);
    // Only a name of one part can be a built-in host function, and it is preferred to a catalog
    // function of the same name. Qualified names go straight to the catalog.
    const std::string name = e.parts.size() == 1 ? e.parts[0] : std::string();
    if (const HostFunction* f = name.empty() ? nullptr : hostFunction(name))
        return typeOf(*f, e);
    if (const CatalogFunction* f = m_catalog.function(e.parts)) {
        checkArguments(*f, e.args.size(), e.parts, e.pos);
        e.resolvedName = f->backendName;
        return f->returnType;
    }
    throw SyntaxError("unsupported function " + dottedName(e.parts), e.pos);
}

SqlType Analyzer::analyzeExpr(ExprPtr& e, const Scope& scope)
{
    SqlType t = SqlType::Unknown;
    switch (e->kind) {
    case Expr::Kind::Number:
        t = SqlType::Number;
        break;
    case Expr::Kind::String:
        t = SqlType::Text;
        break;
    case Expr::Kind::Null:
    case Expr::Kind::Star:
        break;
    case Expr::Kind::Placeholder:
        // Placeholders count from 1, so ?1 takes m_paramTypes[0]. A number outside the list leaves
        // the type Unknown, and no conversion is made for it.
        if (e->index >= 1 && static_cast<size_t>(e->index) <= m_paramTypes.size())
            t = m_paramTypes[static_cast<size_t>(e->index) - 1];
        break;
    case Expr::Kind::Column:
        t = analyzeColumn(e, scope);
        break;
    case Expr::Kind::Unary:
        analyzeExpr(e->args[0], scope);
        // NOT takes a condition, which needs no conversion; other unary operators work on a
        // number.
        if (e->text != "NOT")
            coerce(e->args[0], SqlType::Number);
        t = SqlType::Number;
        break;
    case Expr::Kind::Binary:
        t = analyzeBinary(*e, scope);
        break;
    case Expr::Kind::Function:
        t = analyzeFunction(*e, scope);
        break;
    case Expr::Kind::Case: {
        // Slot 0 holds the value tested by "CASE x WHEN ..." and is null for "CASE WHEN ...".
        // After it, conditions stand at odd positions and their results at even ones; ELSE is kept
        // apart.
        if (e->args[0])
            analyzeExpr(e->args[0], scope);
        for (size_t i = 1; i < e->args.size(); ++i)
            analyzeExpr(e->args[i], scope);
        if (e->elseExpr)
            analyzeExpr(e->elseExpr, scope);
        // The first result that is not NULL sets the type; the others are converted to it.
        for (size_t i = 2; i < e->args.size() && t == SqlType::Unknown; i += 2)
            t = e->args[i]->type;
        if (t == SqlType::Unknown && e->elseExpr)
            t = e->elseExpr->type;
        for (size_t i = 2; i < e->args.size(); i += 2)
            coerce(e->args[i], t);
        coerce(e->elseExpr, t);
        // Only the form with a tested value compares it with the WHEN values; otherwise those are
        // conditions in their own right.
        if (e->args[0])
            for (size_t i = 1; i < e->args.size(); i += 2)
                compare(e->args[0], e->args[i]);
        break;
    }
    case Expr::Kind::InList:
        for (ExprPtr& a : e->args)
            analyzeExpr(a, scope);
        // The comparisons build on each other: in t IN (1, '2') with a text t, the 1 turns t into
        // a number, and then '2' is converted to match.
        for (size_t i = 1; i < e->args.size(); ++i)
            compare(e->args[0], e->args[i]);
        t = SqlType::Number;
        break;
    case Expr::Kind::InSubquery: {
        analyzeExpr(e->args[0], scope);
        // Passing this scope as the parent lets the subquery refer to columns of the blocks around
        // it.
        analyzeSelect(*e->subquery, &scope);
        const auto types = resultTypes(*e->subquery);
        // Only the left side is converted, by the type of the subquery's first column; the
        // subquery itself is left as it stands.
        if (!types.empty() && e->args[0]->type == SqlType::Text
            && (types[0] == SqlType::Number || types[0] == SqlType::Date))
            coerce(e->args[0], types[0]);
        t = SqlType::Number;
        break;
    }
    case Expr::Kind::Exists:
        analyzeSelect(*e->subquery, &scope);
        t = SqlType::Number;
        break;
    case Expr::Kind::Between:
        for (ExprPtr& a : e->args)
            analyzeExpr(a, scope);
        // The arguments are the value, the lower and the upper bound. If the lower bound causes
        // the value to be converted, the upper one is compared with the converted value.
        compare(e->args[0], e->args[1]);
        compare(e->args[0], e->args[2]);
        t = SqlType::Number;
        break;
    case Expr::Kind::IsNull:
        analyzeExpr(e->args[0], scope);
        t = SqlType::Number;
        break;
    case Expr::Kind::Like:
        // LIKE matches texts: a date or a number is matched as the session writes it.
        for (ExprPtr& a : e->args) {
            analyzeExpr(a, scope);
            coerce(a, SqlType::Text);
        }
        t = SqlType::Number;
        break;
    case Expr::Kind::Subquery: {
        analyzeSelect(*e->subquery, &scope);
        const auto types = resultTypes(*e->subquery);
        t = types.empty() ? SqlType::Unknown : types[0];
        break;
    }
    // A node made by coerce() already has its type; if it is met again, its operand is not
    // analyzed a second time.
    case Expr::Kind::Convert:
        t = e->type;
        break;
    }
    // The type is kept on the node because parents read it there, also after coerce() has put
    // another node in its place.
    e->type = t;
    return t;
}

void Analyzer::analyzeDml(Statement& stmt)
{
    resolveTable(stmt.table, nullptr);
    Scope scope{{&stmt.table}, nullptr};
    // Finds the type a value must be stored as; a name the target table does not have ends the
    // analysis with an error.
    auto columnType = [&](const std::string& name) {
        for (const auto& c : stmt.table.columns)
            if (c.first == name)
                return c.second;
        throw SyntaxError("ORA-00904: invalid identifier " + name, stmt.pos);
    };
    if (stmt.kind == Statement::Kind::Insert) {
        std::vector<std::string> columns = stmt.columns;
        // An insert without a column list addresses all the table's columns, in the order the
        // catalog gives them.
        if (columns.empty())
            for (const auto& c : stmt.table.columns)
                columns.push_back(c.first);
        // The rows of an inserted select are typed within that select; no conversion to the target
        // columns is added here.
        if (stmt.select) {
            analyzeSelect(*stmt.select, nullptr);
            return;
        }
        // Must precede the loop, which pairs values and columns by position.
        if (columns.size() != stmt.values.size())
            throw SyntaxError("ORA-00947: not enough values", stmt.pos);
        // Values of an insert have no row to read from, so the target table is not in their scope;
        // the values and condition of an update do see it.
        Scope none{{}, nullptr};
        for (size_t i = 0; i < stmt.values.size(); ++i) {
            analyzeExpr(stmt.values[i], none);
            coerce(stmt.values[i], columnType(columns[i]));
        }
        return;
    }
    // setColumns[i] names the column that values[i] is assigned to, so the two lists must run in
    // step. With no values, only the condition is analyzed.
    for (size_t i = 0; i < stmt.values.size(); ++i) {
        analyzeExpr(stmt.values[i], scope);
        coerce(stmt.values[i], columnType(stmt.setColumns[i]));
    }
    if (stmt.where)
        analyzeExpr(stmt.where, scope);
}

void Analyzer::analyzeCall(Statement& stmt)
{
    Scope none{{}, nullptr};
    for (ExprPtr& a : stmt.call->args)
        analyzeExpr(a, none);
    // A called procedure is looked up in the catalog alone, not among the built-in host functions.
    // Its arguments are counted but not converted, since the catalog check covers only their
    // number.
    const CatalogFunction* f = m_catalog.function(stmt.call->parts);
    if (!f)
        throw SyntaxError("PLS-00201: identifier '" + dottedName(stmt.call->parts) + "' must be declared",
                          stmt.call->pos);
    checkArguments(*f, stmt.call->args.size(), stmt.call->parts, stmt.call->pos);
    stmt.call->resolvedName = f->backendName;
}

} // namespace est03::db::oracle
