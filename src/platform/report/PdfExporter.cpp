/*
 * Passes a finished page model to a PdfStreamWriter in page order, then ends the document with the
 * model's outline.
 */
#include "platform/report/PdfExporter.h"

#include "platform/report/PdfStreamWriter.h"

namespace est03::report {

void PdfExporter::write(const PageModel& model, const QString& path, const QString& title)
{
    PdfStreamWriter writer(path, model.pageSize, title);
    for (const Page& page : model.pages)
        writer.page(Page(page));
    writer.finish({}, model.outline);
}

} // namespace est03::report
