/*
 * Drives a PageViewer from code and checks what it reports, shows and prints. Each test gives it
 * the same three-page A4 model, then moves, zooms, draws or prints it and reads back the current
 * page, the scroll bars, the pixels or the text of a PDF. Sizes in the model are millimetres;
 * pixelsPerMm() ties them to the pixels of the viewport.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "platform/preview/PageViewer.h"
#include "support/PdfText.h"

using namespace est03::report;

namespace {

// The text stands 10 to 20 mm from the top of a 297 mm page, so the middle stays blank for the
// pixel test, and its number tells the pages apart in the printed PDF.
std::shared_ptr<PageModel> threePages()
{
    auto model = std::make_shared<PageModel>();
    model->pageSize = QSizeF(210, 297);
    for (int i = 1; i <= 3; ++i) {
        Page page;
        page.number = page.absoluteNumber = i;
        Primitive text;
        text.rect = QRectF(10, 10, 150, 10);
        text.text = QStringLiteral("Página de teste %1").arg(i);
        text.font.pointSize = 20;
        text.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        page.items.push_back(text);
        model->pages.push_back(page);
    }
    return model;
}

} // namespace

TEST(PageViewer, PagesAreClampedAndAnnounced)
{
    PageViewer viewer;
    viewer.resize(800, 600);
    QSignalSpy pages(&viewer, &PageViewer::pageChanged);
    QSignalSpy status(&viewer, &PageViewer::statusChanged);
    viewer.setPageModel(threePages());
    EXPECT_EQ(viewer.currentPage(), 1);
    viewer.lastPage();
    EXPECT_EQ(viewer.currentPage(), 3);
    viewer.nextPage();
    EXPECT_EQ(viewer.currentPage(), 3);
    viewer.gotoPage(-4);
    EXPECT_EQ(viewer.currentPage(), 1);
    // Three signals: page 1 when the model is set, 3 from lastPage() and 1 from gotoPage(-4).
    // nextPage() on the last page changes nothing, so it must stay silent.
    ASSERT_EQ(pages.count(), 3);
    EXPECT_EQ(pages.at(1).at(0).toInt(), 3);
    EXPECT_EQ(status.last().at(0).toString(), "Página 1 de 3");
}

TEST(PageViewer, ZoomModes)
{
    PageViewer viewer;
    viewer.resize(800, 600);
    viewer.show();
    viewer.setPageModel(threePages());
    viewer.zoomToPercent(100);
    EXPECT_DOUBLE_EQ(viewer.pixelsPerMm(), viewer.logicalDpiX() / 25.4);
    EXPECT_EQ(viewer.zoomPercent(), 100);
    // At 96 dpi, for example, 297 mm are about 1122 pixels, more than the widget's 600, so there
    // must be something to scroll.
    EXPECT_GT(viewer.verticalScrollBar()->maximum(), 0);
    viewer.zoomToPageWidth();
    QApplication::processEvents();   // the bars follow their ranges
    // The page fills the width beside the vertical bar its height brings, with no horizontal bar.
    EXPECT_TRUE(viewer.verticalScrollBar()->isVisible());
    EXPECT_FALSE(viewer.horizontalScrollBar()->isVisible());
    EXPECT_NEAR(viewer.pixelsPerMm() * 210, viewer.viewport()->width() - 2 * PageViewer::kDeadSpace, 1e-6);
    EXPECT_EQ(viewer.horizontalScrollBar()->maximum(), 0);
    viewer.zoomToWholePage();
    // Measured against the viewport without scroll bars, because a page that fits whole needs
    // none.
    EXPECT_LE(viewer.pixelsPerMm() * 297, viewer.maximumViewportSize().height() - 2 * PageViewer::kDeadSpace + 1e-6);
    EXPECT_EQ(viewer.verticalScrollBar()->maximum(), 0);
}

TEST(PageViewer, DrawsAWhitePageWithItsText)
{
    PageViewer viewer;
    viewer.resize(500, 700);
    viewer.setPageModel(threePages());
    viewer.zoomToWholePage();
    const QImage shot = viewer.viewport()->grab().toImage();
    // So near the corner the picture should show what surrounds the page, not the page.
    const QColor background = shot.pixelColor(2, 2);
    const QColor page = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    EXPECT_EQ(page, QColor(Qt::white));
    EXPECT_NE(background, QColor(Qt::white));
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += shot.pixelColor(x, y).lightness() < 80 ? 1 : 0;
    EXPECT_GT(dark, 20);   // the text was drawn
}

TEST(PageViewer, PrintsAPageRange)
{
    PageViewer viewer;
    viewer.setPageModel(threePages());
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("impresso.pdf"));
    // Both ends of the range are included, and pages count from 1.
    viewer.print(printer, 2, 3);
    const std::string text = est03::test::pdfText(dir.filePath("impresso.pdf"));
    EXPECT_EQ(text.find("Página de teste 1"), std::string::npos);
    EXPECT_NE(text.find("Página de teste 2"), std::string::npos);
    EXPECT_NE(text.find("Página de teste 3"), std::string::npos);
}
