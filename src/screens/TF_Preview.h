#pragma once

#include <QDialog>
#include <memory>
#include <vector>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace est03 {

namespace report {
class PageViewer;
class PageStore;
struct ReportDefinition;
}
class PreviewThumbnails;
class TNumEdit;

// The library's preview of a banded report: closing and printing, paging with
// a page-number field, zoom, the page viewer and a status line; beside the
// page an outline (a node per page and per group) and page thumbnails, and a
// find box that finds text on the pages. The report is generated when the
// page field first gets the focus, from the window's own event loop; its
// first pages show while the rest is laid out, and Sair, Esc or the close box
// stop the work and close the window at any moment.
class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* parent = nullptr);
    ~TF_Preview() override;

    // Connects the viewer to the report and shows the window modally.
    void Execute(report::ReportDefinition& report);
    // The same without the modal loop (the window is shown and returns at once).
    void setReport(report::ReportDefinition& report);

    int generations() const { return m_generations; }
    bool generating() const { return m_generating; }

    report::PageViewer* ppViewer1;
    QToolBar* ToolBar1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QGroupBox* Panel2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    TNumEdit* NumEdit1;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QGroupBox* Panel3;
    QComboBox* AdrockComboBox1;
    QLabel* L_Status;
    QMenu* PopupMenu1;
    QTabWidget* pnlNavegacao;
    QTreeWidget* tvEstrutura;
    QListView* lvMiniaturas;
    QGroupBox* pnlLocalizar;
    QLineEdit* edLocalizar;
    QToolButton* btnLocalizarAnterior;
    QToolButton* btnLocalizarProxima;

    // Finds the text on the next (or previous) page that holds it and marks it
    // there: from the page shown, after the last hit while the view stays on it.
    // False when no page holds it.
    bool findText(const QString& text, bool forward = true);

    void FormShow();
    void NumEdit1Enter();
    void NumEdit1Exit();
    bool NumEdit1KeyDown(QKeyEvent* event);
    void AdrockComboBox1Change();
    void ppViewer1PageChange(int page);
    void ppViewer1StatusChange(const QString& status);
    void B_ImprimeClick();
    void B_SairClick();

    // Closing while the report is laid out stops the work first; the window
    // closes as soon as it has stopped.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* pageButton(const QString& name, const QString& symbol, const QString& hint);
    QWidget* buildNavigation();
    void generate();
    void showProgress(int pages);
    // The page field wide enough for every page number of the report.
    void fitPageField(int pages);
    // Adds the pages laid out since the last call, and the groups that start on them, to the outline.
    void extendOutline();
    void print();

    report::ReportDefinition* m_report = nullptr;
    std::shared_ptr<report::PageStore> m_pages;
    PreviewThumbnails* m_thumbnails = nullptr;
    int m_foundPage = 0;
    bool Executed = false;
    bool m_generating = false;
    bool m_cancel = false;
    bool m_printWhenDone = false;
    int m_generations = 0;
    int m_outlinePages = 0;                     // pages already in the outline
    size_t m_outlineNodes = 0;                  // groups already in the outline
    std::vector<QTreeWidgetItem*> m_openNodes;  // the last node of each level

};

} // namespace est03
