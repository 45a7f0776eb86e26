#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/FieldType.h"

namespace est03::db {

// A statement as a query hands it on: the text with numbered placeholders
// "?1", "?2", ... and, for each placeholder, the parameter's name and the type
// it is bound with.
struct StatementText {
    std::string_view sql;
    const std::vector<std::string>& paramNames;
    const std::vector<ParamType>& paramTypes;
};

// What reaches the backend for one statement: the backend's own SQL, one text
// per step (an anonymous block gives several), and, where the front-end knows
// them, the types of the result columns.
struct TranslatedStatement {
    std::vector<std::string> statements;
    std::vector<FieldType> columnTypes;
};

// The stage between a query's text and the backend. Statements are written in
// the host's dialect; a front-end turns them into the backend's.
class SqlFrontEnd {
public:
    virtual ~SqlFrontEnd() = default;
    virtual TranslatedStatement translate(const StatementText& statement) const = 0;
};

// Hands the text on unchanged.
class PassThroughFrontEnd : public SqlFrontEnd {
public:
    TranslatedStatement translate(const StatementText& statement) const override
    {
        return {{std::string(statement.sql)}, {}};
    }
};

} // namespace est03::db
