/*
 * Offers a caller's statement in a modal grid, with an optional ordering, and returns one column
 * of the confirmed row. A search that leaves a single row presses B_OK itself, so it ends in Open
 * by the same path as a user's confirmation.
 */
#include "lookup/TF_PesquisaGlobal5.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include "platform/db/Query.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/QueryTableModel.h"

namespace est03 {

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : LookupDialog(QStringLiteral("F_PesquisaGlobal5"), Layout{}, parent)
{
    resize(620, 420);
    connect(grid, &QTableView::doubleClicked, B_OK, &QToolButton::click);
}

Variant TF_PesquisaGlobal5::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style, const QString& OrderField)
{
    Query->close();
    Query->setSql(LookupStatement::build("SELECT * FROM (", SQL, ")", OrderField));
    reopen();
    offerSearch(Style == pgWordSearch, DefaultField, DefaultOperator, true);
    if (!showModal() || currentRow() < 0)
        return Variant::null();
    return rows().value(currentRow(), ResultField - 1);
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* event)
{
    LookupDialog::showEvent(event);
    focusSearchOrGrid();
}

void TF_PesquisaGlobal5::afterOpen()
{
    // The state is set for shown columns as well as hidden ones, so a column hidden under one
    // statement reappears when the next has another name there.
    for (int c = 0; c < rows().columnCount(); ++c)
        grid->setColumnHidden(c, rows().columnName(c).toUpper() == QLatin1String("ROWID"));
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    placeSearchCondition();
    reopen();
    // With no rows the dialog stays open for another word.
    if (rowCount() == 1) {
        B_OK->click();
    } else if (rowCount() >= 2) {
        setCurrentRow(0);
        m_searchStoppedOnRows = true;
    }
}

} // namespace est03
