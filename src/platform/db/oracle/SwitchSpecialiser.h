#pragma once

#include <optional>
#include <vector>

#include "platform/db/oracle/Ast.h"

namespace est03::db::oracle {

// The parameters a statement uses as switches, and the statement written for
// one setting of them. A switch is a placeholder that a DECODE tests or that
// is compared with a number ("DECODE(:FILTRA_DATA_BASE, 1, V.CANCELADO, 0)",
// ":FILTRA_SIF = 1"). Written as literals, with each DECODE of a literal
// replaced by the branch it picks, the condition reaches the backend's
// planner as it stands ("V.CANCELADO = 0"), which an index can serve; a bound
// parameter hides it until the statement runs.
class SwitchSpecialiser {
public:
    // The 1-based placeholder indexes used as switches, each once, in order.
    static std::vector<int> switches(Statement& stmt);
    // Writes literals[i - 1], where set, in place of placeholder i, then folds
    // the DECODEs that test a literal against literals. Before analysis.
    static void specialise(Statement& stmt, const std::vector<std::optional<long long>>& literals);
};

} // namespace est03::db::oracle
