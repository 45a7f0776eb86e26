#include "UnmatchedCodes.h"

#include <QStringList>

#include "ReportOptions.h"
#include "dbhelpers/RoutineQuery.h"
#include "stockreport/FilterPanelModel.h"
#include "stockreport/FilterState.h"

namespace est03 {

namespace {

using Field = FilterPanelModel::Field;

// A code field whose caption the panel leaves empty when the code exists nowhere.
struct CodeFlag {
    const char* flag;
    Field field;
    const char* matches;
};
constexpr CodeFlag kCodeFlags[] = {
    {"--company", Field::Company, "no company"},
    {"--chamber", Field::Chamber, "no chamber"},
    {"--contract", Field::Contract, "no sales order"},
    {"--conservation", Field::Conservation, "no conservation type"},
};

// A list the run stores under its key; the statement gives the stored values
// that match nothing.
struct ListFlag {
    const char* flag;
    const char* unmatched;
    const char* matches;
};
constexpr ListFlag kListFlags[] = {
    {"--lots",
     "SELECT NUMERO FROM KERVA.CLAUSULA_IN WHERE CHAVE = 1 AND NUMERO NOT IN "
     "(SELECT NUMERO_LOTE FROM KERVA_PEC.LOTE_ABATE) ORDER BY NUMERO",
     "no slaughter lot"},
    {"--sif",
     "SELECT NUMERO FROM KERVA.CLAUSULA_IN WHERE CHAVE = 2 AND NUMERO NOT IN "
     "(SELECT CODIGO_SIF FROM KERVA_PCP.LOTE_ENTRADA WHERE CODIGO_SIF IS NOT NULL) ORDER BY NUMERO",
     "no box's SIF"},
    {"--species",
     "SELECT CARACTER FROM KERVA.CLAUSULA_IN WHERE CHAVE = 3 AND CARACTER NOT IN "
     "(SELECT ESPECIE_MOVIMENTO FROM KERVA_PCP.LOTE_ENTRADA WHERE ESPECIE_MOVIMENTO IS NOT NULL) ORDER BY CARACTER",
     "no box's movement species"},
};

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
    for (const CodeFlag& c : kCodeFlags) {
        const FilterPanelModel::CodeFieldRow& row = FilterPanelModel::rowOf(c.field);
        if (options.filters.count(c.flag) && (filters.*row.description).isEmpty())
            out.push_back(std::string(c.flag) + " " + (filters.*row.text).toStdString() + " matches " + c.matches);
    }
    for (const ListFlag& l : kListFlags) {
        if (!options.filters.count(l.flag))
            continue;
        QStringList values;
        RoutineQuery unmatched({l.unmatched});
        for (unmatched.open(); !unmatched.eof(); unmatched.next())
            values << QString::fromStdString(unmatched.field(0).asString());
        if (!values.isEmpty())
            out.push_back(std::string(l.flag) + " " + listed(values) + (values.size() == 1 ? " matches " : " match ")
                          + l.matches);
    }
    return out;
}

} // namespace est03
