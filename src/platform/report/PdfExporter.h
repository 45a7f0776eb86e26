#pragma once

#include <QString>

#include "platform/report/PageModel.h"

namespace est03::report {

// Writes a page model to a PDF file with real, searchable text. The file
// appears only when complete: a failure leaves nothing that looks finished.
class PdfExporter {
public:
    static void write(const PageModel& model, const QString& path, const QString& title = {});
};

} // namespace est03::report
