#pragma once

#include <string>
#include <vector>

#include "platform/db/oracle/Ast.h"

namespace est03::db::oracle {

// Writes an analyzed statement in SQLite's dialect. Names are quoted as the
// server spells them; a schema-qualified table becomes one table whose name
// holds the dot ("KERVA.CLAUSULA_IN"); the host dialect's functions map to
// SQLite functions or to the ora_* functions the SQLite backend registers.
// A block gives one statement per step.
class SqliteEmitter {
public:
    explicit SqliteEmitter(std::vector<std::string> paramNames) : m_paramNames(std::move(paramNames)) {}
    std::vector<std::string> emit(const Statement& stmt) const;

private:
    void emitInto(const Statement& stmt, std::vector<std::string>& out) const;
    std::string select(const SelectStmt& s) const;
    std::string core(const SelectCore& c) const;
    std::string tableRef(const TableRef& t) const;
    std::string expr(const Expr& e) const;
    std::string function(const Expr& e) const;
    std::string args(const Expr& e, size_t from = 0) const;
    std::string heading(const SelectItem& item) const;
    void flattenConcat(const Expr& e, std::vector<const Expr*>& parts) const;

    std::vector<std::string> m_paramNames;
};

} // namespace est03::db::oracle
