#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/oracle/Ast.h"

namespace est03::db::oracle {

// Recursive-descent parser of the host's SQL dialect: queries with set
// operations, inline views, "(+)" outer-join marks, CASE, analytic SUM ... OVER,
// DML, procedure calls, anonymous BEGIN ... END blocks and SET ROLE.
// Anything else is a SyntaxError naming the construct and its position.
class Parser {
public:
    Parser(std::string_view text, std::vector<Token> tokens) : m_text(text), m_tokens(std::move(tokens)) {}
    std::unique_ptr<Statement> parseStatement();

private:
    const Token& peek(size_t ahead = 0) const;
    Token take();
    bool acceptKeyword(const char* k);
    bool acceptSymbol(const char* s);
    void expectKeyword(const char* k);
    void expectSymbol(const char* s);
    [[noreturn]] void fail(const std::string& what) const;
    [[noreturn]] void unsupported(const std::string& what) const;
    std::string identifier(const char* what);

    std::unique_ptr<Statement> parseBlock();
    std::unique_ptr<Statement> parseBlockStatement();
    std::unique_ptr<Statement> parseInsert();
    std::unique_ptr<Statement> parseUpdate();
    std::unique_ptr<Statement> parseDelete();
    std::unique_ptr<Statement> parseSetRole();
    void parseDmlTable(TableRef& table, bool allowAlias);

    std::unique_ptr<SelectStmt> parseSelect();
    SelectCore parseSelectCore();
    void parseFromItem(SelectCore& core);
    bool parseJoin(SelectCore& core);
    std::string parseOptionalAlias(bool& quoted);

    ExprPtr parseExpr();
    ExprPtr parseOr();
    ExprPtr parseAnd();
    ExprPtr parseNot();
    ExprPtr parsePredicate();
    ExprPtr parseAdditive();
    ExprPtr parseMultiplicative();
    ExprPtr parseUnary();
    ExprPtr parsePrimary();
    ExprPtr parseCase(SourcePos pos);
    ExprPtr parseNameOrCall();
    bool startsSelect(size_t ahead) const;

    // Nesting is bounded so that no statement can exhaust the stack of the
    // parser or of the passes that walk its tree.
    class DepthGuard {
    public:
        explicit DepthGuard(Parser& p);
        ~DepthGuard() { --m_parser.m_depth; }

    private:
        Parser& m_parser;
    };
    void countOperator(int& chain);

    std::string_view m_text;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    int m_depth = 0;
};

// Lexes and parses one statement text.
std::unique_ptr<Statement> parseSql(std::string_view text);

} // namespace est03::db::oracle
