#pragma once

#include "screens/TF_Global_Form5.h"

class QMenu;
class QAction;
class QToolButton;

namespace est03 {

// Dialogs and consultation screens: a Sair button, Esc to close, Enter to move on.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

    virtual void B_SairClick();
    void Sair1Click();
};

} // namespace est03
