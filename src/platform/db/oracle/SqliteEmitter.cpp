/*
 * Writes concatenation and division as calls of ora_* functions, while the other operators keep
 * the shared infix form.
 */
#include "platform/db/oracle/SqliteEmitter.h"

#include "platform/db/oracle/FunctionCatalog.h"

namespace est03::db::oracle {

std::string SqliteEmitter::concat(const std::vector<const Expr*>& parts) const
{
    std::string out = "ora_concat(";
    // The parts arrive flattened and in order, so a || b || c becomes one call with three
    // arguments.
    for (size_t i = 0; i < parts.size(); ++i)
        out += (i ? ", " : "") + expr(*parts[i]);
    return out + ")";
}

std::string SqliteEmitter::binary(const Expr& e) const
{
    // Division is always exact on the server, never integer division.
    if (e.text == "/")
        return "ora_div(" + expr(*e.args[0]) + ", " + expr(*e.args[1]) + ")";
    return SqlEmitter::binary(e);
}

const char* SqliteEmitter::nameOn(const HostFunction& f) const
{
    return f.sqlite;
}

} // namespace est03::db::oracle
