/*
 * Builds the window shared by the lookup dialogs and runs its cycle of edit, query and show. The
 * search button, F3 and Enter in the word lead by default to B_LocalizaClick, which a derived
 * dialog supplies; placeSearchCondition and titleClicked edit the SQL held in Query, and reopen
 * runs it and loads the rows into m_rows. Column names and types are read back from m_rows, so the
 * query has to be loaded before a search is offered or a condition placed. Keys pass through
 * handleKey, whether they come from the word, the grid or the dialog itself.
 */
#include "lookup/LookupDialog.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "dbhelpers/U_KERVA.h"
#include "platform/db/Query.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/widgets/WaitCursor.h"

namespace est03 {

namespace {

QToolButton* toolButton(QToolBar* bar, const QString& name, const QString& caption)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(caption);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

QAction* menuAction(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetShortcut);   // shown in the menu; the keys are handled below
    return a;
}

QRadioButton* radio(QWidget* parent, QLayout* layout, const QString& name, const QString& caption)
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(name);
    layout->addWidget(r);
    return r;
}

} // namespace

LookupDialog::LookupDialog(const QString& name, const Layout& layout, QWidget* parent)
    : QDialog(parent), Query(std::make_unique<db::Query>())
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Pesquisa "));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    B_OK = toolButton(ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = toolButton(ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    ToolBar1->addWidget(B_OK);
    ToolBar1->addWidget(B_Cancela);
    // Kept because addToolButton inserts before this separator; buttons added later therefore line
    // up after Cancela, in the order of the calls.
    m_divider = ToolBar1->addSeparator();
    B_Localiza = toolButton(ToolBar1, layout.searchButtonName, layout.searchButtonCaption);
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    // The word starts empty, so a button that depends on it starts disabled; the textChanged
    // connection below enables and disables it from then on.
    B_Localiza->setEnabled(!layout.searchEnabledOnlyWithWord);
    ToolBar1->addWidget(B_Localiza);
    outer->addWidget(ToolBar1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    m_body = new QVBoxLayout(Panel1);
    m_body->setContentsMargins(4, 2, 4, 2);
    // Created even without the search panel, because the event filter and focusSearchOrGrid use it
    // in either case. The combo boxes and radio buttons stay null without the panel, so
    // offerSearch(true, ...) and placeSearchCondition need layout.searchPanel.
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    if (layout.searchPanel) {
        auto* row = new QHBoxLayout;
        ComboBox1 = new QComboBox(Panel1);
        ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
        ComboBox2 = new QComboBox(Panel1);
        ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
        ComboBox2->addItems(layout.operators);
        // The operators are fixed from here on, so this box is sized once. ComboBox1 has no items
        // yet and is sized in offerSearch.
        fitToItems(ComboBox2);
        row->addWidget(ComboBox1, 2);
        row->addWidget(ComboBox2, 1);
        row->addWidget(Word_Search, 3);
        // Room for a word, however wide the column titles make the combo box beside it.
        Word_Search->setMinimumWidth(Word_Search->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 12);
        auto* cases = new QHBoxLayout;
        RadioMaiuscula = radio(Panel1, cases, QStringLiteral("RadioMaiuscula"), QStringLiteral("&Maiúsculas"));
        RadioMinuscula = radio(Panel1, cases, QStringLiteral("RadioMinuscula"), QStringLiteral("Mi&núsculas"));
        RadioIdentico = radio(Panel1, cases, QStringLiteral("RadioIdentico"), QStringLiteral("&Idêntico"));
        // Radio buttons with the same parent exclude one another, so checking one here means a
        // letter case is chosen from the start.
        RadioMaiuscula->setChecked(true);
        row->addLayout(cases);
        m_body->addLayout(row);
    }
    outer->addWidget(Panel1);

    grid = new QTableView(this);
    grid->setObjectName(layout.gridName);
    m_rows = new ui::QueryTableModel(this);
    grid->setModel(m_rows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setStretchLastSection(true);
    outer->addWidget(grid, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = menuAction(PopupMenu1, QStringLiteral("Pesquisar1"), layout.searchMenuCaption, Qt::Key_F3);
    OK1 = menuAction(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), Qt::Key_Return);
    Cancela1 = menuAction(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), Qt::Key_Escape);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar2 = menuAction(PopupMenu2, QStringLiteral("Localizar2"), layout.wordMenuCaption, Qt::Key_Return);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in its viewport's coordinates, not the grid's own;
    // mapping from the grid would shift the menu by the height of the header.
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(grid->viewport()->mapToGlobal(at)); });
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(Panel1->mapToGlobal(at)); });

    connect(B_OK, &QToolButton::clicked, this, [this] { accept(); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { reject(); });
    connect(B_Localiza, &QToolButton::clicked, this, [this] { ui::guarded([this] { B_LocalizaClick(); }); });
    connect(Pesquisar1, &QAction::triggered, this, [this] { ui::guarded([this] { B_LocalizaClick(); }); });
    // The menu entries click the buttons instead of calling accept and reject, so whatever else is
    // connected to a button also runs, and a disabled button ignores its menu entry and its key.
    connect(OK1, &QAction::triggered, B_OK, &QToolButton::click);
    connect(Cancela1, &QAction::triggered, B_Cancela, &QToolButton::click);
    connect(Localizar2, &QAction::triggered, this, [this] { ui::guarded([this] { searchFromWord(); }); });
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { ui::guarded([this, column] { titleClicked(column); }); });
    if (layout.searchEnabledOnlyWithWord)
        connect(Word_Search, &QLineEdit::textChanged, this,
                [this](const QString& text) { B_Localiza->setEnabled(!text.isEmpty()); });
    // The filter sees a key before the widget does, so Enter, Esc and F3 are decided in handleKey
    // and not by the line edit or the table.
    Word_Search->installEventFilter(this);
    grid->installEventFilter(this);

    Query->setDatabaseName(kDataBase);
}

// Defined here because the header only declares db::Query, and unique_ptr needs the complete type
// to delete it.
LookupDialog::~LookupDialog() = default;

QToolButton* LookupDialog::addToolButton(const QString& name, const QString& caption)
{
    QToolButton* b = toolButton(ToolBar1, name, caption);
    ToolBar1->insertWidget(m_divider, b);
    return b;
}

// Pesquisar1 is disabled as well because handleKey tests it for F3; hiding the button alone would
// leave the key working.
void LookupDialog::setSearchOffered(bool offered)
{
    B_Localiza->setVisible(offered);
    Panel1->setVisible(offered);
    Pesquisar1->setEnabled(offered);
}

bool LookupDialog::showModal()
{
    // A destructor does the closing, so the query is closed after OK, after Cancela and when an
    // exception leaves exec.
    struct Close {
        db::Query& q;
        ~Close() { q.close(); }
    } close{*Query};
    return exec() == QDialog::Accepted;
}

void LookupDialog::fitColumnsToContents()
{
    grid->resizeColumnsToContents();
    const QScreen* screen = this->screen();
    // The cap keeps one long value from pushing the other columns out of reach: on a screen 1920
    // pixels wide, a column that asks for 2500 gets 1920. Without a screen, 1024 is used.
    const int widest = screen ? screen->availableGeometry().width() : 1024;
    for (int c = 0; c < m_rows->columnCount(); ++c)
        grid->setColumnWidth(c, std::min(grid->columnWidth(c), widest));
}

// Wide enough for its longest item (a column title, an operator): nothing clipped.
void LookupDialog::fitToItems(QComboBox* combo)
{
    // With this policy the size hint follows the items. The minimum taken from it is a plain
    // number, so the call has to be repeated whenever the items change.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setMinimumWidth(0);
    combo->setMinimumWidth(combo->sizeHint().width());
}

// Relies on m_tag, which offerSearch sets; before that call the grid gets the focus.
void LookupDialog::focusSearchOrGrid()
{
    if (m_tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        grid->setFocus();
    }
}

void LookupDialog::offerSearch(bool offered, int defaultField, int defaultOperator, bool dropRowid)
{
    setSearchOffered(offered);
    m_tag = offered ? 1 : 0;
    if (!offered)
        return;
    // The names come from the loaded rows, so the query must have been opened through reopen, or
    // its rows loaded, before this point.
    listColumns();
    // The default counts from 1 over the full list, so it is applied before ROWID is removed. With
    // ROWID and NOME and a default of 2, index 1 selects NOME; removing item 0 then leaves NOME
    // selected at index 0.
    ComboBox1->setCurrentIndex(defaultField - 1);
    // The match ignores letter case; -1 stands both for a list without ROWID and for a caller that
    // keeps it.
    const int rowid = dropRowid ? ComboBox1->findText(QStringLiteral("ROWID"), Qt::MatchFixedString) : -1;
    if (rowid >= 0)
        ComboBox1->removeItem(rowid);
    ComboBox2->setCurrentIndex(defaultOperator - 1);
    fitToItems(ComboBox1);
}

void LookupDialog::reopen()
{
    ui::WaitCursor wait;
    // The grid is emptied before the query runs, so a failing open does not leave the rows of the
    // previous statement on show.
    m_rows->clear();
    Query->close();
    Query->open();
    m_rows->load(*Query);
    fitColumnsToContents();
    // An empty result leaves no current cell, and currentRow then gives -1.
    if (rowCount() > 0)
        setCurrentRow(0);
    // Last on purpose: an override finds the rows loaded, the columns sized and the first row
    // current.
    afterOpen();
}

// Only edits the statement and binds its values; the grid does not change until reopen runs.
void LookupDialog::placeSearchCondition()
{
    const auto letterCase = RadioMaiuscula->isChecked()   ? LookupStatement::LetterCase::Upper
                            : RadioMinuscula->isChecked() ? LookupStatement::LetterCase::Lower
                                                          : LookupStatement::LetterCase::Exact;
    // Looked up by name, since the position in ComboBox1 no longer matches the column number once
    // ROWID is removed. A name that is not found gives the type Unknown, which is compared as text
    // and not as a date.
    const int column = m_rows->columnOf(ComboBox1->currentText());
    const db::FieldType type = column >= 0 ? m_rows->columnType(column) : db::FieldType::Unknown;
    LookupStatement::placeCondition(*Query, ComboBox1->currentText(), type, letterCase, ComboBox2->currentText(),
                                    Word_Search->text());
}

// The clicked section is taken as a column number of m_rows. That holds while the grid shows
// m_rows; a dialog that puts another model on the grid has to translate the number in an override.
void LookupDialog::titleClicked(int column)
{
    ui::WaitCursor wait;
    LookupStatement::orderBy(*Query, m_rows->columnName(column));
    reopen();
}

void LookupDialog::searchFromWord()
{
    // Cleared first so that the test below sees only what this search set. The visibility test
    // covers a search that closed the dialog, where moving the focus has no use.
    m_searchStoppedOnRows = false;
    B_LocalizaClick();
    if (!m_searchStoppedOnRows && isVisible())
        grid->setFocus();
}

void LookupDialog::listColumns()
{
    ComboBox1->clear();
    for (int c = 0; c < m_rows->columnCount(); ++c)
        ComboBox1->addItem(m_rows->columnName(c));
}

int LookupDialog::currentRow() const
{
    return grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
}

void LookupDialog::setCurrentRow(int row)
{
    // Keeps the current column, or starts at 0, and steps right past hidden ones: with columns 0
    // and 1 hidden it lands on 2. The last column ends the loop even if hidden. It asks the grid's
    // own model, so it also works when that is not m_rows.
    int column = grid->currentIndex().isValid() ? grid->currentIndex().column() : 0;
    while (column < grid->model()->columnCount() - 1 && grid->isColumnHidden(column))
        ++column;
    grid->setCurrentIndex(grid->model()->index(row, column));
}

int LookupDialog::rowCount() const
{
    return m_rows->rowCount();
}

// Returns true when the key is used up. Ctrl and Alt combinations are left to the widgets, while
// Shift is not tested, so Shift+Enter acts as Enter. F3 is used up even when the search is not
// offered.
bool LookupDialog::handleKey(QKeyEvent* event, bool inWord)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_F3:
        if (Pesquisar1->isEnabled())
            Pesquisar1->trigger();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (inWord)
            Localizar2->trigger();
        else
            OK1->trigger();
        return true;
    case Qt::Key_Escape:
        Cancela1->trigger();
        return true;
    default:
        return false;
    }
}

// Receives the keys that the focused widget did not use, for example from a combo box; Enter then
// confirms, as it does in the grid.
void LookupDialog::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(event, false))
        QDialog::keyPressEvent(event);
}

bool LookupDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the key here, so the widget does not act on it a second time.
    if ((watched == grid || watched == Word_Search) && event->type() == QEvent::KeyPress
        && handleKey(static_cast<QKeyEvent*>(event), watched == Word_Search))
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace est03
