#pragma once

#include <QString>

#include "platform/report/Paginator.h"
#include "platform/variant/DateTime.h"

namespace est03 {

class OutputFile;

// A report laid out into a PDF file, page by page as the pages are made
// (memory stays flat however long the report), and the output file finished
// (its owner commits it). The pages and the file's creation date state the
// time printed. Returns the pages written.
class ReportPdf {
public:
    static int write(report::ReportDefinition& report, OutputFile& out, const QString& title,
                     const report::Paginator::Progress& progress = {}, DateTime printed = DateTime::now());
};

} // namespace est03
