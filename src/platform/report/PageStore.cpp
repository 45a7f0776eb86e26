/*
 * Packs pages into flat arrays as they arrive and rebuilds them on request. page() appends an
 * Entry with the range of its items, and each Item points into the shared text buffer and the
 * font, colour and image tables. finish() comes after the last page: it fills in the texts that
 * wait for a page count, replaces the outline gathered so far and marks the store complete. at()
 * works before and after that.
 */
#include "platform/report/PageStore.h"

#include <QHash>
#include <algorithm>

namespace est03::report {

PageStore::PageStore(QSizeF pageSize) : m_pageSize(pageSize)
{
    m_images.emplace_back();   // index 0: no picture
    m_imageKeys.push_back(0);
}

std::shared_ptr<PageStore> PageStore::from(const PageModel& model)
{
    auto store = std::make_shared<PageStore>(model.pageSize);
    for (const Page& page : model.pages)
        store->page(Page(page));
    // The empty list requires that no item of the model still waits for a count, since finish()
    // would index into it; a model returned by Paginator::run has them all filled in.
    store->finish({}, model.outline);
    return store;
}

// Returns the place of an equal font, adding it if there is none. Entries are not removed or
// reordered, so the indexes in stored items stay valid. They are 16 bits wide, which limits a
// table to 65536 entries.
quint16 PageStore::fontIndex(const FontSpec& font)
{
    const auto it = std::find(m_fonts.begin(), m_fonts.end(), font);
    if (it != m_fonts.end())
        return static_cast<quint16>(it - m_fonts.begin());
    m_fonts.push_back(font);
    return static_cast<quint16>(m_fonts.size() - 1);
}

quint16 PageStore::colourIndex(QRgb colour)
{
    const auto it = std::find(m_colours.begin(), m_colours.end(), colour);
    if (it != m_colours.end())
        return static_cast<quint16>(it - m_colours.begin());
    m_colours.push_back(colour);
    return static_cast<quint16>(m_colours.size() - 1);
}

quint16 PageStore::imageIndex(const QImage& image)
{
    if (image.isNull())
        return 0;
    // The same picture on every page (the logo) is kept once.
    const size_t key = qHashBits(image.constBits(), static_cast<size_t>(image.sizeInBytes()),
                                 static_cast<size_t>(image.width()) * 131 + static_cast<size_t>(image.height()));
    // Different pictures can share a key, so the full comparison decides and the key only spares
    // most of that work. Slot 0 is the empty placeholder and is passed over.
    for (size_t i = 1; i < m_imageKeys.size(); ++i)
        if (m_imageKeys[i] == key && m_images[i] == image)
            return static_cast<quint16>(i);
    m_images.push_back(image);
    m_imageKeys.push_back(key);
    return static_cast<quint16>(m_images.size() - 1);
}

quint32 PageStore::addText(const QString& text)
{
    const auto at = static_cast<quint32>(m_text.size());
    m_text += text;
    return at;
}

void PageStore::page(Page&& page)
{
    // Taken before the loop appends: with 120 items stored, a page of 30 gets first 120 and count
    // 30, and at() reads items 120 to 149.
    Entry entry{static_cast<quint32>(m_items.size()), static_cast<quint32>(page.items.size()), page.number,
                page.absoluteNumber};
    for (const Primitive& p : page.items) {
        // The band name has no place in Item, so pages from at() come back without it.
        Item item{};
        item.x = static_cast<float>(p.rect.x());
        item.y = static_cast<float>(p.rect.y());
        item.w = static_cast<float>(p.rect.width());
        item.h = static_cast<float>(p.rect.height());
        item.lineWidth = static_cast<float>(p.lineWidth);
        item.text = addText(p.text);
        item.length = static_cast<quint32>(p.text.size());
        item.font = fontIndex(p.font);
        item.colour = colourIndex(p.color.rgba());
        item.fill = colourIndex(p.fill.rgba());
        item.image = imageIndex(p.image);
        item.alignment = static_cast<quint16>(p.alignment);
        item.countSection = static_cast<qint16>(p.countSection);
        item.kind = static_cast<quint8>(p.kind);
        item.checked = p.checked;
        // This must run before the push_back below, while m_items.size() is still this item's own
        // index.
        if (p.countSection >= 0)
            m_waitingCounts.push_back(static_cast<quint32>(m_items.size()));
        m_items.push_back(item);
    }
    m_pages.push_back(entry);
    m_outline.insert(m_outline.end(), page.outline.begin(), page.outline.end());
}

void PageStore::finish(const std::vector<int>& sectionPages, std::vector<OutlineNode> outline)
{
    for (quint32 index : m_waitingCounts) {
        Item& item = m_items[index];
        const QString text = m_text.mid(item.text, item.length)
                                 .arg(sectionPages[static_cast<size_t>(item.countSection)]);
        // The filled-in text may differ in length, so it goes to the end of the buffer and the old
        // characters stay there unused.
        item.text = addText(text);
        item.length = static_cast<quint32>(text.size());
        // From here on at() returns the text as it is, without putting in "...".
        item.countSection = -1;
    }
    m_waitingCounts.clear();
    m_waitingCounts.shrink_to_fit();
    m_outline = std::move(outline);
    m_complete = true;
}

Page PageStore::at(int index) const
{
    Page page;
    // An index out of range gives an empty page with number 0.
    if (index < 0 || index >= count())
        return page;
    const Entry& e = m_pages[static_cast<size_t>(index)];
    page.number = e.number;
    page.absoluteNumber = e.absoluteNumber;
    page.items.reserve(e.count);
    for (quint32 i = e.first; i < e.first + e.count; ++i) {
        const Item& item = m_items[i];
        Primitive p;
        p.kind = static_cast<Primitive::Kind>(item.kind);
        p.rect = QRectF(item.x, item.y, item.w, item.h);
        p.lineWidth = item.lineWidth;
        p.text = m_text.mid(item.text, item.length);
        if (item.countSection >= 0)
            p.text = p.text.arg(QStringLiteral("..."));   // the count is not known yet
        p.font = m_fonts[item.font];
        p.color = QColor::fromRgba(m_colours[item.colour]);
        p.fill = QColor::fromRgba(m_colours[item.fill]);
        p.image = m_images[item.image];
        p.alignment = item.alignment;
        p.checked = item.checked;
        page.items.push_back(std::move(p));
    }
    return page;
}

// Counts reserved capacity, not just the part in use; the font and colour tables and the outline
// are left out.
size_t PageStore::bytes() const
{
    size_t images = 0;
    for (const QImage& image : m_images)
        images += static_cast<size_t>(image.sizeInBytes());
    return m_items.capacity() * sizeof(Item) + m_pages.capacity() * sizeof(Entry)
        + static_cast<size_t>(m_text.capacity()) * sizeof(QChar) + images;
}

} // namespace est03::report
