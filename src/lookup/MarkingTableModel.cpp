/*
 * Shows the rows of a query model under a fixed set of columns, one of them a check box. Texts are
 * read from m_rows on demand through the column map m_source, while the marks live in m_marks, one
 * entry per row. Ticking a box changes only m_marks; a reset of m_rows or a call to configure
 * reads the marks again and drops such changes.
 */
#include "lookup/MarkingTableModel.h"

#include <QColor>

#include "platform/ui/QueryTableModel.h"

namespace est03 {

MarkingTableModel::MarkingTableModel(ui::QueryTableModel& rows, QObject* parent)
    : QAbstractTableModel(parent), m_rows(rows)
{
    // -1 means no source column, so cells and titles stay empty until configure is called.
    m_source.fill(-1);
    connect(&rows, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    // The marks are read before endResetModel because views ask for the row count as soon as the
    // reset ends, and that count is the size of m_marks.
    connect(&rows, &QAbstractItemModel::modelReset, this, [this] {
        readMarks();
        endResetModel();
    });
}

// The numbers are columns of m_rows, and a negative one means there is none. The entry of source
// for kCheckColumn is not used.
void MarkingTableModel::configure(const std::array<int, kColumns>& source, int selColumn, int activeColumn,
                                  bool colourInactive)
{
    beginResetModel();
    m_source = source;
    m_sel = selColumn;
    m_active = activeColumn;
    m_colourInactive = colourInactive;
    readMarks();
    endResetModel();
}

void MarkingTableModel::readMarks()
{
    // Sized before the early return, so without a selection column the rows still appear, all
    // unticked.
    m_marks.assign(size_t(m_rows.rowCount()), 0);
    if (m_sel < 0 || m_sel >= m_rows.columnCount())
        return;
    // Only the text "1" counts as marked.
    for (int r = 0; r < m_rows.rowCount(); ++r)
        m_marks[size_t(r)] = m_rows.value(r, m_sel).toString() == "1" ? 1 : 0;
}

void MarkingTableModel::setMark(int row, int value)
{
    // A row out of range, including a negative one, throws instead of writing outside the vector.
    m_marks.at(size_t(row)) = value;
    const QModelIndex cell = index(row, kCheckColumn);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
}

bool MarkingTableModel::inactive(int row) const
{
    // With colouring on and an active column set, anything other than "1" counts as inactive.
    return m_colourInactive && m_active >= 0 && m_rows.value(row, m_active).toString() != "1";
}

int MarkingTableModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_marks.size());
}

int MarkingTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant MarkingTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_marks.size()))
        return {};
    const int row = index.row();
    if (index.column() == kCheckColumn) {
        if (role == Qt::CheckStateRole)
            return m_marks[size_t(row)] == 1 ? Qt::Checked : Qt::Unchecked;
    } else if (role == Qt::DisplayRole) {
        const int source = m_source[size_t(index.column())];
        // A mapped column that the current query does not have gives an empty cell.
        return source >= 0 && source < m_rows.columnCount()
                   ? ui::QueryTableModel::displayText(m_rows.value(row, source))
                   : QVariant();
    }
    // Reached for the check column too, so the colour covers the whole row.
    if (role == Qt::ForegroundRole)
        return QColor(inactive(row) ? Qt::red : Qt::black);
    return {};
}

bool MarkingTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != kCheckColumn || role != Qt::CheckStateRole)
        return false;
    // Only a full check gives 1; a partial one is stored as 0.
    setMark(index.row(), value.toInt() == Qt::Checked ? 1 : 0);
    return true;
}

Qt::ItemFlags MarkingTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == kCheckColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant MarkingTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers and other roles keep Qt's default.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == kCheckColumn)
        return QString();
    const int source = m_source[size_t(section)];
    return source >= 0 && source < m_rows.columnCount() ? m_rows.columnName(source) : QString();
}

} // namespace est03
