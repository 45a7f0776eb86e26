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

#include "platform/report/PageViewer.h"
#include "platform/report/ReportDefinition.h"
#include "platform/variant/FormatSettings.h"
#include "screens/PreviewThumbnails.h"
#include "screens/TF_Preview.h"
#include "screens/TNumEdit.h"
#include "support/TablePipeline.h"

using namespace est03;
using namespace est03::report;

namespace {

std::vector<test::TablePipeline::Row> boxRows(int count)
{
    std::vector<test::TablePipeline::Row> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({{"CAIXA", Variant::integer(i)}});
    return rows;
}

// One box number per 6 mm row.
void listBoxes(ReportDefinition& report, DataPipeline& data)
{
    report.pipeline = &data;
    report.detail.height = 6;
    Component box;
    box.kind = Component::Kind::DataText;
    box.field = "CAIXA";
    box.rect = QRectF(0, 0, 30, 5);
    report.detail.components = {box};
}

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
        ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
        preview.NumEdit1->setFocus();
        QApplication::processEvents();
    }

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
    preview.AdrockComboBox1->setFocus();
    QApplication::processEvents();
    preview.NumEdit1->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(preview.generations(), 1);
}

TEST_F(PreviewFixture, PageFieldFollowsAndLeadsTheViewer)
{
    QTest::keyClick(preview.NumEdit1, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(preview.ppViewer1->currentPage(), preview.ppViewer1->pageCount());
    EXPECT_EQ(static_cast<int>(preview.NumEdit1->Value()), preview.ppViewer1->pageCount());
    preview.NumEdit1->selectAll();
    QTest::keyClicks(preview.NumEdit1, "3");
    QTest::keyClick(preview.NumEdit1, Qt::Key_Return);
    EXPECT_EQ(preview.ppViewer1->currentPage(), 3);
    QTest::keyClick(preview.NumEdit1, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(preview.ppViewer1->currentPage(), 1);
}

TEST_F(PreviewFixture, PageDownAtTheBottomOfTheLastPage)
{
    preview.ppViewer1->zoomToPercent(150);
    QScrollBar* v = preview.ppViewer1->verticalScrollBar();
    ASSERT_GT(v->maximum(), 0);
    QTest::keyClick(preview.NumEdit1, Qt::Key_PageDown);
    EXPECT_EQ(v->value(), 10 * v->singleStep());   // scrolls first
    preview.ppViewer1->lastPage();
    v->setValue(v->maximum());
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
    v->setValue(0);
    QTest::keyClick(preview.NumEdit1, Qt::Key_PageUp);
    EXPECT_EQ(preview.ppViewer1->currentPage(), 1);
    EXPECT_EQ(v->value(), v->maximum());   // no previous page: the bottom of the first one
}

TEST_F(PreviewFixture, PageFieldShowsThePageTheViewerShows)
{
    const int pages = preview.ppViewer1->pageCount();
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
    QTest::keyClick(preview.NumEdit1, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(preview.ppViewer1->currentPage(), 1);
    EXPECT_EQ(v->value(), v->maximum());
}

TEST_F(PreviewFixture, NormalSizeIsOneHundredPercent)
{
    preview.AdrockComboBox1->setCurrentText("Tamanho Normal");
    preview.AdrockComboBox1Change();
    const double normal = preview.ppViewer1->pixelsPerMm();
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

// Box rows whose reading presses Sair at a given row, as a user would while they are laid out.
struct PressingPipeline : test::TablePipeline {
    PressingPipeline(int rows, int pressAt) : TablePipeline(boxRows(rows)), pressAt(pressAt) {}
    QToolButton* sair = nullptr;
    int pressAt;
    int read = 0;
    void next() override
    {
        TablePipeline::next();
        if (++read == pressAt)
            sair->click();
    }
};

} // namespace

TEST(PreviewCancel, SairDuringGenerationCancelsAndCloses)
{
    FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
    PressingPipeline data(20000, 500);
    ReportDefinition report;
    listBoxes(report, data);
    TF_Preview preview;
    data.sair = preview.B_Sair;
    preview.setReport(report);
    preview.show();
    preview.NumEdit1Enter();
    EXPECT_EQ(preview.generations(), 1);
    EXPECT_LT(data.read, 2000);   // stopped soon after the press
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
        TF_Preview* preview = nullptr;
        int read = 0;
        int shownPage = -1;
        QString status;
        void next() override
        {
            TablePipeline::next();
            if (++read == 3000) {
                shownPage = preview->ppViewer1->currentPage();
                status = preview->ppViewer1->status();
            }
        }
    } data(boxRows(6000));
    ReportDefinition report;
    listBoxes(report, data);
    TF_Preview preview;
    data.preview = &preview;
    preview.setReport(report);
    preview.show();
    preview.NumEdit1Enter();
    EXPECT_EQ(data.shownPage, 1);
    EXPECT_TRUE(data.status.endsWith(" ...")) << data.status.toStdString();   // still counting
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
    report.groups.push_back(line);
}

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
    preview.NumEdit1Enter();
    const int pages = preview.ppViewer1->pageCount();
    ASSERT_GE(pages, 3);

    // A node per page, the groups under the page where they start.
    ASSERT_EQ(preview.tvEstrutura->topLevelItemCount(), pages);
    EXPECT_EQ(preview.tvEstrutura->topLevelItem(0)->text(0), "Página 1");
    ASSERT_EQ(preview.tvEstrutura->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(preview.tvEstrutura->topLevelItem(0)->child(0)->text(0), "BOVINOS");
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
    EXPECT_TRUE(preview.findText("1119"));
    const int boxPage = preview.ppViewer1->currentPage();
    EXPECT_GT(boxPage, 1);
    EXPECT_TRUE(preview.findText("suinos"));   // any case
    EXPECT_EQ(preview.ppViewer1->currentPage(), suinos);
    EXPECT_FALSE(preview.findText("CAPRINOS"));
    QTest::keyClicks(preview.edLocalizar, "CAPRINOS");
    QTest::keyClick(preview.edLocalizar, Qt::Key_Return);
    EXPECT_EQ(preview.L_Status->text(), "Texto não encontrado: CAPRINOS");
}

TEST(PreviewCancel, SairOnTheLastPageStillCloses)
{
    FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
    // A one-page report: no page begins after the press.
    PressingPipeline data(20, 5);
    ReportDefinition report;
    listBoxes(report, data);
    TF_Preview preview;
    data.sair = preview.B_Sair;
    preview.setReport(report);
    preview.show();
    preview.NumEdit1Enter();
    EXPECT_FALSE(preview.isVisible());
}
