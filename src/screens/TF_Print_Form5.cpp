/*
 * Builds the toolbar shared by report screens and runs the actions of a derived screen behind
 * guard(). A click on Visualiza or Imprime moves the focus to the button, checks that it arrived
 * there, marks an action as running and calls the function the derived screen has assigned. Such
 * an action can call Preview(), which blocks until the preview window is closed. Captions and
 * hints come from a table whose keys match the object names given to the window and its buttons.
 */
#include "screens/TF_Print_Form5.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QToolButton>

#include "platform/ui/Guarded.h"
#include "platform/ui/LanguageDispatcher.h"
#include "screens/EnterKeyNavigator.h"
#include "screens/TF_Preview.h"
#include "screens/PrintSetupDialog.h"
#include "screens/ToolbarFrame.h"
#include "screens/Translator.h"

namespace est03 {

namespace {

using P = Translator::Property;

// The texts of an entry stand in the order Portuguese, Spanish, English; the message box entries
// have English in the first place too. A key has to stay equal to the object name set in the
// constructor.
std::vector<Translator::Entry> printFormTexts()
{
    return {
        {"F_Print_Form5", P::Caption, {"Relatorio", "Reporte", "Report"}},
        {"B_Visualiza", P::Caption, {"&Visualiza", "&Ver", "&View"}},
        {"B_Imprime", P::Caption, {"&Imprime", "&Imprime", "&Print"}},
        {"B_Exportar", P::Caption, {"E&xportar", "E&xportar", "Expor&t"}},   // E&xit is Sair's
        {"B_Envia", P::Caption, {"&Envia", "&Envia", "&Send"}},
        {"B_Sair", P::Caption, {"&Sair", "&Salir", "E&xit"}},
        {"B_Visualiza", P::Hint, {"Exibir o relatório em vídeo", "Vea el informe en video", "View the report on video"}},
        {"B_Imprime", P::Hint, {"Imprimir o relatório", "Imprimir el informe", "Print the report"}},
        {"B_Exportar", P::Hint, {"Exportar", "Exportar", "Export"}},
        {"B_Envia", P::Hint, {"Enviar E-mail", "Enviar correo", "Send E-mail"}},
        {"B_Sair", P::Hint, {"Fechar a janela", "Cierre la ventana", "Close the window"}},
        {"SMsgDlgWarning", P::MessageBox, {"Warning", "Advertencia", "Warning"}},
        {"SMsgDlgError", P::MessageBox, {"Error", "Error", "Error"}},
        {"SMsgDlgInformation", P::MessageBox, {"Information", "Información", "Information"}},
        {"SMsgDlgConfirm", P::MessageBox, {"Confirm", "Confirmar", "Confirm"}},
        {"SMsgDlgYes", P::MessageBox, {"&Yes", "&Sí", "&Yes"}},
        {"SMsgDlgNo", P::MessageBox, {"&No", "&No", "&No"}},
        {"SMsgDlgOK", P::MessageBox, {"OK", "OK", "OK"}},
        {"SMsgDlgCancel", P::MessageBox, {"Cancel", "Cancelar", "Cancel"}},
        {"SMsgDlgAbort", P::MessageBox, {"&Abort", "&Abortar", "&Abort"}},
        {"SMsgDlgRetry", P::MessageBox, {"&Retry", "&Reintente", "&Retry"}},
        {"SMsgDlgIgnore", P::MessageBox, {"&Ignore", "&Pasar por alto", "&Ignore"}},
        {"SMsgDlgAll", P::MessageBox, {"&All", "&Todo", "&All"}},
        {"SMsgDlgNoToAll", P::MessageBox, {"N&o to All", "N&o a todo", "N&o to All"}},
        {"SMsgDlgYesToAll", P::MessageBox, {"Yes to &All", "Sí &a todo", "Yes to &All"}},
        {"SMsgDlgHelp", P::MessageBox, {"&Help", "&Ayudar", "&Help"}},
    };
}

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));
    ToolBar1 = ToolbarFrame::build(this);
    B_Visualiza = ToolbarFrame::button(ToolBar1, QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                       QStringLiteral("Exibir o relatório em vídeo"));
    B_Imprime = ToolbarFrame::button(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                     QStringLiteral("Imprimir o relatório"));
    B_Exportar = ToolbarFrame::button(ToolBar1, QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"),
                                      QStringLiteral("Exportar"), false);
    B_Envia = ToolbarFrame::button(ToolBar1, QStringLiteral("B_Envia"), QStringLiteral("&Envia"),
                                   QStringLiteral("Enviar E-mail"), false);
    ToolButton1 = ToolbarFrame::divider(ToolBar1, QStringLiteral("ToolButton1"));
    B_Sair = ToolbarFrame::button(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                  QStringLiteral("Fechar a janela"));
    PrintDialog1 = new PrintSetupDialog(this);
    m_body = new QWidget(this);
    layout()->addWidget(m_body);
    // Created after the buttons, because the table refers to them by name.
    siLang_F_Print_Form5 = new Translator(this, printFormTexts(), ui::LanguageDispatcher::main());
    new EnterKeyNavigator(this);

    // FormCreate: the action guard.
    QCoreApplication::processEvents();
    // The action is read from the member at the click, so a derived constructor can assign it
    // after this one has finished.
    connect(B_Visualiza, &QToolButton::clicked, this, [this] { guard(B_Visualiza, EventoVisualizaFilho); });
    connect(B_Imprime, &QToolButton::clicked, this, [this] { guard(B_Imprime, EventoImprimeFilho); });
    // Sair does not go through guard(): it neither tests BotaoClicado nor demands that the button
    // gets the focus.
    connect(B_Sair, &QToolButton::clicked, this, [this] { ui::guarded([this] { B_SairClick(); }); });
}

TF_Print_Form5::~TF_Print_Form5() = default;

void TF_Print_Form5::guard(QToolButton* button, const std::function<void(QObject*)>& action)
{
    ui::guarded([&] {
        // The current control's exit check runs before the action; a check
        // that fails keeps the focus in its field, and the action does not run.
        button->setFocus(Qt::OtherFocusReason);
        // setFocus() delivers the focus change before it returns, so a check that took the focus
        // back shows up here.
        if (window()->focusWidget() != button)
            throw ui::SilentAbort();
        // Thrown before Reset exists, so the flag of the action that is running stays set.
        if (BotaoClicado)
            throw ui::SilentAbort();   // an action is already running
        BotaoClicado = true;
        // Clears the flag even when the action throws; otherwise both buttons would stay blocked.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{BotaoClicado};
        // A screen may leave its action unset, and calling an empty std::function would throw.
        if (action)
            action(button);
    });
}

void TF_Print_Form5::B_ConfiguraClick()
{
    PrintDialog1->exec();
}

void TF_Print_Form5::Preview(QObject*, report::ReportDefinition& report)
{
    // Each call gets its own window, deleted on return instead of staying with the parent until
    // this screen closes.
    auto preview = std::make_unique<TF_Preview>(this);
    preview->Execute(report);
}

void TF_Print_Form5::keyPressEvent(QKeyEvent* event)
{
    // Swallowed before QDialog sees it, since its own handling of Esc calls reject(). Esc with a
    // modifier and all other keys pass on.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        return;
    QDialog::keyPressEvent(event);
}

void TF_Print_Form5::B_SairClick()
{
    close();
}

} // namespace est03
