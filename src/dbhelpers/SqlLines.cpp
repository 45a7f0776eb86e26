/*
 * Searches backwards, so a marker at indexes 2 and 5 gives 5; an empty list gives -1.
 */
#include "dbhelpers/SqlLines.h"

namespace est03 {

int lastLineContaining(const std::vector<std::string>& lines, std::string_view text)
{
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
        if (lines[static_cast<size_t>(i)].find(text) != std::string::npos)
            return i;
    return -1;
}

} // namespace est03
