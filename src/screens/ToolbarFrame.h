#pragma once

#include <QString>

class QAction;
class QToolBar;
class QToolButton;
class QWidget;

namespace est03 {

// The toolbar frame both screen families share: a white panel 37 high with a
// white strip of 5 at its top, a toolbar of 30 and a bevelled line of 3 below.
class ToolbarFrame {
public:
    // Builds the frame at the top of the form's layout and returns the toolbar.
    static QToolBar* build(QWidget* form);
    // A flat toolbar button 65 × 26, caption under the glyph, bold navy text, hint shown.
    static QToolButton* button(QToolBar* toolbar, const QString& name, const QString& caption, const QString& hint,
                               bool visible = true);
    // Shows or hides a button of the toolbar (a hidden one keeps no room).
    static void setButtonVisible(QToolBar* toolbar, QToolButton* button, bool visible);
    // A named divider between the toolbar's buttons.
    static QAction* divider(QToolBar* toolbar, const QString& name);
};

} // namespace est03
