/*
 * Copies a query's whole result into memory and serves it to a Qt view as a flat table. load()
 * fills three members that must stay in step: one name and one type per column, and one vector of
 * values per row in the same column order. Titles live apart in a map keyed by upper-case column
 * name, so neither load() nor clear() drops them.
 */
#include "platform/ui/QueryTableModel.h"

#include "platform/db/NameCompare.h"
#include "platform/db/Query.h"

namespace est03::ui {

QueryTableModel::QueryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void QueryTableModel::load(db::Query& query)
{
    beginResetModel();
    m_names.clear();
    m_types.clear();
    m_rows.clear();
    // Ends the reset when load() is left, also by an exception from the query, since Qt needs each
    // beginResetModel() matched. Rows read before the exception stay in the model.
    struct End {
        QueryTableModel* m;
        ~End() { m->endResetModel(); }
    } end{this};
    if (!query.isActive())
        query.open();
    else
        query.first();
    for (int i = 0; i < query.fieldCount(); ++i) {
        m_names.push_back(query.field(i).displayName());
        m_types.push_back(query.field(i).dataType());
    }
    for (; !query.eof(); query.next()) {
        std::vector<Variant> row;
        row.reserve(m_names.size());
        for (int i = 0; i < query.fieldCount(); ++i)
            row.push_back(query.field(i).value());
        m_rows.push_back(std::move(row));
    }
}

void QueryTableModel::clear()
{
    beginResetModel();
    m_names.clear();
    m_types.clear();
    m_rows.clear();
    endResetModel();
}

int QueryTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QueryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return displayText(value(index.row(), index.column()));
    if (role == Qt::TextAlignmentRole && m_types.at(size_t(index.column())) == db::FieldType::Number)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The section is checked against columnCount() first because m_names is indexed without a
    // bounds check below.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount()) {
        auto title = m_titles.find(db::upperName(m_names[size_t(section)]));
        return title != m_titles.end() ? title->second : columnName(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString QueryTableModel::columnName(int column) const
{
    return QString::fromStdString(m_names.at(size_t(column)));
}

void QueryTableModel::setColumnTitle(const QString& name, const QString& title)
{
    // Stored even if no loaded column has that name, so a title may be set before the first load.
    // Views are told only when the column is there now.
    m_titles[db::upperName(name.toStdString())] = title;
    const int column = columnOf(name);
    if (column >= 0)
        emit headerDataChanged(Qt::Horizontal, column, column);
}

int QueryTableModel::columnOf(const QString& name) const
{
    const std::string wanted = name.toStdString();
    for (size_t i = 0; i < m_names.size(); ++i)
        if (db::sameName(m_names[i], wanted))
            return int(i);
    return -1;
}

QString QueryTableModel::displayText(const Variant& value)
{
    return QString::fromStdString(value.toString());
}

} // namespace est03::ui
