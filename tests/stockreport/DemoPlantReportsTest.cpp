// Stock reports over a generated plant of a few thousand boxes, large enough
// for groups to meet page ends: page numbers that restart per nomenclature,
// product groups kept on one page, chamber totals that count what they list.
#include <QRegularExpression>

#include <set>

#include "platform/report/PageModel.h"
#include "stockreport/ReportRun.h"
#include "stockreport/StockReport.h"
#include "support/DemoPlantFixture.h"
#include "support/StockRuns.h"

namespace est03 {
namespace {

using report::Page;
using report::PageModel;
using report::Primitive;

class DemoPlantReportsTest : public test::DemoPlantFixture {
protected:
    DemoPlantReportsTest() : DemoPlantFixture(4000, 7) {}

    PageModel print(int grouping, int type)
    {
        filters = FilterState();
        filters.cmbQuebra = grouping;
        filters.rgTipoRelatorio = type;
        run = std::make_unique<ReportRun>(filters);
        test::fixFrame(*run);
        StockReport* report = run->prepare();
        EXPECT_NE(report, nullptr);
        return report ? report->pages() : PageModel();
    }

    FilterState filters;
    std::unique_ptr<ReportRun> run;
};

bool isRow(const Primitive& p)
{
    return p.kind == Primitive::Kind::Text && p.font.pointSize == 7 && !p.font.bold && !p.text.isEmpty();
}

TEST_F(DemoPlantReportsTest, PageNumbersRestartForEachNomenclature)
{
    const PageModel model = print(12, 1);
    ASSERT_GE(model.pages.size(), 2u);
    std::vector<int> sectionStarts;
    for (const report::OutlineNode& node : model.outline)
        if (node.level == 0)
            sectionStarts.push_back(node.page);
    ASSERT_GE(sectionStarts.size(), 2u);
    const QRegularExpression pageText(QStringLiteral("^Página (\\d+) de (\\d+)$"));
    size_t section = 0;
    for (const Page& page : model.pages) {
        while (section + 1 < sectionStarts.size() && page.absoluteNumber >= sectionStarts[section + 1])
            ++section;
        const int first = sectionStarts[section];
        const int last = section + 1 < sectionStarts.size() ? sectionStarts[section + 1] - 1
                                                            : static_cast<int>(model.pages.size());
        int number = 0, count = 0;
        for (const Primitive& p : page.items)
            if (const auto m = pageText.match(p.text); m.hasMatch()) {
                number = m.captured(1).toInt();
                count = m.captured(2).toInt();
            }
        EXPECT_EQ(number, page.absoluteNumber - first + 1) << "page " << page.absoluteNumber;
        EXPECT_EQ(count, last - first + 1) << "page " << page.absoluteNumber;
    }
}

TEST_F(DemoPlantReportsTest, AProductGroupStaysOnOnePageWhereItFits)
{
    const PageModel model = print(9, 0);   // analytic: the label lists make groups long
    ASSERT_GE(model.pages.size(), 2u);
    // Each "Grupo:" header until the footer that closes it; where it breaks
    // across pages under other rows of its page, it must be longer than a
    // page (one that fits moves whole to the next page): it ends on a later
    // page than the next, or lower on the next page than it began.
    int groups = 0;
    for (size_t i = 0; i < model.pages.size(); ++i) {
        bool rowSeen = false;
        for (size_t k = 0; k < model.pages[i].items.size(); ++k) {
            const Primitive& p = model.pages[i].items[k];
            if (isRow(p))
                rowSeen = true;
            if (p.text != QStringLiteral("Grupo:"))
                continue;
            ++groups;
            // Find its footer: the next "Total Grupo".
            size_t endPage = i;
            double endBottom = 0;
            bool closed = false;
            for (size_t j = i; j < model.pages.size() && !closed; ++j)
                for (size_t m = (j == i ? k + 1 : 0); m < model.pages[j].items.size(); ++m)
                    if (model.pages[j].items[m].text == QStringLiteral("Total Grupo")) {
                        endPage = j;
                        endBottom = model.pages[j].items[m].rect.bottom();
                        closed = true;
                        break;
                    }
            ASSERT_TRUE(closed);
            if (endPage != i && rowSeen) {
                EXPECT_TRUE(endPage > i + 1 || endBottom > p.rect.top())
                    << "a group that fits a page broke at page " << i + 1 << " under other rows";
            }
        }
    }
    EXPECT_GE(groups, 2);
}

TEST_F(DemoPlantReportsTest, AChamberFooterCountsTheLabelLinesItPrinted)
{
    const PageModel model = print(14, 0);
    ASSERT_GE(model.pages.size(), 1u);
    int chambers = 0;
    long long lines = 0;
    bool open = false;
    for (const Page& page : model.pages) {
        std::set<double> rowTops;
        for (const Primitive& p : page.items) {
            if (p.text == QStringLiteral("Câmara:") && p.font.pointSize == 10) {   // not the filter's caption
                if (!open)   // else the header again over a page that goes on with the chamber
                    lines = 0;
                open = true;
            } else if (open && isRow(p)) {
                rowTops.insert(p.rect.top());
            } else if (open && p.text == QStringLiteral("Total Câmara:")) {
                lines += static_cast<long long>(rowTops.size());
                rowTops.clear();
                // The count is the first number on the footer's line.
                const Primitive* count = nullptr;
                for (const Primitive& q : page.items)
                    if (q.font.bold && std::abs(q.rect.center().y() - p.rect.center().y()) < 0.5
                        && q.rect.left() > p.rect.left() && !q.text.isEmpty()
                        && (!count || q.rect.left() < count->rect.left()))
                        count = &q;
                ASSERT_NE(count, nullptr);
                EXPECT_EQ(QString(count->text).remove('.').toLongLong(), lines);
                ++chambers;
                open = false;
            }
        }
        lines += static_cast<long long>(rowTops.size());
    }
    EXPECT_GE(chambers, 2);
}

} // namespace
} // namespace est03
