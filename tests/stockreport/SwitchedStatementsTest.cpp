// The stock reports on SQLite with their flags written into the statements
// (which lets the in-stock index serve them) against the same reports with
// every flag bound, over a plant with a history of shipped and cancelled
// boxes: the same texts on the pages, for every grouping, synthetic and analytic, with the
// stock as it stands, as it stood on a past day, and its blocked boxes only.
// Rows that tie in their report's order may come in another order, so each
// report's texts are compared as a whole.
#include <QRegularExpression>
#include <algorithm>

#include "platform/report/PageModel.h"
#include "stockreport/ReportRun.h"
#include "stockreport/StockReport.h"
#include "support/DemoPlantFixture.h"
#include "support/StockRuns.h"

namespace est03 {
namespace {

class SwitchedStatementsTest : public test::DemoPlantFixture, public ::testing::WithParamInterface<int> {
protected:
    SwitchedStatementsTest() : DemoPlantFixture(300, 5, 1500) {}

    // Every text of the report's pages but the moment it was printed, sorted.
    QStringList texts(FilterState filters)
    {
        test::FixedRun run(std::move(filters));
        StockReport* report = run.prepare();
        if (!report)
            return {QStringLiteral("<no report>")};
        static const QRegularExpression moment(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d"));
        QStringList out;
        for (const report::Page& page : report->pages().pages)
            for (const report::Primitive& p : page.items)
                if (!p.text.isEmpty() && !moment.match(p.text).hasMatch())
                    out << p.text;
        std::sort(out.begin(), out.end());
        return out;
    }
};

INSTANTIATE_TEST_SUITE_P(Groupings, SwitchedStatementsTest, ::testing::Range(0, 16));

TEST_P(SwitchedStatementsTest, FlagsWrittenIntoTheStatementsPrintWhatBoundFlagsPrint)
{
    const int grouping = GetParam();
    db::ConnectionParams boundParams = params("oracle");
    boundParams.add("SWITCHES", "BOUND");
    db::Connection* bound = db::Engine::instance().openConnection(boundParams);
    struct Close {
        db::Connection* c;
        ~Close() { db::Engine::instance().closeConnection(c); }
    } close{bound};
    for (int mode : {1, 0})   // synthetic, analytic
        for (int variant = 0; variant < 3; ++variant) {
            FilterState f = test::runFilters(grouping, mode);
            if (variant == 1) {   // the stock as it stood ten days ago, shipped boxes back in it
                f.ckbDataBase = true;
                f.edtDataBase = DateTime(std::floor(DateTime::now().days()) - 10);
            } else if (variant == 2) {
                f.grpbxProducaoBloqueada = 2;
            }
            SCOPED_TRACE("mode " + std::to_string(mode) + ", variant " + std::to_string(variant));
            const QStringList written = texts(f);
            database.detachHandle();
            database.attachHandle(db::Engine::handleOf(bound));
            const QStringList boundTexts = texts(f);
            database.detachHandle();
            database.attachHandle(db::Engine::handleOf(session));
            EXPECT_GT(written.size(), 10);
            EXPECT_EQ(written, boundTexts);
        }
}

} // namespace
} // namespace est03
