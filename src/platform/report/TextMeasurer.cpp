#include "platform/report/TextMeasurer.h"

#include <QFontMetricsF>
#include <QHash>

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
    // Captions and heads repeat on every page and under every row: each text
    // is measured once per font (the cache is bounded).
    thread_local QHash<QString, double> cache;
    const QString key = QStringLiteral("%1|%2|%3|%4|").arg(font.family).arg(font.pointSize).arg(font.bold).arg(font.italic) + text;
    if (const auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    const QFontMetricsF metrics(PageRenderer::deviceFont(font, kDotsPerMm));
    const double width = metrics.horizontalAdvance(text) / kDotsPerMm;
    if (cache.size() > 20000)
        cache.clear();
    cache.insert(key, width);
    return width;
}

QString TextMeasurer::elided(const QString& text, const FontSpec& font, double widthMm)
{
    const QFontMetricsF metrics(PageRenderer::deviceFont(font, kDotsPerMm));
    return metrics.elidedText(text, Qt::ElideRight, widthMm * kDotsPerMm);
}

} // namespace est03::report
