#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/db/oracle/Ast.h"
#include "platform/db/Catalog.h"

namespace est03::db::oracle {

struct HostFunction;

// Resolves names against the catalog, infers the type of every expression,
// inserts the conversions the server makes implicitly (text compared with or
// stored into a number or a date, DECODE and NVL results of mixed types) and
// turns "(+)" marks into left joins. Errors are SyntaxErrors with a position.
class Analyzer {
public:
    Analyzer(Catalog& catalog, std::vector<SqlType> paramTypes);

    void analyze(Statement& stmt);

    // Names (empty for unnamed expressions) and types of the result columns of an analyzed query.
    static std::vector<std::pair<std::string, SqlType>> resultColumns(const SelectStmt& select);
    static std::vector<SqlType> resultTypes(const SelectStmt& select);

private:
    struct Scope {
        std::vector<TableRef*> tables;
        const Scope* parent = nullptr;
    };
    struct Resolved {
        TableRef* table = nullptr;
        SqlType type = SqlType::Unknown;
        bool found = false;
    };

    void analyzeSelect(SelectStmt& select, const Scope* parent);
    void analyzeCore(SelectCore& core, const Scope* parent);
    void resolveTable(TableRef& ref, const Scope* parent);
    void analyzeDml(Statement& stmt);
    void analyzeCall(Statement& stmt);

    SqlType analyzeExpr(ExprPtr& e, const Scope& scope);
    SqlType analyzeColumn(ExprPtr& e, const Scope& scope);
    SqlType analyzeFunction(Expr& e, const Scope& scope);
    // The type of a call of a host function, its arguments typed; checks their number.
    SqlType typeOf(const HostFunction& f, Expr& e);
    SqlType analyzeBinary(Expr& e, const Scope& scope);
    Resolved resolveColumn(const std::vector<std::string>& parts, const Scope& scope) const;

    void compare(ExprPtr& a, ExprPtr& b) const;
    void coerce(ExprPtr& e, SqlType to) const;

    Catalog& m_catalog;
    std::vector<SqlType> m_paramTypes;
    std::map<const Expr*, TableRef*> m_columnTables;   // for the outer-join rewrite

    friend class JoinRewriter;
};

} // namespace est03::db::oracle
