#pragma once

#include <QAbstractScrollArea>
#include <memory>

#include "platform/report/PageModel.h"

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

    void setPageModel(std::shared_ptr<const PageModel> model);
    const PageModel* pageModel() const { return m_model.get(); }
    int pageCount() const;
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

    std::shared_ptr<const PageModel> m_model;
    int m_page = 0;
    Zoom m_zoom = Zoom::PageWidth;
    int m_percent = 100;
};

} // namespace est03::report
