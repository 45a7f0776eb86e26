#pragma once

#include <QString>

#include "platform/report/Paginator.h"

namespace est03 {

// A report laid out into a PDF file, page by page as the pages are made
// (memory stays flat however long the report): the file appears under its
// name only when complete. Returns the pages written.
class ReportPdf {
public:
    static int write(report::ReportDefinition& report, const QString& path, const QString& title,
                     const report::Paginator::Progress& progress = {});
};

} // namespace est03
