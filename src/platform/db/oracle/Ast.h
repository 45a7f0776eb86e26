#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/db/SqlType.h"
#include "platform/db/oracle/Token.h"

namespace est03::db::oracle {

using db::SqlType;

struct SelectStmt;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct WindowSpec {
    std::vector<ExprPtr> partitionBy;
};

struct Expr {
    enum class Kind {
        Number,       // text: the literal
        String,       // text: the value ('' never occurs: it is Null)
        Null,
        Column,       // parts: [qualifier..., name]; outerJoin for "(+)"
        Placeholder,  // index: 1-based
        Star,         // parts: optional qualifier
        Unary,        // text: "-", "+", "NOT"; args[0]
        Binary,       // text: operator ("=", "<>", "<", "AND", "OR", "+", "||", ...); args[0..1]
        Function,     // parts: qualified name; args; distinct; starArg; over
        Case,         // args[0]: operand or null; then pairs when/then; elseExpr
        InList,       // args[0] IN (args[1..]); negated
        InSubquery,   // args[0] IN (subquery); negated
        Exists,       // subquery; negated
        Between,      // args[0] BETWEEN args[1] AND args[2]; negated
        IsNull,       // args[0] IS [NOT] NULL; negated
        Like,         // args[0] LIKE args[1] [ESCAPE args[2]]; negated
        Subquery,     // scalar subquery
        Convert,      // inserted by the analyzer: text = target function name; args[0]
    };

    Kind kind;
    SourcePos pos;
    std::string text;
    std::vector<std::string> parts;
    std::vector<ExprPtr> args;
    ExprPtr elseExpr;
    std::unique_ptr<SelectStmt> subquery;
    std::unique_ptr<WindowSpec> over;
    int index = 0;
    bool negated = false;
    bool outerJoin = false;
    bool distinct = false;
    bool starArg = false;

    // Filled by the analyzer.
    SqlType type = SqlType::Unknown;
    std::string resolvedName;   // backend name of a function or a pseudo-column
    bool perStatement = false;  // a pseudo-column (SYSDATE, USER): one value for the whole statement

    Expr(Kind k, SourcePos p) : kind(k), pos(p) {}
};

struct SelectItem {
    ExprPtr expr;
    std::string alias;
    bool aliasQuoted = false;
    std::string sourceText;   // the expression as written, for the column heading
};

struct TableRef {
    std::vector<std::string> name;          // a named table, or empty
    std::unique_ptr<SelectStmt> subquery;   // an inline view, or null
    std::string alias;
    SourcePos pos;

    // The name the table goes by in its query block: its alias, else its own name.
    std::string exposedName() const { return alias.empty() ? (name.empty() ? std::string() : name.back()) : alias; }

    // How the table joins the ones before it: listed after a comma, or by
    // [INNER] JOIN / LEFT JOIN with its ON conditions (the analyzer turns "(+)"
    // marks into left joins).
    enum class Join { Comma, Inner, Left };
    Join join = Join::Comma;
    std::vector<ExprPtr> on;

    // Filled by the analyzer.
    std::string resolvedName;
    std::vector<std::pair<std::string, SqlType>> columns;
    std::string sessionRows;   // the catalog's CatalogTable::sessionRows
};

struct SelectCore {
    SourcePos pos;
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<TableRef> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
    int nulls = 0;   // 0 default, 1 first, 2 last
};

struct SelectStmt {
    std::vector<SelectCore> cores;
    std::vector<std::string> setOps;   // between cores: "UNION ALL", "UNION", "INTERSECT", "MINUS"
    std::vector<OrderItem> orderBy;
};

struct Statement {
    enum class Kind { Select, Insert, Update, Delete, Call, SetRole, Block };
    Kind kind;
    SourcePos pos;

    std::unique_ptr<SelectStmt> select;           // Select; Insert ... SELECT
    TableRef table;                               // Insert, Update, Delete
    std::vector<std::string> columns;             // Insert
    std::vector<ExprPtr> values;                  // Insert VALUES; Update SET values
    std::vector<std::string> setColumns;          // Update
    ExprPtr where;                                // Update, Delete
    ExprPtr call;                                 // Call: a Function expression
    std::string role, password;                   // SetRole
    std::vector<std::unique_ptr<Statement>> body; // Block

    Statement(Kind k, SourcePos p) : kind(k), pos(p) {}
};

} // namespace est03::db::oracle
