#pragma once

#include <QString>
#include <vector>

#include "platform/variant/DateTime.h"
#include "stockreport/FilterPanelModel.h"

namespace est03 {

struct FilterState;

// Each filter that narrows a report, as a sentence in the screen's words
// ("Somente os tipos de produto: Tendal"): the page header shows some filters
// only as codes and leaves others out (product types, blocked production left
// out, slaughter lots), so the workbook, the mail and the JSON line state
// them all. A filter at its "all" value says nothing. Each row of the filter
// table gives its sentence, in these wordings.
class FilterSentences {
public:
    static std::vector<QString> of(const FilterState& filters);

    // A code field: "Empresa: 1 - FRIGO UM".
    static QString code(const char* caption, const FilterState& f, FilterPanelModel::Field field);
    // A list of values, one a line: the first twenty in a row and the count of all.
    static QString list(const char* caption, const QString& lines);
    // "Produção de 01/11/2026 a 30/11/2026" when the period is on.
    static QString period(const char* caption, bool on, DateTime from, DateTime to);
    // The product types checked, when not all are.
    static QString productTypes(const FilterState& f);
    static QString day(DateTime d);
    // The boxes in stock that no total holds for want of a readable production date; empty for none.
    static QString outsideTotals(long long undated);
};

} // namespace est03
