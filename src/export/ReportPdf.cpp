#include "export/ReportPdf.h"

#include "platform/report/PdfStreamWriter.h"
#include "platform/variant/FormatSettings.h"

namespace est03 {

int ReportPdf::write(report::ReportDefinition& report, const QString& path, const QString& title,
                     const report::Paginator::Progress& progress)
{
    report::PdfStreamWriter writer(path, report.page.pageSize(), title);
    report::Paginator(report, FormatSettings::library(), DateTime::now()).run(writer, progress);
    return writer.pageCount();
}

} // namespace est03
