#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/FieldType.h"

namespace est03::db {

// What reaches the backend for one statement text: the backend's own SQL and,
// where the front-end knows them, the types of the result columns.
struct TranslatedStatement {
    std::string sql;
    std::vector<FieldType> columnTypes;
};

// The stage between a query's text and the backend. Statements are written in
// the host's dialect; a front-end turns them into the backend's. Parameters
// arrive as numbered placeholders "?1", "?2", ...
class SqlFrontEnd {
public:
    virtual ~SqlFrontEnd() = default;
    virtual TranslatedStatement translate(std::string_view sql) const = 0;
};

// Hands the text on unchanged.
class PassThroughFrontEnd : public SqlFrontEnd {
public:
    TranslatedStatement translate(std::string_view sql) const override { return {std::string(sql), {}}; }
};

} // namespace est03::db
