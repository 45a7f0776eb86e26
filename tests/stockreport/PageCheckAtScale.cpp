// The page check over a plant of 10^5 boxes (EST03_PAGE_CHECK_ITEMS to change
// it): every grouping, synthetic, analytic and with the addressed boxes listed
// apart. Too slow for the suite; run by scripts/page-check, which prints a
// line per run and fails on any fault.
#include <cstdlib>

#include "platform/report/PageModel.h"
#include "stockreport/ReportRun.h"
#include "stockreport/StockQueries.h"
#include "stockreport/StockReport.h"
#include "support/DemoPlantFixture.h"
#include "support/PageCheck.h"
#include "support/StockRuns.h"

namespace est03 {
namespace {

long long plantItems()
{
    const char* items = std::getenv("EST03_PAGE_CHECK_ITEMS");
    return items ? std::atoll(items) : 100000;
}

class PageCheckAtScale : public test::DemoPlantFixture {
protected:
    PageCheckAtScale() : DemoPlantFixture(plantItems(), 1) {}
};

TEST_F(PageCheckAtScale, EveryPageReadsOnItsOwn)
{
    for (const StockGrouping& g : StockQueries::groupings())
        for (int mode : test::kRunModes) {
            const int grouping = g.index;
            test::FixedRun run(grouping, mode);
            StockReport* report = run.prepare();
            ASSERT_NE(report, nullptr);
            const report::PageModel pages = report->pages();
            const QStringList faults = test::PageCheck::allFaults(pages);
            static const char* const modes[] = {"analytic", "synthetic", "addressed"};
            std::printf("grouping %2d %-9s %6zu pages %5lld faults\n", grouping, modes[mode],
                        pages.pages.size(), static_cast<long long>(faults.size()));
            std::fflush(stdout);
            EXPECT_TRUE(faults.isEmpty()) << "grouping " << grouping << " mode " << mode << ":\n"
                                          << faults.mid(0, 12).join(QLatin1Char('\n')).toStdString();
        }
}

} // namespace
} // namespace est03
