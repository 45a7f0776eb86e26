#pragma once

#include <QObject>

class QWidget;

namespace est03 {

// The screens' key preview for Enter: in a single-line control it moves the
// focus to the next control; in a grid it selects the next column (the first
// after the last) and lets the key through; in a memo it does nothing, so the
// memo adds a line.
class EnterKeyNavigator : public QObject {
public:
    explicit EnterKeyNavigator(QWidget* form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_form;
};

} // namespace est03
