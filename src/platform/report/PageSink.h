#pragma once

#include <vector>

#include "platform/report/PageModel.h"

namespace est03::report {

// Receives the pages of a report as they close. Texts that print a page count
// carry the number of their numbering section and, as their lowest %-marker,
// the place of the count, known when the report ends.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void page(Page&& page) = 0;
    // The page count of each numbering section, and the outline.
    virtual void finish(const std::vector<int>& sectionPages, std::vector<OutlineNode> outline) = 0;
};

} // namespace est03::report
