/*
 * Runs the lookup described by parametrosPesquisa and returns the text of one column for the
 * confirmed row, or for the ticked rows in marking mode. Open runs the wrapped statement once so
 * that mapColumns can lay its columns out on the grid, then shows the dialog, whose showEvent
 * performs the first real search. Search words and the active check boxes lead to search, which
 * rebuilds the statement from the caller's text. Ticks live in the grid's model, and Open reads
 * them after the dialog is accepted. The parameters are reset after each use, so a caller fills
 * them in before every Open.
 */
#include "lookup/TF_PesquisaGlobal5Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "lookup/MarkingTableModel.h"
#include "platform/db/Query.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/widgets/WaitCursor.h"

namespace est03 {

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

QToolButton* glyphButton(QWidget* parent, QLayout* layout, const char* name, const QString& glyph,
                         const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(glyph);
    b->setToolTip(hint);
    layout->addWidget(b);
    return b;
}

// These three functions are the changes setEveryMark applies to each row; toOne and toZero ignore
// the old mark.
int toOne(int)
{
    return 1;
}
int toZero(int)
{
    return 0;
}
int inverted(int mark)
{
    // A nonzero mark becomes 0 and 0 becomes 1.
    return mark != 0 ? 0 : 1;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : LookupDialog(QStringLiteral("F_PesquisaGlobal5Report"), {.gridName = QStringLiteral("cxGrid1DBTableView1")}, parent)
{
    resize(526, 380);
    pnlAtivo = new QWidget(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto* ativo = new QHBoxLayout(pnlAtivo);
    ativo->setContentsMargins(0, 0, 0, 0);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    ativo->addWidget(chkAtivos);
    ativo->addWidget(chkInativos);
    ativo->addStretch();
    bodyLayout()->addWidget(pnlAtivo);

    pnlMultiplasSelecao = new QWidget(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto* marks = new QHBoxLayout(pnlMultiplasSelecao);
    marks->setContentsMargins(4, 2, 4, 2);
    b_SelecionarTodos = glyphButton(pnlMultiplasSelecao, marks, "b_SelecionarTodos", QStringLiteral("☑"),
                                    QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = glyphButton(pnlMultiplasSelecao, marks, "b_DesmarcarTodos", QStringLiteral("☐"),
                                   QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = glyphButton(pnlMultiplasSelecao, marks, "b_InverterSelecao", QStringLiteral("⇄"),
                                    QStringLiteral("Inverter Seleção"));
    marks->addStretch();
    layout()->addWidget(pnlMultiplasSelecao);

    // The grid shows this model instead of rows(), but row numbers agree: Open tests mark(r) here
    // and reads the value from rows() at the same r.
    cxGrid1DBTableView1Model = new MarkingTableModel(rows(), this);
    grid->setModel(cxGrid1DBTableView1Model);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    QPalette colours = grid->palette();
    colours.setColor(QPalette::Highlight, QColor(10, 36, 106));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    // The Inactive group is set too, so the current row keeps its colours when the window is not
    // the active one.
    colours.setColor(QPalette::Inactive, QPalette::Highlight, QColor(10, 36, 106));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    grid->setPalette(colours);

    // The signal is clicked, not toggled: setChecked in showEvent does not emit it, so resetting
    // the boxes starts no search. A user's click runs a full search, which also confirms if one
    // row is left.
    connect(chkAtivos, &QCheckBox::clicked, this, [this] { ui::guarded([this] { B_LocalizaClick(); }); });
    connect(chkInativos, &QCheckBox::clicked, this, [this] { ui::guarded([this] { B_LocalizaClick(); }); });
    connect(grid, &QTableView::doubleClicked, this,
            [this] { ui::guarded([this] { cxGrid1DBTableView1DblClick(); }); });
    connect(b_SelecionarTodos, &QToolButton::clicked, this, [this] { ui::guarded([this] { b_SelecionarTodosClick(); }); });
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, [this] { ui::guarded([this] { b_DesmarcarTodosClick(); }); });
    connect(b_InverterSelecao, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { b_InverterSelecaoClick(); }); });
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

// Cancel and failure to open give no value, while an accepted dialog with no current row or no
// ticks gives an empty list.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::optional<QStringList> result;
    try {
        TParametrosPesquisa& p = parametrosPesquisa;
        const bool marking = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(marking);
        // Applies when the caller named no column: a statement such as "select id, ativo from x"
        // gets the name "ATIVO", and having a name is what shows pnlAtivo.
        if (p.nomeCampoAtivo.empty() && QString::fromStdString(p.Sql).toUpper().contains(QLatin1String("ATIVO")))
            p.nomeCampoAtivo = "ATIVO";
        pnlAtivo->setVisible(!p.nomeCampoAtivo.empty());

        Query->close();
        Query->setSql(LookupStatement::build("SELECT T.*  FROM (", p.Sql, ") T "));
        reopen();
        setSearchOffered(true);
        mapColumns();
        // The defaults count from 1, and DefaultField counts the entries left once mapColumns has
        // removed the active and SEL columns. That is why mapColumns runs first. The default field
        // 2 selects index 1, and operator 3 selects index 2.
        ComboBox1->setCurrentIndex(static_cast<int>(p.DefaultField.toInt64()) - 1);
        ComboBox2->setCurrentIndex(static_cast<int>(p.DefaultOperator.toInt64()) - 1);

        m_showFailure = nullptr;
        const bool accepted = showModal();
        // showEvent stores its exception instead of letting it pass through Qt's event handling;
        // it is raised again here so that the catch below ends the lookup.
        if (m_showFailure)
            std::rethrow_exception(m_showFailure);
        if (accepted) {
            // In marking mode statement column 0 sits under the tick, so ResultField counts from
            // the column after it: 1 reads column 1. Otherwise 1 reads column 0.
            const int resultColumn = static_cast<int>(p.ResultField.toInt64()) - (marking ? 0 : 1);
            result = QStringList();
            if (!marking) {
                if (currentRow() >= 0)
                    result->append(ui::QueryTableModel::displayText(rows().value(currentRow(), resultColumn)));
            } else if (rowCount() == 1) {
                // A lone row is returned whether it is ticked or not.
                result->append(ui::QueryTableModel::displayText(rows().value(0, resultColumn)));
            } else {
                for (int r = 0; r < rowCount(); ++r)
                    if (cxGrid1DBTableView1Model->mark(r) == 1)
                        result->append(ui::QueryTableModel::displayText(rows().value(r, resultColumn)));
            }
            parametrosPesquisa = TParametrosPesquisa();
        }
    } catch (...) {
        // Errors end the lookup quietly: the caller gets what was gathered, or nothing.
        parametrosPesquisa = TParametrosPesquisa();
    }
    return result;
}

// Lays the statement's columns out on the fixed grid columns, finds the active and SEL columns and
// removes both from the searchable fields. It needs an open result, since names and count come
// from rows().
void TF_PesquisaGlobal5Report::mapColumns()
{
    const bool marking = parametrosPesquisa.utilizaMultiplasSelecao;
    const QString activeName = QString::fromStdString(parametrosPesquisa.nomeCampoAtivo).toUpper();
    listColumns();
    std::array<int, MarkingTableModel::kColumns> source;
    source.fill(-1);
    m_activeColumn = m_selColumn = -1;
    for (int i = 0; i < rows().columnCount(); ++i) {
        const QString name = rows().columnName(i).toUpper();
        if (!activeName.isEmpty() && name == activeName)
            m_activeColumn = i;
        if (marking && name == QLatin1String("SEL"))
            m_selColumn = i;
        // Without marking, the columns shift by one to leave the tick column free: ID, NAME, ATIVO
        // go to grid columns 1, 2, 3. With marking, SEL, ID, NAME go to 0, 1, 2. Columns that
        // would reach grid column 10 are left out.
        const int gridColumn = marking ? i : i + 1;
        if (gridColumn < MarkingTableModel::kActiveColumn)
            source[size_t(gridColumn)] = i;
    }
    if (m_activeColumn >= 0) {
        ComboBox1->removeItem(ComboBox1->findText(rows().columnName(m_activeColumn), Qt::MatchExactly));
        source[MarkingTableModel::kActiveColumn] = m_activeColumn;
    }
    // isVisibleTo is used because Open calls this before the dialog is on screen, when isVisible
    // would still be false.
    cxGrid1DBTableView1Model->configure(source, m_selColumn, m_activeColumn, pnlAtivo->isVisibleTo(this));

    // At most nine data columns; the active column, when last, is not one of them.
    const int shown = ComboBox1->count() + (marking ? 0 : 1);
    // For ID, NAME, ATIVO without marking, two fields remain, shown is 3, and grid columns 1 and 2
    // stay visible. For SEL, ID, NAME, ATIVO with marking, SEL still counts, shown is again 3, and
    // the same two stay visible.
    grid->setColumnHidden(MarkingTableModel::kCheckColumn, !marking);
    for (int c = 1; c < MarkingTableModel::kActiveColumn; ++c)
        grid->setColumnHidden(c, c >= shown);
    grid->setColumnHidden(MarkingTableModel::kActiveColumn, true);
    QHeaderView* header = grid->horizontalHeader();
    // More than three fields get widths from their contents and can be dragged; fewer share the
    // full width, with the tick column kept narrow.
    if (ComboBox1->count() > 3) {
        header->setSectionResizeMode(QHeaderView::Interactive);
        grid->resizeColumnsToContents();
    } else {
        header->setSectionResizeMode(QHeaderView::Stretch);
        header->setSectionResizeMode(MarkingTableModel::kCheckColumn, QHeaderView::ResizeToContents);
    }
    if (grid->columnWidth(1) < 50)
        grid->setColumnWidth(1, 50);
    // SEL leaves the list last, because the counts above include it.
    if (m_selColumn >= 0)
        ComboBox1->removeItem(ComboBox1->findText(rows().columnName(m_selColumn), Qt::MatchExactly));
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event)
{
    LookupDialog::showEvent(event);
    Word_Search->setFocus();
    Word_Search->selectAll();
    // The boxes are reset before the search below reads them, so each showing starts with active
    // rows, whatever was chosen last time.
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    try {
        // False keeps a single-row result from confirming the dialog while it is still being
        // shown.
        search(false);
    } catch (...) {
        // An error while opening ends the lookup quietly (Open reports nothing).
        m_showFailure = std::current_exception();
        // The rejection is queued so that it runs from the event loop, after the show event has
        // finished.
        QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
    }
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    search(true);
}

void TF_PesquisaGlobal5Report::search(bool confirmOnOneRow)
{
    const bool activeFilter = pnlAtivo->isVisibleTo(this);
    // With neither box ticked the search stops here and the previous list stays in the grid.
    if (activeFilter && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::MessageService::information(QString(), QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                                        this);
        return;
    }
    ui::WaitCursor wait;
    // Starting again from the caller's statement keeps conditions of earlier searches from piling
    // up.
    Query->setSql(LookupStatement::build("SELECT T.*  FROM (", parametrosPesquisa.Sql, ") T "));
    placeSearchCondition();
    if (activeFilter) {
        // The added line begins with AND, so it must follow the condition that
        // placeSearchCondition puts in. Active alone adds "= 1", inactive alone "= 0", and both
        // together add an empty line, which restricts nothing.
        std::vector<std::string> lines = Query->sql();
        const std::string column = m_activeColumn >= 0
                                       ? LookupStatement::quoted(rows().columnName(m_activeColumn))
                                       : LookupStatement::quoted(QString::fromStdString(parametrosPesquisa.nomeCampoAtivo));
        if (chkAtivos->isChecked() && !chkInativos->isChecked())
            lines.push_back(" AND " + column + " = 1 ");
        else if (chkInativos->isChecked() && !chkAtivos->isChecked())
            lines.push_back(" AND " + column + " = 0 ");
        else
            lines.emplace_back();
        Query->setSql(std::move(lines));
    }
    reopen();
    if (rowCount() == 1 && confirmOnOneRow) {
        B_OK->click();
    } else if (rowCount() >= 2) {
        setCurrentRow(0);
        m_searchStoppedOnRows = true;
    }
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    if (rowCount() == 0)
        return;
    // In marking mode the double-clicked row is ticked before confirming, so it is returned along
    // with the rows ticked earlier.
    if (parametrosPesquisa.utilizaMultiplasSelecao && currentRow() >= 0)
        cxGrid1DBTableView1Model->setMark(currentRow(), 1);
    B_OK->click();
}

// Passes each row's mark through change, then returns to the row that was current, or to row 0 if
// there was none. The early return keeps row 0 from being chosen in an empty list.
void TF_PesquisaGlobal5Report::setEveryMark(int (*change)(int))
{
    if (rowCount() == 0)
        return;
    const int remembered = currentRow();
    for (int r = 0; r < rowCount(); ++r)
        cxGrid1DBTableView1Model->setMark(r, change(cxGrid1DBTableView1Model->mark(r)));
    setCurrentRow(remembered < 0 ? 0 : remembered);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    setEveryMark(toOne);
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    setEveryMark(toZero);
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    setEveryMark(inverted);
}

void TF_PesquisaGlobal5Report::done(int result)
{
    // QDialog's accept and reject both come through here. On acceptance the parameters are kept,
    // because Open still reads ResultField from them and resets them afterwards.
    if (result != QDialog::Accepted)
        parametrosPesquisa = TParametrosPesquisa();
    LookupDialog::done(result);
}

void TF_PesquisaGlobal5Report::titleClicked(int)
{
    // The marking lookup keeps the statement's own order.
}

} // namespace est03
