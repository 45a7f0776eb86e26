#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/variant/Variant.h"
#include "stockreport/layouts/StockModel.h"

namespace est03 {

class StockReport;

// A stock report's rows as its model says what they show, read straight from
// the summary query (no page laid out): a header per group that prints one,
// the detail rows, a total per group that prints one and the grand total, in
// print order and grouped as the page groups them. Every figure is the value
// as the page prints it (rounded by its display format), every text trimmed:
// the workbook and the CSV write these.
class StockRows {
public:
    struct Row {
        enum class Kind { GroupHeader, Detail, GroupTotal, GrandTotal };
        Kind kind = Kind::Detail;
        int depth = 0;                  // the printing groups around it (a header or total: above it)
        QString text;                   // a header as printed, a total's caption
        std::vector<Variant> values;    // one per shown column (null where it prints nothing)
    };

    explicit StockRows(StockReport& report);

    const StockModel& model() const { return m_model; }
    const std::vector<const StockModel::Column*>& columns() const { return m_columns; }
    // The texts a detail row belongs to: the fields its group headers print,
    // outer first, then its own text and date columns, each field once.
    const std::vector<StockModel::HeaderField>& keys() const { return m_keys; }
    // A listed box's columns that its row's keys do not already hold.
    const std::vector<StockModel::Column>& boxColumns() const { return m_boxColumns; }
    // The printing group levels.
    int depth() const { return m_depth; }

    // Walks the rows in print order; the summary's cursor is on a detail's row while it is out.
    void run(const std::function<void(const Row&)>& out) const;
    // Every box behind the summary's current row once, under the list it
    // prints in: the list's caption and the box's columns.
    void rowBoxes(const std::function<void(const QString& list, const std::vector<Variant>& box)>& out) const;
    // The current summary row's keys.
    std::vector<Variant> keyValues() const;

    // A value as the page prints it: a number rounded as its display format
    // shows it, a text without its surrounding blanks.
    static Variant printed(const Variant& value, const QString& format);

private:
    StockReport& m_report;
    const StockModel& m_model;
    std::vector<const StockModel::Column*> m_columns;
    std::vector<StockModel::HeaderField> m_keys;
    std::vector<StockModel::Column> m_boxColumns;
    int m_depth = 0;
};

} // namespace est03
