// The export dialog and the export operations, offscreen: messages, the
// overwrite question both ways, the cells of each field type read back from
// the written workbook, files that appear whole or not at all, and the way a
// spreadsheet is opened for the user.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/report/Components.h"
#include "platform/report/ReportDefinition.h"
#include "screens/TF_Print_Form5.h"
#include "screens/TF_RelatorioExportar.h"
#include "export/OutputFile.h"
#include "export/XlsxSheet.h"
#include "export/XlsxWorkbook.h"
#include "support/CommandOutput.h"
#include "support/PdfText.h"
#include "platform/ui/MessageBoxTexts.h"
#include "support/HostDbFixture.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessageService.h"
#include "support/TablePipeline.h"

namespace est03 {
namespace {

using Button = ui::MessageService::Button;

using test::commandOutput;

std::string run(const std::string& command)
{
    return commandOutput(command);
}

// Gives an empty string when the file cannot be opened, so a missing file and an empty one look
// alike to the caller.
QString contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Supplies one database row for the workbook exports and a one-row report for the PDF export.
// Messages go to a recorder, and the two program launchers are replaced by functions that note the
// path, so a test can check what would have been opened without starting a program.
class ExportTest : public test::HostDbFixture {
protected:
    void SetUp() override
    {
        HostDbFixture::SetUp();
        messages = test::RecordingMessageService::install();
        rows = std::make_unique<db::Query>(&database);
        // One column per case the workbook must tell apart: a fraction, a whole number, a date, a
        // text, a text that looks like a number, and 30/12/1899, which is day 0 of the date count.
        rows->setSqlText("SELECT 1.5 REAL_, 7 INTEIRO, TO_DATE('15/12/2026', 'DD/MM/YYYY') DATA, 'abc' TEXTO, "
                         "'12' TEXTO_NUMERO, TO_DATE('30/12/1899', 'DD/MM/YYYY') SEM_DATA FROM DUAL");
        rows->open();
        data = std::make_unique<test::TablePipeline>(
            std::vector<test::TablePipeline::Row>{{{"CAIXA", Variant::integer(101)}}});
        // The report is handed a plain pointer while data keeps ownership, so data must live as
        // long as the report is printed from it.
        report.pipeline = data.get();
        report.detail.height = 5;
        // The detail band prints the field CAIXA, so 101 is the text to look for in a written PDF.
        report.detail.components = {report::make::dataText("caixa", {0, 0, 30, 5}, "CAIXA")};
        report.title = QStringLiteral("Caixas");
        opened.clear();
        // The launchers belong to the class, not to one screen, and are set anew for each test.
        // The returned flag plays the part of a program that did or did not start.
        TF_Print_Form5::AbreExcel = [this](const QString& f) {
            opened << "desktop:" + f;
            return desktopStarts;
        };
        TF_Print_Form5::AbreOpenOffice = [this](const QString& f) {
            opened << "soffice:" + f;
            return officeStarts;
        };
    }

    void TearDown() override
    {
        ui::MessageService::setInstance(nullptr);
        // The query was built on the fixture's database, so it is destroyed before the base
        // class's TearDown runs.
        rows.reset();
        HostDbFixture::TearDown();
    }

    QStringList texts() const { return messages->texts(); }

    std::shared_ptr<test::RecordingMessageService> messages;
    std::unique_ptr<db::Query> rows;
    std::unique_ptr<test::TablePipeline> data;
    report::ReportDefinition report;
    QTemporaryDir dir;
    QStringList opened;
    // Both launchers fail unless a test says otherwise.
    bool desktopStarts = false, officeStarts = false;
    TF_Print_Form5 screen;
};

} // namespace

TEST_F(ExportTest, TheDialogAsksForAPathAndAppendsPdfOnlyWhenMissing)
{
    TF_RelatorioExportar dialog;
    // The dialog works on the fixture's query and report through pointers; Excel export and PDF
    // export each draw on one of them.
    dialog.Q_Registro = rows.get();
    dialog.ppRelatorio = &report;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ(dialog.windowTitle(), "Exportar");
    EXPECT_EQ(dialog.cxComboFormaExportar->currentText(), "Excel");   // FormShow
    EXPECT_EQ(dialog.B_Localiza->text(), "Sal&var");
    EXPECT_FALSE(dialog.b_detalhe->isVisible());
    EXPECT_FALSE(dialog.b_imprime->isVisible());
    EXPECT_TRUE(dialog.B_Localiza->isVisible());
    // With no path entered, the click must stop at a message and put the focus on the path field.
    dialog.B_Localiza->click();
    EXPECT_EQ(texts(), QStringList{"Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"});
    EXPECT_EQ(QApplication::focusWidget(), dialog.caminho);

    struct Case {
        const char* typed;
        const char* written;
    };
    // Index 0 of the combo is Excel and index 1 is PDF.
    dialog.cxComboFormaExportar->setCurrentIndex(1);
    // The extension test ignores case: relat.pdf and RELAT3.PDF stay as typed, and relat2 becomes
    // relat2.pdf.
    for (const Case& c : {Case{"relat.pdf", "relat.pdf"}, Case{"relat2", "relat2.pdf"}, Case{"RELAT3.PDF", "RELAT3.PDF"}}) {
        dialog.caminho->setText(dir.filePath(c.typed));
        dialog.B_Localiza->click();
        EXPECT_EQ(texts().last(), "Relatório exportado com sucesso");
        // Finding 101 shows that the report's row was printed, not merely that a file was made.
        EXPECT_NE(test::pdfText(dir.filePath(c.written)).find("101"), std::string::npos) << c.typed;
    }
    QStringList written = QDir(dir.path()).entryList(QDir::Files);
    // Sorting by character code puts the upper-case name first and fixes the order for the
    // comparison. The full list also rules out strays such as relat.pdf.pdf.
    written.sort();
    EXPECT_EQ(written, (QStringList{"RELAT3.PDF", "relat.pdf", "relat2.pdf"}));
}

// The save dialog offers the chosen format's files and gives a bare name its
// extension; Salvar then writes that very file.
TEST_F(ExportTest, TheSaveDialogFollowsTheChosenFormat)
{
    struct Case {
        int format;
        const char* filter;
        const char* file;
    };
    for (const Case& c : {Case{0, "Excel (*.xlsx)", "viadialogo.xlsx"}, Case{1, "PDF (*.pdf)", "viadialogo.pdf"}}) {
        TF_RelatorioExportar dialog;
        dialog.Q_Registro = rows.get();
        dialog.ppRelatorio = &report;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        dialog.cxComboFormaExportar->setCurrentIndex(c.format);
        dialog.SaveDialog1->setDirectory(dir.path());
        QStringList filters;
        // The click on b_arquivo blocks while the save dialog is open, so the driver that types
        // the name must exist before it.
        test::ModalDriver driver([&](QWidget* w) {
            auto* save = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(save, nullptr);
            filters = save->nameFilters();
            // fileNameEdit is the name Qt's own file dialog gives its name field; a native system
            // dialog would have no such child.
            auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setFocus();
            // The name is typed without an extension, so the one seen in caminho afterwards must
            // come from the chosen format.
            QTest::keyClicks(name, "viadialogo");
            QTest::keyClick(name, Qt::Key_Return);
        });
        QTest::mouseClick(dialog.b_arquivo, Qt::LeftButton);
        EXPECT_EQ(filters, QStringList{c.filter});
        EXPECT_EQ(dialog.caminho->text(), dir.filePath(c.file));
        // The Excel export ends by asking whether to view the spreadsheet; No ends it there.
        messages->answer = Button::No;
        dialog.B_Localiza->click();
        EXPECT_TRUE(QFile::exists(dir.filePath(c.file))) << c.file;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"viadialogo.pdf", "viadialogo.xlsx"}));
}

// Both formats of the dialog ask before they replace a file, in the real box
// answered by its buttons: No leaves the old file byte for byte.
TEST_F(ExportTest, EveryFormatAsksBeforeReplacingAFile)
{
    // Without an installed instance the service shows real message boxes, which the driver below
    // can press.
    ui::MessageService::setInstance(nullptr);
    using Texts = ui::MessageBoxTexts;
    struct Case {
        int format;
        const char* file;
        const char* written;   // how the new file begins
    };
    // Four runs in all, two formats by two answers. The old bytes are written afresh for each, so
    // no run depends on the one before.
    for (const Case& c : {Case{0, "estoque.xlsx", "PK"}, Case{1, "estoque.pdf", "%PDF"}})
        for (Texts::Text press : {Texts::No, Texts::Yes}) {
            const QString path = dir.filePath(c.file);
            // The explicit length of 8 keeps the NUL and the byte after it; without it the array
            // would end at antigo and a change in the tail would go unseen.
            const QByteArray old("antigo\0\x01", 8);
            {
                // The block closes the file, and so flushes it, before the export looks at it.
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(old);
            }
            TF_RelatorioExportar dialog;
            dialog.Q_Registro = rows.get();
            dialog.ppRelatorio = &report;
            dialog.show();
            QApplication::setActiveWindow(&dialog);
            dialog.cxComboFormaExportar->setCurrentIndex(c.format);
            dialog.caminho->setText(path);
            QStringList seen;
            test::ModalDriver driver([&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                ASSERT_NE(box, nullptr);
                seen << box->text();
                // The overwrite question gets the answer under test; a later question No.
                const QString wanted = Texts::get(seen.size() == 1 ? press : Texts::No);
                // A box with a single button is pressed whatever its caption, which covers the
                // plain notice after a PDF export. The return matters because the box may be going
                // away once it is clicked.
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == wanted || box->buttons().size() == 1) {
                        b->click();
                        return;
                    }
                ADD_FAILURE() << "no button " << wanted.toStdString();
            });
            QTest::mouseClick(dialog.B_Localiza, Qt::LeftButton);
            ASSERT_FALSE(seen.isEmpty()) << c.file;
            EXPECT_EQ(seen.front(), "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray now = f.readAll();
            if (press == Texts::No) {
                EXPECT_EQ(seen.size(), 1) << c.file;
                EXPECT_EQ(now, old) << c.file;
            } else {
                EXPECT_EQ(seen.size(), 2) << c.file;   // then: exported, or see the spreadsheet?
                // PK opens a zip archive, which an xlsx file is, and %PDF opens a PDF.
                EXPECT_TRUE(now.startsWith(c.written)) << c.file;
            }
        }
}

// A path that cannot be written is refused before any writing, with the
// reason, and the focus on the path; nothing is left behind.
TEST_F(ExportTest, APathThatCannotBeWrittenSaysWhyAndFocusesThePath)
{
    TF_RelatorioExportar dialog;
    dialog.Q_Registro = rows.get();
    dialog.ppRelatorio = &report;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QDir(dir.path()).mkdir("pasta"));
    // Opening a FIFO for writing normally waits for a reader, so an export that opened it before
    // checking could hang here. The refusal has to come from looking at the file's type.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fila.pdf")).constData(), 0600), 0);
    struct Case {
        int format;
        QString path, reason;
    };
    const QString missing = dir.filePath("nao-existe");
    // The cases are a missing folder for either format, a path that is itself a folder, and a file
    // that is not a regular one. The second path lacks its extension, which makes no difference
    // since the reason names the folder.
    for (const Case& c : {Case{0, missing + "/estoque.xlsx", "A pasta \"" + missing + "\" não existe."},
                          Case{1, missing + "/estoque", "A pasta \"" + missing + "\" não existe."},
                          Case{0, dir.filePath("pasta"), "\"" + dir.filePath("pasta") + "\" é uma pasta, não um arquivo."},
                          Case{1, dir.filePath("fila.pdf"),
                               "\"" + dir.filePath("fila.pdf") + "\" não é um arquivo comum e não pode ser substituído por um relatório."}}) {
        messages->boxes.clear();
        dialog.cxComboFormaExportar->setCurrentIndex(c.format);
        dialog.caminho->setText(c.path);
        // The focus is moved away first; otherwise the check below could pass on the focus left by
        // the previous case.
        dialog.b_arquivo->setFocus();
        dialog.B_Localiza->click();
        EXPECT_EQ(texts(), QStringList{"Caminho: o arquivo não pode ser gravado.\n" + c.reason});
        EXPECT_EQ(QApplication::focusWidget(), dialog.caminho);
    }
    // The refused export must not create the missing folder either.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(ExportTest, AnExistingFileIsOverwrittenOnlyOnYes)
{
    const QString path = dir.filePath("estoque.pdf");
    // No comes first and then Yes, with the old text rewritten before each, so both answers face
    // the same existing file.
    for (Button answer : {Button::No, Button::Yes}) {
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("antigo");
        }
        messages->boxes.clear();
        messages->answer = answer;
        screen.exportar_pdf(report, path);
        ASSERT_FALSE(messages->boxes.empty());
        EXPECT_EQ(messages->boxes.front().text,
                  "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
        // After No the question is the sole message and the old text is intact. After Yes the PDF
        // header replaces it and the success notice comes last.
        if (answer == Button::No) {
            EXPECT_EQ(contents(path), "antigo");
            EXPECT_EQ(messages->boxes.size(), 1u);
        } else {
            EXPECT_TRUE(contents(path).startsWith("%PDF"));
            EXPECT_EQ(texts().last(), "Relatório exportado com sucesso");
        }
        messages->answer = Button::Yes;
        screen.exportar_excel(*rows, dir.filePath("planilha.xlsx"), 0);   // the other export asks the same
        QFile::remove(dir.filePath("planilha.xlsx"));
    }
}

// The same question in the real message box, answered by pressing its buttons.
TEST_F(ExportTest, TheRealOverwriteBoxOffersYesAndNo)
{
    ui::MessageService::setInstance(nullptr);
    using Texts = ui::MessageBoxTexts;
    const QString path = dir.filePath("estoque.pdf");
    for (Texts::Text press : {Texts::No, Texts::Yes}) {
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("antigo");
        }
        // Holds copies of what the box showed, because the box itself is gone by the time the
        // checks run.
        struct Seen {
            QString title, text;
            QStringList buttons;
            QMessageBox::Icon icon;
        };
        std::vector<Seen> seen;
        test::ModalDriver driver([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            Seen s{box->windowTitle(), box->text(), {}, box->icon()};
            QAbstractButton* answer = nullptr;
            // Records the captions in order before anything is clicked, and picks the wanted
            // button, or the sole one when the box has just one.
            for (QAbstractButton* b : box->buttons()) {
                s.buttons << b->text();
                if (b->text() == Texts::get(press) || box->buttons().size() == 1)
                    answer = b;
            }
            seen.push_back(s);
            ASSERT_NE(answer, nullptr);
            answer->click();
        });
        screen.exportar_pdf(report, path);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen[0].text, "O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?");
        EXPECT_EQ(seen[0].title, Texts::get(Texts::Warning));
        EXPECT_EQ(seen[0].icon, QMessageBox::Warning);
        EXPECT_EQ(seen[0].buttons, (QStringList{Texts::get(Texts::Yes), Texts::get(Texts::No)}));
        if (press == Texts::No) {
            EXPECT_EQ(seen.size(), 1u);
            EXPECT_EQ(contents(path), "antigo");
        } else {
            // Yes brings a second box, the success notice, which has a single button.
            ASSERT_EQ(seen.size(), 2u);
            EXPECT_EQ(seen[1].text, "Relatório exportado com sucesso");
            EXPECT_EQ(seen[1].buttons.size(), 1);
            EXPECT_TRUE(contents(path).startsWith("%PDF"));
        }
    }
}

TEST_F(ExportTest, TheWorkbookHoldsACellTypePerFieldType)
{
    const QString path = dir.filePath("relatorio.xlsx");
    // No declines the offer to view the spreadsheet, so neither launcher may be called in this
    // first part.
    messages->answer = Button::No;
    screen.exportar_excel2(*rows, path);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(messages->boxes.back().title, ".:: Processo Concluído ::.");
    EXPECT_EQ(messages->boxes.back().text, "Exportação concluída! \nDeseja visualizar a planilha?");
    EXPECT_TRUE(opened.isEmpty());
    // An xlsx file is a zip archive; unzip -p prints one of its parts to standard output, which
    // lets the checks read the raw XML.
    const std::string sheet = run("unzip -p '" + path.toStdString() + "' xl/worksheets/sheet1.xml");
    const std::string book = run("unzip -p '" + path.toStdString() + "' xl/workbook.xml");
    EXPECT_NE(book.find("name=\"Relatório\""), std::string::npos) << book;
    // Row 1 the display names; row 2 the record: numbers, a date (a styled number), texts.
    EXPECT_NE(sheet.find("<c r=\"A1\" t=\"inlineStr\"><is><t>REAL_</t>"), std::string::npos) << sheet;
    // The sheet's XML keeps a decimal point, whatever sign the user's locale would show.
    EXPECT_NE(sheet.find("<c r=\"A2\"><v>1.5</v>"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<c r=\"B2\"><v>7</v>"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<c r=\"C2\" s=\""), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<v>46371</v>"), std::string::npos) << sheet;   // 15/12/2026 as Excel's day number
    EXPECT_NE(sheet.find("<c r=\"D2\" t=\"inlineStr\"><is><t>abc</t>"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<c r=\"E2\" t=\"inlineStr\"><is><t>12</t>"), std::string::npos) << sheet;   // text stays text
    EXPECT_EQ(sheet.find("<c r=\"F2\""), std::string::npos) << sheet;   // the empty date (day 0) is an empty cell

    // On Yes the spreadsheet is opened for the user.
    messages->answer = Button::Yes;
    // With the desktop launcher succeeding, the office launcher must not be tried, so the list
    // holds one entry.
    desktopStarts = true;
    screen.exportar_excel2(*rows, path);
    EXPECT_EQ(opened, QStringList{"desktop:" + path});

    // Read by LibreOffice Calc, the cells are the same.
    if (QStandardPaths::findExecutable("soffice").isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    // HOME points into the temporary folder so that LibreOffice keeps its profile there and leaves
    // the user's own alone. The cd makes the CSV land beside the workbook.
    const std::string converted = run("cd '" + dir.path().toStdString()
                                      + "' && HOME='" + dir.path().toStdString()
                                      + "' soffice --headless --convert-to csv relatorio.xlsx >/dev/null 2>&1 && cat relatorio.csv");
    EXPECT_NE(converted.find("REAL_,INTEIRO,DATA,TEXTO,TEXTO_NUMERO"), std::string::npos) << converted;
    EXPECT_NE(converted.find("1.5,7,"), std::string::npos) << converted;
    EXPECT_NE(converted.find(",abc,12"), std::string::npos) << converted;
}

TEST_F(ExportTest, TheSpreadsheetProgramsOwnRulesReadTextsAsNumbers)
{
    const QString path = dir.filePath("excel.xlsx");
    // Unlike exportar_excel2 above, this export turns a text that reads as a number into a numeric
    // cell; the same row is used to show the difference.
    screen.exportar_excel(*rows, path, 0);
    EXPECT_EQ(texts().last(), "Relatório exportado com sucesso");
    const std::string sheet = run("unzip -p '" + path.toStdString() + "' xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("<c r=\"E2\"><v>12</v>"), std::string::npos) << sheet;   // "12" became the number 12
    EXPECT_NE(sheet.find("<c r=\"D2\" t=\"inlineStr\"><is><t>abc</t>"), std::string::npos) << sheet;
    // Widths from the names (+3) and the texts (+5).
    EXPECT_NE(sheet.find("<col min=\"5\" max=\"5\" width=\"15."), std::string::npos) << sheet;   // TEXTO_NUMERO: 12 + 3
}

TEST_F(ExportTest, AFailedWorkbookLeavesNoFileAndSaysSoOnce)
{
    // No folder can be created under /proc, so the failure does not depend on the rights of the
    // user running the test.
    const QString path = QStringLiteral("/proc/est03-no-such-dir/relatorio.xlsx");
    screen.exportar_excel2(*rows, path);
    // Comparing the whole list shows that the error is reported once and that no question or
    // success notice follows it.
    EXPECT_EQ(texts(), QStringList{"Erro ao Gerar Arquivo!\nA pasta \"/proc/est03-no-such-dir\" não existe."});
    EXPECT_FALSE(QFile::exists(path));
    // A write failing midway leaves nothing beside the target either.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A full disk, as a file-size limit on this process: writes past it fail
// (its signal ignored meanwhile) until the limit is lifted again.
class FileSizeLimit {
public:
    // The limit applies to the size of each file, not to their sum, and holds for the whole
    // process while the object lives. Keep its scope down to the writes under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // SIGXFSZ ends the process by default. Once it is ignored, a write past the limit returns
        // an error that the code under test can handle.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        // Starting from the old limits keeps the hard limit as it was, and a soft limit below it
        // can be raised again without special rights.
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the signal handler returns; the other way round, a write in
        // between could still end the process.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
};

TEST_F(ExportTest, AFullDiskCutsNoFileShortAndIsReported)
{
    // A workbook whose rows outgrow the disk while the finished archive
    // would not: the writer's row store fails first, silently on its side.
    const QString book = dir.filePath("estoque.xlsx");
    {
        // The limit is 1 MiB, or 1,048,576 bytes. The 600,000 cells below would pass it even at
        // two bytes each, while repeated values compress well in the finished archive.
        FileSizeLimit full(1 << 20);
        OutputFile out(book);
        XlsxWorkbook workbook(out);
        XlsxSheet sheet = workbook.addSheet(QStringLiteral("Estoque"));
        for (int r = 0; r < 200000; ++r)
            for (int c = 0; c < 3; ++c)
                sheet.value(r, c, Variant::real(1), nullptr, nullptr);
        // The calls to value give no sign of the failed writes, so finish is where the error must
        // come out. The commit is never reached, and the file must not appear.
        EXPECT_THROW(workbook.finish(), std::runtime_error);
    }
    // The report as a PDF: the clerk reads why in Portuguese, and no "exportado com sucesso".
    std::vector<test::TablePipeline::Row> many(3000, {{"CAIXA", Variant::integer(101)}});
    test::TablePipeline manyRows(many);
    // Points the fixture's report at a local pipeline of 3000 rows, which has to stay alive until
    // the export below is done.
    report.pipeline = &manyRows;
    const QString pdf = dir.filePath("estoque.pdf");
    {
        // 16 << 10 is 16,384 bytes, too little for the long report. The block ends before the
        // checks, so the limit is already lifted when they run.
        FileSizeLimit full(16 << 10);
        screen.exportar_pdf(report, pdf);
    }
    EXPECT_EQ(texts(), QStringList{"Erro ao Gerar Arquivo!\nNão há espaço no disco para gravar o arquivo em \""
                                   + dir.path() + "\"."});
    // Hidden files are listed too, so a leftover temporary file from either the workbook or the
    // PDF would show up.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A workbook is read like the other outputs: a new file follows the umask, a
// replaced one keeps its mode, and a replaced file is swapped whole.
TEST_F(ExportTest, AWorkbookTakesTheModeOfTheFileItReplacesOrTheUmasks)
{
    const QString book = dir.filePath("estoque.xlsx");
    // The order matters: finish completes the archive, and commit then puts it in the target's
    // place. The test above leaves out the commit and finds no file.
    auto write = [&book](double value) {
        OutputFile out(book);
        XlsxWorkbook workbook(out);
        workbook.addSheet(QStringLiteral("Estoque")).value(0, 0, Variant::real(value), nullptr, nullptr);
        workbook.finish();
        out.commit();
    };
    auto modeOf = [&book] {
        struct stat st {};
        stat(QFile::encodeName(book).constData(), &st);
        // The mask 0777 drops the file type bits and keeps the permissions.
        return st.st_mode & 0777;
    };
    // The umask belongs to the whole process, so the old one is kept for the end. With 022 a new
    // file gets 0666 less 022, which is 0644.
    const mode_t old = umask(022);
    write(1);
    EXPECT_EQ(modeOf(), 0644u);
    // 0640 is not what the umask would give, so finding it after the rewrite shows that the mode
    // came from the replaced file.
    chmod(QFile::encodeName(book).constData(), 0640);
    write(2);
    EXPECT_EQ(modeOf(), 0640u);
    umask(077);
    // The file has to go first; otherwise its 0640 would be kept and the new umask would not show.
    // With 077 a new file gets 0600.
    QFile::remove(book);
    write(3);
    EXPECT_EQ(modeOf(), 0600u);
    umask(old);
    // The value 3 shows that the last write replaced the contents as well as the mode.
    EXPECT_NE(run("unzip -p '" + book.toStdString() + "' xl/worksheets/sheet1.xml").find("<v>3</v>"), std::string::npos);
}

TEST_F(ExportTest, OpeningASpreadsheetFallsThroughToTheWarning)
{
    struct Case {
        bool desktop, office;
        QStringList tried;
        bool warned;
    };
    // The launchers merely note the path, so this file need not exist.
    const QString f = QStringLiteral("/tmp/x.xlsx");
    // A desktop launcher that starts ends the search. If it fails the office launcher is tried,
    // and the warning appears when both have failed.
    for (const Case& c : {Case{true, false, {"desktop:" + f}, false},
                          Case{false, true, {"desktop:" + f, "soffice:" + f}, false},
                          Case{false, false, {"desktop:" + f, "soffice:" + f}, true}}) {
        // The recorded paths and messages are cleared, since one screen and one recorder serve the
        // three cases.
        opened.clear();
        messages->boxes.clear();
        desktopStarts = c.desktop;
        officeStarts = c.office;
        screen.AbrePlanilha(f);
        EXPECT_EQ(opened, c.tried);
        ASSERT_EQ(messages->boxes.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(messages->boxes.front().title, ".:: Advertência ::.");
            EXPECT_EQ(messages->boxes.front().text, "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\n"
                                                    "Verifique se algum destes softwares estão instalado!");
        }
    }
}

} // namespace est03
