#include "platform/report/TextMeasurer.h"

#include <QFontMetricsF>

#include "platform/report/PageRenderer.h"

namespace est03::report {

double TextMeasurer::wrappedHeight(const QString& text, const FontSpec& font, double widthMm)
{
    const QFontMetricsF metrics(PageRenderer::deviceFont(font, kDotsPerMm));
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, widthMm * kDotsPerMm, 1e9),
                                               Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return bounds.height() / kDotsPerMm;
}

double TextMeasurer::width(const QString& text, const FontSpec& font)
{
    const QFontMetricsF metrics(PageRenderer::deviceFont(font, kDotsPerMm));
    return metrics.horizontalAdvance(text) / kDotsPerMm;
}

QString TextMeasurer::elided(const QString& text, const FontSpec& font, double widthMm)
{
    const QFontMetricsF metrics(PageRenderer::deviceFont(font, kDotsPerMm));
    return metrics.elidedText(text, Qt::ElideRight, widthMm * kDotsPerMm);
}

} // namespace est03::report
