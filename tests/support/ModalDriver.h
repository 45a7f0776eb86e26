#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace est03::test {

// Acts on each modal window as it comes up, as the user would: the handler
// runs once per appearance (typically inspects the window and closes it).
class ModalDriver {
public:
    explicit ModalDriver(std::function<void(QWidget*)> act) : m_act(std::move(act))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) {
                m_handled = nullptr;
                return;
            }
            if (w == m_handled)
                return;
            m_handled = w;
            ++appearances;
            QApplication::setActiveWindow(w);   // the user's window has the keyboard
            m_act(w);
        });
        m_timer.start(5);
    }

    int appearances = 0;

private:
    std::function<void(QWidget*)> m_act;
    QPointer<QWidget> m_handled;
    QTimer m_timer;
};

} // namespace est03::test
