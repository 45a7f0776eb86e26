/*
 * Turns page items measured in millimetres into painter calls by scaling them with dotsPerMm. The
 * items are drawn in their stored order, so a later one covers an earlier one. Text goes through
 * deviceFont, which builds on fontFor. The painter's state is not saved or restored: its pen and
 * font stay as the last items set them.
 */
#include "platform/report/PageRenderer.h"

#include <QFont>
#include <QPainter>
#include <QPen>

namespace est03::report {

QFont PageRenderer::fontFor(const FontSpec& wanted)
{
    QFont font(wanted.family == QStringLiteral("Arial") ? QStringLiteral("Liberation Sans") : wanted.family);
    font.setPointSizeF(wanted.pointSize);
    font.setBold(wanted.bold);
    font.setItalic(wanted.italic);
    font.setStyleStrategy(QFont::PreferMatch);
    return font;
}

// The pixel size replaces the point size from fontFor, so the result does not depend on the
// device's own resolution. At 10 dots per mm, 8 pt gives 8 / 72 * 25.4 * 10 = 28.2, so 28 pixels.
QFont PageRenderer::deviceFont(const FontSpec& wanted, double dotsPerMm)
{
    QFont font = fontFor(wanted);
    // Points are 1/72 inch: in device pixels, at 25.4 mm per inch.
    font.setPixelSize(std::max(1, qRound(wanted.pointSize / 72.0 * 25.4 * dotsPerMm)));
    return font;
}

void PageRenderer::paint(QPainter& painter, const Page& page, double dotsPerMm)
{
    auto toDevice = [dotsPerMm](const QRectF& mm) {
        return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm);
    };
    for (const Primitive& p : page.items) {
        const QRectF r = toDevice(p.rect);
        switch (p.kind) {
        case Primitive::Kind::Text: {
            if (p.fill.alpha() > 0)
                painter.fillRect(r, p.fill);
            painter.setPen(p.color);
            painter.setFont(deviceFont(p.font, dotsPerMm));
            painter.drawText(r, p.alignment, p.text);
            break;
        }
        case Primitive::Kind::Line: {
            QPen pen(p.color);
            // Qt draws a pen of width 0 one pixel wide at any scale, so lines get at least 0.1 mm.
            pen.setWidthF(std::max(0.1, p.lineWidth) * dotsPerMm);
            painter.setPen(pen);
            // The longer side gives the direction: 0 by 50 mm runs down the left edge, 50 by 0
            // along the top.
            if (r.height() > r.width())
                painter.drawLine(r.topLeft(), r.bottomLeft());
            else
                painter.drawLine(r.topLeft(), r.topRight());
            break;
        }
        case Primitive::Kind::Rect: {
            QPen pen(p.color);
            pen.setWidthF(std::max(0.1, p.lineWidth) * dotsPerMm);
            painter.setPen(pen);
            painter.setBrush(p.fill.alpha() > 0 ? QBrush(p.fill) : Qt::NoBrush);
            painter.drawRect(r);
            // Otherwise the next check box would be filled with this brush.
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case Primitive::Kind::Image:
            painter.drawImage(r, p.image);   // stretched, aspect not kept
            break;
        case Primitive::Kind::CheckBox: {
            painter.setPen(p.color);
            painter.drawRect(r);
            if (p.checked) {
                painter.drawLine(r.topLeft(), r.bottomRight());
                painter.drawLine(r.bottomLeft(), r.topRight());
            }
            break;
        }
        }
    }
}

} // namespace est03::report
