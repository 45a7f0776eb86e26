#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QToolBar;
class QToolButton;

namespace est03 {

namespace db {
class Query;
}
class OutputFile;
namespace report {
struct ReportDefinition;
}
class PrintSetupDialog;
class Translator;

// Screens that preview and print a banded report: Visualiza and Imprime run
// the derived screen's action behind a guard (one action at a time, the
// current control's exit check first), texts in the library's three languages.
class TF_Print_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    QToolBar* ToolBar1;
    QToolButton* B_Visualiza;
    QToolButton* B_Imprime;
    QToolButton* B_Exportar;
    QToolButton* B_Envia;
    QToolButton* B_Sair;
    QAction* ToolButton1;
    PrintSetupDialog* PrintDialog1;
    Translator* siLang_F_Print_Form5;

    // Declared for descendants.
    db::Query* MainTable = nullptr;
    report::ReportDefinition* ppRelatorio = nullptr;
    int QuantidadeColunas = 0;
    int forma_exportar = 0;
    QString caminho;

    QWidget* body() const { return m_body; }
    bool actionRunning() const { return BotaoClicado; }

    // Shows a report in a new preview window and waits until it is closed.
    void Preview(QObject* sender, report::ReportDefinition& report);

    // Export: the dialog that asks for the format and the file, and what it runs.
    void exportar_relatorio(db::Query* Q_Registro, report::ReportDefinition* ppRelatorio, int NumeroTotalColunas);
    // The report as a PDF file (asks before overwriting one).
    void exportar_pdf(report::ReportDefinition& ppRelatorio, const QString& caminho);
    // A file written by the report's own writer (the report command's): asks
    // before replacing a file, says when it is written or why not.
    void exportar_arquivo(const QString& caminho, const std::function<void(OutputFile&)>& write);
    // The query's rows as a workbook, one typed cell per field; offers to open it.
    void exportar_excel2(db::Query& Q_Registro, const QString& caminho);
    // The same with the rules of the spreadsheet program's own export: widths
    // from the texts, texts that read as numbers or dates become them.
    void exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas);
    // The report as a PDF in a temporary folder, attached to a new message in
    // the desktop's mail composer; without one, a message says where the file is.
    void enviar_relatorio(report::ReportDefinition& ppRelatorio);
    // Opens a spreadsheet for the user: the desktop's program, else LibreOffice, else a warning.
    void AbrePlanilha(const QString& Arquivo);
    // The two attempts of AbrePlanilha (true when the program started); tests replace them.
    static std::function<bool(const QString&)> AbreExcel;
    static std::function<bool(const QString&)> AbreOpenOffice;
    virtual void B_SairClick();
    // Printer setup, for descendants that offer such a button.
    virtual void B_ConfiguraClick();

protected:
    // Esc does not close a report screen.
    void keyPressEvent(QKeyEvent* event) override;

    // The derived screen's actions for Visualiza and Imprime; the sender is the clicked button.
    std::function<void(QObject*)> EventoVisualizaFilho;
    std::function<void(QObject*)> EventoImprimeFilho;

    // Runs a toolbar action as a click does: after the focused field's exit
    // check, and never while another action runs.
    void guard(QToolButton* button, const std::function<void(QObject*)>& action);

private:
    QWidget* m_body;
    bool BotaoClicado = false;
};

} // namespace est03
