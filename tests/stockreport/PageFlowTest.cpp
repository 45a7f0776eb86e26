// Every stock report read page by page over a generated plant big enough for
// several pages, half of whose products and contracts carry names as long as
// their columns hold: no two texts overlap, no text leaves its box, no page
// ends with a header, list title or column heads and nothing under them, and
// a page that goes on with a group begins with that group's header.
#include "platform/report/PageModel.h"
#include "stockreport/ReportRun.h"
#include "stockreport/StockQueries.h"
#include "stockreport/StockReport.h"
#include "support/DemoPlantFixture.h"
#include "support/PageCheck.h"
#include "support/PageText.h"
#include "support/StockRuns.h"

namespace est03 {
namespace {

class PageFlowTest : public test::DemoPlantFixture, public ::testing::WithParamInterface<int> {
protected:
    PageFlowTest() : DemoPlantFixture(1500, 27) {}

    void prepare(db::Connection& admin) override
    {
        DemoPlantFixture::prepare(admin);
        // Names as long as their columns hold, on every other product and contract.
        for (const char* sql : {"UPDATE \"KERVA_VEN.PRODUTO\" SET DESCRICAO = substr(DESCRICAO || "
                                "' ESPECIAL EXPORTACAO EMBALADO A VACUO', 1, 40) WHERE SEQUENCIAL_PRODUTO % 2 = 0",
                                "UPDATE \"KERVA_VEN.ORDEM_VENDA\" SET DESCRICAO = substr(DESCRICAO || "
                                "' DISTRIBUICAO REGIONAL', 1, 34) WHERE ID_ORDEM_VENDA % 2 = 1"})
            admin.executeScript(sql);
    }
};

// Where the page footer begins: the bottom of the room for rows.
double pageBottom(const report::PageModel& pages)
{
    double bottom = pages.pageSize.height();
    for (const report::Primitive& p : pages.pages.front().items)
        if (p.band == QStringLiteral("PageFooter"))
            bottom = std::min(bottom, p.rect.top());
    return bottom;
}

INSTANTIATE_TEST_SUITE_P(Groupings, PageFlowTest, ::testing::Range(0, 16));

TEST_P(PageFlowTest, EveryPageReadsOnItsOwn)
{
    const int grouping = GetParam();
    // The three runs, and a synthetic one of the blocked boxes only (the
    // longest option caption in the page header).
    for (int mode : {1, 0, 2, 3}) {
        FilterState f = test::runFilters(grouping, mode == 3 ? 1 : mode);
        if (mode == 3)
            f.grpbxProducaoBloqueada = 2;
        test::FixedRun run(std::move(f));
        StockReport* report = run.prepare();
        ASSERT_NE(report, nullptr);
        const report::PageModel pages = report->pages();
        QStringList faults = test::PageCheck::allFaults(pages);
        for (size_t level = 0; level < report->layout().groups.size(); ++level)
            if (report->layout().groups[level].keepTogether)
                faults += test::PageCheck::keptGroupFaults(pages, static_cast<int>(level), pageBottom(pages));
        const char* name = StockQueries::grouping(grouping)->reportFor(f.rgTipoRelatorio);
        EXPECT_TRUE(faults.isEmpty()) << name << " (mode " << mode << ", " << pages.pages.size()
                                      << " pages): " << faults.size() << " faults\n"
                                      << faults.mid(0, 12).join(QLatin1Char('\n')).toStdString();
    }
}

// A PDF, printed or sent from any path, takes the report's title: the one its
// header prints, not the layout's name.
TEST_P(PageFlowTest, TheDocumentIsTitledAsItsPagesAre)
{
    for (int mode : test::kRunModes) {
        test::FixedRun run(GetParam(), mode);
        StockReport* report = run.prepare();
        ASSERT_NE(report, nullptr);
        const QString title = report->definition().title;
        EXPECT_NE(title.toStdString(), report->layout().report);
        const report::PageModel pages = report->pages();
        ASSERT_FALSE(pages.pages.empty());
        EXPECT_TRUE(test::textsOf(pages.pages.front()).contains(title)) << title.toStdString() << " (mode " << mode << ")";
    }
}

} // namespace
} // namespace est03
