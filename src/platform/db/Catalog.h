#pragma once

#include <string>
#include <vector>

#include "platform/db/SqlType.h"

namespace est03::db {

// A qualified name as written: its parts joined by dots.
inline std::string dottedName(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ".") + p;
    return out;
}

struct CatalogColumn {
    std::string name;   // upper case
    SqlType type = SqlType::Unknown;
};

struct CatalogTable {
    std::string backendName;   // what the backend calls it
    std::vector<CatalogColumn> columns;
    // Where the session holds the table's rows itself (a setting of the
    // session), for a session-private table the server must not be written
    // for; empty for a table of the server.
    std::string sessionRows;
};

// The one column of the statement that changes a session's rows: the number
// of rows it added or removed, which the backend reports as rows affected.
inline constexpr const char* kRowsChangedColumn = "est03_rows_changed";

struct CatalogFunction {
    std::string backendName;
    SqlType returnType = SqlType::Unknown;
    int arguments = -1;   // how many it takes; -1 when any number or unknown
};

// What the backend database holds, as an SQL front-end needs it to resolve names
// and infer types. Names are given as written (qualified parts, upper case).
class Catalog {
public:
    virtual ~Catalog() = default;
    // Null when there is no such table or view.
    virtual const CatalogTable* table(const std::vector<std::string>& name) = 0;
    // Null when there is no such function or procedure.
    virtual const CatalogFunction* function(const std::vector<std::string>& name) = 0;
};

} // namespace est03::db
