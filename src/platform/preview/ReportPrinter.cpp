/*
 * Prints report pages in three layers: a report definition is paginated into a store, a chooser
 * settles printer and page range for that store, and the chosen pages are drawn at the printer's
 * resolution. Each layer calls the next, so a caller with a ready store and printer can start at
 * printPages.
 */
#include "platform/preview/ReportPrinter.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

#include "platform/report/PageRenderer.h"
#include "platform/report/Paginator.h"

namespace est03::report {

namespace {

bool showPrintDialog(QPrinter& printer, int pageCount, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, pageCount);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    return dialog.exec() == QDialog::Accepted;
}

ReportPrinter::Chooser& chooser()
{
    // One chooser serves the whole process until setChooser replaces it.
    static ReportPrinter::Chooser current = showPrintDialog;
    return current;
}

} // namespace

void ReportPrinter::setChooser(Chooser c)
{
    chooser() = c ? std::move(c) : Chooser(showPrintDialog);
}

void ReportPrinter::printPages(const PageStore& pages, QPrinter& printer, int from, int to)
{
    const int count = pages.count();
    if (count == 0)
        return;
    const int first = from > 0 ? std::clamp(from, 1, count) : 1;
    // The end is never before the start: from 4 to 2 prints page 4 alone.
    const int last = to > 0 ? std::clamp(to, first, count) : count;
    // The layout is set before the painter opens the print job, so that it holds from the first
    // page.
    printer.setPageLayout(QPageLayout(QPageSize(pages.pageSize(), QPageSize::Millimeter), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter(&printer);
    const double dotsPerMm = printer.resolution() / 25.4;
    for (int i = first; i <= last; ++i) {
        // The job already starts on a blank page, so a new one is asked for only between pages.
        if (i > first)
            printer.newPage();
        PageRenderer::paint(painter, pages.at(i - 1), dotsPerMm);
    }
}

bool ReportPrinter::print(const PageStore& pages, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!chooser()(printer, pages.count(), parent))
        return false;
    const bool range = printer.printRange() == QPrinter::PageRange;
    // Zeros stand for all pages when no range was chosen.
    printPages(pages, printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
    return true;
}

bool ReportPrinter::print(ReportDefinition& report, QWidget* parent)
{
    Paginator paginator(report, FormatSettings::library(), DateTime::now());
    PageStore pages(report.page.pageSize());
    // The whole report is laid out before the dialog, which needs the page count.
    paginator.run(pages);
    return print(pages, parent);
}

} // namespace est03::report
