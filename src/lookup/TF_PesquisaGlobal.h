#pragma once

#include <QDialog>

namespace est03 {

// A shared lookup dialog, created hidden at load and reused for every lookup.
// (Its search grid and behaviour come with the lookup dialogs' work.)
class TF_PesquisaGlobal : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;

} // namespace est03
