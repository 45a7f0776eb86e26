/*
 * Lets the user mark several rows of a caller's statement and returns one column of them as text.
 * Open wraps and runs the statement, shows the dialog and, once it is accepted, collects the marks
 * from the grid's own selection. Since the selection is the mark, code that moves the current row
 * clears or restores the selection afterwards. The event filter reshapes Shift+clicks and plain
 * cursor keys so that they follow the same marking rules.
 */
#include "lookup/TF_PesquisaMultiplaSelecao5.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

#include "platform/db/Query.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/QueryTableModel.h"

namespace est03 {

TF_PesquisaMultiplaSelecao5::TF_PesquisaMultiplaSelecao5(QWidget* parent)
    : LookupDialog(QStringLiteral("F_PesquisaMultiplaSelecao5"), Layout{}, parent)
{
    resize(506, 360);
    B_SelecionarTudo = addToolButton(QStringLiteral("B_SelecionarTudo"), QStringLiteral("Selecionar &Tudo"));
    connect(B_SelecionarTudo, &QToolButton::clicked, this, [this] { ui::guarded([this] { B_SelecionarTudoClick(); }); });
    // The grid's row marking: a click marks its row alone, Ctrl+click adds or
    // removes one row; a Shift+click is taken as a plain click (no ranges).
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Item views receive mouse events on their viewport, so the filter has to sit there to see
    // clicks.
    grid->viewport()->installEventFilter(this);
    connect(grid, &QTableView::doubleClicked, B_OK, &QToolButton::click);
}

std::optional<QStringList> TF_PesquisaMultiplaSelecao5::Open(const std::string& SQL, int ResultField,
                                                             int DefaultField, int DefaultOperator,
                                                             pgStyleMultiplaSelecao Style, const QString& OrderField)
{
    Query->close();
    Query->setSql(LookupStatement::build("SELECT * FROM (", SQL, ")", OrderField));
    reopen();
    offerSearch(Style == pgWordSearchMultiplaSelecao, DefaultField, DefaultOperator, true);
    // A cancel gives no value at all, whereas confirming with nothing marked gives an empty list.
    if (!showModal())
        return std::nullopt;
    const QList<int> marked = markedRows();
    QStringList result;
    if (marked.size() == 1) {
        if (currentRow() >= 0)
            result << ui::QueryTableModel::displayText(rows().value(currentRow(), ResultField - 1));
    } else {
        for (int r : marked)
            result << ui::QueryTableModel::displayText(rows().value(r, ResultField - 1));
    }
    return result;
}

QList<int> TF_PesquisaMultiplaSelecao5::markedRows() const
{
    QList<int> marked;
    for (const QModelIndex& i : grid->selectionModel()->selectedRows())
        marked << i.row();
    // The selection model promises no order, so the rows are sorted to return values as listed:
    // marks on 4, 1 and 3 come out as 1, 3, 4.
    std::sort(marked.begin(), marked.end());
    return marked;
}

void TF_PesquisaMultiplaSelecao5::showEvent(QShowEvent* event)
{
    LookupDialog::showEvent(event);
    focusSearchOrGrid();
}

void TF_PesquisaMultiplaSelecao5::afterOpen()
{
    // Clearing removes the marks but leaves the current row where it is, so a fresh result starts
    // with nothing marked.
    grid->clearSelection();
}

void TF_PesquisaMultiplaSelecao5::B_LocalizaClick()
{
    placeSearchCondition();
    reopen();   // a new result: the marks are gone
    if (rowCount() == 1) {
        // The row must be marked before confirming, because Open builds its result from the marks.
        grid->selectRow(0);
        B_OK->click();
    } else if (rowCount() >= 2) {
        setCurrentRow(0);
        // Cleared after the move, since making a row current can mark it as well.
        grid->clearSelection();
        m_searchStoppedOnRows = true;
    }
}

void TF_PesquisaMultiplaSelecao5::B_SelecionarTudoClick()
{
    if (rowCount() == 0)
        return;
    grid->selectAll();
    setCurrentRow(rowCount() - 1);
    // Moving to the last row can replace the marks, so the whole list is marked again.
    grid->selectAll();
}

bool TF_PesquisaMultiplaSelecao5::eventFilter(QObject* watched, QEvent* event)
{
    // Press, release and double-click are treated alike, so the grid sees a whole click without
    // Shift, not just part of one.
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
        || event->type() == QEvent::MouseButtonDblClick;
    if (watched == grid->viewport() && press && !m_forwarding) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->modifiers() & Qt::ShiftModifier) {
            // The grid gets a copy of the event without Shift, and the original is swallowed.
            // Other modifiers stay: Ctrl+Shift+click acts as Ctrl+click.
            QMouseEvent plain(mouse->type(), mouse->position(), mouse->scenePosition(), mouse->globalPosition(),
                              mouse->button(), mouse->buttons(), mouse->modifiers() & ~Qt::ShiftModifier);
            m_forwarding = true;
            QApplication::sendEvent(grid->viewport(), &plain);
            m_forwarding = false;
            return true;
        }
    }
    if (watched == grid && event->type() == QEvent::KeyPress && !m_forwarding) {
        auto* key = static_cast<QKeyEvent*>(event);
        static const int moves[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        if (std::find(std::begin(moves), std::end(moves), key->key()) != std::end(moves)
            && !(key->modifiers() & Qt::ShiftModifier)) {
            // A move without Shift leaves no row marked, the new current one included.
            m_forwarding = true;
            // The key is delivered to the grid at once, so the current row has moved before the
            // marks are cleared. m_forwarding lets this same event through when it re-enters the
            // filter; without it the filter would keep sending it to itself. Returning true stops
            // the key from being handled a second time.
            QApplication::sendEvent(grid, event);
            m_forwarding = false;
            grid->clearSelection();
            return true;
        }
    }
    return LookupDialog::eventFilter(watched, event);
}

} // namespace est03
