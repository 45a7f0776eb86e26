#pragma once

#include <QString>
#include <vector>

#include "platform/report/PageModel.h"

namespace est03::report {

// A report's outline as a reader navigates it: an entry per page ("Página N"),
// under it the groups that start there, each under the group of the level
// above when that one started on the same page.
struct OutlineEntry {
    QString text;
    int page = 0;                 // absolute page number
    std::vector<OutlineEntry> children;
};

class OutlineTree {
public:
    static std::vector<OutlineEntry> build(int pageCount, const std::vector<OutlineNode>& nodes);
};

} // namespace est03::report
