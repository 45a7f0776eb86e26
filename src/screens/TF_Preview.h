#pragma once

#include <QDialog>
#include <memory>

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
// page field first gets the focus; its first pages show while the rest is
// laid out.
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

    // Finds the text on the next (or previous) page that holds it, from the
    // current one, and marks it there. False when no page holds it.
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

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* pageButton(const QString& name, const QString& symbol, const QString& hint);
    QWidget* buildNavigation();
    void buildOutline();

    report::ReportDefinition* m_report = nullptr;
    std::shared_ptr<report::PageStore> m_pages;
    PreviewThumbnails* m_thumbnails = nullptr;
    int m_foundPage = 0;
    bool Executed = false;
    bool m_generating = false;
    bool m_cancel = false;
    int m_generations = 0;
};

} // namespace est03
