/*
 * Drives the TF_Preview window with simulated keys, clicks and focus changes, then checks its
 * viewer, page field, status label, outline, thumbnails and PDF output. Rows held in a
 * test::TablePipeline feed a ReportDefinition, which the window lays out in a queued generation
 * started by the page field's enter handler. Tests therefore show the window, trigger that handler
 * and run the event loop before looking at pages. Pipelines that override next() act in the middle
 * of a generation, which is how cancelling, closing and printing during layout are reached. The
 * pt_BR settings go in before the report does, because the expected texts are Portuguese.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTabWidget>
#include <QTreeWidget>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "platform/preview/PageViewer.h"
#include "platform/report/ReportDefinition.h"
#include "platform/variant/FormatSettings.h"
#include "screens/PreviewThumbnails.h"
#include "screens/TF_Preview.h"
#include "screens/TNumEdit.h"
#include "export/OutputFile.h"
#include "export/ReportPdf.h"
#include "platform/report/PageStore.h"
#include "platform/preview/ReportPrinter.h"
#include "support/CommandOutput.h"
#include "support/HangWatchdog.h"
#include "support/TablePipeline.h"

#include <QCloseEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace est03;
using namespace est03::report;

namespace {

using test::boxRows;

// One box number per 6 mm row.
void listBoxes(ReportDefinition& report, DataPipeline& data)
{
    // The report holds a pointer to the rows, so the pipeline has to outlive every layout of this
    // report.
    report.pipeline = &data;
    report.detail.height = 6;
    Component box;
    box.kind = Component::Kind::DataText;
    box.field = "CAIXA";
    box.rect = QRectF(0, 0, 30, 5);
    report.detail.components = {box};
}

// Lets the window lay out its report, as its event loop does once the page field has the focus.
void layOut(TF_Preview& preview)
{
    // Calling the handler directly starts the layout even where the window has not become the
    // active one.
    preview.NumEdit1Enter();
    QApplication::processEvents();   // the queued generation runs to its end
}

// Hands each test a window whose 200-row report is already laid out, with the page field focused.
// 200 rows of 6 mm make 1200 mm of detail, enough for the several pages the paging tests need.
class PreviewFixture : public ::testing::Test {
protected:
    PreviewFixture() : data(boxRows(200)) {}

    void SetUp() override
    {
        FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
        listBoxes(report, data);
        preview.resize(900, 650);
        preview.setReport(report);
        preview.show();
        QApplication::setActiveWindow(&preview);
        // Qt delivers focus only inside an active window. Without this wait the setFocus below
        // might bring no focus event, and so no layout; a failed ASSERT here also keeps the test
        // body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
        preview.NumEdit1->setFocus();
        QApplication::processEvents();
    }

    // Declared before the report and the window because members are destroyed in reverse order:
    // the rows go last, after what reads them.
    test::TablePipeline data;
    ReportDefinition report;
    TF_Preview preview;
};

} // namespace

TEST_F(PreviewFixture, GeneratesOnTheFirstFocusOnly)
{
    EXPECT_EQ(preview.generations(), 1);
    const int pages = preview.ppViewer1->pageCount();
    EXPECT_GE(pages, 5);
    EXPECT_EQ(preview.L_Status->text(), QStringLiteral("Página 1 de %1").arg(pages));
    // Leaving the page field and coming back runs its enter handler a second time; the count must
    // stay at the 1 reached in SetUp.
    preview.AdrockComboBox1->setFocus();
    QApplication::processEvents();
    preview.NumEdit1->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(preview.generations(), 1);
}

TEST_F(PreviewFixture, ShownAgainItLaysTheReportOutAfreshWithItsOutline)
{
    const int pages = preview.ppViewer1->pageCount();
    ASSERT_EQ(preview.tvEstrutura->topLevelItemCount(), pages);
    preview.hide();
    // The report points at this pipeline, so cutting its rows in place from 200 to 100 is what the
    // next layout reads.
    data.rows().resize(data.rows().size() / 2);   // the stock has changed meanwhile
    preview.show();
    QApplication::setActiveWindow(&preview);
    preview.AdrockComboBox1->setFocus();
    layOut(preview);
    // One more generation for the second showing. The outline must be rebuilt with it: nodes added
    // to the old ones would outnumber the pages.
    EXPECT_EQ(preview.generations(), 2);
    EXPECT_LT(preview.ppViewer1->pageCount(), pages);
    EXPECT_EQ(preview.tvEstrutura->topLevelItemCount(), preview.ppViewer1->pageCount());
}

TEST_F(PreviewFixture, PageFieldFollowsAndLeadsTheViewer)
{
    QTest::keyClick(preview.NumEdit1, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(preview.ppViewer1->currentPage(), preview.ppViewer1->pageCount());
    EXPECT_EQ(static_cast<int>(preview.NumEdit1->Value()), preview.ppViewer1->pageCount());
    // Selecting the old number first lets the typed digit replace it; otherwise the 3 would join
    // the digits already there.
    preview.NumEdit1->selectAll();
    QTest::keyClicks(preview.NumEdit1, "3");
    QTest::keyClick(preview.NumEdit1, Qt::Key_Return);
    EXPECT_EQ(preview.ppViewer1->currentPage(), 3);
    QTest::keyClick(preview.NumEdit1, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(preview.ppViewer1->currentPage(), 1);
}

// A report of more than a thousand pages: the page field takes every page
// number, and a number past the last page shows the last page.
TEST(PreviewPageFieldTest, TakesEveryPageNumberOfALongReport)
{
    FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
    // With one box to a page, 1010 rows clear the 1000 pages asserted below.
    test::TablePipeline data(boxRows(1010));
    ReportDefinition report;
    listBoxes(report, data);
    // Has to follow listBoxes, which sets the height to 6.
    report.detail.height = 200;   // a box a page
    TF_Preview preview;
    preview.resize(900, 650);
    preview.setReport(report);
    preview.show();
    QApplication::setActiveWindow(&preview);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    preview.NumEdit1->setFocus();
    layOut(preview);
    const int pages = preview.ppViewer1->pageCount();
    ASSERT_GE(pages, 1000);
    struct Case {
        const char* typed;
        int page;
    };
    // The cases run on one window in this order, so 7 also shows that the field still leads the
    // viewer after a number past the end.
    for (const Case& c : {Case{"1000", 1000}, Case{"9999", pages}, Case{"7", 7}}) {
        preview.NumEdit1->selectAll();
        QTest::keyClicks(preview.NumEdit1, c.typed);
        // Checked before Return, to tell a field that drops digits from a viewer that goes to the
        // wrong page: a three-digit limit would leave 100 here for 1000.
        EXPECT_EQ(preview.NumEdit1->text(), c.typed);
        QTest::keyClick(preview.NumEdit1, Qt::Key_Return);
        EXPECT_EQ(preview.ppViewer1->currentPage(), c.page) << c.typed;
    }
}

TEST_F(PreviewFixture, PageDownAtTheBottomOfTheLastPage)
{
    // At 150% the page is taller than the 650-pixel window, which gives the vertical bar a range
    // to scroll. The ten-step check below needs that range to be at least ten single steps.
    preview.ppViewer1->zoomToPercent(150);
    QScrollBar* v = preview.ppViewer1->verticalScrollBar();
    ASSERT_GT(v->maximum(), 0);
    QTest::keyClick(preview.NumEdit1, Qt::Key_PageDown);
    EXPECT_EQ(v->value(), 10 * v->singleStep());   // scrolls first
    preview.ppViewer1->lastPage();
    v->setValue(v->maximum());
    // With 5 pages, Page Down at the bottom keeps page 5 and jumps to its top; Page Up from that
    // top then lands at the bottom of page 4.
    const int last = preview.ppViewer1->currentPage();
    QTest::keyClick(preview.NumEdit1, Qt::Key_PageDown);
    EXPECT_EQ(preview.ppViewer1->currentPage(), last);
    EXPECT_EQ(v->value(), v->minimum());   // no next page: the top of the last one
    // Page Up at the top goes to the previous page, shown at its bottom.
    QTest::keyClick(preview.NumEdit1, Qt::Key_PageUp);
    EXPECT_EQ(preview.ppViewer1->currentPage(), last - 1);
    EXPECT_EQ(v->value(), v->maximum());
}

TEST_F(PreviewFixture, PageUpAtTheTopOfTheFirstPage)
{
    preview.ppViewer1->zoomToPercent(150);
    QScrollBar* v = preview.ppViewer1->verticalScrollBar();
    ASSERT_GT(v->maximum(), 0);
    // Page Up changes page only from the top, so the bar is put there explicitly.
    v->setValue(0);
    QTest::keyClick(preview.NumEdit1, Qt::Key_PageUp);
    EXPECT_EQ(preview.ppViewer1->currentPage(), 1);
    EXPECT_EQ(v->value(), v->maximum());   // no previous page: the bottom of the first one
}

TEST_F(PreviewFixture, PageFieldShowsThePageTheViewerShows)
{
    const int pages = preview.ppViewer1->pageCount();
    // Going to the last page first is the point of the test: typing 99 then changes no page in the
    // viewer, and the field must still be set back to the real number.
    QTest::keyClick(preview.NumEdit1, Qt::Key_End, Qt::ControlModifier);
    preview.NumEdit1->selectAll();
    QTest::keyClicks(preview.NumEdit1, "99");
    QTest::keyClick(preview.NumEdit1, Qt::Key_Return);
    EXPECT_EQ(preview.ppViewer1->currentPage(), pages);
    EXPECT_EQ(static_cast<int>(preview.NumEdit1->Value()), pages);   // not the 99 typed
}

TEST_F(PreviewFixture, CtrlZInThePageFieldMovesToTheZoomList)
{
    ASSERT_TRUE(preview.NumEdit1->hasFocus());
    QTest::keyClick(preview.NumEdit1, Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(preview.AdrockComboBox1->hasFocus());
}

TEST_F(PreviewFixture, CtrlShiftEndScrollsInsteadOfPaging)
{
    preview.ppViewer1->zoomToPercent(150);
    QScrollBar* v = preview.ppViewer1->verticalScrollBar();
    // Ctrl+End alone goes to the last page; with Shift added, the same key stays on page 1 and
    // moves to its bottom.
    QTest::keyClick(preview.NumEdit1, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(preview.ppViewer1->currentPage(), 1);
    EXPECT_EQ(v->value(), v->maximum());
}

TEST_F(PreviewFixture, NormalSizeIsOneHundredPercent)
{
    preview.AdrockComboBox1->setCurrentText("Tamanho Normal");
    // The handler is called directly after the text is set, so the zoom is applied whichever combo
    // box signal it is connected to.
    preview.AdrockComboBox1Change();
    const double normal = preview.ppViewer1->pixelsPerMm();
    // Choosing a zoom hands the focus back to the page field, where the paging keys work.
    EXPECT_TRUE(preview.NumEdit1->hasFocus());
    preview.AdrockComboBox1->setCurrentText("100%");
    preview.AdrockComboBox1Change();
    EXPECT_DOUBLE_EQ(preview.ppViewer1->pixelsPerMm(), normal);
    EXPECT_EQ(preview.ppViewer1->zoomPercent(), 100);
    preview.AdrockComboBox1->setCurrentText("Página Inteira");
    preview.AdrockComboBox1Change();
    EXPECT_EQ(preview.ppViewer1->zoom(), PageViewer::Zoom::WholePage);
}

TEST_F(PreviewFixture, EscapeCloses)
{
    QTest::keyClick(&preview, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(preview.isVisible());
}

namespace {

// Box rows whose reading presses a button at a given row, as a user would while they are laid out.
struct PressingPipeline : test::TablePipeline {
    PressingPipeline(int rows, int pressAt) : TablePipeline(boxRows(rows)), pressAt(pressAt) {}
    std::function<void()> press;
    int pressAt;
    int read = 0;
    // Counts the calls and fires press once, from inside the layout's own call, so whatever it
    // does re-enters the window while a generation is running. The count is already 1 at the first
    // comparison, so a pressAt of 0 or less never fires. For a positive one, press must be set
    // before the row is reached, since calling an empty std::function throws.
    void next() override
    {
        TablePipeline::next();
        if (++read == pressAt)
            press();
    }
};

// A preview over such rows, in the library's language; press says what the user does.
struct PressedPreview {
    PressedPreview(int rows, int pressAt) : data(rows, pressAt)
    {
        FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
        listBoxes(report, data);
    }
    // The tests unpack this struct with auto& [data, report, preview], which binds by declaration
    // order. Moving a member would change what those names mean, and also the order of destruction
    // that keeps the rows alive longest.
    PressingPipeline data;
    ReportDefinition report;
    TF_Preview preview;
};

} // namespace

TEST(PreviewCancel, SairDuringGenerationCancelsAndCloses)
{
    PressedPreview setup(20000, 500);
    // Bound by reference: a widget cannot be copied, and the press must act on the very window
    // that is laying out.
    auto& [data, report, preview] = setup;
    data.press = [&] { preview.B_Sair->click(); };
    preview.setReport(report);
    preview.show();
    layOut(preview);
    // A cancelled run still counts as a generation.
    EXPECT_EQ(preview.generations(), 1);
    // The press comes at row 500 and the layout may read on until it notices; 2000 leaves room for
    // that while staying far below the 20000 rows of a full run.
    EXPECT_LT(data.read, 2000);   // stopped soon after the press
    // 500 rows of 6 mm are 3000 mm of detail, several pages' worth, yet cancelling leaves none of
    // them in the viewer.
    EXPECT_EQ(preview.ppViewer1->pageCount(), 0);
    EXPECT_EQ(preview.L_Status->text(), "Geração cancelada.");
    EXPECT_FALSE(preview.isVisible());
}

TEST(PreviewNavigation, TheFirstPageShowsWhileTheRestIsLaidOut)
{
    FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
    // Looks at the window while row 3000 of 6000 is read.
    struct WatchingPipeline : test::TablePipeline {
        using TablePipeline::TablePipeline;
        // Filled in after construction because the window is created later than the rows; next()
        // dereferences it at row 3000, so it must be set before the layout starts.
        TF_Preview* preview = nullptr;
        int read = 0;
        // Stays -1 if row 3000 is not reached, so the check for page 1 fails instead of passing on
        // a default.
        int shownPage = -1;
        int pagesSoFar = 0;
        int outlinePages = 0;
        QString status;
        void next() override
        {
            TablePipeline::next();
            // Only takes copies here; they are compared after the layout has ended, when the
            // window itself shows the finished state.
            if (++read == 3000) {
                shownPage = preview->ppViewer1->currentPage();
                status = preview->ppViewer1->status();
                pagesSoFar = preview->ppViewer1->pages()->count();
                outlinePages = preview->tvEstrutura->topLevelItemCount();
            }
        }
    } data(boxRows(6000));
    ReportDefinition report;
    listBoxes(report, data);
    TF_Preview preview;
    data.preview = &preview;
    preview.setReport(report);
    preview.show();
    layOut(preview);
    EXPECT_EQ(data.shownPage, 1);
    EXPECT_TRUE(data.status.endsWith(" ...")) << data.status.toStdString();   // still counting
    EXPECT_GT(data.pagesSoFar, 1);
    EXPECT_EQ(data.outlinePages, data.pagesSoFar);   // the outline follows the pages as they come
    EXPECT_EQ(preview.ppViewer1->status(), QStringLiteral("Página 1 de %1").arg(preview.ppViewer1->pageCount()));
}

namespace {

// Boxes of two product lines, a group per line.
void groupedBoxes(ReportDefinition& report, test::TablePipeline& data)
{
    listBoxes(report, data);
    Group line;
    line.field = "LINHA";
    line.header.height = 6;
    Component name;
    name.kind = Component::Kind::DataText;
    name.field = "LINHA";
    name.rect = QRectF(0, 0, 60, 5);
    line.header.components = {name};
    // The order in the list is the nesting, outermost first: linedLots appends its lot group after
    // this one to put it inside.
    report.groups.push_back(line);
}

// Boxes 1001 to 1120, already in line order: the first 70 are BOVINOS and the other 50 SUINOS, so
// each line is one unbroken run. SUINOS begins after 420 mm of rows, which puts its header beyond
// page 1.
std::vector<test::TablePipeline::Row> linedRows()
{
    std::vector<test::TablePipeline::Row> rows;
    for (int i = 1; i <= 120; ++i)
        rows.push_back({{"CAIXA", Variant::integer(1000 + i)}, {"LINHA", Variant::string(i <= 70 ? "BOVINOS" : "SUINOS")}});
    return rows;
}

} // namespace

TEST(PreviewNavigation, OutlineThumbnailsAndFind)
{
    FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
    test::TablePipeline data(linedRows());
    ReportDefinition report;
    groupedBoxes(report, data);
    TF_Preview preview;
    preview.resize(900, 650);
    preview.setReport(report);
    preview.show();
    layOut(preview);
    const int pages = preview.ppViewer1->pageCount();
    ASSERT_GE(pages, 3);

    // A node per page, the groups under the page where they start.
    ASSERT_EQ(preview.tvEstrutura->topLevelItemCount(), pages);
    EXPECT_EQ(preview.tvEstrutura->topLevelItem(0)->text(0), "Página 1");
    ASSERT_EQ(preview.tvEstrutura->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(preview.tvEstrutura->topLevelItem(0)->child(0)->text(0), "BOVINOS");
    // Holds the page number counted from 1; 0 means no such node was found, and the ASSERT below
    // rejects that as well as page 1.
    int suinos = 0;
    for (int i = 0; i < pages; ++i) {
        QTreeWidgetItem* page = preview.tvEstrutura->topLevelItem(i);
        for (int c = 0; c < page->childCount(); ++c)
            if (page->child(c)->text(0) == "SUINOS")
                suinos = i + 1;
    }
    ASSERT_GT(suinos, 1);
    // Clicking the node shows its page.
    QTreeWidgetItem* page = preview.tvEstrutura->topLevelItem(suinos - 1);
    // visualItemRect gives viewport coordinates, which is why the click is sent to the tree's
    // viewport and not to the tree.
    const QRect at = preview.tvEstrutura->visualItemRect(page);
    preview.pnlNavegacao->setCurrentWidget(preview.tvEstrutura);
    QTest::mouseClick(preview.tvEstrutura->viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_EQ(preview.ppViewer1->currentPage(), suinos);

    // A picture per page.
    EXPECT_EQ(preview.lvMiniaturas->model()->rowCount(), pages);
    const QPixmap first = preview.lvMiniaturas->model()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>();
    EXPECT_EQ(first.width(), PreviewThumbnails::kWidth);

    // Find: the page that holds the box, then the next page that holds the text.
    preview.ppViewer1->firstPage();
    // 1119 is the last box but one, so the search has to leave page 1 to find it.
    EXPECT_TRUE(preview.findText("1119"));
    const int boxPage = preview.ppViewer1->currentPage();
    EXPECT_GT(boxPage, 1);
    // The line's name is in its group header, ahead of box 1119 in the report, so the search must
    // also be able to find text that lies before the last hit.
    EXPECT_TRUE(preview.findText("suinos"));   // any case
    EXPECT_EQ(preview.ppViewer1->currentPage(), suinos);
    EXPECT_FALSE(preview.findText("CAPRINOS"));
    // A repeated find goes on after the last hit while its page is shown; from the page shown otherwise.
    preview.ppViewer1->firstPage();
    EXPECT_TRUE(preview.findText("10"));   // on every page
    EXPECT_EQ(preview.ppViewer1->currentPage(), 1);
    // Hits advance by page: page 1 holds many numbers with 10 in them, 1001 and 1002 among them,
    // yet the second find moves on to page 2. Going back to page 1 leaves the page of the last
    // hit, so the third find starts over there.
    EXPECT_TRUE(preview.findText("10"));
    EXPECT_EQ(preview.ppViewer1->currentPage(), 2);
    preview.ppViewer1->firstPage();
    EXPECT_TRUE(preview.findText("10"));
    EXPECT_EQ(preview.ppViewer1->currentPage(), 1);
    // The same search through the window's own field; a miss is reported in the status label.
    QTest::keyClicks(preview.edLocalizar, "CAPRINOS");
    QTest::keyClick(preview.edLocalizar, Qt::Key_Return);
    EXPECT_EQ(preview.L_Status->text(), "Texto não encontrado: CAPRINOS");
}

TEST(PreviewCancel, SairOnTheLastPageStillCloses)
{
    // A one-page report: no page begins after the press.
    PressedPreview setup(20, 5);
    auto& [data, report, preview] = setup;
    // 20 rows of 6 mm fill 120 mm, a single page. The generation may reach its end before the
    // press takes effect, so only the closing is checked here.
    data.press = [&] { preview.B_Sair->click(); };
    preview.setReport(report);
    preview.show();
    layOut(preview);
    EXPECT_FALSE(preview.isVisible());
}

TEST_F(PreviewFixture, PageWidthFitsWithoutAHorizontalBar)
{
    preview.AdrockComboBox1->setCurrentText("Largura da Página");
    preview.AdrockComboBox1Change();
    // Scroll bars are shown or hidden as the view settles, so pending events run before they are
    // looked at.
    QApplication::processEvents();
    EXPECT_TRUE(preview.ppViewer1->verticalScrollBar()->isVisible());   // the page is taller than the view
    // The vertical bar takes width from the view. A fit measured without it would come out too
    // wide and bring up the horizontal bar.
    EXPECT_FALSE(preview.ppViewer1->horizontalScrollBar()->isVisible());
}

namespace {

// The ways a user closes the preview.
enum class Close { Sair, Escape, CloseBox };

void closeAsTheUserDoes(TF_Preview& preview, Close how)
{
    switch (how) {
    case Close::Sair:
        QTest::mouseClick(preview.B_Sair, Qt::LeftButton);
        break;
    case Close::Escape:
        // A real key press goes to the focused widget, so the key is sent there and has to reach
        // the window from it; the window itself is the target only when nothing has the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &preview, Qt::Key_Escape);
        break;
    case Close::CloseBox: {
        QCloseEvent close;   // what the window manager's close box sends
        // Sent to the native window's handle, which exists only once the window has been shown.
        // sendEvent returns after delivery and does not take ownership, so an event on the stack
        // is fine.
        QApplication::sendEvent(preview.windowHandle(), &close);
        break;
    }
    }
}

// When the close comes: as the window shows (0), at a row read (> 0), or once every page is there (< 0).
struct Moment {
    const char* name;
    int rows;
    int pressAt;
};

// The 20000-row entries are long enough that a layout which failed to stop would break the limit
// on rows read; the 20-row entries fit on one page.
const Moment kMoments[] = {
    {"AsTheWindowShows", 20000, 0},
    {"BeforeTheFirstPage", 20000, 1},
    {"BetweenPages", 20000, 500},
    {"OnTheLastPage", 20, 5},
    {"AfterTheLastPage", 20, -1},
};

// Builds names such as EscapeBetweenPages. gtest requires parameter names to be unique and made of
// letters, digits and underscores, so new moments must follow that.
std::string momentName(const ::testing::TestParamInfo<std::tuple<Close, Moment>>& info)
{
    static const char* const ways[] = {"Sair", "Escape", "CloseBox"};
    return std::string(ways[static_cast<int>(std::get<0>(info.param))]) + std::get<1>(info.param).name;
}

class PreviewModalLoop : public ::testing::TestWithParam<std::tuple<Close, Moment>> {
protected:
    // Runs the window's own modal loop; a loop that does not end fails the run.
    static void execute(TF_Preview& preview, ReportDefinition& report)
    {
        test::HangWatchdog watchdog("TF_Preview::Execute", std::chrono::seconds(60));
        preview.Execute(report);
    }
};

} // namespace

TEST_P(PreviewModalLoop, ClosingEndsTheLoopAndStopsTheWork)
{
    const auto [how, moment] = GetParam();
    PressedPreview setup(moment.rows, moment.pressAt);
    auto& [data, report, preview] = setup;
    data.press = [&] { closeAsTheUserDoes(preview, how); };
    // Already true when the pipeline does the closing, which keeps the timer below from closing
    // the window as well.
    bool pressed = moment.pressAt > 0;
    QTimer poll;
    // Execute blocks until the window closes, so the test acts from a timer that fires inside that
    // modal loop. Ticks before the preview is the active modal widget are ignored.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (pressed || QApplication::activeModalWidget() != &preview)
            return;
        // pages() is tested for null first, as a tick can come before there are pages to ask
        // about.
        const bool complete = preview.ppViewer1->pages() && preview.ppViewer1->pages()->complete();
        if (moment.pressAt == 0 || complete) {
            // Set before closing, so that a tick arriving during the close does not start a second
            // one.
            pressed = true;
            closeAsTheUserDoes(preview, how);
        }
    });
    poll.start(2);
    execute(preview, report);
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_FALSE(preview.generating());
    // Closing as the window shows can come before any layout has started, so 0 is as good as 1.
    EXPECT_LE(preview.generations(), 1);
    // Allows 200 rows past the press: 700 for a press at row 500, and 200 for 0 or -1, where the
    // short report has only 20 rows to read.
    EXPECT_LE(data.read, std::max(moment.pressAt, 0) + 200);   // the work stopped soon after the close
}

// Three ways of closing times five moments give 15 tests.
INSTANTIATE_TEST_SUITE_P(
    AtAnyMoment, PreviewModalLoop,
    ::testing::Combine(::testing::Values(Close::Sair, Close::Escape, Close::CloseBox), ::testing::ValuesIn(kMoments)),
    momentName);

TEST(PreviewModalLoopPrint, ImprimeWhileLaidOutPrintsTheWholeReportAtTheEnd)
{
    PressedPreview setup(3000, 200);
    auto& [data, report, preview] = setup;
    QString statusAtPress;
    data.press = [&] {
        QTest::mouseClick(preview.B_Imprime, Qt::LeftButton);
        // Read straight after the click, while the layout is still running, because later progress
        // may replace the text.
        statusAtPress = preview.L_Status->text();
    };
    QTemporaryDir dir;
    const QString printed = dir.filePath("impresso.pdf");
    int prints = 0;
    // Takes the place of the printer choice: it counts the request, sends the output to a PDF file
    // and returns true to go ahead.
    report::ReportPrinter::setChooser([&](QPrinter& printer, int, QWidget*) {
        ++prints;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    });
    // The user leaves once the report is printed.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Waits for three things before leaving: a print was started, no other modal window is on
        // top, and the layout is over. Leaving earlier would cancel the work being tested.
        if (prints > 0 && QApplication::activeModalWidget() == &preview && !preview.generating())
            preview.B_Sair->click();
    });
    poll.start(5);
    {
        test::HangWatchdog watchdog("TF_Preview::Execute", std::chrono::seconds(120));
        preview.Execute(report);
    }
    // The chooser outlives this test and refers to its local variables, so it has to be cleared
    // before they go out of scope.
    report::ReportPrinter::setChooser({});
    EXPECT_TRUE(statusAtPress.endsWith("a impressão começa ao final.")) << statusAtPress.toStdString();
    EXPECT_EQ(prints, 1);
    // Exactly 3000 reads mean the layout ran to its end and the rows were not read a second time
    // for printing.
    EXPECT_EQ(data.read, 3000);
    const int pages = preview.ppViewer1->pageCount();
    EXPECT_GT(pages, 20);
    const std::string info = test::commandOutput("pdfinfo '" + printed.toStdString() + "'");
    const QRegularExpressionMatch count = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromStdString(info));
    ASSERT_TRUE(count.hasMatch()) << info;
    EXPECT_EQ(count.captured(1).toInt(), pages);
}

namespace {

// An outline entry as a reader sees it: its text, the page it opens, the entries under it.
struct Entry {
    QString text;
    int page;
    std::vector<Entry> under;
    // The default comparison also compares the nested entries, so one equality check covers whole
    // trees.
    bool operator==(const Entry&) const = default;
};

// gtest finds this function through the type's namespace and uses it when a comparison fails. A
// leaf prints as LOTE 1@1{}, and children stand inside the braces.
void PrintTo(const Entry& e, std::ostream* os)
{
    *os << e.text.toStdString() << "@" << e.page << "{";
    for (const Entry& u : e.under)
        PrintTo(u, os), *os << " ";
    *os << "}";
}

// Reads the outline form that qpdf writes as JSON. A missing key yields an empty text, 0 or an
// empty array, and an entry without kids ends the recursion.
std::vector<Entry> entriesOf(const QJsonArray& outline)
{
    std::vector<Entry> out;
    for (const QJsonValue& v : outline) {
        const QJsonObject o = v.toObject();
        out.push_back({o.value("title").toString(), o.value("destpageposfrom1").toInt(),
                       entriesOf(o.value("kids").toArray())});
    }
    return out;
}

// Gives the window's tree the same shape as the PDF's. The page number comes from the item's user
// data, not its text, and the parent itself is left out, so passing the invisible root yields the
// page nodes.
std::vector<Entry> entriesOf(QTreeWidgetItem* parent)
{
    std::vector<Entry> out;
    for (int i = 0; i < parent->childCount(); ++i)
        out.push_back({parent->child(i)->text(0), parent->child(i)->data(0, Qt::UserRole).toInt(),
                       entriesOf(parent->child(i))});
    return out;
}

// Boxes of two product lines, each in lots of 25 boxes: a lot group inside each line's.
void linedLots(ReportDefinition& report, test::TablePipeline& data)
{
    groupedBoxes(report, data);
    // Starts as a copy of the line group, header included; both the group's field and its header's
    // component must then be switched to LOTE.
    Group lot = report.groups.front();
    lot.field = "LOTE";
    lot.header.components.front().field = "LOTE";
    report.groups.push_back(lot);
    // Rows 0 to 24 get LOTE 1, 25 to 49 LOTE 2, up to LOTE 5 for the last 20 of 120. LOTE 3 covers
    // rows 50 to 74 and so straddles the change of line at row 70.
    for (size_t i = 0; i < data.rows().size(); ++i)
        data.rows()[i][QStringLiteral("LOTE")] = Variant::string("LOTE " + std::to_string(i / 25 + 1));
}

} // namespace

TEST(PreviewNavigation, ThePdfOutlineIsThePreviewStructureWithTitleAndDate)
{
    // command -v prints nothing for a program it cannot find, so a machine without these tools
    // skips the test instead of failing it.
    if (test::commandOutput("command -v qpdf").empty() || test::commandOutput("command -v pdfinfo").empty())
        GTEST_SKIP() << "qpdf or pdfinfo is not installed";
    FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
    test::TablePipeline data(linedRows());
    ReportDefinition report;
    linedLots(report, data);
    TF_Preview preview;
    preview.resize(900, 650);
    preview.setReport(report);
    preview.show();
    layOut(preview);
    ASSERT_GE(preview.ppViewer1->pageCount(), 3);

    QTemporaryDir dir;
    const QString path = dir.filePath("estoque.pdf");
    OutputFile out(path);
    // The writer is given the report definition, not the window's pages, so the comparison below
    // sets two outputs of one definition side by side.
    ReportPdf::write(report, out, QStringLiteral("Estoque Físico por Lote"));
    // Has to come before qpdf and pdfinfo, which open the file by its path.
    out.commit();

    const std::string quoted = "'" + path.toStdString() + "'";
    const QJsonDocument json =
        QJsonDocument::fromJson(QByteArray::fromStdString(test::commandOutput("qpdf --json --json-key=outlines " + quoted)));
    const std::vector<Entry> pdf = entriesOf(json.object().value("outlines").toArray());
    const std::vector<Entry> shown = entriesOf(preview.tvEstrutura->invisibleRootItem());
    // Rules out a match between two empty outlines before the trees are compared.
    ASSERT_EQ(shown.size(), static_cast<size_t>(preview.ppViewer1->pageCount()));
    EXPECT_EQ(pdf, shown);
    // Nested: a line's lots under it.
    ASSERT_FALSE(shown.front().under.empty());
    EXPECT_EQ(shown.front().under.front().text, "BOVINOS");
    EXPECT_FALSE(shown.front().under.front().under.empty());

    const QString info = QString::fromStdString(test::commandOutput("pdfinfo " + quoted));
    EXPECT_TRUE(info.contains(QRegularExpression("Title: +Estoque Físico por Lote\\n"))) << info.toStdString();
    const QRegularExpressionMatch created = QRegularExpression("CreationDate: +(.+)\\n").match(info);
    ASSERT_TRUE(created.hasMatch()) << info.toStdString();
    // Looks only for the current year, which keeps the check independent of how pdfinfo formats
    // the date.
    EXPECT_TRUE(created.captured(1).contains(QString::number(QDate::currentDate().year()))) << info.toStdString();
}
