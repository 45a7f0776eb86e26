#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "platform/report/ReportDefinition.h"
#include "platform/variant/Variant.h"

namespace est03::report {

// What a report prints, as typed rows instead of pages: the columns of its
// detail band (field, head, format), a row per data row, a header and a total
// row per group, and the grand total, the totals being those the report's
// footers print. Spreadsheet and text exports read this, so they follow the
// report's own definition.
class ReportRows {
public:
    struct Column {
        QString name;     // the component's name
        QString field;
        QString title;    // the column head the report prints, else the field
        QString format;
        QString span;     // the head printed over this column and its neighbours, if any
    };
    struct Row {
        enum class Kind { GroupHeader, Detail, GroupFooter, Total };
        Kind kind = Kind::Detail;
        int level = -1;                 // the group's level; -1 for details and the grand total
        QString label;                  // a group's value as printed
        std::vector<Variant> values;    // one per column (null where it prints nothing)
    };

    explicit ReportRows(const ReportDefinition& report);
    const std::vector<Column>& columns() const { return m_columns; }
    // The fields the group headers print, outer group first, each headed by
    // the caption printed left of it (else its field): the keys a detail row
    // belongs to.
    const std::vector<Column>& groupColumns() const { return m_groupColumns; }
    // Walks the report's rows in print order.
    void run(const std::function<void(const Row&)>& out) const;

private:
    // The totals a band prints under the columns: by column, how it totals and of which field.
    std::vector<std::pair<ColumnTotal, QString>> totalsOf(const Band& band) const;

    const ReportDefinition& m_report;
    std::vector<Column> m_columns;
    std::vector<Column> m_groupColumns;
};

} // namespace est03::report
