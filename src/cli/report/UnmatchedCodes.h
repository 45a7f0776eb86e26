#pragma once

#include <string>
#include <vector>

namespace est03 {

struct FilterState;
struct ReportOptions;

// The filter codes of a run that match nothing in the plant: a company,
// chamber, sales order or conservation type that does not exist, a SIF or a
// movement species no box carries, a slaughter lot that does not exist. The
// panel takes them (the screen shows an empty caption), and the report comes
// out empty with nothing to say why; the command says it.
class UnmatchedCodes {
public:
    // One text per flag whose code, or some of whose codes, match nothing
    // ("--sif 99999 matches no box's SIF"). Read after the run is prepared:
    // the lists are the ones the run stored for its statements.
    static std::vector<std::string> of(const ReportOptions& options, FilterState& filters);
};

} // namespace est03
