/*
 * Measures a TrueType face for the single-byte codes of Windows-1252 and builds a smaller font
 * file with the outlines of the glyphs in use. The constructor fills the glyph, advance and width
 * tables that the other methods read. Text goes through encode first, since width and use take its
 * bytes, not Unicode. The marks set by use decide what subsetFile keeps, so it must run after the
 * last text is marked.
 */
#include "platform/report/PdfFont.h"

#include <QFont>
#include <QtEndian>
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "platform/report/PageRenderer.h"

namespace est03::report {

namespace {

// Windows-1252 codes 0x80 to 0x9F; 0 where the code is unused.
constexpr char16_t kHighCodes[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                     0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                     0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80 to 0x9F a code is its own Unicode value. Code 0x80 gives 0x20AC, while 0x81 gives
// 0, meaning no character.
char16_t unicodeOf(int code)
{
    return code >= 0x80 && code < 0xA0 ? kHighCodes[code - 0x80] : static_cast<char16_t>(code);
}

// Font tables are big-endian on every machine. The offset is in bytes, and both bytes must lie
// inside the table.
quint16 u16(const QByteArray& b, qsizetype at)
{
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

qint16 s16(const QByteArray& b, qsizetype at)
{
    return static_cast<qint16>(u16(b, at));
}

quint32 u32(const QByteArray& b, qsizetype at)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(b.constData()) + at);
}

void put16(QByteArray& b, quint16 v)
{
    b.append(static_cast<char>(v >> 8)).append(static_cast<char>(v & 0xFF));
}

void put32(QByteArray& b, quint32 v)
{
    put16(b, static_cast<quint16>(v >> 16));
    put16(b, static_cast<quint16>(v & 0xFFFF));
}

// Adds the table up as big-endian 32-bit words, wrapping on overflow. A 5-byte table is summed
// with 3 zeros added; the outer remainder keeps an 8-byte one from gaining 4.
quint32 checksum(const QByteArray& table)
{
    quint32 sum = 0;
    QByteArray padded = table;
    padded.append(QByteArray((4 - padded.size() % 4) % 4, '\0'));
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += u32(padded, i);
    return sum;
}

// The glyphs a composite glyph is made of.
std::vector<quint16> componentsOf(const QByteArray& glyph)
{
    std::vector<quint16> out;
    // A negative contour count marks a composite. A glyph with no outline, such as a space, has no
    // data at all.
    if (glyph.size() < 10 || s16(glyph, 0) >= 0)
        return out;
    qsizetype at = 10;
    for (;;) {
        if (at + 4 > glyph.size())
            break;
        const quint16 flags = u16(glyph, at);
        out.push_back(u16(glyph, at + 2));
        // The flags and glyph number take 4 bytes; the two placement arguments follow, as words or
        // as bytes.
        at += 4 + ((flags & 0x0001) ? 4 : 2);
        // An optional scale comes next: one value, separate x and y values, or a 2 by 2 matrix. It
        // must be stepped over to reach the next component.
        if (flags & 0x0008)
            at += 2;
        else if (flags & 0x0040)
            at += 4;
        else if (flags & 0x0080)
            at += 8;
        if (!(flags & 0x0020))
            break;
    }
    return out;
}

} // namespace

PdfFont::PdfFont(const FontSpec& spec) : m_italic(spec.italic)
{
    QFont font = PageRenderer::fontFor(spec);
    // The metrics below are read from the font's tables in design units, so they don't depend on
    // this size.
    font.setPixelSize(1000);
    m_raw = QRawFont::fromFont(font);
    if (!m_raw.isValid())
        throw std::runtime_error("No font for " + spec.family.toStdString());
    const QByteArray head = m_raw.fontTable("head");
    const QByteArray hhea = m_raw.fontTable("hhea");
    const QByteArray hmtx = m_raw.fontTable("hmtx");
    // These sizes cover the furthest fields read from both tables: bytes 50 and 51 of head, 34 and
    // 35 of hhea.
    if (head.size() < 54 || hhea.size() < 36 || hmtx.isEmpty())
        throw std::runtime_error("The font " + spec.family.toStdString() + " has no TrueType outlines to embed");
    // Design units per em. Dividing by it gives fractions of the font size; the box and widths are
    // in thousandths, so 1024 of 2048 units becomes 500.
    const double units = u16(head, 18);
    for (int i = 0; i < 4; ++i)
        m_bbox[static_cast<size_t>(i)] = static_cast<int>(s16(head, 36 + 2 * i) * 1000 / units);
    m_ascent = s16(hhea, 4) / units;
    // The table stores depth below the baseline as a negative number; here it is kept positive.
    m_descent = -s16(hhea, 6) / units;
    m_lineSpacing = m_ascent + m_descent + s16(hhea, 8) / units;
    const int metrics = u16(hhea, 34);
    for (int code = 32; code < 256; ++code) {
        const char16_t ch = unicodeOf(code);
        if (!ch)
            continue;
        const QList<quint32> glyphs = m_raw.glyphIndexesForString(QString(QChar(ch)));
        const quint32 glyph = glyphs.isEmpty() ? 0 : glyphs.front();
        // Glyphs past the last full hmtx entry share its advance: with 3 entries, glyph 7 reads
        // entry 2, at byte 8.
        const int index = std::min<int>(static_cast<int>(glyph), metrics - 1);
        m_glyphOf[static_cast<size_t>(code)] = glyph;
        m_advance[static_cast<size_t>(code)] = u16(hmtx, 4 * index) / units;
        m_widths[static_cast<size_t>(code - 32)] = qRound(m_advance[static_cast<size_t>(code)] * 1000);
    }
    QString name = m_raw.familyName().remove(QLatin1Char(' '));
    if (spec.bold || spec.italic)
        name += QLatin1Char('-') + QString(spec.bold ? QStringLiteral("Bold") : QString())
            + QString(spec.italic ? QStringLiteral("Italic") : QString());
    // A subset's tag: six capitals, from the style.
    const char tag[] = {'E', 'S', 'T', 'Z', static_cast<char>('A' + (spec.bold ? 1 : 0) + (spec.italic ? 2 : 0)), 'A', 0};
    // Bold adds 1 and italic 2 to the tag's fifth letter, so the four styles get A to D.
    m_baseName = QByteArray(tag) + '+' + name.toLatin1();
}

void PdfFont::encode(const QString& text, std::string& out)
{
    out.clear();
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += static_cast<char>(u);
            continue;
        }
        // The position in the table gives the code: 0x20AC is found at 0 and becomes 0x80.
        // Characters outside the code page become a question mark, a surrogate pair two of them.
        const auto* at = std::find(std::begin(kHighCodes), std::end(kHighCodes), u);
        out += at != std::end(kHighCodes) && u ? static_cast<char>(0x80 + (at - std::begin(kHighCodes))) : '?';
    }
}

// Advances are fractions of an em, so the result is in the unit of size. The cast to uchar
// matters: where char is signed, byte 0xE9 would index below the array.
double PdfFont::width(std::string_view encoded, double size) const
{
    double w = 0;
    for (char c : encoded)
        w += m_advance[static_cast<uchar>(c)];
    return w * size;
}

void PdfFont::use(std::string_view encoded)
{
    for (char c : encoded)
        m_used[static_cast<uchar>(c)] = true;
}

// Glyphs keep their numbers and unused ones are only emptied, so the copied hmtx and cmap tables
// and the references inside composites stay valid.
QByteArray PdfFont::subsetFile() const
{
    QByteArray head = m_raw.fontTable("head");
    const QByteArray maxp = m_raw.fontTable("maxp");
    const QByteArray loca = m_raw.fontTable("loca");
    const QByteArray glyf = m_raw.fontTable("glyf");
    const bool longOffsets = s16(head, 50) == 1;
    const int glyphCount = u16(maxp, 4);
    // Short offsets are stored halved. A glyph ends where the next one starts, so the last glyph
    // needs the extra entry after it.
    auto offset = [&](int g) -> quint32 { return longOffsets ? u32(loca, 4 * g) : 2u * u16(loca, 2 * g); };
    auto glyphData = [&](int g) { return glyf.mid(offset(g), offset(g + 1) - offset(g)); };

    // Glyph 0 is the one shown for missing characters, so it is kept whatever the text.
    std::set<int> keep = {0};
    std::vector<int> pending;
    for (int code = 32; code < 256; ++code)
        if (m_used[static_cast<size_t>(code)])
            pending.push_back(static_cast<int>(m_glyphOf[static_cast<size_t>(code)]));
    while (!pending.empty()) {
        const int g = pending.back();
        pending.pop_back();
        // A glyph already kept is not expanded again, which also ends the loop if composites refer
        // to each other.
        if (g >= glyphCount || !keep.insert(g).second)
            continue;
        for (quint16 part : componentsOf(glyphData(g)))
            pending.push_back(part);
    }
    QByteArray newGlyf, newLoca;
    for (int g = 0; g < glyphCount; ++g) {
        // The offset is written before the data, so a dropped glyph has the same offset as its
        // successor and a length of zero.
        put32(newLoca, static_cast<quint32>(newGlyf.size()));
        if (keep.count(g)) {
            newGlyf.append(glyphData(g));
            newGlyf.append(QByteArray((4 - newGlyf.size() % 4) % 4, '\0'));
        }
    }
    put32(newLoca, static_cast<quint32>(newGlyf.size()));
    head[8] = head[9] = head[10] = head[11] = 0;   // checkSumAdjustment: not needed by PDF readers
    // The new offsets are full 32-bit values, so the format field must say so even if the font
    // came with short ones.
    head[50] = 0;
    head[51] = 1;   // long offsets

    // The map sorts by tag, the order the table directory requires.
    std::map<QByteArray, QByteArray> tables = {{"glyf", newGlyf}, {"loca", newLoca}, {"head", head}, {"maxp", maxp}};
    for (const char* tag : {"cmap", "cvt ", "fpgm", "hhea", "hmtx", "name", "OS/2", "post", "prep"}) {
        const QByteArray t = m_raw.fontTable(tag);
        if (!t.isEmpty())
            tables[QByteArray(tag)] = t;
    }
    const auto count = static_cast<quint16>(tables.size());
    // Search fields of the font header, built on the largest power of two within the table count:
    // 11 tables give 8 and 3, so 128, 3 and 48 are written.
    quint16 power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray file;
    put32(file, 0x00010000);
    put16(file, count);
    put16(file, static_cast<quint16>(power * 16));
    put16(file, log2);
    put16(file, static_cast<quint16>(count * 16 - power * 16));
    // Table offsets count from the start of the file, past the 12-byte header and 16 bytes per
    // directory entry: with 13 tables the first is at 220.
    quint32 at = 12 + 16u * count;
    QByteArray body;
    for (const auto& [tag, data] : tables) {
        file.append(tag);
        put32(file, checksum(data));
        put32(file, at + static_cast<quint32>(body.size()));
        // The length recorded leaves out the padding that aligns the next table to four bytes.
        put32(file, static_cast<quint32>(data.size()));
        body.append(data);
        body.append(QByteArray((4 - body.size() % 4) % 4, '\0'));
    }
    return file + body;
}

} // namespace est03::report
