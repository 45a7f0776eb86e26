// The export operations of the report screens: a report as PDF, a query's
// rows as a workbook, opening a spreadsheet for the user, and a report sent
// through the desktop's mail composer.
#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <xlsxwriter.h>

#include "platform/db/Query.h"
#include "platform/report/Paginator.h"
#include "platform/report/PdfStreamWriter.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageService.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/FormatSettings.h"
#include "screens/TF_Print_Form5.h"
#include "screens/TF_RelatorioExportar.h"
#include "screens/XlsxWorkbook.h"

namespace est03 {

namespace {

// The overwrite question: a warning that asks Yes or No.
bool overwriteRefused(const QString& path)
{
    return QFile::exists(path)
        && !ui::MessageService::ask(ui::MessageService::Kind::Warning, QString(),
                                    QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o "
                                                   "arquivo existente?"));
}

} // namespace

std::function<bool(const QString&)> TF_Print_Form5::AbreExcel = [](const QString& file) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
};

std::function<bool(const QString&)> TF_Print_Form5::AbreOpenOffice = [](const QString& file) {
    return QProcess::startDetached(QStringLiteral("soffice"), {QStringLiteral("--calc"), file});
};

void TF_Print_Form5::exportar_relatorio(db::Query* Q_Registro, report::ReportDefinition* ppRelatorio,
                                        int NumeroTotalColunas)
{
    auto dialog = std::make_unique<TF_RelatorioExportar>(this);
    dialog->Q_Registro = Q_Registro;
    dialog->ppRelatorio = ppRelatorio;
    dialog->NumeroTotalColunas = NumeroTotalColunas;
    dialog->exec();
}

void TF_Print_Form5::exportar_pdf(report::ReportDefinition& ppRelatorio, const QString& caminho)
{
    if (overwriteRefused(caminho))
        return;
    report::PdfStreamWriter writer(caminho, ppRelatorio.page.pageSize(), ppRelatorio.title);
    report::Paginator(ppRelatorio, FormatSettings::library(), DateTime::now()).run(writer);
    ui::MessageService::information(QString(), QStringLiteral("Relatório exportado com sucesso"));
}

void TF_Print_Form5::enviar_relatorio(report::ReportDefinition& ppRelatorio)
{
    // A folder of its own: the composer reads the file after this returns, so it stays.
    const QString folder = QDir(QDir::tempPath())
                               .filePath(QStringLiteral("est03-envio-%1-%2")
                                             .arg(QCoreApplication::applicationPid())
                                             .arg(QDateTime::currentMSecsSinceEpoch()));
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot create " + folder.toStdString());
    const QString file = QDir(folder).filePath(
        QStringLiteral("estoque-fisico-%1.pdf").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm"))));
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        report::PdfStreamWriter writer(file, ppRelatorio.page.pageSize(), ppRelatorio.title);
        report::Paginator(ppRelatorio, FormatSettings::library(), DateTime::now()).run(writer);
    }
    // The subject is the title the page header printed, where it has one.
    const report::Component* printed = ppRelatorio.pageHeader.find(QStringLiteral("lblTitulo"));
    const QString subject = printed && !printed->text.isEmpty() ? printed->text : ppRelatorio.title;
    const QString composer = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (composer.isEmpty()
        || !QProcess::startDetached(composer, {QStringLiteral("--subject"), subject, QStringLiteral("--attach"), file}))
        ui::MessageService::information(
            QString(), QStringLiteral("Não há programa de e-mail configurado neste computador.\n"
                                      "O relatório foi gravado em:\n%1")
                           .arg(QDir::toNativeSeparators(file)));
}

void TF_Print_Form5::exportar_excel2(db::Query& Q_Registro, const QString& caminho)
{
    try {
        XlsxWorkbook book(caminho);
        lxw_worksheet* sheet = book.addSheet(QStringLiteral("Relatório"));
        lxw_format* date = book.format("dd/mm/yyyy hh:mm:ss");
        Q_Registro.first();
        for (int i = 0; i < Q_Registro.fieldCount(); ++i)
            book.check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(i),
                                              Q_Registro.field(i).displayName().c_str(), nullptr));
        lxw_row_t row = 1;
        for (; !Q_Registro.eof(); Q_Registro.next(), ++row) {
            for (int i = 0; i < Q_Registro.fieldCount(); ++i) {
                const Variant& v = Q_Registro.field(i).value();
                const auto col = static_cast<lxw_col_t>(i);
                if (v.isEmptyOrNull())
                    continue;
                // By the value's type: floating point and whole numbers (the engine's
                // integers stand for 32-bit fields) as numbers, dates as dates, the rest as text.
                switch (v.type()) {
                case varDouble:
                case varSingle:
                case varInteger:
                case varInt64:
                    book.check(worksheet_write_number(sheet, row, col, v.toDouble(), nullptr));
                    break;
                case varDate:
                    book.check(XlsxWorkbook::writeDate(sheet, row, col, v.toDateTime(), date));
                    break;
                default:
                    book.check(worksheet_write_string(sheet, row, col, Q_Registro.field(i).asString().c_str(), nullptr));
                    break;
                }
            }
        }
        book.commit();
    } catch (const std::exception&) {
        ui::MessageService::information(
            QString(), QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office "
                                      "ou OpenOffice."));
        return;
    }
    if (ui::MessageService::confirm(QStringLiteral(".:: Processo Concluído ::."),
                                    QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?")))
        AbrePlanilha(caminho);
}

void TF_Print_Form5::exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas)
{
    if (overwriteRefused(caminho))
        return;
    const int columns = NumeroTotalColunas == 0 ? Q_Registro.fieldCount() : NumeroTotalColunas;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    XlsxWorkbook book(caminho);
    lxw_worksheet* sheet = book.addSheet(QStringLiteral("Plan1"));
    lxw_format* date = book.format("dd/mm/yyyy hh:mm:ss");
    const FormatSettings& fs = FormatSettings::library();
    std::vector<double> widths(static_cast<size_t>(columns), 0);
    Q_Registro.first();
    // The heads, with the first record's field names.
    for (int i = 0; !Q_Registro.eof() && i < columns && i < Q_Registro.fieldCount(); ++i) {
        const db::Field& field = Q_Registro.field(i);
        double& width = widths[static_cast<size_t>(i)];
        const auto name = static_cast<double>(QString::fromStdString(field.displayName()).size());
        if (width < name)
            width = name + 3;
        book.check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(i), field.displayName().c_str(), nullptr));
    }
    lxw_row_t row = 0;
    for (; !Q_Registro.eof(); Q_Registro.next(), ++row) {
        for (int i = 0; i < columns && i < Q_Registro.fieldCount(); ++i) {
            const db::Field& field = Q_Registro.field(i);
            double& width = widths[static_cast<size_t>(i)];
            const auto col = static_cast<lxw_col_t>(i);
            const std::string text = field.asString();
            const auto length = static_cast<double>(QString::fromStdString(text).size());
            if (!field.isNull() && width < length)
                width = length + 5;
            // What the text reads as in the library's formats: a number, a date, else text.
            if (const auto number = tryStrToFloat(text, fs)) {
                book.check(worksheet_write_number(sheet, row + 1, col, *number, nullptr));
            } else if (const auto when = tryStrToDateTime(text, fs)) {
                book.check(XlsxWorkbook::writeDate(sheet, row + 1, col, *when, date));
            } else if (!text.empty()) {
                book.check(worksheet_write_string(sheet, row + 1, col, text.c_str(), nullptr));
            }
        }
    }
    for (size_t i = 0; i < widths.size(); ++i)
        if (widths[i] > 0)
            worksheet_set_column(sheet, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i), widths[i], nullptr);
    book.commit();
    ui::MessageService::information(QString(), QStringLiteral("Relatório exportado com sucesso"));
}

void TF_Print_Form5::AbrePlanilha(const QString& Arquivo)
{
    auto attempt = [&Arquivo](const std::function<bool(const QString&)>& open) {
        try {
            return open && open(Arquivo);
        } catch (...) {
            return false;
        }
    };
    if (attempt(AbreExcel) || attempt(AbreOpenOffice))
        return;
    ui::MessageService::warning(QStringLiteral(".:: Advertência ::."),
                                QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\nVerifique "
                                               "se algum destes softwares estão instalado!"));
}

} // namespace est03
