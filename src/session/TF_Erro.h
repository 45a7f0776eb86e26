#pragma once

#include <QDialog>
#include <exception>

namespace est03 {

// The library's error dialog. Translate is the library-wide handler of
// escaped errors: it shows the message the database derives from the
// technical text. (The dialog's own layout, its copy menu and the accounting
// branch come with the error-dialog work.)
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);
    void Translate(std::exception_ptr error);
};

extern TF_Erro* F_Erro;

} // namespace est03
