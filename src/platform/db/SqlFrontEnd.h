#pragma once

#include <optional>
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
    // Values to write as literals in place of the statement's switches, by
    // placeholder (see TranslatedStatement::switches); none: all stay bound.
    const std::vector<std::optional<long long>>* switchValues = nullptr;
};

// What reaches the backend for one statement: the backend's own SQL, one text
// per step (an anonymous block gives several), and, where the front-end knows
// them, the types of the result columns.
struct TranslatedStatement {
    std::vector<std::string> statements;
    std::vector<FieldType> columnTypes;
    // The placeholders (1-based) whose value the backend's planner needs to
    // choose an index, which the front-end can write as literals: the caller
    // translates again with their values when they are small whole numbers.
    std::vector<int> switches;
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
        TranslatedStatement out;
        out.statements.emplace_back(statement.sql);
        return out;
    }
};

} // namespace est03::db
