#pragma once

#include <string>
#include <vector>

#include "dbhelpers/U_KERVA.h"
#include "platform/db/Query.h"

namespace est03 {

// A query of one routine: its lines on the session's database ("Data_Base"),
// created, run and freed within the call that needs it.
class RoutineQuery : public db::Query {
public:
    explicit RoutineQuery(std::vector<std::string> lines)
    {
        setDatabaseName(kDataBase);
        setSql(std::move(lines));
    }
};

} // namespace est03
