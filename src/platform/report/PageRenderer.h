#pragma once

#include "platform/report/PageModel.h"

class QPainter;
class QFont;

namespace est03::report {

// Draws a page of the page model with a painter whose unit is `dotsPerMm`
// device pixels per millimetre: the same drawing for the viewer, the printer
// and the PDF.
class PageRenderer {
public:
    static void paint(QPainter& painter, const Page& page, double dotsPerMm);
    // The font a FontSpec stands for: Arial is drawn with the metric-compatible
    // Liberation Sans.
    static QFont fontFor(const FontSpec& wanted);
    // That font sized in device pixels for a drawing of `dotsPerMm`.
    static QFont deviceFont(const FontSpec& wanted, double dotsPerMm);
};

} // namespace est03::report
