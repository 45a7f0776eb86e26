#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QString>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/PageModel.h"

namespace est03::report {

// One font of a PDF: a TrueType font drawn with the single-byte Windows
// encoding (every letter of Portuguese text), its advance widths from the
// font's own tables, and the subset of its glyphs that the file embeds.
class PdfFont {
public:
    explicit PdfFont(const FontSpec& spec);

    // The text in the font's encoding, into `out`; a character outside it becomes '?'.
    static void encode(const QString& text, std::string& out);

    // Width of encoded text at a size, in the unit of the size.
    double width(std::string_view encoded, double size) const;
    double ascent(double size) const { return m_ascent * size; }
    double descent(double size) const { return m_descent * size; }   // below the baseline, positive
    double lineSpacing(double size) const { return m_lineSpacing * size; }

    // Remembers the glyphs that encoded text needs, for the subset.
    void use(std::string_view encoded);

    // The PDF name of the font ("ABCDEF+LiberationSans-Bold"), its widths for
    // codes 32 to 255 in thousandths of the size, its bounding box and flags.
    QByteArray baseName() const { return m_baseName; }
    const std::array<int, 224>& widths() const { return m_widths; }
    std::array<int, 4> boundingBox() const { return m_bbox; }
    int italicAngle() const { return m_italic ? -12 : 0; }

    // A TrueType file holding the used glyphs only (the others empty, ids kept).
    QByteArray subsetFile() const;

private:
    QRawFont m_raw;
    QByteArray m_baseName;
    std::array<int, 224> m_widths{};
    std::array<quint32, 256> m_glyphOf{};   // by code
    std::array<double, 256> m_advance{};    // by code, in ems
    std::array<bool, 256> m_used{};
    std::array<int, 4> m_bbox{};
    double m_ascent = 0.9, m_descent = 0.2, m_lineSpacing = 1.15;
    bool m_italic = false;
};

} // namespace est03::report
