#pragma once

#include <QDialog>
#include <QString>
#include <exception>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace est03 {

class TF_ProcessarContabilizacaoInconsistencia;

// The library's error dialog. Translate is the library-wide handler of
// escaped errors: it shows the message the database derives from the
// technical text and keeps the technical text for copying. Errors of the
// on-line accounting ("CTB_ONLINE") instead show the inconsistencies that the
// accounting recorded.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    void Translate(std::exception_ptr error);
    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    QLabel* Image1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    QToolButton* SpeedButton1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

    QString technicalMessage() const { return sMensagemTecnica; }

    // How the inconsistency screen is shown (modally); tests replace it.
    std::function<void(TF_ProcessarContabilizacaoInconsistencia&)> showInconsistencias;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void translateOrdinary(const QString& technical);
    void translateAccounting();

    QString sMensagemTecnica;
};

extern TF_Erro* F_Erro;

} // namespace est03
