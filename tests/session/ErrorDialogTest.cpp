/*
 * Checks how TF_Erro::Translate turns an exception into what the user sees. An ordinary error is
 * translated by the database and shown in the dialog's memo, while the technical text is kept for
 * the copy command; if the translation itself fails, the technical text is shown instead. An error
 * whose text contains CTB_ONLINE takes another path: the recorded inconsistencies appear in a
 * screen of their own and are then cleared. The modal windows are answered by a ModalDriver, which
 * has to exist before Translate is called, and plain message boxes are recorded so that a test can
 * prove there were none.
 */
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QPrinter>

#include "platform/report/Paginator.h"
#include "platform/preview/ReportPrinter.h"
#include "platform/ui/QueryTableModel.h"
#include "session/TF_Erro.h"
#include "session/TF_ProcessarContabilizacaoInconsistencia.h"
#include "support/HostDbFixture.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessageService.h"
#include "support/PdfText.h"

#include <sqlite3.h>

#include "platform/db/BackendConnection.h"
#include "platform/db/SqliteServer.h"

using namespace est03;

namespace {

// Owns the dialog under test and the recorder of message boxes, on top of the database session of
// HostDbFixture.
class ErrorDialogTest : public test::HostDbFixture {
protected:
    void SetUp() override
    {
        HostDbFixture::SetUp();
        messages = test::RecordingMessageService::install();
        dialog = std::make_unique<TF_Erro>();
    }

    // Takes things down in the reverse order of SetUp: the dialog goes while the recorder and the
    // session are still there.
    void TearDown() override
    {
        dialog.reset();
        ui::MessageService::setInstance(nullptr);
        HostDbFixture::TearDown();
    }

    // Runs the handler on an error, recording what the dialog showed and closing it with `close`.
    QStringList translate(const std::string& technical, const std::function<void(TF_Erro&)>& close)
    {
        QStringList shown;
        // Another modal window is left alone and adds nothing to the list, so the result has one
        // entry for each time this dialog appeared.
        test::ModalDriver driver([&](QWidget* w) {
            if (w != dialog.get())
                return;
            shown << dialog->Memo1->toPlainText();
            close(*dialog);
        });
        dialog->Translate(std::make_exception_ptr(db::DatabaseError(technical, 0)));
        return shown;
    }

    // Leaves inconsistencies pending in the session, as a failed on-line accounting does.
    std::string failAccounting(const std::string& documento)
    {
        try {
            // The procedure reports its failure by raising, and the text of that error is what a
            // caller later hands to Translate.
            exec("BEGIN KERVA_FIS.PKG_CONTABILIZACAO.CONTABILIZA('NF', '" + documento + "', 'Conta sem rateio'); END;");
        } catch (const db::DatabaseError& e) {
            return e.what();
        }
        // An empty text means that the procedure raised nothing.
        return {};
    }

    // Counts what has been written to the table. Inconsistencies still pending in the session are
    // not in it until grava_inconsistencia has run.
    int recordedRows() { return std::stoi(value("SELECT COUNT(*) FROM KERVA_FIS.INCONSISTENCIA_CONTABILIZACAO")); }

    std::shared_ptr<test::RecordingMessageService> messages;
    std::unique_ptr<TF_Erro> dialog;
};

// Closes the dialog from the keyboard. Return is sent to the memo, so this also proves that the
// memo does not swallow the key.
void pressEnterInMemo(TF_Erro& d)
{
    EXPECT_TRUE(d.Memo1->hasFocus());   // the memo has the focus when the dialog shows
    QTest::keyClick(d.Memo1, Qt::Key_Return);
}

void clickOk(TF_Erro& d)
{
    d.SpeedButton1->click();
}

} // namespace

TEST_F(ErrorDialogTest, ShowsTheDatabaseTranslationAndKeepsTheTechnicalText)
{
    EXPECT_EQ(dialog->windowTitle(), "Mensagem");
    EXPECT_EQ(dialog->size(), QSize(479, 208));
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dialog->Copiarinformaestcnicas1->text(), "Copiar informações técnicas");
    EXPECT_EQ(dialog->Fechar1->text(), "Fechar");
    EXPECT_EQ(dialog->Fechar1->shortcut(), QKeySequence(Qt::Key_Return));

    const QStringList first = translate("ORA-01722: invalid number ('x')", pressEnterInMemo);
    EXPECT_EQ(first, QStringList{"Número inválido: um valor informado não é um número."});
    // The same dialog object serves a second error: its text has to replace the first one, both in
    // the memo and in the copy checked below.
    const QStringList second = translate("ORA-01476: divisor is equal to zero", clickOk);
    EXPECT_EQ(second, QStringList{"Divisão por zero."});
    EXPECT_FALSE(dialog->isVisible());

    // The copy holds the second error's texts in the five-line form.
    dialog->Copiarinformaestcnicas1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "****** Mensagem Exibida ******\nDivisão por zero.\n\n****** Mensagem Técnica ******\n"
              "ORA-01476: divisor is equal to zero\n");
    EXPECT_TRUE(messages->boxes.empty());
}

TEST_F(ErrorDialogTest, EmptyTranslationShowsAnEmptyDialogWithTheTechnicalTextCopyable)
{
    // A database whose translation gives nothing for this text.
    session->backend().sqliteServer()->registerFunction(
        "KERVA.PKG_ERRO.MENSAGEM_ERRO", db::SqlType::Text, 1,
        [](sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_null(ctx); });
    // One entry holding an empty text: the dialog did appear once. An empty list would mean that
    // it was not shown at all.
    EXPECT_EQ(translate("ORA-20999: regra sem mensagem", clickOk), QStringList{""});
    dialog->Copiarinformaestcnicas1->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "****** Mensagem Exibida ******\n\n\n****** Mensagem Técnica ******\nORA-20999: regra sem mensagem\n");
}

TEST_F(ErrorDialogTest, FailingTranslationShowsTheTechnicalTextOnce)
{
    database.detachHandle();   // no "Data_Base" any more
    int appearances = 0;
    QStringList shown;
    {
        // Counts whichever modal window comes up, unlike translate(), so a second box about the
        // failed translation would be noticed.
        test::ModalDriver driver([&](QWidget* w) {
            ++appearances;
            shown << dialog->Memo1->toPlainText();
            static_cast<QDialog*>(w)->accept();
        });
        dialog->Translate(std::make_exception_ptr(std::runtime_error("ORA-01722: invalid number")));
    }
    EXPECT_EQ(appearances, 1);
    EXPECT_EQ(shown, QStringList{"ORA-01722: invalid number"});
    EXPECT_TRUE(messages->boxes.empty());
    database.attachHandle(db::Engine::handleOf(session));
}

TEST_F(ErrorDialogTest, AccountingErrorsShowTheRecordedInconsistenciesAndClearThem)
{
    const std::string technical = failAccounting("000123");
    ASSERT_NE(technical.find("CTB_ONLINE"), std::string::npos);
    // The marker is looked for anywhere in the text, not just at its start, and this makes sure
    // that the sample tests that.
    ASSERT_NE(technical.find("CTB_ONLINE"), 0u);   // in the middle of the text
    // A second document, so that the screen has two rows and the footer must say "Total:2".
    failAccounting("000124");

    int shownRows = -1;
    QString footer, firstHeader, documento;
    dialog->showInconsistencias = [&](TF_ProcessarContabilizacaoInconsistencia& screen) {
        // The global pointer names the screen while it is shown and is null again after Translate,
        // as checked below.
        EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, &screen);
        EXPECT_EQ(screen.windowTitle(), "Inconsistências Contábeis");
        shownRows = screen.DS_Inconsistencia->rowCount();
        footer = screen.cxGrid1DBTableView1Footer->text();
        QHeaderView* header = screen.cxGrid1DBTableView1->horizontalHeader();
        // logicalIndex(0) gives the model column that stands first on the screen, so the caption
        // tested is the one the user sees first, whatever the order of the query's columns.
        firstHeader = screen.DS_Inconsistencia->headerData(header->logicalIndex(0), Qt::Horizontal).toString();
        // Row 1 is the second one, the document of the second failAccounting() call.
        documento = screen.DS_Inconsistencia
                        ->data(screen.DS_Inconsistencia->index(1, screen.DS_Inconsistencia->columnOf("DOCUMENTO")))
                        .toString();
    };
    // Closes a window that should not come, so that a failure shows as a count and not as a test
    // that hangs.
    test::ModalDriver unexpected([](QWidget* w) { w->close(); });
    dialog->Translate(std::make_exception_ptr(db::DatabaseError(technical, 20001)));
    EXPECT_EQ(unexpected.appearances, 0);   // the message dialog is not shown for these errors
    EXPECT_EQ(shownRows, 2);
    EXPECT_EQ(footer, "Total:2");
    EXPECT_EQ(firstHeader, "Empresa");
    EXPECT_EQ(documento, "000124");
    EXPECT_EQ(recordedRows(), 0);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    // The pending inconsistencies are gone too: recording again finds none.
    exec("BEGIN KERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    EXPECT_EQ(recordedRows(), 0);
    EXPECT_TRUE(messages->boxes.empty());
}

TEST_F(ErrorDialogTest, AccountingBranchWithoutRowsShowsNothingAndLowerCaseIsOrdinary)
{
    bool screenShown = false;
    dialog->showInconsistencias = [&](TF_ProcessarContabilizacaoInconsistencia&) { screenShown = true; };
    test::ModalDriver unexpected([](QWidget* w) { w->close(); });
    // The marker alone is not enough to open the screen: with nothing pending, neither the screen
    // nor the dialog nor a box appears.
    dialog->Translate(std::make_exception_ptr(std::runtime_error("ORA-20001: CTB_ONLINE - nada pendente")));
    EXPECT_FALSE(screenShown);
    EXPECT_EQ(unexpected.appearances, 0);
    EXPECT_TRUE(messages->boxes.empty());

    // Leaves something pending on purpose. If the lower-case text were taken for the marker, the
    // screen would now have a row to show and the test would notice.
    failAccounting("000200");
    dialog->Translate(std::make_exception_ptr(std::runtime_error("ORA-20001: ctb_online em minúsculas")));
    EXPECT_FALSE(screenShown);
    EXPECT_EQ(unexpected.appearances, 1);   // the ordinary dialog
    EXPECT_EQ(dialog->technicalMessage(), "ORA-20001: ctb_online em minúsculas");
}

TEST_F(ErrorDialogTest, CleanupRunsWhenShowingTheInconsistenciesFails)
{
    const std::string technical = failAccounting("000300");
    // The hook throws while the screen exists. The table must still be emptied and the global
    // pointer reset, and the new error must end in a single message box.
    dialog->showInconsistencias = [](TF_ProcessarContabilizacaoInconsistencia&) {
        throw std::runtime_error("falha ao exibir");
    };
    dialog->Translate(std::make_exception_ptr(std::runtime_error(technical)));
    EXPECT_EQ(recordedRows(), 0);
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);
    ASSERT_EQ(messages->boxes.size(), 1u);
    EXPECT_EQ(messages->boxes.front().text, "falha ao exibir");
}

TEST_F(ErrorDialogTest, InconsistencyReportPrintsTheRowsWithCompanyAndPeriod)
{
    failAccounting("000401");
    failAccounting("000402");
    // Writes the pending rows to the table directly, without Translate, before the screen below is
    // built to list them.
    exec("BEGIN KERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    TF_ProcessarContabilizacaoInconsistencia screen;
    EXPECT_EQ(screen.sEmpresaContabil, "<Todas>");
    EXPECT_TRUE(screen.sPeriodoContabil.contains(" a "));

    QTemporaryDir dir;
    const QString pdf = dir.filePath("inconsistencias.pdf");
    // Takes the place of the print dialog: it directs the printer to a PDF file, and returning
    // true lets the printing go on.
    report::ReportPrinter::setChooser([&](QPrinter& printer, int pages, QWidget*) {
        EXPECT_EQ(pages, 1);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    screen.B_Imprime->click();
    // The chooser refers to local variables of this test and is set through a static function, so
    // it has to be removed before they go.
    report::ReportPrinter::setChooser({});

    const QString out = QString::fromStdString(test::pdfText(pdf, "-layout"));
    for (const QString& expected : {QStringLiteral("Relação Inconsistências Contabilização"),
                                    QStringLiteral("<Todas>"), screen.sPeriodoContabil, QStringLiteral("000401"),
                                    QStringLiteral("000402"), QStringLiteral("Conta sem rateio"),
                                    QStringLiteral("Kerva - Sistemas Corporativos - RB"), QStringLiteral("Pag.:")})
        EXPECT_TRUE(out.contains(expected)) << expected.toStdString() << "\n" << out.toStdString();
    EXPECT_TRUE(messages->boxes.empty());
}
