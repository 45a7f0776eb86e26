#pragma once

#include <QAbstractScrollArea>
#include <memory>

#include "platform/report/PageModel.h"
#include "platform/report/PageStore.h"

class QPrinter;

namespace est03::report {

// Shows the pages of a page model one at a time, on a background of the
// button-shadow colour with dead space around the white page; zooms to the
// page width, the whole page or a percentage; pages and scrolls; prints.
class PageViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Zoom { PageWidth, WholePage, Percent };
    static constexpr int kDeadSpace = 30;   // pixels around the page

    explicit PageViewer(QWidget* parent = nullptr);

    // The pages to show; a store still filling is shown as far as it goes:
    // call refresh() when it has grown.
    void setPages(std::shared_ptr<const PageStore> pages);
    void setPageModel(const std::shared_ptr<const PageModel>& model);
    const PageStore* pages() const { return m_pages.get(); }
    void refresh();
    int pageCount() const;
    // Marks places on the current page (found text), until the page changes.
    void setHighlights(std::vector<QRectF> rectsMm);
    int currentPage() const { return m_page; }   // 1-based absolute number, 0 without pages

    void gotoPage(int page);                     // clamped to the pages there are
    void firstPage() { gotoPage(1); }
    void priorPage() { gotoPage(m_page - 1); }
    void nextPage() { gotoPage(m_page + 1); }
    void lastPage() { gotoPage(pageCount()); }

    void zoomToPageWidth();
    void zoomToWholePage();
    void zoomToPercent(int percent);
    Zoom zoom() const { return m_zoom; }
    int zoomPercent() const;
    double pixelsPerMm() const;                  // at the current zoom

    QString status() const;
    // Draws the pages `from` to `to` (1-based, 0 for all) on a printer.
    void print(QPrinter& printer, int from = 0, int to = 0) const;

signals:
    void pageChanged(int page);
    void statusChanged(const QString& status);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double screenPixelsPerMm() const;
    void relayout();

    std::shared_ptr<const PageStore> m_pages;
    std::vector<QRectF> m_highlights;
    int m_page = 0;
    Zoom m_zoom = Zoom::PageWidth;
    int m_percent = 100;
};

} // namespace est03::report
