#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

#include "platform/report/Paginator.h"

namespace est03::report {

// The laid-out pages of a report, kept compact for the preview and the
// printer: fonts, colours and pictures in tables, all text in one buffer,
// every item a few dozen bytes. It fills page by page as the report is laid
// out, so the first pages can be shown before the last one exists; page
// counts read "..." until the report is complete.
class PageStore : public PageSink {
public:
    explicit PageStore(QSizeF pageSize);
    static std::shared_ptr<PageStore> from(const PageModel& model);

    QSizeF pageSize() const { return m_pageSize; }
    int count() const { return static_cast<int>(m_pages.size()); }
    bool complete() const { return m_complete; }
    const std::vector<OutlineNode>& outline() const { return m_outline; }

    // A page (from 0) as the painter draws it.
    Page at(int index) const;
    // What the store holds, in bytes (for the measurements).
    size_t bytes() const;

    void page(Page&& page) override;
    void finish(const std::vector<int>& sectionPages, std::vector<OutlineNode> outline) override;

private:
    struct Item {
        float x, y, w, h;
        float lineWidth;
        quint32 text, length;   // in the text buffer
        quint16 font, colour, fill, image;   // table indexes; image 0 is none
        quint16 alignment;
        qint16 countSection;
        quint8 kind;
        bool checked;
    };
    struct Entry {
        quint32 first, count;   // items
        int number, absoluteNumber;
    };

    quint16 fontIndex(const FontSpec& font);
    quint16 colourIndex(QRgb colour);
    quint16 imageIndex(const QImage& image);
    quint32 addText(const QString& text);

    QSizeF m_pageSize;
    std::vector<Entry> m_pages;
    std::vector<Item> m_items;
    QString m_text;
    std::vector<FontSpec> m_fonts;
    std::vector<QRgb> m_colours;
    std::vector<QImage> m_images;
    std::vector<size_t> m_imageKeys;
    std::vector<quint32> m_waitingCounts;   // items whose text waits for a page count
    std::vector<OutlineNode> m_outline;
    bool m_complete = false;
};

} // namespace est03::report
