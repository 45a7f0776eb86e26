/*
 * Puts a white band holding a toolbar at the top of a form, then fills and changes that toolbar. A
 * caller runs build first and passes the toolbar it returns to the other functions, which keep no
 * state of their own between calls. Buttons and dividers stand in the order they are added.
 */
#include "screens/ToolbarFrame.h"

#include <QAction>
#include <QFrame>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace est03 {

QToolBar* ToolbarFrame::build(QWidget* form)
{
    // Constructing the layout on the form installs it, so the form must not have a layout yet.
    // Widgets later added to this layout land below the band.
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* panel = new QFrame(form);
    panel->setObjectName(QStringLiteral("Panel_ToolBar"));
    panel->setFixedHeight(37);
    // Without the automatic fill, the Window colour set on the palette below would not be painted.
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    auto* strip = new QFrame(panel);
    strip->setObjectName(QStringLiteral("Panel_TopToolBar"));
    strip->setFixedHeight(5);
    auto* toolbar = new QToolBar(panel);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    toolbar->setFixedHeight(30);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto* bevel = new QFrame(panel);
    bevel->setObjectName(QStringLiteral("Bevel_Panel"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setFixedHeight(3);
    inner->addWidget(strip);
    inner->addWidget(toolbar);
    inner->addWidget(bevel);
    layout->addWidget(panel);
    auto* separator = new QFrame(form);
    separator->setObjectName(QStringLiteral("Panel_Separator_1"));
    separator->setFixedHeight(0);
    layout->addWidget(separator);
    return toolbar;
}

QToolButton* ToolbarFrame::button(QToolBar* toolbar, const QString& name, const QString& caption,
                                  const QString& hint, bool visible)
{
    auto* b = new QToolButton(toolbar);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFixedSize(65, 26);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setStyleSheet(QStringLiteral("QToolButton { color: navy; font-weight: bold; }"));
    // A toolbar shows or hides an embedded widget through the action addWidget returns, so
    // visibility is set on that action and not on the button.
    toolbar->addWidget(b)->setVisible(visible);
    return b;
}

void ToolbarFrame::setButtonVisible(QToolBar* toolbar, QToolButton* button, bool visible)
{
    // The action made in button is not stored, so it is found again by its widget. A button from
    // another toolbar matches nothing and changes nothing.
    for (QAction* a : toolbar->actions())
        if (toolbar->widgetForAction(a) == button)
            a->setVisible(visible);
}

QAction* ToolbarFrame::divider(QToolBar* toolbar, const QString& name)
{
    QAction* d = toolbar->addSeparator();
    d->setObjectName(name);
    return d;
}

} // namespace est03
