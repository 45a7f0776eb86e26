/*
 * Gives a screen its ways out: a Sair button, a context menu and the Esc key. All of them end in
 * B_SairClick(), so a screen that overrides it controls every one.
 */
#include "screens/TF_Single_Form5.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>

#include "platform/ui/Guarded.h"
#include "screens/EnterKeyNavigator.h"
#include "screens/ToolbarFrame.h"

namespace est03 {

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent)
{
    // Added to the flags already set, so the base screen's own stay.
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint);
    B_Sair = ToolbarFrame::button(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                  QStringLiteral("Fechar a tela"));
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    // A shortcut in a popup menu alone does not fire; the screen must own the action too for Esc
    // to work.
    addAction(Sair1);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a point within the screen, while popup() expects a global one.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu3->popup(mapToGlobal(at)); });
    connect(B_Sair, &QToolButton::clicked, this, [this] { ui::guarded([this] { B_SairClick(); }); });
    connect(Sair1, &QAction::triggered, this, [this] { ui::guarded([this] { Sair1Click(); }); });
    new EnterKeyNavigator(this);
    // FormCreate: let pending window messages be processed once.
    QCoreApplication::processEvents();
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    // Goes through the button, so a disabled B_Sair also stops Esc and the menu.
    B_Sair->click();
}

} // namespace est03
