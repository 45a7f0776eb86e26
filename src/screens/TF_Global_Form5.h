#pragma once

#include <QDialog>

class QToolBar;

namespace est03 {

// The root of the single family: a centred window with the toolbar frame.
class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    QToolBar* ToolBar1;
    // The area below the toolbar for the screen's own controls.
    QWidget* body() const { return m_body; }

private:
    QWidget* m_body;
};

} // namespace est03
