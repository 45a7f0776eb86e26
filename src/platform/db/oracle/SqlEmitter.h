#pragma once

#include <string>
#include <vector>

#include "platform/db/FieldType.h"
#include "platform/db/oracle/Ast.h"

namespace est03::db::oracle {

struct HostFunction;

// Writes an analyzed statement in a backend's dialect. What the dialects
// share lives here; each backend's emitter says how it names tables and
// functions, writes placeholders, matches NULLs, concatenates and divides.
// Names are quoted as the server spells them. A block gives one statement per
// step.
class SqlEmitter {
public:
    SqlEmitter(std::vector<std::string> paramNames, std::vector<ParamType> paramTypes)
        : m_paramNames(std::move(paramNames)), m_paramTypes(std::move(paramTypes))
    {
    }
    virtual ~SqlEmitter() = default;
    std::vector<std::string> emit(const Statement& stmt) const;

    static std::string quoteName(const std::string& name);
    static std::string quoteText(const std::string& text);

protected:
    // A table or view as the catalog resolved it.
    virtual std::string objectName(const std::string& resolved) const = 0;
    // A function or procedure as the catalog resolved it.
    virtual std::string functionObject(const std::string& resolved) const = 0;
    virtual std::string placeholder(int index) const = 0;
    virtual std::string stringLiteral(const std::string& text) const { return quoteText(text); }
    // DECODE's comparison: NULL matches NULL.
    virtual std::string nullSafeMatch(const std::string& subject, const std::string& value) const = 0;
    // "||": NULL counts as empty text.
    virtual std::string concat(const std::vector<const Expr*>& parts) const = 0;
    // Arithmetic and comparisons.
    virtual std::string binary(const Expr& e) const;
    // A pseudo-column's call, evaluated once for the statement (not per row where the backend would).
    virtual std::string statementValue(const std::string& call) const { return call; }
    // Between the tables of a FROM list (the host's comma).
    virtual std::string commaJoin() const { return ", "; }
    // The backend's name of a host function.
    virtual const char* nameOn(const HostFunction& f) const = 0;
    // An INSERT or DELETE on a table whose rows the session holds itself
    // (TableRef::sessionRows); a backend without such tables refuses it.
    virtual std::string sessionRowsChange(const Statement& stmt) const;

    std::string expr(const Expr& e) const;
    ParamType paramType(int index) const
    {
        return index >= 1 && static_cast<size_t>(index) <= m_paramTypes.size() ? m_paramTypes[size_t(index) - 1]
                                                                                : ParamType::Unknown;
    }

private:
    void emitInto(const Statement& stmt, std::vector<std::string>& out) const;
    std::string select(const SelectStmt& s) const;
    std::string core(const SelectCore& c) const;
    std::string tableRef(const TableRef& t) const;
    std::string function(const Expr& e) const;
    std::string args(const Expr& e, size_t from = 0) const;
    std::string heading(const SelectItem& item) const;
    void flattenConcat(const Expr& e, std::vector<const Expr*>& parts) const;

    std::vector<std::string> m_paramNames;
    std::vector<ParamType> m_paramTypes;
    mutable int m_views = 0;   // names given to unnamed inline views
};

} // namespace est03::db::oracle
