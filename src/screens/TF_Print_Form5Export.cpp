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
#include <QTemporaryDir>
#include <QUrl>

#include "export/OutputFile.h"
#include "export/ReportPdf.h"
#include "export/WriteError.h"
#include "export/XlsxSheet.h"
#include "export/XlsxWorkbook.h"
#include "platform/db/Query.h"
#include "platform/ui/Guarded.h"
#include "platform/widgets/WaitCursor.h"
#include "platform/ui/MessageService.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/FormatSettings.h"
#include "screens/TF_Print_Form5.h"
#include "screens/TF_RelatorioExportar.h"
#include "screens/WriteFailureText.h"

namespace est03 {

namespace {

// The overwrite question: a warning that asks Yes or No.
bool overwriteRefused(const QString& path)
{
    // The question is put only when the file exists, since && stops at a new path. A true result
    // means that the user declined, and each export then returns before it opens the output.
    return QFile::exists(path)
        && !ui::MessageService::ask(ui::MessageService::Kind::Warning, QString(),
                                    QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o "
                                                   "arquivo existente?"));
}

// The report as a PDF file under its name, once complete.
void writePdf(report::ReportDefinition& ppRelatorio, const QString& path)
{
    // An exception from the PDF writer leaves before commit(), so a half-written report is never
    // committed. The caller decides how to report it: exportar_pdf() shows a message,
    // enviar_relatorio() lets it pass on.
    OutputFile out(path);
    ReportPdf::write(ppRelatorio, out, ppRelatorio.title);
    out.commit();
}

// The folder of the reports handed to the mail composer: one per process,
// readable by its user alone (0700). The composer reads a file after the
// send returns, so the folder stays while the process runs and goes with it.
QString sendFolder()
{
    // Static, so the folder is made at the first send and later sends share it. QTemporaryDir
    // replaces the six X with characters that make the name unique, and its destructor removes the
    // folder at process exit.
    static QTemporaryDir folder(QDir(QDir::tempPath()).filePath(QStringLiteral("est03-envio-XXXXXX")));
    // A folder that could not be made is not tried again: the static object stays invalid and
    // every later call in this process throws here too.
    if (!folder.isValid())
        throw std::runtime_error("cannot create a folder for the report to send: " + folder.errorString().toStdString());
    return folder.path();
}

} // namespace

// Hands the file to whatever program the desktop has set for it. A true result means that the
// request was accepted, not that the sheet is on screen. Being a std::function, the opener can be
// replaced at run time.
std::function<bool(const QString&)> TF_Print_Form5::AbreExcel = [](const QString& file) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
};

// The path travels as one argument of a list, with no shell between, so blanks in it need no
// quoting. False comes back when soffice cannot be started.
std::function<bool(const QString&)> TF_Print_Form5::AbreOpenOffice = [](const QString& file) {
    return QProcess::startDetached(QStringLiteral("soffice"), {QStringLiteral("--calc"), file});
};

// Shows the export dialog modally over this screen. The dialog only borrows the query and the
// report, so both must outlive exec(), and it is destroyed when this method returns.
void TF_Print_Form5::exportar_relatorio(db::Query* Q_Registro, report::ReportDefinition* ppRelatorio,
                                        int NumeroTotalColunas)
{
    auto dialog = std::make_unique<TF_RelatorioExportar>(this);
    dialog->Q_Registro = Q_Registro;
    dialog->ppRelatorio = ppRelatorio;
    dialog->NumeroTotalColunas = NumeroTotalColunas;
    dialog->exec();
}

// Only a WriteError becomes the "Erro ao Gerar Arquivo!" message here; any other exception passes
// to the caller. The wait cursor object ends with the try block, before either message opens.
void TF_Print_Form5::exportar_pdf(report::ReportDefinition& ppRelatorio, const QString& caminho)
{
    if (overwriteRefused(caminho))
        return;
    try {
        ui::WaitCursor wait;
        writePdf(ppRelatorio, caminho);
    } catch (const WriteError& e) {
        ui::MessageService::information(QString(), QStringLiteral("Erro ao Gerar Arquivo!\n")
                                                       + WriteFailureText::reason(caminho, QString::fromUtf8(e.what())));
        return;
    }
    ui::MessageService::information(QString(), QStringLiteral("Relatório exportado com sucesso"));
}

// The frame for a caller's own writer: ask, open, write, commit, report. The writer only fills the
// file it is given and signals failure by throwing a std::exception, which skips commit() and the
// success message. It runs before this method returns, so it may capture the caller's objects.
void TF_Print_Form5::exportar_arquivo(const QString& caminho, const std::function<void(OutputFile&)>& write)
{
    if (overwriteRefused(caminho))
        return;
    try {
        ui::WaitCursor wait;
        OutputFile out(caminho);
        write(out);
        out.commit();
    } catch (const std::exception& e) {
        ui::MessageService::information(QString(), QStringLiteral("Erro ao Gerar Arquivo!\n")
                                                       + WriteFailureText::reason(caminho, QString::fromUtf8(e.what())));
        return;
    }
    ui::MessageService::information(QString(), QStringLiteral("Relatório exportado com sucesso"));
}

// Writes the report into the process's own folder and starts the mail composer with the file
// attached. Nothing is caught here, so a failed folder or PDF reaches the caller as an exception
// before a composer is started.
void TF_Print_Form5::enviar_relatorio(report::ReportDefinition& ppRelatorio)
{
    // A name of its own for every report sent: a composer may read an earlier one yet.
    const QString base = QDir(sendFolder()).filePath(
        QStringLiteral("estoque-fisico-%1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm"))));
    QString file = base + QStringLiteral(".pdf");
    // The name carries the time to the minute only. A second report in the same minute finds
    // base.pdf taken and becomes base-2.pdf, a third base-3.pdf.
    for (int n = 2; QFile::exists(file); ++n)
        file = QStringLiteral("%1-%2.pdf").arg(base).arg(n);
    {
        ui::WaitCursor wait;
        writePdf(ppRelatorio, file);
    }
    // Read and write for the owner alone, set before the composer gets the path.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    // The subject is the title the page header printed, where it has one.
    const report::Component* printed = ppRelatorio.pageHeader.find(QStringLiteral("lblTitulo"));
    // A header without lblTitulo, or with that label empty, falls back to the definition's title.
    const QString subject = printed && !printed->text.isEmpty() ? printed->text : ppRelatorio.title;
    // findExecutable() gives an empty string when the program is not on the PATH. That case and a
    // failed start share one message, which names the saved file so that the user can attach it by
    // hand.
    const QString composer = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (composer.isEmpty()
        || !QProcess::startDetached(composer, {QStringLiteral("--subject"), subject, QStringLiteral("--attach"), file}))
        ui::MessageService::information(
            QString(), QStringLiteral("Não há programa de e-mail configurado neste computador.\n"
                                      "O relatório foi gravado em:\n%1")
                           .arg(QDir::toNativeSeparators(file)));
}

// Writes every field of the query by its own type and offers to open the result. Field names go to
// row 0 and records from row 1 on. The query is left at its end, so a caller that shows it must
// reposition it.
void TF_Print_Form5::exportar_excel2(db::Query& Q_Registro, const QString& caminho)
{
    // Every export asks before it replaces a file.
    if (overwriteRefused(caminho))
        return;
    try {
        OutputFile out(caminho);
        // Declared after the output file it writes to, so it is destroyed before that file.
        XlsxWorkbook book(out);
        XlsxSheet sheet = book.addSheet(QStringLiteral("Relatório"));
        XlsxWorkbook::Format date = book.format({.number = "dd/mm/yyyy hh:mm:ss"});
        Q_Registro.first();
        // The heads do not depend on a record: an empty query still gives a sheet with its column
        // names.
        for (int i = 0; i < Q_Registro.fieldCount(); ++i)
            sheet.text(0, i, QString::fromStdString(Q_Registro.field(i).displayName()));
        // By the value's type: numbers as numbers, dates as dates, the rest as text.
        for (int row = 1; !Q_Registro.eof(); Q_Registro.next(), ++row)
            for (int i = 0; i < Q_Registro.fieldCount(); ++i)
                sheet.value(row, i, Q_Registro.field(i).value(), nullptr, date);
        // The workbook is finished before the file is committed, as it writes through that file.
        book.finish();
        out.commit();
    } catch (const std::exception& e) {
        ui::MessageService::information(QString(), QStringLiteral("Erro ao Gerar Arquivo!\n")
                                                       + WriteFailureText::reason(caminho, QString::fromUtf8(e.what())));
        return;
    }
    // Asked outside the try block, where workbook and output file are already gone, so the
    // spreadsheet program opens a file this process no longer holds.
    if (ui::MessageService::confirm(QStringLiteral(".:: Processo Concluído ::."),
                                    QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?")))
        AbrePlanilha(caminho);
}

// Unlike exportar_excel2(), this export works from each field's text, sizes the columns and
// catches nothing: a failure goes to the caller. It writes heads only when the query has a record.
void TF_Print_Form5::exportar_excel(db::Query& Q_Registro, const QString& caminho, int NumeroTotalColunas)
{
    if (overwriteRefused(caminho))
        return;
    // Zero stands for all fields. A count above the number of fields is harmless, as the loops
    // stop at fieldCount() and the surplus widths stay 0.
    const int columns = NumeroTotalColunas == 0 ? Q_Registro.fieldCount() : NumeroTotalColunas;
    ui::WaitCursor wait;
    OutputFile out(caminho);
    XlsxWorkbook book(out);
    XlsxSheet sheet = book.addSheet(QStringLiteral("Plan1"));
    XlsxWorkbook::Format date = book.format({.number = "dd/mm/yyyy hh:mm:ss"});
    const FormatSettings& fs = FormatSettings::library();
    std::vector<double> widths(static_cast<size_t>(columns), 0);
    Q_Registro.first();
    // The heads, with the first record's field names.
    for (int i = 0; !Q_Registro.eof() && i < columns && i < Q_Registro.fieldCount(); ++i) {
        const QString name = QString::fromStdString(Q_Registro.field(i).displayName());
        double& width = widths[static_cast<size_t>(i)];
        // A head sets the first width: a name of 10 characters gives 13. A 12-character value then
        // changes nothing, while one of 14 widens the column to 19.
        if (width < name.size())
            width = static_cast<double>(name.size()) + 3;
        sheet.text(0, i, name);
    }
    for (int row = 1; !Q_Registro.eof(); Q_Registro.next(), ++row) {
        for (int i = 0; i < columns && i < Q_Registro.fieldCount(); ++i) {
            const db::Field& field = Q_Registro.field(i);
            double& width = widths[static_cast<size_t>(i)];
            const std::string text = field.asString();
            const auto length = static_cast<double>(QString::fromStdString(text).size());
            if (!field.isNull() && width < length)
                width = length + 5;
            // What the text reads as in the library's formats: a number, a date, else text.
            Variant value = Variant::string(text);
            // The order matters: a text that reads as a number is never tried as a date.
            if (const auto number = tryStrToFloat(text, fs))
                value = Variant::real(*number);
            else if (const auto when = tryStrToDateTime(text, fs))
                value = Variant::date(*when);
            sheet.value(row, i, value, nullptr, date);
        }
    }
    // Widths are known only after the last record, so they are set here. A column still at 0 keeps
    // the sheet's default.
    for (size_t i = 0; i < widths.size(); ++i)
        if (widths[i] > 0)
            sheet.setColumnWidth(static_cast<int>(i), widths[i]);
    book.finish();
    out.commit();
    ui::MessageService::information(QString(), QStringLiteral("Relatório exportado com sucesso"));
}

// Tries the desktop's program first and soffice only if that fails; the warning appears when
// neither starts.
void TF_Print_Form5::AbrePlanilha(const QString& Arquivo)
{
    // An empty function and one that throws both count as a failed attempt, so the next opener
    // still gets its turn.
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
