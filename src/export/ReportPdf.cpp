/*
 * Connects the paginator to the PDF writer, whose bytes go straight to the caller's output file;
 * one printed time serves both the pages and the creation date.
 */
#include "export/ReportPdf.h"

#include <QDateTime>

#include "export/OutputFile.h"
#include "platform/report/PdfStreamWriter.h"
#include "platform/variant/FormatSettings.h"

namespace est03 {

int ReportPdf::write(report::ReportDefinition& report, OutputFile& out, const QString& title,
                     const report::Paginator::Progress& progress, DateTime printed)
{
    report::PdfStreamWriter writer([&out](std::string_view bytes) { out.write(bytes); }, report.page.pageSize(), title);
    const DateTime::Parts p = printed.parts();
    writer.setCreated(QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second)));
    report::Paginator(report, FormatSettings::library(), printed).run(writer, progress);
    out.finish();
    // The count is read after run(), when the pages have gone to the writer.
    return writer.pageCount();
}

} // namespace est03
