#pragma once

#include <QDialog>
#include <memory>

class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace est03 {

namespace report {
class PageViewer;
struct ReportDefinition;
}
class TNumEdit;

// The library's preview of a banded report: closing and printing, paging with
// a page-number field, zoom, the page viewer and a status line. The report is
// generated when the page field first gets the focus.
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

    report::ReportDefinition* m_report = nullptr;
    bool Executed = false;
    bool m_generating = false;
    bool m_cancel = false;
    int m_generations = 0;
};

} // namespace est03
