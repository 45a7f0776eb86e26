#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

#include "lookup/LookupStatement.h"
#include "platform/variant/Variant.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace est03 {

namespace db {
class Query;
}
namespace ui {
class QueryTableModel;
}

// What the lookup dialogs share: the tool bar (OK, Cancela, Localizar), the
// search panel (column, operator, word, letter case), a read-only grid over
// the dialog's query, the menus and keys (F3 searches, Enter confirms, Esc
// cancels; Enter in the word searches and moves to the grid), and the
// statement's editing around its markers.
class LookupDialog : public QDialog {
    Q_OBJECT
public:
    struct Layout {
        QString searchButtonName = QStringLiteral("B_Localiza");
        QString searchButtonCaption = QStringLiteral("&Localizar");
        QString searchMenuCaption = QStringLiteral("&Localizar");    // F3
        QString wordMenuCaption = QStringLiteral("Localizar");       // Enter in the word
        QString gridName = QStringLiteral("DBGrid1");
        QStringList operators = LookupStatement::operators();
        bool searchEnabledOnlyWithWord = true;
        bool searchPanel = true;   // the column / operator / word panel of the newer generations
    };

    LookupDialog(const QString& name, const Layout& layout, QWidget* parent);
    ~LookupDialog() override;

    QToolBar* ToolBar1;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza;   // B_Pesquisa where the layout names it so
    QWidget* Panel1;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Word_Search;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    QTableView* grid;
    QMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;
    QMenu* PopupMenu2;
    QAction* Localizar2;
    std::unique_ptr<db::Query> Query;

    // The search of the search button and of F3.
    virtual void B_LocalizaClick() = 0;

protected:
    // Shows the dialog modally and closes the query afterwards: it is open only while shown.
    bool showModal();
    // On show: the word, its text selected, when the search is offered (tag 1); the grid otherwise.
    void focusSearchOrGrid();
    static void fitToItems(QComboBox* combo);
    // Each column as wide as its title and its values (up to the screen's
    // width): a name is not cut where it fits, two that begin alike read apart.
    void fitColumnsToContents();
    // Opens the query again and shows its rows; afterOpen runs once they are in.
    void reopen();
    virtual void afterOpen() {}
    // Replaces the search condition with the panel's column, operator, case and word.
    void placeSearchCondition();
    // A title click: ascending by that column, keeping the search condition.
    virtual void titleClicked(int column);
    // The word's Enter: the search, then the grid, unless the search stopped on two or more rows.
    virtual void searchFromWord();

    // Fills ComboBox1 with the query's column names.
    void listColumns();
    int currentRow() const;
    void setCurrentRow(int row);
    int rowCount() const;
    ui::QueryTableModel& rows() { return *m_rows; }
    // The search panel's layout, for what a generation adds to it.
    QVBoxLayout* bodyLayout() const { return m_body; }
    // Inserts a tool button before the divider.
    QToolButton* addToolButton(const QString& name, const QString& caption);
    void setSearchOffered(bool offered);
    // Offers the search or hides it; offered, the column list and the first column
    // and operator (from 1), without ROWID when dropRowid, and the tag.
    void offerSearch(bool offered, int defaultField, int defaultOperator, bool dropRowid);

    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool m_searchStoppedOnRows = false;   // set by a search that left two or more rows
    int m_tag = 0;                        // the form's tag: 1 with the search offered

private:
    bool handleKey(QKeyEvent* event, bool inWord);

    ui::QueryTableModel* m_rows;
    QVBoxLayout* m_body;
    QAction* m_divider;
};

} // namespace est03
