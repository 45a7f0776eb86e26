/*
 * Builds the navigation tree from a flat list of nodes in print order: first an entry per page,
 * then each node under its page or under the latest entry of the level above.
 */
#include "platform/report/OutlineTree.h"

namespace est03::report {

std::vector<OutlineEntry> OutlineTree::build(int pageCount, const std::vector<OutlineNode>& nodes)
{
    std::vector<OutlineEntry> pages;
    for (int page = 1; page <= pageCount; ++page)
        pages.push_back({QStringLiteral("Página %1").arg(page), page, {}});
    // The path of the entries last added, by level, as indexes into their parents' children.
    std::vector<std::vector<size_t>> open;
    for (const OutlineNode& node : nodes) {
        if (node.page < 1 || node.page > pageCount)
            continue;
        const auto level = static_cast<size_t>(node.level);
        OutlineEntry* parent = &pages[static_cast<size_t>(node.page - 1)];
        std::vector<size_t> path = {static_cast<size_t>(node.page - 1)};
        // A level-1 node on page 2 whose level-0 group began on page 1 fails the front() test and
        // hangs directly under page 2.
        if (level > 0 && level <= open.size() && !open[level - 1].empty() && open[level - 1].front() == path.front()) {
            path = open[level - 1];
            parent = &pages[path.front()];
            for (size_t i = 1; i < path.size(); ++i)
                parent = &parent->children[path[i]];
        }
        parent->children.push_back({node.text, node.page, {}});
        path.push_back(parent->children.size() - 1);
        // Drops the deeper paths, so later nodes cannot join a group that has ended.
        open.resize(level + 1);
        open[level] = std::move(path);
    }
    return pages;
}

} // namespace est03::report
