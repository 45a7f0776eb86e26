#include "platform/report/PdfExporter.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <stdexcept>

#include "platform/report/PageRenderer.h"
#include "platform/report/TextMeasurer.h"

namespace est03::report {

void PdfExporter::write(const PageModel& model, const QString& path, const QString& title)
{
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    {
        QPdfWriter writer(partial);
        writer.setResolution(qRound(TextMeasurer::kDotsPerMm * 25.4));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("EST03"));
        writer.setPageLayout(QPageLayout(QPageSize(model.pageSize, QPageSize::Millimeter), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error(("Cannot write the PDF file " + path).toStdString());
        const double dotsPerMm = writer.resolution() / 25.4;
        for (size_t i = 0; i < model.pages.size(); ++i) {
            if (i)
                writer.newPage();
            PageRenderer::paint(painter, model.pages[i], dotsPerMm);
        }
        if (!painter.end())
            throw std::runtime_error(("Cannot finish the PDF file " + path).toStdString());
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw std::runtime_error(("Cannot write the PDF file " + path).toStdString());
    }
}

} // namespace est03::report
