#include "export/ReportPdf.h"

#include "export/OutputFile.h"
#include "platform/report/PdfStreamWriter.h"
#include "platform/variant/FormatSettings.h"

namespace est03 {

int ReportPdf::write(report::ReportDefinition& report, OutputFile& out, const QString& title,
                     const report::Paginator::Progress& progress)
{
    report::PdfStreamWriter writer([&out](std::string_view bytes) { out.write(bytes); }, report.page.pageSize(), title);
    report::Paginator(report, FormatSettings::library(), DateTime::now()).run(writer, progress);
    out.finish();
    return writer.pageCount();
}

} // namespace est03
