#include "UnmatchedCodes.h"

#include <QStringList>

#include "ReportOptions.h"
#include "dbhelpers/RoutineQuery.h"
#include "stockreport/FilterPanelModel.h"
#include "stockreport/FilterState.h"
#include "stockreport/FilterTable.h"

namespace est03 {

namespace {

// The flag that sets a row (its first).
const char* flagOf(const FilterTable::Row& row)
{
    return row.flags.front().name;
}

// The values stored under a list's key that are none of the values that exist.
std::string unmatchedStatement(const FilterTable::InList& list)
{
    const std::string column = list.numbers ? "NUMERO" : "CARACTER";
    return "SELECT " + column + " FROM KERVA.CLAUSULA_IN WHERE CHAVE = " + std::to_string(list.key) + " AND " + column
        + " NOT IN (" + list.known + ") ORDER BY " + column;
}

// "1, 2, 3", the first ten of a longer list and how many more.
std::string listed(const QStringList& values)
{
    constexpr int kShown = 10;
    std::string text = QStringList(values.mid(0, kShown)).join(QStringLiteral(", ")).toStdString();
    if (values.size() > kShown)
        text += " … (+" + std::to_string(values.size() - kShown) + ")";
    return text;
}

} // namespace

std::vector<std::string> UnmatchedCodes::of(const ReportOptions& options, FilterState& filters)
{
    std::vector<std::string> out;
    // A code field whose caption the panel leaves empty: the code exists nowhere.
    for (const FilterTable::Row& row : FilterTable::rows()) {
        if (!row.codeField || !row.matchesNothing || !options.filters.count(flagOf(row)))
            continue;
        const FilterPanelModel::CodeFieldRow& field = FilterPanelModel::rowOf(*row.codeField);
        if ((filters.*field.description).isEmpty())
            out.push_back(std::string(flagOf(row)) + " " + (filters.*field.text).toStdString() + " matches "
                          + row.matchesNothing);
    }
    for (const FilterTable::Row* row : FilterTable::inLists()) {
        if (!row->inList->known || !options.filters.count(flagOf(*row)))
            continue;
        QStringList values;
        RoutineQuery unmatched({unmatchedStatement(*row->inList)});
        for (unmatched.open(); !unmatched.eof(); unmatched.next())
            values << QString::fromStdString(unmatched.field(0).asString());
        if (!values.isEmpty())
            out.push_back(std::string(flagOf(*row)) + " " + listed(values) + (values.size() == 1 ? " matches " : " match ")
                          + row->matchesNothing);
    }
    return out;
}

} // namespace est03
