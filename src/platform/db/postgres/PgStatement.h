#pragma once

#include <string>
#include <vector>

#include "platform/db/BackendStatement.h"

struct pg_result;

namespace est03::db {

class PgConnection;

// A statement prepared on the server. Values travel as text; the statement
// casts each placeholder to its type, so the server never has to guess.
class PgStatement : public BackendStatement {
public:
    PgStatement(PgConnection& connection, const std::string& sql);
    ~PgStatement() override;

    int placeholderCount() const override { return static_cast<int>(m_params.size()); }
    void bind(int index, const Variant& value, ParamType type) override;
    bool step() override;
    void reset() override;
    void clearBindings() override;
    int columnCount() const override;
    std::string columnName(int i) const override;
    FieldType declaredType(int i) const override;
    Variant value(int i, FieldType type) const override;
    long long rowsAffected() const override { return m_changes; }

private:
    void clearResult();

    PgConnection& m_connection;
    std::string m_name;
    pg_result* m_description = nullptr;   // parameters and result columns
    pg_result* m_result = nullptr;
    std::vector<std::string> m_params;
    std::vector<bool> m_null;
    int m_row = -1;
    long long m_changes = 0;
};

} // namespace est03::db
