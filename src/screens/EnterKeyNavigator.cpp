/*
 * Watches key presses across the whole application and makes Enter act as a navigation key inside
 * one form. A press counts only when it reaches the focused control of that form; the control's
 * ancestors then decide between a memo, a grid and the plain move to the next control. The form
 * owns the navigator, so the filter ends with it.
 */
#include "screens/EnterKeyNavigator.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace est03 {

EnterKeyNavigator::EnterKeyNavigator(QWidget* form) : QObject(form), m_form(form)
{
    // Key preview: the form sees keys before the focused control does.
    qApp->installEventFilter(this);
}

bool EnterKeyNavigator::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Qt may offer the same key to the window and to parent widgets too; without the focus test
    // one press could move twice.
    if (!widget || widget != QApplication::focusWidget() || widget->window() != m_form)
        return false;
    // Starts at the control itself and climbs, because the focus may be in a child such as a
    // grid's cell editor.
    for (QWidget* w = widget; w && w != m_form; w = w->parentWidget()) {
        if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
            return false;
        if (auto* grid = qobject_cast<QAbstractItemView*>(w)) {
            const QModelIndex current = grid->currentIndex();
            if (current.isValid() && grid->model()) {
                const int columns = grid->model()->columnCount(current.parent());
                // With 4 columns, column 1 goes to 2 and column 3 back to 0, in the same row.
                const int next = current.column() + 1 < columns ? current.column() + 1 : 0;
                grid->setCurrentIndex(current.siblingAtColumn(next));
            }
            return false;
        }
    }
    // The next control in tab order that takes the focus.
    for (QWidget* next = widget->nextInFocusChain(); next && next != widget; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisible() && next->isEnabled()
            && next->window() == m_form) {
            next->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    // The key is consumed even when no other control can take the focus.
    return true;
}

} // namespace est03
