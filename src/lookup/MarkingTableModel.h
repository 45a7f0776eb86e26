#pragma once

#include <QAbstractTableModel>
#include <array>
#include <vector>

namespace est03 {

namespace ui {
class QueryTableModel;
}

// The marking lookup's grid over the statement's rows: column 0 the tick of
// the row (SEL, held in memory only, never written to the database), columns
// 1 to 9 the statement's columns as mapped, column 10 the active state.
// Inactive rows are drawn in red when the active filter is in use.
class MarkingTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 11;
    static constexpr int kCheckColumn = 0;
    static constexpr int kActiveColumn = 10;

    explicit MarkingTableModel(ui::QueryTableModel& rows, QObject* parent = nullptr);

    // Which statement column each grid column shows (-1: none), the SEL column
    // and the active column (-1: none), and whether inactive rows are red.
    void configure(const std::array<int, kColumns>& source, int selColumn, int activeColumn, bool colourInactive);

    int mark(int row) const { return m_marks.at(size_t(row)); }
    void setMark(int row, int value);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void readMarks();
    bool inactive(int row) const;

    ui::QueryTableModel& m_rows;
    std::array<int, kColumns> m_source{};
    int m_sel = -1;
    int m_active = -1;
    bool m_colourInactive = false;
    std::vector<int> m_marks;
};

} // namespace est03
