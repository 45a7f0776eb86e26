#pragma once

#include <QDialog>

namespace est03 {

// A shared lookup dialog, created hidden at load and reused for every lookup.
// (Its search grid and behaviour come with the lookup dialogs' work.)
class TF_PesquisaGlobal2 : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;

} // namespace est03
