/*
 * Offers a caller's statement in a modal grid and returns one column of the confirmed row. Open
 * wraps the statement in an outer select, runs it and sets up the search fields before the dialog
 * is shown. Each search then places its condition on Query and reopens it, while the dialog stays
 * up until the user confirms or cancels.
 */
#include "lookup/TF_PesquisaGlobal2.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include "platform/db/Query.h"
#include "platform/ui/QueryTableModel.h"

namespace est03 {

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : LookupDialog(QStringLiteral("F_PesquisaGlobal2"),
                   {.searchButtonName = QStringLiteral("B_Pesquisa"),
                    .searchButtonCaption = QStringLiteral("&Pesquisar"),
                    .searchMenuCaption = QStringLiteral("&Pesquisar"),
                    .wordMenuCaption = QStringLiteral("&Localizar"),
                    .operators = {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"},
                    .searchEnabledOnlyWithWord = false},
                   parent)
{
    resize(705, 440);
    connect(grid, &QTableView::doubleClicked, B_OK, &QToolButton::click);
}

Variant TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style)
{
    Query->close();
    Query->setSql(LookupStatement::build("SELECT * FROM (", SQL, ")"));
    reopen();
    offerSearch(Style == pgWordSearch, DefaultField, DefaultOperator, false);
    // Confirming with no current row, as on an empty list, gives Null just like a cancel.
    // ResultField counts from 1, so 1 reads column 0.
    if (!showModal() || currentRow() < 0)
        return Variant::null();
    return rows().value(currentRow(), ResultField - 1);
}

void TF_PesquisaGlobal2::showEvent(QShowEvent* event)
{
    LookupDialog::showEvent(event);
    if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
}

void TF_PesquisaGlobal2::B_LocalizaClick()
{
    placeSearchCondition();
    reopen();
}

} // namespace est03
