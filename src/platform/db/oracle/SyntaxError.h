#pragma once

#include <string>

#include "platform/db/DatabaseError.h"
#include "platform/db/oracle/Token.h"

namespace est03::db::oracle {

// A statement the front-end cannot read or translate; the message names what
// and where ("line L, column C").
class SyntaxError : public DatabaseError {
public:
    SyntaxError(const std::string& what, SourcePos pos)
        : DatabaseError(withCode(what) + " at line " + std::to_string(pos.line) + ", column "
                            + std::to_string(pos.column),
                        900)
    {
    }

private:
    // Errors that have a server code carry it; others get the generic one.
    static std::string withCode(const std::string& what)
    {
        return what.rfind("ORA-", 0) == 0 || what.rfind("PLS-", 0) == 0 ? what : "ORA-00900: " + what;
    }
};

} // namespace est03::db::oracle
