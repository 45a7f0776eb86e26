#pragma once

#include <QString>

#include "platform/report/PageModel.h"

namespace est03::report {

// Measures text in millimetres with the same fonts and the same resolution the
// PDF output draws with, so a laid-out page and its PDF agree.
class TextMeasurer {
public:
    // The height of a text word-wrapped to a width.
    static double wrappedHeight(const QString& text, const FontSpec& font, double widthMm);
    static double width(const QString& text, const FontSpec& font);
    // The text fits on one line of the width (measured only when it may not).
    static bool fits(const QString& text, const FontSpec& font, double widthMm);
    // The text cut to a width, ending in "…" where it was cut.
    static QString elided(const QString& text, const FontSpec& font, double widthMm);
    // Device pixels per millimetre of the measuring (and PDF) resolution.
    static constexpr double kDotsPerMm = 600 / 25.4;
};

} // namespace est03::report
