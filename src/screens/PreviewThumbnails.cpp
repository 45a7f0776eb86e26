/*
 * Serves report pages to a view as numbered thumbnails, painted on demand and cached by row. The
 * row count is a snapshot of the store's size, so pages added later appear only when refresh()
 * announces them.
 */
#include "screens/PreviewThumbnails.h"

#include <QPainter>

#include "platform/report/PageRenderer.h"
#include "platform/report/PageStore.h"

namespace est03 {

PreviewThumbnails::PreviewThumbnails(QObject* parent) : QAbstractListModel(parent) {}

void PreviewThumbnails::setPages(std::shared_ptr<const report::PageStore> pages)
{
    beginResetModel();
    m_pages = std::move(pages);
    m_rows = m_pages ? m_pages->count() : 0;
    // The cache is keyed by row alone, so pictures of the former pages would show up for the new
    // ones.
    m_drawn.clear();
    endResetModel();
}

void PreviewThumbnails::refresh()
{
    const int now = m_pages ? m_pages->count() : 0;
    if (now <= m_rows)
        return;
    // The last row is inclusive: growing from 3 to 5 pages inserts rows 3 to 4.
    beginInsertRows({}, m_rows, now - 1);
    m_rows = now;
    endInsertRows();
}

int PreviewThumbnails::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant PreviewThumbnails::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_pages || index.row() >= m_rows)
        return {};
    if (role == Qt::DisplayRole)
        return QString::number(index.row() + 1);
    if (role != Qt::DecorationRole)
        return {};
    if (QPixmap* done = m_drawn.object(index.row()))
        return *done;
    const QSizeF size = m_pages->pageSize();
    // Fits the width and keeps the proportions: a page 550 wide is drawn at 0.2.
    const double scale = kWidth / size.width();
    auto* picture = new QPixmap(kWidth, qRound(size.height() * scale));
    picture->fill(Qt::white);
    QPainter painter(picture);
    painter.setRenderHint(QPainter::Antialiasing);
    report::PageRenderer::paint(painter, m_pages->at(index.row()), scale);
    painter.setPen(Qt::gray);
    painter.drawRect(picture->rect().adjusted(0, 0, -1, -1));
    painter.end();
    // Taken before insert(), which gives the picture to the cache; the cache may delete it at once
    // or later.
    const QPixmap copy = *picture;
    m_drawn.insert(index.row(), picture);
    return copy;
}

} // namespace est03
