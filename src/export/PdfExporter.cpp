/*
 * Streams a finished page model through the PDF writer into an output file and puts it under its
 * name.
 */
#include "export/PdfExporter.h"

#include "export/OutputFile.h"
#include "platform/report/PdfStreamWriter.h"

namespace est03 {

void PdfExporter::write(const report::PageModel& model, const QString& path, const QString& title)
{
    OutputFile out(path);
    report::PdfStreamWriter writer([&out](std::string_view bytes) { out.write(bytes); }, model.pageSize, title);
    for (const report::Page& page : model.pages)
        writer.page(report::Page(page));
    writer.finish({}, model.outline);
    // Reached only when nothing threw; otherwise out's destructor removes the partial file.
    out.commit();
}

} // namespace est03
