#pragma once

#include <QString>

#include "platform/report/PageModel.h"

namespace est03 {

// Writes a laid-out page model to a PDF file with real, searchable text. The
// file appears under its name only when complete.
class PdfExporter {
public:
    static void write(const report::PageModel& model, const QString& path, const QString& title = {});
};

} // namespace est03
