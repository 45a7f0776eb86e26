#pragma once

#include <map>

#include "platform/db/oracle/Ast.h"

namespace est03::db::oracle {

// Turns the "(+)" marks of one query block into left joins: every WHERE
// condition that marks columns of a table becomes part of that table's ON, the
// table moves behind every table its conditions refer to, and the marks that
// the server refuses (with OR, on two tables, tables outer-joined to each
// other) are errors.
class JoinRewriter {
public:
    explicit JoinRewriter(const std::map<const Expr*, TableRef*>& columnTables) : m_columnTables(columnTables) {}
    void rewrite(SelectCore& core) const;

private:
    const std::map<const Expr*, TableRef*>& m_columnTables;
};

} // namespace est03::db::oracle
