#pragma once

#include "platform/db/oracle/SqlEmitter.h"

namespace est03::db::oracle {

// SQLite's dialect: a schema-qualified table is one table whose name holds the
// dot ("KERVA.CLAUSULA_IN"); the host's functions map to SQLite functions or
// to the ora_* functions the SQLite backend registers.
class SqliteEmitter : public SqlEmitter {
public:
    using SqlEmitter::SqlEmitter;

protected:
    std::string objectName(const std::string& resolved) const override { return quoteName(resolved); }
    std::string functionObject(const std::string& resolved) const override { return resolved; }
    std::string placeholder(int index) const override { return "?" + std::to_string(index); }
    std::string nullSafeMatch(const std::string& subject, const std::string& value) const override
    {
        return subject + " IS " + value;
    }
    std::string concat(const std::vector<const Expr*>& parts) const override;
    std::string binary(const Expr& e) const override;
    const char* nameOn(const HostFunction& f) const override;
};

} // namespace est03::db::oracle
