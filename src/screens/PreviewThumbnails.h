#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QPixmap>
#include <memory>

namespace est03 {

namespace report {
class PageStore;
}

// The pages of a preview as small pictures, drawn when a view first asks for
// one and kept for a while: a long report is never drawn whole.
class PreviewThumbnails : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kWidth = 110;   // pixels

    explicit PreviewThumbnails(QObject* parent = nullptr);
    void setPages(std::shared_ptr<const report::PageStore> pages);
    // The store has grown: the new pages become rows.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::shared_ptr<const report::PageStore> m_pages;
    int m_rows = 0;
    mutable QCache<int, QPixmap> m_drawn{300};
};

} // namespace est03
