#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

namespace est03::report {

// A font as the layouts name it; rendering and measuring use the
// metric-compatible family installed on the machine.
struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;

    bool operator==(const FontSpec&) const = default;
};

// One positioned thing on a page, in millimetres from the page's top-left corner.
struct Primitive {
    enum class Kind { Text, Line, Rect, Image, CheckBox };
    Kind kind = Kind::Text;
    QRectF rect;                 // mm
    QString text;
    FontSpec font;
    int alignment = 0;           // Qt::Alignment flags
    QColor color = Qt::black;
    QColor fill = Qt::transparent;
    double lineWidth = 0.2;      // mm
    QImage image;
    bool checked = false;
    int countSection = -1;       // >= 0: the text awaits that numbering section's page count
    QString band;                // the name of the band it was laid out from
};

// An entry of the outline: a group value and the page it starts on.
struct OutlineNode {
    int level = 0;
    QString text;
    int page = 0;                // absolute page number
};

// A laid-out page: what the viewer, the printer and the PDF draw alike.
struct Page {
    int number = 0;              // as printed (restarts where a group says so)
    int absoluteNumber = 0;      // 1..count
    std::vector<Primitive> items;
    std::vector<OutlineNode> outline;   // the groups that start on this page
};

struct PageModel {
    QSizeF pageSize;             // mm
    std::vector<Page> pages;
    std::vector<OutlineNode> outline;
};

} // namespace est03::report
