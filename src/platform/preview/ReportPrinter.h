#pragma once

#include <functional>

#include "platform/report/PageModel.h"
#include "platform/report/PageStore.h"

class QPrinter;
class QWidget;

namespace est03::report {

struct ReportDefinition;

// Sends reports to a printer: the print dialog (printer and page range) first,
// then the chosen pages drawn as the preview draws them.
class ReportPrinter {
public:
    // Asks where and what to print; false when the user cancels. Tests replace
    // the print dialog with their own choice.
    using Chooser = std::function<bool(QPrinter& printer, int pageCount, QWidget* parent)>;
    static void setChooser(Chooser chooser);   // empty restores the print dialog

    // Draws pages `from` to `to` (1-based, 0 for all).
    static void printPages(const PageStore& pages, QPrinter& printer, int from = 0, int to = 0);
    // The print dialog, then the pages chosen in it. False when cancelled.
    static bool print(const PageStore& pages, QWidget* parent);
    // Lays the report out and prints it through the print dialog.
    static bool print(ReportDefinition& report, QWidget* parent);
};

} // namespace est03::report
