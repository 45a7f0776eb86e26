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
    virtual void B_SairClick();
    // Printer setup, for descendants that offer such a button.
    virtual void B_ConfiguraClick();

protected:
    // Esc does not close a report screen.
    void keyPressEvent(QKeyEvent* event) override;

    // The derived screen's actions for Visualiza and Imprime; the sender is the clicked button.
    std::function<void(QObject*)> EventoVisualizaFilho;
    std::function<void(QObject*)> EventoImprimeFilho;

private:
    void guard(QToolButton* button, const std::function<void(QObject*)>& action);

    QWidget* m_body;
    bool BotaoClicado = false;
};

} // namespace est03
