#include "session/TF_Erro.h"

#include "platform/db/Query.h"
#include "platform/ui/MessageService.h"
#include "session/TDataModule_Library.h"

namespace est03 {

TF_Erro* F_Erro = nullptr;

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
}

void TF_Erro::Translate(std::exception_ptr error)
{
    std::string technical;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        technical = e.what();
    } catch (...) {
        technical = "Erro desconhecido.";
    }
    QString message = QString::fromStdString(technical);
    try {
        db::Query q;
        q.setDatabaseName("Data_Base");
        q.setSqlText("select kerva.pkg_erro.mensagem_erro(:1) mensagem from dual");
        q.paramByName("1").setAsString(technical);
        q.open();
        if (!q.eof() && !q.fieldByName("MENSAGEM").isNull())
            message = QString::fromStdString(q.fieldByName("MENSAGEM").asString());
    } catch (...) {
        // Without the database the technical text is all there is.
    }
    ui::MessageService::error(QStringLiteral("Erro"), message, this);
}

} // namespace est03
