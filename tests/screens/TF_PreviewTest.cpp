#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "platform/report/PageViewer.h"
#include "platform/report/ReportDefinition.h"
#include "platform/variant/FormatSettings.h"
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

TEST(PreviewCancel, SairDuringGenerationCancelsAndCloses)
{
    FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
    // The user presses Sair while the rows are being laid out.
    struct PressingPipeline : test::TablePipeline {
        using TablePipeline::TablePipeline;
        QToolButton* sair = nullptr;
        int read = 0;
        void next() override
        {
            TablePipeline::next();
            if (++read == 500)
                sair->click();
        }
    } data(boxRows(20000));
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
