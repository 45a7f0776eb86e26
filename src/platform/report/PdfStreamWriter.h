#pragma once

#include <QColor>
#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/Paginator.h"

namespace est03::report {

class PdfFont;
struct OutlineEntry;

// Writes a report's pages to a PDF file as they close, so memory stays flat
// however long the report: each page's content goes out at once; the page
// counts ("Página 5 de 312") are small forms drawn where the count goes and
// written when the count is known; the fonts (the used glyphs only) and the
// page tree come last, with the outline (the pages and the groups that start
// on them) and the creation date. Text is real text in an embedded font, searchable and
// selectable. The bytes go to a sink its owner provides (a file), which
// throws when they cannot be written.
class PdfStreamWriter : public PageSink {
public:
    using Sink = std::function<void(std::string_view bytes)>;

    PdfStreamWriter(Sink out, QSizeF pageSizeMm, const QString& title = {});
    ~PdfStreamWriter() override;

    void page(Page&& page) override;
    void finish(const std::vector<int>& sectionPages, std::vector<OutlineNode> outline) override;

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    // The creation date the file states (the time it is written, unless set).
    void setCreated(const QDateTime& created) { m_created = created; }

private:
    struct FontSlot;
    class Deflater;
    // A page-count text waiting for its count: its form and how it prints.
    struct CountText {
        int object;
        int section;
        Primitive item;
    };

    // What the content stream being written has set, so it is not set again.
    struct State {
        const FontSlot* font = nullptr;
        double size = 0;
        QRgb fill = 0xFF000000;   // black, the default
    };

    // Outline entries of one level: their first and last objects, and how many
    // entries show with them and all below them open.
    struct OutlineLevel {
        int first, last, shown;
    };
    OutlineLevel writeOutline(const std::vector<OutlineEntry>& entries, int parent);
    void fillColour(std::string& out, const QColor& colour);
    int reserve();
    void beginObject(int object);
    void writeStream(int object, const std::string& dict, std::string_view data, bool compress);
    void append(std::string_view bytes);
    void flush();
    FontSlot& fontFor(const FontSpec& spec);
    int imageFor(const QImage& image);
    // Text at a rectangle, in PDF units, into a content stream.
    void text(std::string& out, const Primitive& item, double left, double bottom, std::string& fontsUsed);

    std::unique_ptr<Deflater> m_deflate;
    Sink m_out;
    std::string m_buffer;
    qint64 m_written = 0;
    std::vector<qint64> m_offsets;   // by object number; 0 for a reserved one not yet written
    std::vector<int> m_pages;
    std::vector<std::unique_ptr<FontSlot>> m_fonts;
    std::map<size_t, int> m_images;   // by content hash
    std::vector<CountText> m_counts;
    double m_width, m_height;         // points
    QString m_title;
    QDateTime m_created;
    State m_state;
    std::string m_encoded;   // the text being drawn, in the font's encoding
};

} // namespace est03::report
