#pragma once

#include "platform/db/oracle/SqlEmitter.h"

namespace est03::db::oracle {

// PostgreSQL's dialect: schemas are real schemas and a package's function is
// a function of its schema named "PACKAGE.FUNCTION"; placeholders carry their
// type; dates are timestamps, so date arithmetic in days goes through the
// ora_date_* functions; the host's semantics ('' is NULL, "||" skips NULL)
// come from the ora_* functions the backend installs.
class PostgresEmitter : public SqlEmitter {
public:
    using SqlEmitter::SqlEmitter;

protected:
    std::string objectName(const std::string& resolved) const override;
    std::string functionObject(const std::string& resolved) const override;
    std::string placeholder(int index) const override;
    std::string stringLiteral(const std::string& text) const override;
    std::string nullSafeMatch(const std::string& subject, const std::string& value) const override
    {
        return subject + " IS NOT DISTINCT FROM " + value;
    }
    std::string concat(const std::vector<const Expr*>& parts) const override;
    // A comma binds looser than JOIN on PostgreSQL; an outer join's condition
    // may name any table before it, as on the host's server.
    std::string commaJoin() const override { return " CROSS JOIN "; }
    std::string binary(const Expr& e) const override;
    std::string statementValue(const std::string& call) const override;
    const char* nameOn(const HostFunction& f) const override;
    // The rows as JSON arrays of their columns, kept in the session's setting
    // by est03.session_rows_add and est03.session_rows_set.
    std::string sessionRowsChange(const Statement& stmt) const override;
};

} // namespace est03::db::oracle
