#include "platform/report/TextMeasurer.h"

#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/report/PageRenderer.h"
#include "platform/variant/VectorRegisters.h"

namespace est03::report {

namespace {

QFontMetricsF metricsOf(const FontSpec& font)
{
    return QFontMetricsF(PageRenderer::deviceFont(font, TextMeasurer::kDotsPerMm));
}

// The characters of numbers, codes and dates.
const QString kFigures = QStringLiteral("0123456789.,:/- ");

bool onlyFigures(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return kFigures.contains(c); });
}

// What is known of one font: the widest advance of any of its characters and
// of the figures', and the widths of the texts measured in it (captions and
// heads repeat on every page and under every row; bounded). No font object
// is kept: the entries outlive the application.
struct FontEntry {
    explicit FontEntry(const FontSpec& spec) : font(spec)
    {
        const QFontMetricsF metrics = metricsOf(spec);
        widest = metrics.maxWidth() / TextMeasurer::kDotsPerMm;
        for (QChar c : kFigures)
            widestFigure = std::max(widestFigure, metrics.horizontalAdvance(c) / TextMeasurer::kDotsPerMm);
    }
    FontSpec font;
    double widest = 0;
    double widestFigure = 0;
    QHash<QString, double> widths;
    // Heights of wrapped texts, by the width they wrap to (the page header's
    // filter memo is measured on every page).
    std::map<double, QHash<QString, double>> wrapped;
};

// Keeps a measure, the cache bounded. Hashing the text can leave the vector
// registers' upper halves in use (see VectorRegisters): both the lookup and
// the insertion clear them.
double remember(QHash<QString, double>& cache, const QString& text, double value)
{
    if (cache.size() > 20000)
        cache.clear();
    cache.insert(text, value);
    VectorRegisters::clearUpperHalves();
    return value;
}

FontEntry& entryFor(const FontSpec& font)
{
    // A report uses a handful of fonts.
    thread_local std::vector<std::unique_ptr<FontEntry>> entries;
    for (const std::unique_ptr<FontEntry>& e : entries)
        if (e->font == font)
            return *e;
    entries.push_back(std::make_unique<FontEntry>(font));
    return *entries.back();
}

// A measure already taken, if it was.
std::optional<double> known(const QHash<QString, double>& cache, const QString& text)
{
    const auto it = cache.constFind(text);
    VectorRegisters::clearUpperHalves();
    if (it == cache.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace

double TextMeasurer::wrappedHeight(const QString& text, const FontSpec& font, double widthMm)
{
    QHash<QString, double>& cache = entryFor(font).wrapped[widthMm];
    if (const std::optional<double> height = known(cache, text))
        return *height;
    const QRectF bounds = metricsOf(font).boundingRect(QRectF(0, 0, widthMm * kDotsPerMm, 1e9),
                                                       Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return remember(cache, text, bounds.height() / kDotsPerMm);
}

double TextMeasurer::width(const QString& text, const FontSpec& font)
{
    FontEntry& e = entryFor(font);
    if (const std::optional<double> w = known(e.widths, text))
        return *w;
    return remember(e.widths, text, metricsOf(font).horizontalAdvance(text) / kDotsPerMm);
}

bool TextMeasurer::fits(const QString& text, const FontSpec& font, double widthMm)
{
    // A short text fits unmeasured when even its widest characters would:
    // a box number, a code, a date in their columns.
    const FontEntry& e = entryFor(font);
    if (static_cast<double>(text.size()) * (onlyFigures(text) ? e.widestFigure : e.widest) <= widthMm)
        return true;
    return width(text, font) <= widthMm;
}

QString TextMeasurer::elided(const QString& text, const FontSpec& font, double widthMm)
{
    return metricsOf(font).elidedText(text, Qt::ElideRight, widthMm * kDotsPerMm);
}

} // namespace est03::report
