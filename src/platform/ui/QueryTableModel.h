#pragma once

#include <QAbstractTableModel>
#include <map>
#include <string>
#include <vector>

#include "platform/db/FieldType.h"
#include "platform/variant/Variant.h"

namespace est03::db {
class Query;
}

namespace est03::ui {

// The rows of a query held for a grid. The engine's cursor runs forward only,
// so the model reads the whole result once and the view scrolls over memory.
// Headers are the column names as the statement wrote them.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryTableModel(QObject* parent = nullptr);

    // Reads every row of the query, opening it when it is closed.
    void load(db::Query& query);
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const Variant& value(int row, int column) const { return m_rows.at(size_t(row)).at(size_t(column)); }
    QString columnName(int column) const;
    db::FieldType columnType(int column) const { return m_types.at(size_t(column)); }
    // A header other than the column's name; kept across loads.
    void setColumnTitle(const QString& name, const QString& title);
    // The column of that name in any letter case, or -1.
    int columnOf(const QString& name) const;
    // The text a grid cell shows for a value.
    static QString displayText(const Variant& value);

private:
    std::vector<std::string> m_names;
    std::vector<db::FieldType> m_types;
    std::vector<std::vector<Variant>> m_rows;
    std::map<std::string, QString> m_titles;   // by upper-case column name
};

} // namespace est03::ui
