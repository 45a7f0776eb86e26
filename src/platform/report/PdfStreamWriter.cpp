/*
 * Turns laid-out pages into a PDF byte stream that is appended front to back and never revisited.
 * reserve() hands out object numbers, so an object can be referenced before its bytes exist, and
 * beginObject() notes where it lands for the closing cross-reference table. page() draws into a
 * local string, emitting new images as it meets them, then writes the content and the page object.
 * Fonts and page-count forms gather in m_fonts and m_counts until finish() writes them, followed
 * by the page tree, outline, info, catalog and trailer. No page may follow finish().
 */
#include "platform/report/PdfStreamWriter.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <charconv>
#include <stdexcept>
#include <zlib.h>

#include "platform/report/OutlineTree.h"
#include "platform/report/PdfFont.h"

namespace est03::report {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr int kCatalog = 1, kPageTree = 2, kInfo = 3;
constexpr int kWordWrap = 0x1000;   // Qt::TextWordWrap

// A number as PDF writes it: at most two decimals, no exponent.
void num(std::string& out, double v)
{
    // Works in whole hundredths: 3.07 becomes 307 and prints as "3.07", -0.5 prints as "-0.5", and
    // -0.001 rounds to 0 and so gets no minus sign.
    long long scaled = std::llround(v * 100);
    if (scaled < 0) {
        out += '-';
        scaled = -scaled;
    }
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, scaled / 100);
    out.append(buf, end);
    if (const long long cents = scaled % 100) {
        out += '.';
        out += static_cast<char>('0' + cents / 10);
        if (cents % 10)
            out += static_cast<char>('0' + cents % 10);
    }
    // The trailing space separates this operand from the next operand or operator, so callers add
    // none.
    out += ' ';
}

void colour(std::string& out, const QColor& c, const char* op)
{
    num(out, c.redF());
    num(out, c.greenF());
    num(out, c.blueF());
    out += op;
    out += '\n';
}

std::string ref(int object)
{
    return std::to_string(object) + " 0 R";
}

} // namespace

// One compressor for every stream of the file: setting one up costs more
// than compressing a page.
class PdfStreamWriter::Deflater {
public:
    Deflater()
    {
        if (deflateInit(&m_z, 1) != Z_OK)
            throw std::runtime_error("Cannot start the PDF compressor");
    }
    ~Deflater() { deflateEnd(&m_z); }

    // The result lives in m_out and is overwritten by the next call, so it must be used up before
    // another stream is compressed.
    const std::string& operator()(std::string_view data)
    {
        deflateReset(&m_z);
        // deflateBound gives room for the worst case, so one Z_FINISH call has to reach the end of
        // the stream; any other result is an error.
        m_out.resize(deflateBound(&m_z, static_cast<uLong>(data.size())));
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        m_z.avail_in = static_cast<uInt>(data.size());
        m_z.next_out = reinterpret_cast<Bytef*>(m_out.data());
        m_z.avail_out = static_cast<uInt>(m_out.size());
        if (deflate(&m_z, Z_FINISH) != Z_STREAM_END)
            throw std::runtime_error("Cannot compress a PDF stream");
        m_out.resize(m_out.size() - m_z.avail_out);
        return m_out;
    }

private:
    z_stream m_z{};
    std::string m_out;
};

namespace {

// A PDF text string in UTF-16, big-endian, after the byte order mark: "A" becomes <FEFF0041>. Hex
// needs no escaping, and a character outside the basic plane goes out as its two surrogates.
std::string hexText(const QString& text)
{
    std::string out = "<FEFF";
    static const char* digits = "0123456789ABCDEF";
    for (QChar c : text)
        for (int shift : {12, 8, 4, 0})
            out += digits[(c.unicode() >> shift) & 0xF];
    return out + ">";
}

} // namespace

// A font in use. Its object number is reserved at first use so pages can refer to it, but the
// object is written in finish(), once its used glyphs are known.
struct PdfStreamWriter::FontSlot {
    FontSpec spec;
    int object;
    std::string name;   // "/F3"
    PdfFont font;
};

PdfStreamWriter::PdfStreamWriter(Sink out, QSizeF pageSizeMm, const QString& title)
    : m_deflate(std::make_unique<Deflater>()), m_out(std::move(out)), m_width(pageSizeMm.width() * kPointsPerMm),
      m_height(pageSizeMm.height() * kPointsPerMm), m_title(title), m_created(QDateTime::currentDateTime())
{
    // Slot 0 stands for the table's free entry and 1 to 3 for the fixed objects, so the first
    // reserve() returns 4. Pages can thus name the page tree as their parent long before it is
    // written.
    m_offsets.assign(kInfo + 1, 0);
    m_buffer.reserve(1 << 20);
    // The comment line of bytes above 127 tells transfer tools that the file is binary.
    append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

// Defined here, where Deflater and FontSlot are complete types. It does not flush: without
// finish(), bytes still in m_buffer never reach the sink.
PdfStreamWriter::~PdfStreamWriter() = default;

int PdfStreamWriter::reserve()
{
    m_offsets.push_back(0);
    return static_cast<int>(m_offsets.size()) - 1;
}

void PdfStreamWriter::append(std::string_view bytes)
{
    m_buffer += bytes;
    if (m_buffer.size() > (1 << 20))
        flush();
}

void PdfStreamWriter::flush()
{
    if (m_buffer.empty())
        return;
    // If the sink throws, m_written and the buffer stay as they were, since both change after the
    // call.
    m_out(m_buffer);
    m_written += static_cast<qint64>(m_buffer.size());
    m_buffer.clear();
}

void PdfStreamWriter::beginObject(int object)
{
    // The offset counts the bytes already handed to the sink plus those still buffered, so it must
    // be taken before the object's first byte is appended.
    m_offsets[static_cast<size_t>(object)] = m_written + static_cast<qint64>(m_buffer.size());
    append(std::to_string(object) + " 0 obj\n");
}

void PdfStreamWriter::writeStream(int object, const std::string& dict, std::string_view data, bool compress)
{
    // Compressing first makes the length known before the dictionary goes out. The view may point
    // into the compressor's buffer, which stays untouched until the body is appended.
    const std::string_view body = compress ? std::string_view((*m_deflate)(data)) : data;
    beginObject(object);
    append("<< /Length " + std::to_string(body.size()) + (compress ? " /Filter /FlateDecode" : "") + dict
           + " >>\nstream\n");
    append(body);
    append("\nendstream\nendobj\n");
}

PdfStreamWriter::FontSlot& PdfStreamWriter::fontFor(const FontSpec& spec)
{
    for (auto& slot : m_fonts)
        if (slot->spec == spec)
            return *slot;
    // Sizes share one font: only the family and the style make another.
    for (auto& slot : m_fonts)
        if (slot->spec.family == spec.family && slot->spec.bold == spec.bold && slot->spec.italic == spec.italic)
            return *slot;
    // Slots are held by pointer so that their addresses survive growth of m_fonts: text() keeps a
    // reference and m_state.font a pointer to one.
    auto slot = std::make_unique<FontSlot>(
        FontSlot{spec, reserve(), "/F" + std::to_string(m_fonts.size() + 1), PdfFont(spec)});
    m_fonts.push_back(std::move(slot));
    return *m_fonts.back();
}

int PdfStreamWriter::imageFor(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // The dimensions seed the hash, so that pictures with the same bytes but another shape can be
    // told apart. A picture repeated on many pages, such as a logo, is then stored once.
    const size_t key = qHashBits(rgb.constBits(), static_cast<size_t>(rgb.sizeInBytes()),
                                 static_cast<size_t>(rgb.width()) * 131 + static_cast<size_t>(rgb.height()));
    if (const auto it = m_images.find(key); it != m_images.end())
        return it->second;
    std::string pixels;
    pixels.reserve(static_cast<size_t>(rgb.width() * rgb.height() * 3));
    // QImage pads each row to a multiple of four bytes while PDF expects none, so rows are copied
    // one by one: at 5 pixels wide, 15 bytes are taken from a row of 16.
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), static_cast<size_t>(rgb.width()) * 3);
    const int object = reserve();
    writeStream(object,
                " /Type /XObject /Subtype /Image /Width " + std::to_string(rgb.width()) + " /Height "
                    + std::to_string(rgb.height()) + " /ColorSpace /DeviceRGB /BitsPerComponent 8",
                pixels, true);
    m_images[key] = object;
    return object;
}

void PdfStreamWriter::text(std::string& out, const Primitive& item, double left, double bottom, std::string& fontsUsed)
{
    FontSlot& slot = fontFor(item.font);
    // The space after the name keeps "/F1" from matching inside "/F10".
    if (fontsUsed.find(slot.name + " ") == std::string::npos)
        fontsUsed += slot.name + " " + ref(slot.object) + " ";
    const double size = item.font.pointSize;
    const PdfFont& font = slot.font;
    const double width = item.rect.width() * kPointsPerMm;
    const double height = item.rect.height() * kPointsPerMm;
    // The lines to draw: the text, or its words wrapped to the width.
    std::string& all = m_encoded;
    PdfFont::encode(item.text, all);
    std::vector<std::string_view> lines;
    if (item.alignment & kWordWrap) {
        // Words wrapped greedily, each paragraph on new lines.
        size_t start = 0;
        // The <= lets empty text, or text ending in a newline, yield an empty last line, so lines
        // is never empty below.
        while (start <= all.size()) {
            const size_t end = std::min(all.find('\n', start), all.size());
            size_t lineStart = start, lastBreak = std::string::npos;
            // Each space or paragraph end closes a word. If the line up to there is too wide, it
            // is cut at the previous break: with room for five equal letters, "aa bb cc" is found
            // too wide at its end, "aa bb" is pushed and "cc" starts the next line. A word wider
            // than the rectangle is not split and runs over.
            for (size_t at = start; at <= end; ++at) {
                if (at < end && all[at] != ' ')
                    continue;
                if (lastBreak != std::string::npos
                    && font.width(std::string_view(all).substr(lineStart, at - lineStart), size) > width) {
                    lines.push_back(std::string_view(all).substr(lineStart, lastBreak - lineStart));
                    lineStart = lastBreak + 1;
                }
                lastBreak = at;
            }
            lines.push_back(std::string_view(all).substr(lineStart, end - lineStart));
            start = end + 1;
        }
    } else {
        lines.push_back(all);
    }
    const double spacing = font.lineSpacing(size);
    // Height from the first line's ascent to the last line's descent. With an ascent of 0.9, a
    // descent of 0.2 and a spacing of 1.15, three lines at size 10 take 9 + 2 + 23 = 34 points.
    const double block = font.ascent(size) + font.descent(size) + spacing * static_cast<double>(lines.size() - 1);
    double top = bottom + height;   // from the top of the rectangle, downwards
    if (item.alignment & Qt::AlignBottom)
        top = bottom + block;
    else if (item.alignment & Qt::AlignVCenter)
        top = bottom + (height + block) / 2;
    out += "BT ";
    // Font and size outlast ET within a content stream, so Tf is repeated only when one of them
    // changes.
    if (m_state.font != &slot || m_state.size != size) {
        out += slot.name;
        out += ' ';
        num(out, size);
        out += "Tf ";
        m_state.font = &slot;
        m_state.size = size;
    }
    fillColour(out, item.color);
    double baseline = top - font.ascent(size);
    for (std::string_view line : lines) {
        // Must happen for each drawn line, because the embedded subset holds just the glyphs
        // marked here.
        slot.font.use(line);
        const double w = font.width(line, size);
        double x = left;
        if (item.alignment & Qt::AlignRight)
            x = left + width - w;
        else if (item.alignment & Qt::AlignHCenter)
            x = left + (width - w) / 2;
        // Tm sets an absolute position, so each line is placed on its own and not relative to the
        // one before.
        out += "1 0 0 1 ";
        num(out, x);
        num(out, baseline);
        out += "Tm (";
        for (char c : line) {
            if (c == '(' || c == ')' || c == '\\')
                out += '\\';
            // A bare carriage return in a PDF string would be read as a line feed. One left before
            // a newline by the wrapping above is drawn as a space.
            out += c == '\r' ? ' ' : c;
        }
        out += ") Tj\n";
        baseline -= spacing;
    }
    out += "ET\n";
}

void PdfStreamWriter::fillColour(std::string& out, const QColor& c)
{
    if (m_state.fill == c.rgba())
        return;
    m_state.fill = c.rgba();
    colour(out, c, "rg");
}

void PdfStreamWriter::page(Page&& page)
{
    m_state = {};   // every content stream starts from the default state
    std::string c;
    c.reserve(16384);
    std::string fonts, xobjects;
    for (const Primitive& p : page.items) {
        const double x = p.rect.x() * kPointsPerMm;
        const double w = p.rect.width() * kPointsPerMm;
        const double h = p.rect.height() * kPointsPerMm;
        // PDF measures upwards from the bottom of the page. On a page 297 mm high, an item at y 10
        // mm and 5 mm high has its top at 287 mm, about 813.5 points, and its bottom at 282 mm,
        // about 799.4.
        const double top = m_height - p.rect.y() * kPointsPerMm;
        const double bottom = top - h;
        auto rectangle = [&] {
            num(c, x);
            num(c, bottom);
            num(c, w);
            num(c, h);
            c += "re ";
        };
        switch (p.kind) {
        case Primitive::Kind::Text:
            if (p.fill.alpha() > 0) {
                fillColour(c, p.fill);
                rectangle();
                c += "f\n";
            }
            // Checked after the fill, so a text item without text still paints its background.
            if (p.text.isEmpty())
                break;
            if (p.countSection >= 0) {
                // Drawn by a form written once the count is known.
                const int form = reserve();
                const std::string name = "/C" + std::to_string(form);
                xobjects += name + " " + ref(form) + " ";
                // The form draws its text from the origin, and this matrix moves it to the item's
                // bottom-left corner.
                c += "q 1 0 0 1 ";
                num(c, x);
                num(c, bottom);
                c += "cm " + name + " Do Q\n";
                Primitive waiting = p;
                m_counts.push_back({form, p.countSection, std::move(waiting)});
                fontFor(p.font);
                break;
            }
            text(c, p, x, bottom, fonts);
            break;
        case Primitive::Kind::Line:
            num(c, std::max(0.1, p.lineWidth) * kPointsPerMm);
            c += "w ";
            colour(c, p.color, "RG");
            num(c, x);
            num(c, top);
            c += "m ";
            // Taller than wide means a vertical line along the left edge; otherwise it is
            // horizontal along the top edge.
            if (p.rect.height() > p.rect.width()) {
                num(c, x);
                num(c, bottom);
            } else {
                num(c, x + w);
                num(c, top);
            }
            c += "l S\n";
            break;
        case Primitive::Kind::Rect:
            num(c, std::max(0.1, p.lineWidth) * kPointsPerMm);
            c += "w ";
            colour(c, p.color, "RG");
            if (p.fill.alpha() > 0) {
                fillColour(c, p.fill);
                rectangle();
                c += "B\n";
            } else {
                rectangle();
                c += "S\n";
            }
            break;
        case Primitive::Kind::Image: {
            if (p.image.isNull())
                break;
            // May write the image object at once. That is possible in mid-page because the page's
            // own content is still in c and no other object is open.
            const int image = imageFor(p.image);
            const std::string name = "/Im" + std::to_string(image);
            if (xobjects.find(name + " ") == std::string::npos)
                xobjects += name + " " + ref(image) + " ";
            // An image fills the unit square, so the matrix scales it to w by h and moves it to
            // the corner; q and Q keep that matrix from the items that follow.
            c += "q ";
            num(c, w);
            c += "0 0 ";
            num(c, h);
            num(c, x);
            num(c, bottom);
            c += "cm " + name + " Do Q\n";
            break;
        }
        case Primitive::Kind::CheckBox:
            c += "0.5 w ";
            colour(c, p.color, "RG");
            rectangle();
            c += "S\n";
            // The check mark is a cross made of the box's two diagonals.
            if (p.checked) {
                num(c, x);
                num(c, top);
                c += "m ";
                num(c, x + w);
                num(c, bottom);
                c += "l ";
                num(c, x);
                num(c, bottom);
                c += "m ";
                num(c, x + w);
                num(c, top);
                c += "l S\n";
            }
            break;
        }
    }
    const int content = reserve();
    writeStream(content, {}, c, true);
    const int object = reserve();
    beginObject(object);
    std::string dict = "<< /Type /Page /Parent " + ref(kPageTree) + " /MediaBox [0 0 ";
    num(dict, m_width);
    num(dict, m_height);
    dict += "] /Resources << /Font << " + fonts + ">> /XObject << " + xobjects + ">> >> /Contents " + ref(content)
        + " >>\nendobj\n";
    append(dict);
    m_pages.push_back(object);
}

namespace {

// PDF's date string: D:YYYYMMDDHHmmSS and the offset from UTC, +HH'mm'.
std::string pdfDate(const QDateTime& time)
{
    // The sign is split off first so that the division works on a positive number: an offset of
    // -210 minutes gives "-03'30'".
    const int offset = time.offsetFromUtc() / 60;
    const int minutes = offset < 0 ? -offset : offset;
    return (time.toString(QStringLiteral("(D:yyyyMMddHHmmss")) + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
            + QStringLiteral("%1'%2')").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0')))
        .toStdString();
}

} // namespace

PdfStreamWriter::OutlineLevel PdfStreamWriter::writeOutline(const std::vector<OutlineEntry>& entries, int parent)
{
    // All siblings get their numbers first, since each entry names its neighbours through /Prev
    // and /Next.
    std::vector<int> objects;
    for (size_t i = 0; i < entries.size(); ++i)
        objects.push_back(reserve());
    OutlineLevel level{objects.empty() ? 0 : objects.front(), objects.empty() ? 0 : objects.back(), 0};
    for (size_t i = 0; i < entries.size(); ++i) {
        const OutlineEntry& e = entries[i];
        std::string dict = "<< /Title " + hexText(e.text) + " /Parent " + ref(parent);
        if (i > 0)
            dict += " /Prev " + ref(objects[i - 1]);
        if (i + 1 < entries.size())
            dict += " /Next " + ref(objects[i + 1]);
        // Children are written before their parent's object is begun, so objects never nest and
        // the parent knows its first and last child.
        const OutlineLevel below = writeOutline(e.children, objects[i]);
        if (below.shown)
            dict += " /First " + ref(below.first) + " /Last " + ref(below.last) + " /Count " + std::to_string(below.shown);
        // An entry with two childless children adds 1 + 2 = 3 to its level.
        level.shown += 1 + below.shown;
        // Entry pages count from 1, so page 1 is m_pages[0]; the number must lie within the pages
        // written.
        dict += " /Dest [" + ref(m_pages[static_cast<size_t>(e.page - 1)]) + " /Fit] >>\nendobj\n";
        beginObject(objects[i]);
        append(dict);
    }
    return level;
}

void PdfStreamWriter::finish(const std::vector<int>& sectionPages, std::vector<OutlineNode> outline)
{
    // The page counts, now that they are known.
    for (CountText& waiting : m_counts) {
        Primitive& p = waiting.item;
        // The text still holds a placeholder such as %1, which the page count of its section
        // replaces.
        p.text = p.text.arg(sectionPages[static_cast<size_t>(waiting.section)]);
        std::string c, fonts;
        m_state = {};
        // This must come before the fonts are written: the count may bring in digits that no page
        // has used, and text() marks them for the subset.
        text(c, p, 0, 0, fonts);
        writeStream(waiting.object,
                    " /Type /XObject /Subtype /Form /BBox [-2000 -2000 2000 2000] /Resources << /Font << " + fonts
                        + ">> >>",
                    c, false);
    }
    m_counts.clear();
    // The fonts: the glyphs the pages used.
    for (auto& slot : m_fonts) {
        const QByteArray file = slot->font.subsetFile();
        const int fontFile = reserve(), descriptor = reserve();
        writeStream(fontFile, " /Length1 " + std::to_string(file.size()),
                    std::string_view(file.constData(), static_cast<size_t>(file.size())), true);
        const auto box = slot->font.boundingBox();
        const std::string name = "/" + slot->font.baseName().toStdString();
        beginObject(descriptor);
        // Flag 32 marks a nonsymbolic font and 64 an italic one, hence 96 for both. Metrics are in
        // thousandths of the size, and the descent, positive in PdfFont, is negated for PDF.
        append("<< /Type /FontDescriptor /FontName " + name + " /Flags " + std::string(slot->spec.italic ? "96" : "32")
             + " /FontBBox [" + std::to_string(box[0]) + " " + std::to_string(box[1]) + " " + std::to_string(box[2])
             + " " + std::to_string(box[3]) + "] /ItalicAngle " + std::to_string(slot->font.italicAngle())
             + " /Ascent " + std::to_string(qRound(slot->font.ascent(1000))) + " /Descent "
             + std::to_string(-qRound(slot->font.descent(1000))) + " /CapHeight 700 /StemV 80 /FontFile2 "
             + ref(fontFile) + " >>\nendobj\n");
        std::string widths;
        for (int w : slot->font.widths())
            widths += std::to_string(w) + " ";
        beginObject(slot->object);
        append("<< /Type /Font /Subtype /TrueType /BaseFont " + name
             + " /FirstChar 32 /LastChar 255 /Encoding /WinAnsiEncoding /Widths [" + widths + "] /FontDescriptor "
             + ref(descriptor) + " >>\nendobj\n");
    }
    std::string kids;
    for (int page : m_pages)
        kids += ref(page) + " ";
    beginObject(kPageTree);
    append("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(m_pages.size()) + " >>\nendobj\n");
    // The outline: the pages and the groups that start on them, as the preview lists them.
    const int outlineRoot = reserve();
    const OutlineLevel top = writeOutline(OutlineTree::build(pageCount(), outline), outlineRoot);
    beginObject(outlineRoot);
    append("<< /Type /Outlines"
           + (top.shown ? " /First " + ref(top.first) + " /Last " + ref(top.last) : std::string()) + " /Count "
           + std::to_string(top.shown) + " >>\nendobj\n");
    beginObject(kInfo);
    append("<< /Producer (EST03) /Creator (EST03) /Title " + hexText(m_title) + " /CreationDate "
         + pdfDate(m_created) + " >>\nendobj\n");
    beginObject(kCatalog);
    append("<< /Type /Catalog /Pages " + ref(kPageTree) + " /Outlines " + ref(outlineRoot)
         + " /PageMode /UseOutlines >>\nendobj\n");
    // Taken before the table is appended, because startxref must point at its first byte.
    const qint64 xref = m_written + static_cast<qint64>(m_buffer.size());
    std::string table = "xref\n0 " + std::to_string(m_offsets.size()) + "\n0000000000 65535 f \n";
    char line[32];
    // No reserve() may come after this point, and each reserved number must have been begun, or
    // its entry would carry offset 0. An entry is exactly 20 bytes, as the format demands: 10
    // digits, a space, 5 digits, a space, the letter, a space and the newline.
    for (size_t i = 1; i < m_offsets.size(); ++i) {
        std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(m_offsets[i]));
        table += line;
    }
    append(table);
    append("trailer\n<< /Size " + std::to_string(m_offsets.size()) + " /Root " + ref(kCatalog) + " /Info " + ref(kInfo)
         + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
    flush();
}

} // namespace est03::report
