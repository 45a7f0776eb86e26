/*
 * Builds a syntax tree from the token list by recursive descent, with one token of position and a
 * little lookahead. parseSql() lexes the text and calls parseStatement(), which picks a branch by
 * the first keyword; queries and expressions then call each other for subqueries. The expression
 * methods form a ladder from parseOr() down to parsePrimary(), each level binding tighter than the
 * one before. Errors leave as SyntaxError, and nothing is resolved against a catalog here.
 */
#include "platform/db/oracle/Parser.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "platform/db/oracle/Lexer.h"
#include "platform/db/oracle/SyntaxError.h"

namespace est03::db::oracle {

namespace {

// Words that end a select item, a table reference or an expression, so they
// are never taken as an alias.
const std::set<std::string>& reservedWords()
{
    // Spelled in upper case because the lexer folds unquoted names that way. Adding a word also
    // stops it from serving as an unquoted table or column name, since identifier() and
    // parsePrimary() consult the same set.
    static const std::set<std::string> words = {
        "ALL", "AND", "AS", "ASC", "BETWEEN", "BY", "CASE", "CONNECT", "DESC", "DISTINCT", "ELSE", "END",
        "ESCAPE", "EXISTS", "FOR", "FROM", "FULL", "GROUP", "HAVING", "IN", "INNER", "INTERSECT", "INTO", "IS",
        "JOIN", "LEFT", "LIKE", "MINUS", "NATURAL", "NOT", "NULL", "NULLS", "ON", "OR", "ORDER", "OUTER",
        "OVER", "PARTITION", "PRIOR", "RIGHT", "SELECT", "SET", "START", "THEN", "UNION", "USING", "VALUES",
        "WHEN", "WHERE", "WITH", "CROSS",
    };
    return words;
}

bool isComparison(const Token& t)
{
    static const char* ops[] = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
    // The kind is checked too, so a text literal '=' is not taken for an operator.
    return t.kind == TokenKind::Symbol
        && std::any_of(std::begin(ops), std::end(ops), [&](const char* o) { return t.text == o; });
}

} // namespace

// Bounds the recursion through queries and expressions. One pair of parentheses costs two levels,
// one in parseNot() and one in parseUnary(), so about a hundred nested pairs use it up.
constexpr int kMaxDepth = 200;
// Operators in a row are read by a loop and do not add to the depth, yet they build a tree that
// leans left by one level per operator. This bounds how deep a recursive walk, or the destruction
// of the nested unique_ptrs, has to go.
constexpr int kMaxChain = 2000;

Parser::DepthGuard::DepthGuard(Parser& p) : m_parser(p)
{
    if (++m_parser.m_depth > kMaxDepth) {
        // Undone by hand, because the destructor does not run for an object whose constructor
        // throws.
        --m_parser.m_depth;
        throw SyntaxError("statement nested too deeply", m_parser.peek().pos);
    }
}

void Parser::countOperator(int& chain)
{
    // The counter belongs to the calling loop, so a parenthesised part starts again from zero. The
    // 2000th operator passes and the 2001st is an error.
    if (++chain > kMaxChain)
        throw SyntaxError("expression too long", peek().pos);
}

std::unique_ptr<Statement> parseSql(std::string_view text)
{
    // The parser gets the text as well as the tokens, because select items keep their wording as
    // written.
    Parser parser(text, Lexer(text).tokenize());
    return parser.parseStatement();
}

const Token& Parser::peek(size_t ahead) const
{
    // Clamped to the last token, so any lookahead beyond the end sees the end token again. This
    // needs a list that is never empty, which the lexer's closing token provides.
    const size_t i = std::min(m_pos + ahead, m_tokens.size() - 1);
    return m_tokens[i];
}

Token Parser::take()
{
    Token t = peek();
    // The end token is never passed, so taking at the end returns it again and m_pos stays a valid
    // index. The token is returned as a copy.
    if (m_pos < m_tokens.size() - 1)
        ++m_pos;
    return t;
}

bool Parser::acceptKeyword(const char* k)
{
    if (peek().isKeyword(k)) {
        take();
        return true;
    }
    return false;
}

bool Parser::acceptSymbol(const char* s)
{
    if (peek().isSymbol(s)) {
        take();
        return true;
    }
    return false;
}

void Parser::expectKeyword(const char* k)
{
    if (!acceptKeyword(k))
        fail(std::string("expected ") + k);
}

void Parser::expectSymbol(const char* s)
{
    if (!acceptSymbol(s))
        fail(std::string("expected '") + s + "'");
}

void Parser::fail(const std::string& what) const
{
    const Token& t = peek();
    const std::string found = t.kind == TokenKind::End ? "end of statement" : "'" + t.text + "'";
    // Always throws. Callers such as identifier() end on this call without a return of their own.
    throw SyntaxError(what + ", found " + found, t.pos);
}

void Parser::unsupported(const std::string& what) const
{
    throw SyntaxError("unsupported construct: " + what, peek().pos);
}

std::string Parser::identifier(const char* what)
{
    const Token& t = peek();
    // A quoted name is accepted even when it spells a reserved word; an unquoted one is not.
    if (t.kind == TokenKind::QuotedIdentifier
        || (t.kind == TokenKind::Identifier && !reservedWords().count(t.text)))
        return take().text;
    fail(std::string("expected ") + what);
}

std::unique_ptr<Statement> Parser::parseStatement()
{
    const Token& t = peek();
    std::unique_ptr<Statement> stmt;
    // An opening parenthesis can only begin a query here, as in "(SELECT ...) UNION SELECT ...".
    if (t.isKeyword("SELECT") || t.isSymbol("(")) {
        stmt = std::make_unique<Statement>(Statement::Kind::Select, t.pos);
        stmt->select = parseSelect();
    } else if (t.isKeyword("BEGIN")) {
        stmt = parseBlock();
    } else if (t.isKeyword("INSERT")) {
        stmt = parseInsert();
    } else if (t.isKeyword("UPDATE")) {
        stmt = parseUpdate();
    } else if (t.isKeyword("DELETE")) {
        stmt = parseDelete();
    } else if (t.isKeyword("SET")) {
        stmt = parseSetRole();
    } else if (t.kind == TokenKind::End) {
        fail("expected a statement");
    } else {
        unsupported("statement " + t.text);
    }
    // One closing semicolon is optional; anything after it is an error, so a text holds exactly
    // one statement.
    acceptSymbol(";");
    if (peek().kind != TokenKind::End)
        fail("expected end of statement");
    return stmt;
}

std::unique_ptr<Statement> Parser::parseBlock()
{
    auto block = std::make_unique<Statement>(Statement::Kind::Block, peek().pos);
    expectKeyword("BEGIN");
    while (!peek().isKeyword("END")) {
        // take() does not move past the end token, so without this test a missing END would be
        // reported by the statement parser instead.
        if (peek().kind == TokenKind::End)
            fail("expected END");
        if (acceptSymbol(";"))
            continue;   // an empty statement
        block->body.push_back(parseBlockStatement());
        // The semicolon is demanded here rather than in parseBlockStatement(), so a nested block
        // needs one after its END just as an INSERT does.
        expectSymbol(";");
    }
    expectKeyword("END");
    return block;
}

std::unique_ptr<Statement> Parser::parseBlockStatement()
{
    const Token& t = peek();
    if (t.isKeyword("INSERT"))
        return parseInsert();
    if (t.isKeyword("UPDATE"))
        return parseUpdate();
    if (t.isKeyword("DELETE"))
        return parseDelete();
    if (t.isKeyword("BEGIN"))
        return parseBlock();
    if (t.isKeyword("NULL")) {
        take();
        // NULL does nothing, so it becomes a block with an empty body.
        return std::make_unique<Statement>(Statement::Kind::Block, t.pos);
    }
    if (t.kind == TokenKind::Identifier && !reservedWords().count(t.text)) {
        auto call = std::make_unique<Statement>(Statement::Kind::Call, t.pos);
        // parseNameOrCall() cannot tell a procedure without parentheses from a column, so
        // "pkg.proc" comes back as a Column. Relabelling it as a Function without arguments gives
        // both spellings the same shape; a "pkg.*" is refused.
        ExprPtr e = parseNameOrCall();
        if (e->kind == Expr::Kind::Column) {   // a procedure called without arguments
            e->kind = Expr::Kind::Function;
        }
        if (e->kind != Expr::Kind::Function)
            fail("expected a procedure call");
        call->call = std::move(e);
        return call;
    }
    unsupported("PL/SQL statement " + t.text);
}

void Parser::parseDmlTable(TableRef& table, bool allowAlias)
{
    table.pos = peek().pos;
    // The parts are kept in written order, so "s.t" gives S, then T.
    table.name.push_back(identifier("a table name"));
    while (acceptSymbol("."))
        table.name.push_back(identifier("a table name"));
    // The reserved words keep the SET of an UPDATE or the WHERE of a DELETE from being read as the
    // alias.
    if (allowAlias && (peek().kind == TokenKind::Identifier || peek().kind == TokenKind::QuotedIdentifier)
        && !reservedWords().count(peek().text))
        table.alias = take().text;
}

std::unique_ptr<Statement> Parser::parseInsert()
{
    auto stmt = std::make_unique<Statement>(Statement::Kind::Insert, peek().pos);
    expectKeyword("INSERT");
    expectKeyword("INTO");
    parseDmlTable(stmt->table, false);
    if (acceptSymbol("(")) {
        do {
            stmt->columns.push_back(identifier("a column name"));
        } while (acceptSymbol(","));
        expectSymbol(")");
    }
    if (acceptKeyword("VALUES")) {
        expectSymbol("(");
        do {
            stmt->values.push_back(parseExpr());
        } while (acceptSymbol(","));
        expectSymbol(")");
        // Checked only when columns are listed. Without a list the expected number depends on the
        // table, and for INSERT ... SELECT no count is compared here.
        if (!stmt->columns.empty() && stmt->columns.size() != stmt->values.size())
            throw SyntaxError("ORA-00913: the number of values does not match the number of columns", stmt->pos);
    } else if (peek().isKeyword("SELECT") || peek().isSymbol("(")) {
        stmt->select = parseSelect();
    } else {
        fail("expected VALUES or SELECT");
    }
    return stmt;
}

std::unique_ptr<Statement> Parser::parseUpdate()
{
    auto stmt = std::make_unique<Statement>(Statement::Kind::Update, peek().pos);
    expectKeyword("UPDATE");
    parseDmlTable(stmt->table, true);
    expectKeyword("SET");
    do {
        std::string column = identifier("a column name");
        // The qualifier is read and dropped, as the target is the updated table: "SET a.x = 1"
        // stores only X.
        if (acceptSymbol("."))   // alias.column
            column = identifier("a column name");
        stmt->setColumns.push_back(column);
        // The sign is consumed here, before parseExpr(), which would otherwise see a comparison.
        // setColumns and values grow together, so the same index in both makes one assignment.
        expectSymbol("=");
        stmt->values.push_back(parseExpr());
    } while (acceptSymbol(","));
    if (acceptKeyword("WHERE"))
        stmt->where = parseExpr();
    return stmt;
}

std::unique_ptr<Statement> Parser::parseDelete()
{
    auto stmt = std::make_unique<Statement>(Statement::Kind::Delete, peek().pos);
    expectKeyword("DELETE");
    acceptKeyword("FROM");
    parseDmlTable(stmt->table, true);
    if (acceptKeyword("WHERE"))
        stmt->where = parseExpr();
    return stmt;
}

std::unique_ptr<Statement> Parser::parseSetRole()
{
    auto stmt = std::make_unique<Statement>(Statement::Kind::SetRole, peek().pos);
    expectKeyword("SET");
    expectKeyword("ROLE");
    stmt->role = identifier("a role name");
    if (acceptKeyword("IDENTIFIED")) {
        expectKeyword("BY");
        const Token& t = peek();
        if (t.kind != TokenKind::Identifier && t.kind != TokenKind::QuotedIdentifier)
            fail("expected a password");
        // Reserved words are accepted too. An unquoted password arrives in upper case from the
        // lexer; a quoted one keeps its case.
        stmt->password = take().text;
    }
    return stmt;
}

bool Parser::startsSelect(size_t ahead) const
{
    size_t i = ahead;
    // Looks through any number of opening parentheses without consuming them, so "((SELECT" counts
    // as a query. The end token is no parenthesis, so the loop ends.
    while (peek(i).isSymbol("("))
        ++i;
    return peek(i).isKeyword("SELECT");
}

std::unique_ptr<SelectStmt> Parser::parseSelect()
{
    // Subqueries come back through here, so nested queries share one depth count with the
    // expressions around them.
    DepthGuard guard(*this);
    auto select = std::make_unique<SelectStmt>();
    while (true) {
        if (peek().isSymbol("(") && startsSelect(0)) {
            // A parenthesised query as a branch: take it as a core over an inline view.
            SelectCore core;
            core.pos = peek().pos;
            auto star = std::make_unique<Expr>(Expr::Kind::Star, core.pos);
            core.items.push_back({std::move(star), "", false, ""});
            TableRef view;
            view.pos = core.pos;
            take();
            // The inner query keeps its own set operators and ORDER BY inside the view, so they do
            // not mix with those of the outer list.
            view.subquery = parseSelect();
            expectSymbol(")");
            core.from.push_back(std::move(view));
            select->cores.push_back(std::move(core));
        } else {
            select->cores.push_back(parseSelectCore());
        }
        // setOps[i] stands between cores[i] and cores[i + 1], so there is always one operator
        // fewer than cores. The list is flat and in written order; no operator binds tighter than
        // another.
        if (acceptKeyword("UNION")) {
            select->setOps.push_back(acceptKeyword("ALL") ? "UNION ALL" : "UNION");
        } else if (acceptKeyword("MINUS")) {
            select->setOps.push_back("MINUS");
        } else if (acceptKeyword("INTERSECT")) {
            select->setOps.push_back("INTERSECT");
        } else {
            break;
        }
    }
    // Read after the last branch, so the order applies to the combined result and not to one core.
    if (acceptKeyword("ORDER")) {
        expectKeyword("BY");
        do {
            OrderItem item;
            item.expr = parseExpr();
            if (acceptKeyword("DESC"))
                item.descending = true;
            else
                acceptKeyword("ASC");
            if (acceptKeyword("NULLS")) {
                // 1 puts nulls first and 2 puts them last; without a NULLS clause the field keeps
                // its default.
                if (acceptKeyword("FIRST"))
                    item.nulls = 1;
                else {
                    expectKeyword("LAST");
                    item.nulls = 2;
                }
            }
            select->orderBy.push_back(std::move(item));
        } while (acceptSymbol(","));
    }
    if (peek().isKeyword("FOR"))
        unsupported("FOR UPDATE");
    return select;
}

SelectCore Parser::parseSelectCore()
{
    SelectCore core;
    core.pos = peek().pos;
    expectKeyword("SELECT");
    if (acceptKeyword("DISTINCT") || acceptKeyword("UNIQUE"))
        core.distinct = true;
    else
        acceptKeyword("ALL");
    do {
        SelectItem item;
        const size_t begin = peek().pos.offset;
        item.expr = parseExpr();
        // Cut from the original text before the alias is read, so case and spacing survive. In
        // "SELECT a + b x" the item begins at offset 7 and b ends at 12, which gives "a + b".
        // parseExpr() has consumed at least one token by now, so m_pos - 1 is valid.
        item.sourceText = std::string(m_text.substr(begin, m_tokens[m_pos - 1].endOffset - begin));
        item.alias = parseOptionalAlias(item.aliasQuoted);
        core.items.push_back(std::move(item));
    } while (acceptSymbol(","));
    if (acceptKeyword("FROM")) {
        do {
            parseFromItem(core);
            // Joined tables are appended to the same flat list as comma-separated ones; the join
            // kind and the ON condition sit on the table that was joined.
            while (parseJoin(core)) {
            }
        } while (acceptSymbol(","));
    }
    if (acceptKeyword("WHERE"))
        core.where = parseExpr();
    // Named explicitly, as these words would otherwise surface later as a puzzling "expected end
    // of statement".
    if (peek().isKeyword("CONNECT") || peek().isKeyword("START"))
        unsupported("hierarchical query (CONNECT BY)");
    if (acceptKeyword("GROUP")) {
        expectKeyword("BY");
        do {
            core.groupBy.push_back(parseExpr());
        } while (acceptSymbol(","));
    }
    if (acceptKeyword("HAVING"))
        core.having = parseExpr();
    return core;
}

std::string Parser::parseOptionalAlias(bool& quoted)
{
    // Set on every path, so the caller's flag is valid even when there is no alias and the result
    // is empty.
    quoted = false;
    const bool as = acceptKeyword("AS");
    const Token& t = peek();
    if (t.kind == TokenKind::QuotedIdentifier) {
        quoted = true;
        return take().text;
    }
    if (t.kind == TokenKind::Identifier && !reservedWords().count(t.text))
        return take().text;
    // After AS a name is required; without AS, a token that cannot be an alias is simply left for
    // the caller.
    if (as)
        fail("expected an alias");
    return {};
}

bool Parser::parseJoin(SelectCore& core)
{
    TableRef::Join kind;
    if (acceptKeyword("JOIN")) {
        kind = TableRef::Join::Inner;
    } else if (peek().isKeyword("INNER") && peek(1).isKeyword("JOIN")) {
        // Both tokens were just seen by peek(), so stepping over them stays inside the list.
        m_pos += 2;
        kind = TableRef::Join::Inner;
    } else if (peek().isKeyword("LEFT")) {
        take();
        acceptKeyword("OUTER");
        expectKeyword("JOIN");
        kind = TableRef::Join::Left;
    } else if (peek().isKeyword("RIGHT") || peek().isKeyword("FULL") || peek().isKeyword("CROSS")
               || peek().isKeyword("NATURAL")) {
        unsupported(peek().text + " JOIN");
    } else {
        // Nothing has been consumed at this point, which lets the loop in parseSelectCore() stop
        // and look for a comma or the next clause.
        return false;
    }
    parseFromItem(core);
    expectKeyword("ON");
    // parseFromItem() has just pushed the joined table, so back() is that table. A subquery inside
    // it fills its own core and does not disturb this list.
    core.from.back().join = kind;
    core.from.back().on.push_back(parseExpr());
    return true;
}

void Parser::parseFromItem(SelectCore& core)
{
    TableRef ref;
    ref.pos = peek().pos;
    if (acceptSymbol("(")) {
        // Only a query may stand in parentheses here; a parenthesised join is refused.
        if (!startsSelect(0))
            fail("expected a query");
        ref.subquery = parseSelect();
        expectSymbol(")");
    } else {
        ref.name.push_back(identifier("a table name"));
        while (acceptSymbol("."))
            ref.name.push_back(identifier("a table name"));
        if (peek().isSymbol("@"))
            unsupported("database link");
    }
    bool quoted = false;
    // Tested first because parseOptionalAlias(), shared with select items, would accept the AS.
    if (peek().isKeyword("AS"))
        fail("table aliases take no AS");
    ref.alias = parseOptionalAlias(quoted);
    core.from.push_back(std::move(ref));
}

ExprPtr Parser::parseExpr()
{
    // The loosest operator is the entry point: "a OR b AND c" becomes OR(a, AND(b, c)), because
    // parseOr() gets its operands from parseAnd().
    return parseOr();
}

ExprPtr Parser::parseOr()
{
    ExprPtr left = parseAnd();
    int chain = 0;
    while (peek().isKeyword("OR")) {
        countOperator(chain);
        auto e = std::make_unique<Expr>(Expr::Kind::Binary, take().pos);
        e->text = "OR";
        // The tree so far becomes the left operand, so "a OR b OR c" is OR(OR(a, b), c). The loops
        // for AND, addition and multiplication build theirs the same way.
        e->args.push_back(std::move(left));
        e->args.push_back(parseAnd());
        left = std::move(e);
    }
    return left;
}

ExprPtr Parser::parseAnd()
{
    ExprPtr left = parseNot();
    int chain = 0;
    while (peek().isKeyword("AND")) {
        countOperator(chain);
        auto e = std::make_unique<Expr>(Expr::Kind::Binary, take().pos);
        e->text = "AND";
        e->args.push_back(std::move(left));
        e->args.push_back(parseNot());
        left = std::move(e);
    }
    return left;
}

ExprPtr Parser::parseNot()
{
    DepthGuard guard(*this);
    // NOT EXISTS is left to parsePredicate(), which folds the negation into the Exists node.
    // Otherwise NOT covers the whole predicate, so "NOT a = 1" negates the comparison.
    if (peek().isKeyword("NOT") && !peek(1).isKeyword("EXISTS")) {
        auto e = std::make_unique<Expr>(Expr::Kind::Unary, take().pos);
        e->text = "NOT";
        e->args.push_back(parseNot());
        return e;
    }
    return parsePredicate();
}

ExprPtr Parser::parsePredicate()
{
    if (peek().isKeyword("EXISTS") || (peek().isKeyword("NOT") && peek(1).isKeyword("EXISTS"))) {
        auto e = std::make_unique<Expr>(Expr::Kind::Exists, peek().pos);
        e->negated = acceptKeyword("NOT");
        expectKeyword("EXISTS");
        expectSymbol("(");
        e->subquery = parseSelect();
        expectSymbol(")");
        return e;
    }
    ExprPtr left = parseAdditive();
    // Refers to an element of m_tokens, so it stays on this token after take(). A "NOT IN" node is
    // therefore placed at its NOT.
    const Token& t = peek();
    if (isComparison(t)) {
        auto e = std::make_unique<Expr>(Expr::Kind::Binary, t.pos);
        const std::string op = take().text;
        // The three spellings of "not equal" become one, so later stages need to know only "<>".
        e->text = op == "!=" || op == "^=" ? "<>" : op;
        // ANY and SOME are not reserved and would otherwise be read as a function name.
        if (peek().isKeyword("ANY") || peek().isKeyword("SOME") || peek().isKeyword("ALL"))
            unsupported("comparison with ANY/ALL");
        e->args.push_back(std::move(left));
        // Both sides are additive expressions, so comparisons do not chain: in "a = b = c" the
        // second sign is left over and ends in an error.
        e->args.push_back(parseAdditive());
        return e;
    }
    // NOT is consumed only when one of the three words follows.
    const bool negated = t.isKeyword("NOT") && (peek(1).isKeyword("BETWEEN") || peek(1).isKeyword("IN")
                                                 || peek(1).isKeyword("LIKE"));
    if (negated)
        take();
    if (acceptKeyword("BETWEEN")) {
        auto e = std::make_unique<Expr>(Expr::Kind::Between, t.pos);
        e->negated = negated;
        e->args.push_back(std::move(left));
        // The bounds stop below AND, so in "x BETWEEN 1 AND 2 AND y = 3" the first AND separates
        // the bounds and the second is left to parseAnd(). The arguments are value, low, high.
        e->args.push_back(parseAdditive());
        expectKeyword("AND");
        e->args.push_back(parseAdditive());
        return e;
    }
    if (acceptKeyword("IN")) {
        expectSymbol("(");
        if (startsSelect(0)) {
            auto e = std::make_unique<Expr>(Expr::Kind::InSubquery, t.pos);
            e->negated = negated;
            e->args.push_back(std::move(left));
            e->subquery = parseSelect();
            expectSymbol(")");
            return e;
        }
        auto e = std::make_unique<Expr>(Expr::Kind::InList, t.pos);
        e->negated = negated;
        // The tested value is the first argument and the list follows, so "x IN (1, 2)" has three
        // arguments.
        e->args.push_back(std::move(left));
        do {
            e->args.push_back(parseExpr());
        } while (acceptSymbol(","));
        expectSymbol(")");
        return e;
    }
    if (acceptKeyword("LIKE")) {
        auto e = std::make_unique<Expr>(Expr::Kind::Like, t.pos);
        e->negated = negated;
        e->args.push_back(std::move(left));
        e->args.push_back(parseAdditive());
        // A third argument is present only when an escape character was given.
        if (acceptKeyword("ESCAPE"))
            e->args.push_back(parseAdditive());
        return e;
    }
    if (negated)
        fail("expected BETWEEN, IN or LIKE");
    if (acceptKeyword("IS")) {
        auto e = std::make_unique<Expr>(Expr::Kind::IsNull, t.pos);
        e->negated = acceptKeyword("NOT");
        expectKeyword("NULL");
        e->args.push_back(std::move(left));
        return e;
    }
    return left;
}

ExprPtr Parser::parseAdditive()
{
    ExprPtr left = parseMultiplicative();
    int chain = 0;
    // Concatenation shares the level of plus and minus, read left to right: "a || b + c" is (a ||
    // b) + c.
    while (peek().isSymbol("+") || peek().isSymbol("-") || peek().isSymbol("||")) {
        countOperator(chain);
        auto e = std::make_unique<Expr>(Expr::Kind::Binary, peek().pos);
        e->text = take().text;
        e->args.push_back(std::move(left));
        e->args.push_back(parseMultiplicative());
        left = std::move(e);
    }
    return left;
}

ExprPtr Parser::parseMultiplicative()
{
    ExprPtr left = parseUnary();
    int chain = 0;
    while (peek().isSymbol("*") || peek().isSymbol("/")) {
        countOperator(chain);
        auto e = std::make_unique<Expr>(Expr::Kind::Binary, peek().pos);
        e->text = take().text;
        e->args.push_back(std::move(left));
        e->args.push_back(parseUnary());
        left = std::move(e);
    }
    return left;
}

ExprPtr Parser::parseUnary()
{
    DepthGuard guard(*this);
    if (peek().isSymbol("-") || peek().isSymbol("+")) {
        auto e = std::make_unique<Expr>(Expr::Kind::Unary, peek().pos);
        e->text = take().text;
        // The sign is its own node and binds tighter than multiplication, so "-a * b" is (-a) * b.
        // A second sign may follow, but two minuses need a blank between them, or the lexer sees a
        // comment.
        e->args.push_back(parseUnary());
        return e;
    }
    return parsePrimary();
}

ExprPtr Parser::parsePrimary()
{
    const Token& t = peek();
    switch (t.kind) {
    case TokenKind::Number: {
        auto e = std::make_unique<Expr>(Expr::Kind::Number, t.pos);
        e->text = take().text;
        return e;
    }
    case TokenKind::String: {
        // The empty text is NULL.
        auto e = std::make_unique<Expr>(t.text.empty() ? Expr::Kind::Null : Expr::Kind::String, t.pos);
        e->text = take().text;
        return e;
    }
    case TokenKind::Placeholder: {
        auto e = std::make_unique<Expr>(Expr::Kind::Placeholder, t.pos);
        const std::string digits = take().text;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), e->index);
        // Refuses a number that does not fit the index, leftover characters and zero, as
        // placeholders count from 1: "?1" passes and "?0" does not.
        if (error != std::errc() || end != digits.data() + digits.size() || e->index < 1)
            throw SyntaxError("ORA-01036: illegal variable name/number ?" + digits, t.pos);
        return e;
    }
    case TokenKind::Symbol:
        if (t.isSymbol("(")) {
            const SourcePos pos = take().pos;
            if (startsSelect(0)) {
                auto e = std::make_unique<Expr>(Expr::Kind::Subquery, pos);
                e->subquery = parseSelect();
                expectSymbol(")");
                return e;
            }
            // No node records the parentheses; the shape of the tree alone carries the grouping,
            // so "(a + b) * c" is a product whose left operand is a sum.
            ExprPtr inner = parseExpr();
            if (peek().isSymbol(","))
                unsupported("expression list");
            expectSymbol(")");
            return inner;
        }
        // A star in operand position is the one of "SELECT *"; a star after an operand has already
        // been taken by parseMultiplicative().
        if (t.isSymbol("*")) {
            take();
            return std::make_unique<Expr>(Expr::Kind::Star, t.pos);
        }
        fail("expected an expression");
    case TokenKind::Identifier:
        // NULL and CASE are themselves in the reserved list, so they have to be handled before the
        // test against it.
        if (t.text == "NULL") {
            take();
            return std::make_unique<Expr>(Expr::Kind::Null, t.pos);
        }
        if (t.text == "CASE")
            return parseCase(take().pos);
        if (t.text == "PRIOR")
            unsupported("PRIOR");
        if (reservedWords().count(t.text))
            fail("expected an expression");
        return parseNameOrCall();
    case TokenKind::QuotedIdentifier:
        return parseNameOrCall();
    case TokenKind::End:
        break;
    }
    fail("expected an expression");
}

ExprPtr Parser::parseCase(SourcePos pos)
{
    auto e = std::make_unique<Expr>(Expr::Kind::Case, pos);
    // The first argument is the compared operand, or a null pointer when WHEN follows CASE
    // directly. Condition and result pairs come after it: "CASE WHEN a THEN 1 WHEN b THEN 2 END"
    // gives null, a, 1, b, 2. Code that walks the arguments must expect that null.
    e->args.push_back(peek().isKeyword("WHEN") ? nullptr : parseExpr());
    if (!peek().isKeyword("WHEN"))
        fail("expected WHEN");
    while (acceptKeyword("WHEN")) {
        e->args.push_back(parseExpr());
        expectKeyword("THEN");
        e->args.push_back(parseExpr());
    }
    // elseExpr is left unset when there is no ELSE.
    if (acceptKeyword("ELSE"))
        e->elseExpr = parseExpr();
    expectKeyword("END");
    return e;
}

ExprPtr Parser::parseNameOrCall()
{
    const SourcePos pos = peek().pos;
    std::vector<std::string> parts;
    // Callers have checked that the current token is a name, so it is taken without a test.
    parts.push_back(take().text);
    while (peek().isSymbol(".")) {
        take();
        if (peek().isSymbol("*")) {
            take();
            auto star = std::make_unique<Expr>(Expr::Kind::Star, pos);
            // The parts before the star name the table, as in "t.*"; a bare star has none.
            star->parts = std::move(parts);
            return star;
        }
        const Token& n = peek();
        // Reserved words are allowed after a dot, where they cannot begin a clause.
        if (n.kind != TokenKind::Identifier && n.kind != TokenKind::QuotedIdentifier)
            fail("expected a name");
        parts.push_back(take().text);
    }
    // "(+)" marks an outer-joined column.
    if (peek().isSymbol("(") && peek(1).isSymbol("+") && peek(2).isSymbol(")")) {
        m_pos += 3;
        auto col = std::make_unique<Expr>(Expr::Kind::Column, pos);
        col->parts = std::move(parts);
        col->outerJoin = true;
        return col;
    }
    if (!peek().isSymbol("(")) {
        auto col = std::make_unique<Expr>(Expr::Kind::Column, pos);
        col->parts = std::move(parts);
        return col;
    }
    take();
    auto fn = std::make_unique<Expr>(Expr::Kind::Function, pos);
    fn->parts = std::move(parts);
    // "COUNT(*)" sets a flag instead of adding an argument, so args stays empty, as it does for
    // "f()".
    if (acceptSymbol("*")) {
        fn->starArg = true;
    } else if (!peek().isSymbol(")")) {
        if (acceptKeyword("DISTINCT"))
            fn->distinct = true;
        else
            acceptKeyword("ALL");
        do {
            fn->args.push_back(parseExpr());
        } while (acceptSymbol(","));
    }
    expectSymbol(")");
    if (acceptKeyword("OVER")) {
        expectSymbol("(");
        // A non-null over is what marks an analytic call; "OVER ()" gives one with an empty
        // partition list.
        fn->over = std::make_unique<WindowSpec>();
        if (acceptKeyword("PARTITION")) {
            expectKeyword("BY");
            do {
                fn->over->partitionBy.push_back(parseExpr());
            } while (acceptSymbol(","));
        }
        if (peek().isKeyword("ORDER"))
            unsupported("ORDER BY in an analytic clause");
        expectSymbol(")");
    }
    return fn;
}

} // namespace est03::db::oracle
