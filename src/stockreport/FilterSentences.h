#pragma once

#include <QString>
#include <vector>

namespace est03 {

struct FilterState;

// Each filter that narrows a report, as a sentence in the screen's words
// ("Somente os tipos de produto: Tendal"): the page header shows some filters
// only as codes and leaves others out (product types, blocked production left
// out, slaughter lots), so the workbook, the mail and the JSON line state
// them all. A filter at its "all" value says nothing.
class FilterSentences {
public:
    static std::vector<QString> of(const FilterState& filters);
};

} // namespace est03
