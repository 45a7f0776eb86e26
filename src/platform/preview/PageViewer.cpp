/*
 * Shows a page store one page at a time in a scroll area. Zoom changes, resizes and new stores
 * pass through relayout, which sets the scroll ranges from pixelsPerMm; paintEvent draws with the
 * same scale, so bars and drawing agree. gotoPage is where the current page moves and its change
 * is signalled. Page numbers start at 1, with 0 for no pages, while the store is indexed from 0.
 */
#include "platform/preview/PageViewer.h"

#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>

#include "platform/report/PageRenderer.h"
#include "platform/preview/ReportPrinter.h"

namespace est03::report {

PageViewer::PageViewer(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("ppViewer1"));
    // The dead space around the page in the button-shadow colour.
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void PageViewer::setPages(std::shared_ptr<const PageStore> pages)
{
    m_pages = std::move(pages);
    // Going back to 0 makes gotoPage(1) see a change, so its signals are sent even if the previous
    // store also stood on page 1.
    m_page = 0;
    m_highlights.clear();
    relayout();
    gotoPage(1);
}

void PageViewer::setPageModel(const std::shared_ptr<const PageModel>& model)
{
    setPages(model ? PageStore::from(*model) : nullptr);
}

void PageViewer::refresh()
{
    // A store that was empty when set left the viewer at 0, so the first refresh after pages
    // arrive opens page 1. Later ones only renew the status, as the count or completeness may have
    // changed.
    if (m_page == 0)
        gotoPage(1);
    else
        emit statusChanged(status());
    viewport()->update();
}

void PageViewer::setHighlights(std::vector<QRectF> rectsMm)
{
    m_highlights = std::move(rectsMm);
    viewport()->update();
}

int PageViewer::pageCount() const
{
    return m_pages ? m_pages->count() : 0;
}

void PageViewer::gotoPage(int page)
{
    // Zero pages are handled apart because std::clamp needs a lower bound no greater than the
    // upper. With 5 pages, 0 becomes 1 and 9 becomes 5.
    const int target = pageCount() == 0 ? 0 : std::clamp(page, 1, pageCount());
    if (target == m_page)
        return;
    m_page = target;
    m_highlights.clear();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit pageChanged(m_page);
    emit statusChanged(status());
}

double PageViewer::screenPixelsPerMm() const
{
    // An inch is 25.4 mm, so 96 dpi gives about 3.78 pixels per mm.
    return logicalDpiX() / 25.4;
}

double PageViewer::pixelsPerMm() const
{
    if (!m_pages || m_pages->pageSize().isEmpty())
        return screenPixelsPerMm();
    // The maximum viewport size ignores whether bars are showing, so the scale does not swing as
    // they come and go. For a 900 x 800 view and a 210 x 297 mm page, the area is 840 x 740 and
    // byWidth is 4. The page would be 1188 pixels high, so a 20 pixel bar is taken off and the
    // scale becomes 820 / 210, about 3.9. Whole page gives 740 / 297, about 2.49.
    const QSize area = maximumViewportSize() - QSize(2 * kDeadSpace, 2 * kDeadSpace);
    const double byWidth = std::max(1, area.width()) / m_pages->pageSize().width();
    const double byHeight = std::max(1, area.height()) / m_pages->pageSize().height();
    switch (m_zoom) {
    case Zoom::PageWidth:
        // A page taller than the view brings the vertical bar, which takes its width from the page.
        if (m_pages->pageSize().height() * byWidth > area.height())
            return std::max(1, area.width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                                   verticalScrollBar()))
                / m_pages->pageSize().width();
        return byWidth;
    case Zoom::WholePage:
        return std::min(byWidth, byHeight);
    case Zoom::Percent:
        break;
    }
    return screenPixelsPerMm() * m_percent / 100.0;
}

int PageViewer::zoomPercent() const
{
    return qRound(pixelsPerMm() / screenPixelsPerMm() * 100);
}

void PageViewer::zoomToPageWidth()
{
    m_zoom = Zoom::PageWidth;
    relayout();
}

void PageViewer::zoomToWholePage()
{
    m_zoom = Zoom::WholePage;
    relayout();
}

void PageViewer::zoomToPercent(int percent)
{
    m_zoom = Zoom::Percent;
    // At least 1 percent, so the scale stays above zero.
    m_percent = std::max(1, percent);
    relayout();
}

QString PageViewer::status() const
{
    if (!pageCount())
        return QStringLiteral("...");
    // Trailing dots show that the store is still filling, as in "Página 2 de 5 ...".
    return QStringLiteral("Página %1 de %2%3").arg(m_page).arg(pageCount())
        .arg(m_pages->complete() ? QString() : QStringLiteral(" ..."));
}

void PageViewer::relayout()
{
    const double scale = pixelsPerMm();
    const QSizeF page = m_pages ? m_pages->pageSize() * scale : QSizeF();
    // A fitted page is a whole number of pixels give or take rounding: that is no reason for a bar.
    const QSize content(qCeil(page.width() - 1e-6) + 2 * kDeadSpace, qCeil(page.height() - 1e-6) + 2 * kDeadSpace);
    // Without scroll bars when the content fits the largest viewport.
    const QSize largest = maximumViewportSize();
    const bool fits = content.width() <= largest.width() && content.height() <= largest.height();
    // Content that fits is measured against the viewport without bars, so bars still showing from
    // an earlier layout get a zero range and can disappear. A bar that appears or goes resizes the
    // viewport, and resizeEvent then lays out again.
    const QSize view = fits ? largest : viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    viewport()->update();
}

void PageViewer::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void PageViewer::paintEvent(QPaintEvent*)
{
    if (!m_pages || m_page < 1)
        return;
    QPainter painter(viewport());
    const double scale = pixelsPerMm();
    const QSizeF size = m_pages->pageSize() * scale;
    // Centred across the view, but never closer to the left edge than the dead space before
    // scrolling: in a 1000 pixel view a 400 pixel page starts at 300, a 980 pixel one at 30.
    const double x = std::max<double>(kDeadSpace, (viewport()->width() - size.width()) / 2)
        - horizontalScrollBar()->value();
    const double y = kDeadSpace - verticalScrollBar()->value();
    painter.translate(x, y);
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PageRenderer::paint(painter, m_pages->at(m_page - 1), scale);
    // Highlights are in page millimetres and are painted last, half transparent, so the text below
    // stays readable.
    for (const QRectF& r : m_highlights)
        painter.fillRect(QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale),
                         QColor(255, 200, 0, 110));
}

void PageViewer::print(QPrinter& printer, int from, int to) const
{
    if (m_pages)
        ReportPrinter::printPages(*m_pages, printer, from, to);
}

} // namespace est03::report
