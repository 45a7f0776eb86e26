// The EST03 filter panel driven as a user would, offscreen, on the hand-counted
// plant: field checks, lookups answered by a modal driver, enabling rules,
// the company, warehouse, lot and address panels, and the filter state.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <optional>
#include <sys/stat.h>

#include "StockPlant.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "lookup/TF_PesquisaGlobal5Report.h"
#include "lookup/TF_PesquisaMultiplaSelecao5.h"
#include "platform/preview/PageViewer.h"
#include "platform/preview/ReportPrinter.h"
#include "platform/widgets/DateEdit.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/widgets/RadioGroup.h"
#include "screens/TF_Preview.h"
#include "screens/TF_RelatorioExportar.h"
#include "stockreport/FilterTable.h"
#include "stockscreen/TF_REstoqueGeral.h"
#include "support/CommandOutput.h"
#include "support/LookupForms.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessageService.h"
#include "support/StockScreenControls.h"
#include "support/PdfText.h"

using namespace est03;

namespace {

// The screen, with a Visualiza action that only counts its runs.
class CountingScreen : public TF_REstoqueGeral {
public:
    // Replaces the report run by a counter. A run counted here means that the checks of the
    // focused field let the action pass, without any report being built.
    CountingScreen()
    {
        EventoVisualizaFilho = [this](QObject*) { ++runs; };
    }
    int runs = 0;
};

// Shows a fresh screen over the hand-counted plant for each test. The message recorder and the
// lookup forms stand ready before the screen is built, and the screen is destroyed before them.
class FilterPanelTest : public test::StockPlant {
protected:
    void SetUp() override
    {
        StockPlant::SetUp();
        // Gives the screen what its rules depend on, before it opens: default warehouses 10 and 20
        // for companies 1 and 2, the row that makes company 2 show the lot panel, a street
        // position for chamber 102 so that its address is structured, and an address with id 5 and
        // code 3. The last statement makes company 1 the session's company, whose warehouse the
        // screen opens with.
        for (const char* sql : {
                 "INSERT INTO KERVA_VEN.PARAMETROS VALUES (1, 10)",
                 "INSERT INTO KERVA_VEN.PARAMETROS VALUES (2, 20)",
                 "INSERT INTO KERVA_PCP.PARAMETROS VALUES (2, 1, NULL)",
                 "UPDATE KERVA_MAT.CAMARA SET POSICAO_RUA = 1, TAMANHO_RUA = 2 WHERE CODIGO_CAMARA = 102",
                 "INSERT INTO KERVA_MAT.ENDERECO_ALMOXARIFADO VALUES (5, 1, 10, 3, 'RUA A 01', 1)",
                 "INSERT INTO KERVA_MAT.ESPECIE VALUES ('PRD', 'PRODUCAO')",
                 "INSERT INTO KERVA_MAT.ESPECIE VALUES ('TRF', 'TRANSFERENCIA')",
                 "BEGIN KERVA.PKG_KERVA.SET_EMPRESA(1); END;",
             })
            exec(sql);
        // From here on, message boxes are recorded instead of waiting for an answer, which matters
        // already while the screen is built and shown.
        messages = test::RecordingMessageService::install();
        forms.emplace();
        screen = std::make_unique<CountingScreen>();
        screen->show();
        QApplication::setActiveWindow(screen.get());
        // Without an active window the fields would not get the focus, and the checks that run on
        // leaving a field could not be tested.
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    }

    void TearDown() override
    {
        // The screen goes first, while the lookup forms, the recorder and the database are still
        // there.
        screen.reset();
        forms.reset();
        ui::MessageService::setInstance(nullptr);
        StockPlant::TearDown();
    }

    // Types a text into an edit and leaves it with Tab, as the user does.
    static void enter(QLineEdit* edit, const QString& text)
    {
        QApplication::setActiveWindow(edit->window());   // back from a lookup
        edit->setFocus();
        QApplication::processEvents();
        edit->selectAll();
        // Emptied by a key of its own, because keyClicks() with an empty text sends nothing: a
        // case that types "" must still leave an empty field and not the old code.
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        // Leaving is what runs the field's check. If the check refuses the value, the focus is
        // back in this field when the function returns.
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // Answers the next single-pick lookup with the row whose first column is `code`, or cancels it.
    static test::ModalDriver pickRow(const QString& code)
    {
        // The code is captured by value, because the driver outlives this function. The caller has
        // to keep the returned driver in scope while it clicks the lookup button.
        return test::ModalDriver([code](QWidget* w) {
            auto* d = dynamic_cast<LookupDialog*>(w);
            ASSERT_NE(d, nullptr);
            for (int r = 0; r < d->grid->model()->rowCount(); ++r)
                if (d->grid->model()->index(r, 0).data().toString() == code) {
                    // The row has to be the current one before OK is clicked, since OK takes the
                    // current row.
                    d->grid->setCurrentIndex(d->grid->model()->index(r, 0));
                    d->B_OK->click();
                    return;
                }
            // No such row: the lookup is cancelled so that its modal loop ends, and the test then
            // fails on its own expectation instead of hanging.
            d->B_Cancela->click();
        });
    }

    // Collects the controls of the current screen anew at each call; the pointers in it are good
    // for as long as that screen lives.
    test::StockScreenControls controls() const { return test::StockScreenControls(*screen); }

    std::shared_ptr<test::RecordingMessageService> messages;
    // Optional, so that SetUp and TearDown decide when the forms come and go in relation to the
    // screen.
    std::optional<test::LookupForms> forms;
    std::unique_ptr<CountingScreen> screen;
};

} // namespace

// The screen is tested on one backend; the panel's rules without widgets run on both, in the tests
// of FilterPanelModel.
INSTANTIATE_TEST_SUITE_P(Sqlite, FilterPanelTest, ::testing::Values(test::Backend::Sqlite),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

// Looks at the screen as it stands after opening, before anything is typed. isVisibleTo() tells
// whether a panel would show with the screen, whatever the state of the window itself.
TEST_P(FilterPanelTest, OpensWithItsDefaultsInTheShowOrder)
{
    CountingScreen& s = *screen;
    const test::StockScreenControls c(s);
    EXPECT_EQ(s.windowTitle(), "EST03 - Estoque Físico de Produto Acabado");
    EXPECT_EQ(s.height(), 665);   // company 1 prints no slaughter lots
    EXPECT_FALSE(c.pnlLote->isVisibleTo(&s));
    EXPECT_EQ(c.pnlFiltro->height(), 416);
    EXPECT_EQ(c.empresa.text(), "0");
    EXPECT_EQ(c.empresa.label->text(), "<Todas>");
    EXPECT_EQ(c.almoxarifado.text(), "10");   // the session company's default warehouse
    EXPECT_EQ(c.almoxarifado.label->text(), "EXPEDICAO");
    EXPECT_EQ(c.cmbQuebra->count(), 16);
    EXPECT_EQ(c.cmbQuebra->currentText(), "por Linha de Produto");
    EXPECT_EQ(c.cmbQuebra->itemText(14), "por Camara e Endereço");
    EXPECT_FALSE(c.Pnl_CamaraEndereco->isVisibleTo(&s));
    // Index 1 of the report type, the synthetic report, is preset below, and addressed boxes can
    // be grouped in the analytic one alone.
    EXPECT_FALSE(c.chkAgruparEnderecadas->isEnabled());
    EXPECT_EQ(c.rgTipoRelatorio->itemIndex(), 1);
    EXPECT_EQ(c.grpbxProducaoBloqueada->itemIndex(), 0);
    EXPECT_EQ(c.EdtDiasEstoqueFim->text(), "9999");
    // The mix edit and its button stay closed until the mix check box is ticked.
    EXPECT_TRUE(c.mixProduto.edit->isReadOnly());
    EXPECT_FALSE(c.mixProduto.button->isEnabled());
    EXPECT_TRUE(messages->boxes.empty());
}

TEST_P(FilterPanelTest, ExportarRunsTheFocusedFieldsCheckFirst)
{
    // This test needs the real screen: CountingScreen replaces just the Visualiza action, but here
    // Exportar has to run the report's own checks.
    TF_REstoqueGeral real;
    const test::StockScreenControls rc(real);
    real.show();
    QApplication::setActiveWindow(&real);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&real));
    // A production period from ten days ago: the run rewrites the upper days bound to 10.
    rc.Chk_Periodo->click();
    // floor() drops the time of day, since a DateTime counts days with the time as a fraction. The
    // period thus begins exactly ten whole days before today.
    rc.DT_Inicial->setDate(DateTime(std::floor(DateTime::now().days()) - 10));
    rc.DT_Final->setDate(DateTime(std::floor(DateTime::now().days())));
    // The code is typed but the field is not left. The later click() runs the button's action
    // without moving the focus, so the action itself has to run the pending check.
    rc.produto.edit->setFocus();
    QTest::keyClicks(rc.produto.edit, "99999");
    test::ModalDriver driver([](QWidget* w) { w->close(); });
    real.B_Exportar->click();
    EXPECT_EQ(driver.appearances, 0);   // no export dialog
    EXPECT_EQ(messages->texts(),
              QStringList{"Produto não encontrado para esta linha ou não cadastrado no sistema!"});
    EXPECT_TRUE(rc.produto.edit->hasFocus());
    // Once the field is right, Exportar runs the report's checks and shows what they rewrote.
    real.B_Exportar->click();
    // The refusal has set the code back, so the second click gets past the field and reaches the
    // dialog, the single modal window of this test.
    EXPECT_EQ(driver.appearances, 1);
    // The rewritten value shows on the screen: with a period starting ten days ago, nothing can be
    // older than 10 days, and the preset 9999 gives way to 10.
    EXPECT_EQ(rc.EdtDiasEstoqueFim->text(), "10");
}

// Runs the Envia action twice, once with a mail composer to be found on PATH and once without. The
// first run is judged by the arguments the composer received, the second by the message shown.
TEST_P(FilterPanelTest, EnviaAttachesTheReportToANewMessageOrSaysWhereItIs)
{
    // A stand-in mail composer on PATH that writes down its arguments, one a line.
    QTemporaryDir bin;
    const QString record = bin.filePath("arguments");
    QFile composer(bin.filePath("xdg-email"));
    ASSERT_TRUE(composer.open(QIODevice::WriteOnly));
    // The arguments go to a .part file that is renamed when complete. The wait below looks for the
    // final name, so it cannot read a half-written list.
    composer.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > %1.part && mv %1.part %1\n")
                       .arg(record)
                       .toUtf8());
    composer.close();
    composer.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // Puts PATH back when the test ends, also when an ASSERT leaves the function early; otherwise
    // the following tests would run with the changed path.
    struct RestorePath {
        QByteArray path;
        ~RestorePath() { qputenv("PATH", path); }
    } restorePath{path};

    qputenv("PATH", bin.path().toUtf8() + ":" + path);
    screen->B_Envia->click();
    // The composer runs as a process of its own, so the test waits for its record, at most 200
    // times 25 ms, that is 5 seconds.
    for (int i = 0; i < 200 && !QFile::exists(record); ++i)
        QTest::qWait(25);
    QFile recorded(record);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(recorded.readAll()).split('\n', Qt::SkipEmptyParts);
    // An option and its value for the subject, then an option and its value for the file. One
    // argument a line works here because none of them holds a line break.
    ASSERT_EQ(args.size(), 4) << args.join(' ').toStdString();
    EXPECT_EQ(args[0], "--subject");
    EXPECT_EQ(args[2], "--attach");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('|').toStdString();
    // The attachment is the report, as a reader opens it.
    const std::string text = test::pdfText(args[3]);
    EXPECT_NE(text.find("Estoque Físico"), std::string::npos) << text.substr(0, 400);
    // The subject has to be found in the report's own text, which ties the message to the report
    // it carries.
    EXPECT_NE(text.find(args[1].toStdString()), std::string::npos) << args[1].toStdString();
    // In a folder of the temporary directory that only its user reads.
    auto modeOf = [](const QString& path) {
        struct stat st {};
        // A failed stat() gives 0777, which matches neither expected mode, so a missing file fails
        // the test instead of passing unnoticed.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0777u;
    };
    const QFileInfo sent(args[3]);
    EXPECT_TRUE(sent.absolutePath().startsWith(QDir::tempPath() + "/est03-envio-")) << args[3].toStdString();
    EXPECT_EQ(modeOf(sent.absolutePath()), 0700u);
    EXPECT_EQ(modeOf(sent.filePath()), 0600u);

    // No composer on this desktop: one message, naming the file written.
    qputenv("PATH", "/nonexistent");
    // With a PATH that leads nowhere, no composer can be started. The path is put back right after
    // the click, before anything else needs it.
    screen->B_Envia->click();
    qputenv("PATH", path);
    // The first run left no message, so the single one here belongs to the second.
    ASSERT_EQ(messages->texts().size(), 1);
    const QString said = messages->texts().front();
    EXPECT_TRUE(said.startsWith("Não há programa de e-mail configurado neste computador.")) << said.toStdString();
    // The file's path is the last line of the message; section() with -1 takes what follows the
    // last line break.
    const QString file = said.section('\n', -1);
    EXPECT_TRUE(file.endsWith(".pdf") && QFile::exists(file)) << file.toStdString();
    EXPECT_NE(file, args[3]);   // the earlier report stays for its composer
}

// Types a code into each field, leaves it and compares the text and the caption that the check
// leaves behind. None of the cases may raise a message.
TEST_P(FilterPanelTest, CodeFieldsDescribeWhatIsTyped)
{
    struct Case {
        // A pointer to a member, so that the table can name a field without a screen; it is
        // applied to the real controls in the loop.
        test::CodeFieldControls test::StockScreenControls::*field;
        const char* typed;
        const char* text;
        const char* label;
    };
    // Special inputs are settled by the check: a lone "-" or an empty text becomes 0, meaning all,
    // while -1 is a choice of its own, the boxes without a chamber or contract. The line field
    // drops letters as they are typed, so "1a0" arrives as 10.
    const Case cases[] = {
        {&test::StockScreenControls::camara, "-", "0", "<Todas>"},
        {&test::StockScreenControls::camara, "-1", "-1", "<Sem Câmara>"},
        {&test::StockScreenControls::camara, "101", "101", "CAMARA UM"},
        {&test::StockScreenControls::camara, "999", "999", ""},   // unknown codes are no error
        {&test::StockScreenControls::contrato, "-", "0", "<Todos>"},
        {&test::StockScreenControls::contrato, "-1", "-1", " <Sem Contrato>"},
        {&test::StockScreenControls::contrato, "7", "7", "CONTRATO SETE"},
        {&test::StockScreenControls::linha, "", "0", "<Todas>"},
        {&test::StockScreenControls::linha, "10", "10", "BOVINOS"},
        {&test::StockScreenControls::linha, "1a0", "10", "BOVINOS"},   // letters are not taken
        {&test::StockScreenControls::conservacao, "2", "2", "CONGELADO"},
        {&test::StockScreenControls::empresa, "2", "2", "FRIGO DOIS"},
    };
    const test::StockScreenControls controls(*screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const test::CodeFieldControls& field = controls.*(c.field);
        enter(field.edit, c.typed);
        EXPECT_EQ(field.text(), c.text);
        EXPECT_EQ(field.label->text(), c.label);
    }
    EXPECT_TRUE(messages->boxes.empty());
}

TEST_P(FilterPanelTest, APickedProductOutsideTheLineWarnsAndResets)
{
    enter(controls().linha.edit, "10");
    {
        // The driver lives for this block only, so it answers the lookup and nothing that is
        // opened later.
        test::ModalDriver driver = pickRow("1001");
        controls().produto.button->click();
    }
    EXPECT_EQ(controls().produto.text(), "1001");
    EXPECT_EQ(controls().produto.label->text(), "PICANHA");
    // The lookup lists the line's products only: the liver is typed instead.
    enter(controls().produto.edit, "2001");
    // Product 2001 exists but belongs to another line, so it is refused like an unknown one: a
    // single message, the code back to 0, and the focus returned to the field.
    ASSERT_EQ(messages->boxes.size(), 1u);
    EXPECT_EQ(messages->boxes.front().text, "Produto não encontrado para esta linha ou não cadastrado no sistema!");
    EXPECT_EQ(controls().produto.text(), "0");
    EXPECT_TRUE(controls().produto.edit->hasFocus());
    EXPECT_EQ(controls().produto.label->text(), "PICANHA");   // the label keeps its caption
}

TEST_P(FilterPanelTest, AFailedFieldCheckStopsTheAction)
{
    controls().produto.edit->setFocus();
    // The code stays unchecked, as the field is not left: the check has to come from the button's
    // action.
    QTest::keyClicks(controls().produto.edit, "9999");
    screen->B_Visualiza->click();
    // The check failed inside the action, and the action stopped before its own work; the single
    // message is the field's.
    EXPECT_EQ(screen->runs, 0);
    EXPECT_EQ(messages->boxes.size(), 1u);
    screen->B_Visualiza->click();   // the field now holds "0": the action runs
    EXPECT_EQ(screen->runs, 1);
}

// A code that is no number is refused in Portuguese by its field's caption;
// the field keeps its text and the focus.
TEST_P(FilterPanelTest, ACodeThatIsNoNumberIsRefusedByItsField)
{
    const test::StockScreenControls c = controls();
    struct Row {
        QLineEdit* edit;
        const char* typed;
        const char* says;
    };
    // These texts get through the filter of their field and fail as numbers afterwards: "5-" and
    // "1-1" consist of characters a signed code may hold, but in the wrong places. The caption in
    // front of the message tells the user which field is meant.
    for (const Row& r : {Row{c.empresa.edit, "abc", "Empresa: \"abc\" não é um código válido. Informe um número."},
                         Row{c.camara.edit, "5-", "Câmara: \"5-\" não é um código válido. Informe um número."},
                         Row{c.contrato.edit, "1-1", "Contrato: \"1-1\" não é um código válido. Informe um número."},
                         Row{c.produto.edit, "x1", "Código Produto: \"x1\" não é um código válido. Informe um número."}}) {
        messages->boxes.clear();
        enter(r.edit, r.typed);
        ASSERT_EQ(messages->texts(), QStringList{QString::fromUtf8(r.says)});
        EXPECT_EQ(messages->boxes.front().kind, ui::MessageService::Kind::Warning);
        // Unlike an unknown product, which is set back to 0, a text that is no number stays as
        // typed, so that the user can mend it.
        EXPECT_EQ(r.edit->text(), r.typed);
        EXPECT_TRUE(r.edit->hasFocus()) << r.typed;
        // A valid code has to be in the field before the loop goes on, as the refused one would
        // hold the focus here.
        enter(r.edit, "0");   // mended: the next field may be entered
    }
}

// An impossible or half-typed date is refused as its field is left, by the
// caption of its row; the focus stays, and no action runs past it.
TEST_P(FilterPanelTest, AnImpossibleDateIsRefusedInItsField)
{
    CountingScreen& s = *screen;
    const test::StockScreenControls c(s);
    // The date fields are closed until their check boxes are ticked, so both rows are opened
    // before any typing.
    c.Chk_Periodo->click();
    c.chk_dataEmbalagem->click();
    struct Case {
        ui::DateEdit* edit;
        const char* typed;
        const char* says;
    };
    // Eight digits are typed without separators and the field shows them as a date: "31022026"
    // becomes 31/02/2026. Both samples have a day that their month lacks, February with 28 days in
    // 2026 and April with 30.
    for (const Case& k : {Case{c.DT_Inicial, "31022026", "Data Produção: \"31/02/2026\" não é uma data válida."},
                          Case{c.DT_EmbalagemFim, "31042026", "Data Embalagem: \"31/04/2026\" não é uma data válida."}}) {
        messages->boxes.clear();
        k.edit->setFocus();
        QApplication::processEvents();
        k.edit->selectAll();
        QTest::keyClicks(k.edit, k.typed);
        QTest::keyClick(k.edit, Qt::Key_Tab);
        EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(k.says)});
        EXPECT_TRUE(k.edit->hasFocus()) << k.typed;
        // The focus is still in the bad field, so the action meets the same check again and must
        // not count a run.
        screen->B_Visualiza->click();
        EXPECT_EQ(screen->runs, 0);
        // Emptied, because the impossible date would otherwise be refused again when the next case
        // moves the focus.
        k.edit->clear();
    }
    c.DT_Inicial->setFocus();
    // The last day of that February is accepted: the state holds it as a date, and the focus moves
    // on.
    QTest::keyClicks(c.DT_Inicial, "28022026");
    QTest::keyClick(c.DT_Inicial, Qt::Key_Tab);
    EXPECT_EQ(s.filterState().DT_Inicial, DateTime::fromDate(2026, 2, 28));
    EXPECT_FALSE(c.DT_Inicial->hasFocus());
}

// A paste is filtered as typing is: no line break or letter stays hidden in a
// field that takes digits.
TEST_P(FilterPanelTest, APasteIsFilteredAsTypingIs)
{
    const test::StockScreenControls c = controls();
    struct Case {
        QLineEdit* edit;
        const char* pasted;
        const char* kept;
    };
    // Characters that do not belong are dropped and the rest is joined: "10\n20" becomes 1020, not
    // the first line alone. A leading minus survives in the chamber field, where -1 is a code.
    for (const Case& k : {Case{c.linha.edit, "10\n20", "1020"}, Case{c.camara.edit, "-1a\r\n", "-1"},
                          Case{c.empresa.edit, "1\t\n", "1"}}) {
        k.edit->setFocus();
        k.edit->selectAll();
        // Goes through the clipboard and Ctrl+V, because setText() would not take the way a user's
        // paste takes.
        QApplication::clipboard()->setText(QString::fromUtf8(k.pasted));
        QTest::keyClick(k.edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(k.edit->text(), k.kept) << k.pasted;
    }
}

// Walks once round the four product types. Unchecking the last checked one ticks its successor in
// the order Tendal, Desossa, Miúdos, Sub-Produto, then Tendal again, so the report has a type at
// all times.
TEST_P(FilterPanelTest, ProductTypesNeverAllGoAway)
{
    CountingScreen& s = *screen;
    const test::StockScreenControls c(s);
    // Clicks 4 pixels from the left edge, on the box itself; the middle of a wide check box may
    // lie beyond its caption, where a click does nothing.
    auto click = [](QCheckBox* c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(4, c->height() / 2)); };
    click(c.chkDesossa);
    click(c.chkMiudos);
    click(c.chkSubProduto);
    click(c.chkTendal);   // the last one: its successor takes over
    EXPECT_FALSE(c.chkTendal->isChecked());
    EXPECT_TRUE(c.chkDesossa->isChecked());
    click(c.chkDesossa);   // Desossa alone → Miúdos
    EXPECT_TRUE(c.chkMiudos->isChecked());
    // Sub-Produto is ticked first, so unchecking Miúdos leaves one type and no successor has to
    // step in.
    click(c.chkSubProduto);
    click(c.chkMiudos);
    EXPECT_TRUE(c.chkSubProduto->isChecked());
    click(c.chkSubProduto);   // Sub-Produto alone wraps to Tendal
    EXPECT_TRUE(c.chkTendal->isChecked());
    EXPECT_FALSE(c.chkSubProduto->isChecked());
}

// Ticks and unticks the boxes that open the date fields and checks what else they change.
TEST_P(FilterPanelTest, DatesFollowTheirBoxesAndBaseDateSwitchesBlockedProduction)
{
    CountingScreen& s = *screen;
    const test::StockScreenControls c(s);
    c.ckbDataBase->click();
    EXPECT_TRUE(c.edtDataBase->isEnabled());
    // Ticking the base date also moves the blocked production from index 0 to 1, a side effect on
    // another control that later settings have to allow for.
    EXPECT_EQ(c.grpbxProducaoBloqueada->itemIndex(), 1);   // "Não Listar"
    c.edtDataBase->setDate(DateTime::fromDate(2026, 12, 1));
    c.ckbDataBase->click();
    EXPECT_FALSE(c.edtDataBase->isEnabled());
    // Unticking forgets the date and does not just grey it out, so no hidden base date goes on
    // filtering.
    EXPECT_TRUE(c.edtDataBase->isEmpty());
    c.Chk_Periodo->click();
    // Each box opens its own pair of dates: the packing dates stay closed while the production
    // period is open.
    EXPECT_TRUE(c.DT_Inicial->isEnabled() && c.DT_Final->isEnabled());
    EXPECT_FALSE(c.DT_EmbalagemInicio->isEnabled());
    // An emptied days field becomes 0 and does not return to the preset 9999.
    enter(c.EdtDiasEstoqueFim, "");
    EXPECT_EQ(c.EdtDiasEstoqueFim->text(), "0");
}

TEST_P(FilterPanelTest, PicksAreAppendedBehindTypedLines)
{
    CountingScreen& s = *screen;
    const test::StockScreenControls c(s);
    c.edtEspecieMovimento->setFocus();
    QTest::keyClicks(c.edtEspecieMovimento, "XYZ");
    // Return leaves the memo and adds no line break, so the text is "XYZ" without an ending. The
    // picks therefore have to start on a new line by themselves.
    QTest::keyClick(c.edtEspecieMovimento, Qt::Key_Return);   // Enter moves on
    EXPECT_FALSE(c.edtEspecieMovimento->hasFocus());
    // The lookup is used twice with everything selected, to show that codes already in the memo
    // are appended again and not merged.
    for (int use = 0; use < 2; ++use) {
        test::ModalDriver driver([](QWidget* w) {
            auto* d = dynamic_cast<TF_PesquisaMultiplaSelecao5*>(w);
            ASSERT_NE(d, nullptr);
            // Selects both kinds of movement that SetUp inserted, PRD and TRF.
            d->B_SelecionarTudoClick();
            d->B_OK->click();
        });
        c.btnEspecieMovimento->click();
    }
    EXPECT_EQ(c.edtEspecieMovimento->toPlainText(), "XYZ\nPRD\nTRF\nPRD\nTRF");
}

// The mix edit starts read-only with its button disabled, yet F3 still has to open the lookup from
// it. The lookup is cancelled, which leaves the edit empty.
TEST_P(FilterPanelTest, F3InTheReadOnlyMixEditOpensTheMixLookup)
{
    int shown = 0;
    test::ModalDriver driver([&](QWidget* w) {
        // Counts just the expected lookup form; another modal window would leave the count at 0.
        shown += w == F_PesquisaGlobal5 ? 1 : 0;
        F_PesquisaGlobal5->B_Cancela->click();
    });
    QTest::keyClick(controls().mixProduto.edit, Qt::Key_F3);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(controls().mixProduto.text(), "");
}

// Checks the mix edit by the colour it is really painted with, and then the way the keyboard takes
// to it.
TEST_P(FilterPanelTest, TheMixEditFollowsItsCheckBox)
{
    CountingScreen& s = *screen;
    const test::StockScreenControls c(s);
    QLineEdit* edit = c.mixProduto.edit;
    // The colour the edit is painted with, away from its text.
    auto fill = [edit] { return edit->grab().toImage().pixelColor(edit->width() - 6, edit->height() / 2); };
    // Both colours are read before the first click: the button colour from the edit as it stands
    // closed, the open colour from the application's palette and not from the edit's own.
    const QColor face = edit->palette().color(QPalette::Button);
    const QColor window = QApplication::palette(edit).color(QPalette::Base);
    // If the two colours were equal, the comparisons below would hold whatever the edit did.
    ASSERT_NE(face, window);
    EXPECT_EQ(fill(), face);   // read-only from the start
    c.ckbMixProduto->click();
    EXPECT_FALSE(edit->isReadOnly());
    EXPECT_EQ(fill(), window);
    c.ckbMixProduto->click();
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(fill(), face);
    // Enter from the product goes to the check box, then to its mix.
    enter(c.produto.edit, "0");
    c.produto.edit->setFocus();
    // Return follows the order of entry: from the product to the check box, although the mix edit
    // behind it is read-only at this point.
    QTest::keyClick(c.produto.edit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), c.ckbMixProduto);
    QTest::keyClick(c.ckbMixProduto, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

// Picking the entry that is already current sends no change signal. The closing of the list must
// therefore bring the panel into line with the entry by itself.
TEST_P(FilterPanelTest, TheGroupingListClosingUpShowsTheAddressPanelOfItsEntry)
{
    CountingScreen& s = *screen;
    const test::StockScreenControls c(s);
    {
        // With the signals blocked the index changes unseen and the panel stays hidden. The block
        // ends with this scope, before the list opens, so that closing it can have its effect.
        const QSignalBlocker quiet(c.cmbQuebra);   // the change handler stays out of it
        c.cmbQuebra->setCurrentIndex(14);
    }
    EXPECT_FALSE(c.Pnl_CamaraEndereco->isVisibleTo(&s));
    c.cmbQuebra->showPopup();
    c.cmbQuebra->hidePopup();
    EXPECT_TRUE(c.Pnl_CamaraEndereco->isVisibleTo(&s));
}

// Follows what a change of company sets off, the default warehouse and the lot panel, and then the
// two ways in which a warehouse code can fail.
TEST_P(FilterPanelTest, ACompanyBringsItsWarehouseAndItsLotPanel)
{
    CountingScreen& s = *screen;
    const test::StockScreenControls c(s);
    enter(c.empresa.edit, "2");
    EXPECT_EQ(c.almoxarifado.text(), "20");
    EXPECT_EQ(c.almoxarifado.label->text(), "FILIAL");
    EXPECT_TRUE(c.pnlLote->isVisibleTo(&s));
    // The window grows by 62 pixels, from 665 to 727, when the lot panel appears, and shrinks by
    // as much when it goes.
    EXPECT_EQ(s.height(), 727);
    enter(c.empresa.edit, "1");
    EXPECT_EQ(c.almoxarifado.text(), "10");
    EXPECT_FALSE(c.pnlLote->isVisibleTo(&s));
    EXPECT_EQ(s.height(), 665);
    // A warehouse of another company is refused; the code stays.
    enter(c.almoxarifado.edit, "20");
    ASSERT_EQ(messages->boxes.size(), 1u);
    EXPECT_EQ(messages->boxes.front().title, "..:: Atenção ::..");
    EXPECT_EQ(messages->boxes.front().text, "Almoxarifado não localizado!");
    EXPECT_EQ(c.almoxarifado.text(), "20");
    // The refused code stays but its caption is emptied, so the field does not show the name of a
    // warehouse that was not accepted.
    EXPECT_EQ(c.almoxarifado.label->text(), "");
    // Cancelling the warehouse lookup sets it to all.
    {
        // Cancelling does not keep the code 20 that was in the field: no pick means all
        // warehouses, code 0.
        test::ModalDriver driver([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        c.almoxarifado.button->click();
    }
    EXPECT_EQ(c.almoxarifado.text(), "0");
    EXPECT_EQ(c.almoxarifado.label->text(), "<Todos>");
}

// Every caption of the screen has the room its text needs, inside the
// window, whatever grouping and company panels show; the window keeps its width.
TEST_P(FilterPanelTest, EveryCaptionHasRoomAndTheWindowKeepsItsWidth)
{
    CountingScreen& s = *screen;
    const test::StockScreenControls c(s);
    const int width = s.width();
    // Company 1 hides the lot panel and company 2 shows it; with each, every entry of the grouping
    // list is tried, as some of them open the address panel.
    for (const char* company : {"1", "2"}) {
        enter(c.empresa.edit, company);
        for (int grouping = 0; grouping < c.cmbQuebra->count(); ++grouping) {
            c.cmbQuebra->setCurrentIndex(grouping);
            // Lets pending layout work finish, so that the sizes measured below are the final
            // ones.
            QApplication::processEvents();
            EXPECT_EQ(s.width(), width) << "grouping " << grouping;
            for (QAbstractButton* b : s.findChildren<QAbstractButton*>()) {
                // Hidden controls, buttons without a caption and tool buttons are passed over;
                // what remains includes check boxes and radio buttons as well as push buttons.
                if (!b->isVisibleTo(&s) || b->text().isEmpty() || qobject_cast<QToolButton*>(b))
                    continue;
                // The buttons sit in nested panels, so their place is mapped to the window before
                // it is compared with the window's area.
                const QRect box(b->mapTo(&s, QPoint(0, 0)), b->size());
                EXPECT_GE(b->height(), b->sizeHint().height()) << b->text().toStdString() << ", grouping " << grouping;
                EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString() << ", grouping " << grouping;
                EXPECT_TRUE(s.rect().contains(box)) << b->text().toStdString() << ", grouping " << grouping;
                // Nor cut by the panel it sits in.
                const QWidget* holder = b->parentWidget();
                // geometry() is relative to the parent, so it is compared with the parent's own
                // area starting at 0,0. A button can lie inside the window and still be cut by its
                // panel.
                EXPECT_TRUE(QRect(QPoint(0, 0), holder->size()).contains(b->geometry()))
                    << b->text().toStdString() << ", grouping " << grouping;
            }
        }
    }
}

TEST_P(FilterPanelTest, TheChamberAndAddressGroupingFollowsTheChamber)
{
    CountingScreen& s = *screen;
    const test::StockScreenControls c(s);
    // Entry 14 is "por Camara e Endereço", the grouping that has the address panel.
    c.cmbQuebra->setCurrentIndex(14);
    EXPECT_TRUE(c.Pnl_CamaraEndereco->isVisibleTo(&s));
    EXPECT_TRUE(c.Pnl_Endereco->isVisibleTo(&s));
    enter(c.endereco.edit, "3");
    EXPECT_EQ(c.endereco.label->text(), "RUA A 01");
    // The filter keeps the id of the address, 5, and not the code 3 that was typed, since codes
    // can repeat between chambers.
    EXPECT_EQ(s.filterState().V_Id_EnderecoAlmoxarifado, "5");
    // Chamber 102 was given a street position in SetUp, so the parts of a structured address take
    // the place of the single code, and the code typed before goes back to 0.
    enter(c.camara.edit, "102");   // a chamber with a structured address
    EXPECT_TRUE(c.Pnl_EstruturaEndereco->isVisibleTo(&s));
    EXPECT_FALSE(c.Pnl_Endereco->isVisibleTo(&s));
    EXPECT_EQ(c.endereco.text(), "0");
    enter(c.Edt_CamaraRua, "01");
    enter(c.camara.edit, "101");   // back to a plain one: the address row, its parts cleared
    EXPECT_TRUE(c.Pnl_Endereco->isVisibleTo(&s));
    // The parts are emptied along with their panel, so a street typed for chamber 102 does not go
    // on filtering chamber 101 unseen.
    EXPECT_EQ(c.Edt_CamaraRua->text(), "");
    enter(c.endereco.edit, "3");
    c.cmbQuebra->setCurrentIndex(0);   // another grouping resets the address
    EXPECT_EQ(c.endereco.text(), "0");
    EXPECT_EQ(c.endereco.label->text(), "<Todos>");
    EXPECT_FALSE(c.Pnl_CamaraEndereco->isVisibleTo(&s));
    // Analytic report: the addressed lists may be grouped only outside grouping 14.
    c.rgTipoRelatorio->setItemIndex(0);
    // The test calls the click handler itself and does not rely on setItemIndex() to do so.
    s.rgTipoRelatorioClick();
    EXPECT_TRUE(c.chkAgruparEnderecadas->isEnabled());
}

// Address codes repeat in every chamber: the address picked from the list is
// the one the field, its caption and the report's filter keep; a typed code
// that several chambers share is refused until the chamber is given.
TEST_P(FilterPanelTest, AnAddressIsTheOnePickedAmongTheChambersThatShareItsCode)
{
    // Two addresses now share the code 7: id 11 in chamber 101 and id 12 in chamber 103. The new
    // chamber has id 3 and code 103, so a mix-up of id and code would show.
    for (const char* sql : {
             "INSERT INTO KERVA_MAT.CAMARA (ID_CAMARA, CODIGO_CAMARA, NUMERO_CAMARA, DESCRICAO, NAO_DISPONIVEL_VENDA, "
             "CODIGO_ALMOXARIFADO) VALUES (3, 103, 3, 'CAMARA TRES', 0, 10)",
             "INSERT INTO KERVA_MAT.ENDERECO_ALMOXARIFADO VALUES (11, 1, 10, 7, 'R101207', 1)",
             "INSERT INTO KERVA_MAT.ENDERECO_ALMOXARIFADO VALUES (12, 3, 10, 7, 'R103207', 1)",
         })
        exec(sql);
    CountingScreen& s = *screen;
    const test::StockScreenControls c(s);
    c.cmbQuebra->setCurrentIndex(14);
    // Chamber 0 means all, so neither the list nor the check is narrowed to one chamber.
    ASSERT_EQ(c.camara.text(), "0");
    // The list shows each address's chamber: search "07", double-click chamber 103's.
    QStringList chambersShown;
    {
        test::ModalDriver driver([&chambersShown](QWidget* w) {
            auto* d = dynamic_cast<TF_PesquisaGlobal5Report*>(w);
            ASSERT_NE(d, nullptr);
            // "07" occurs in R101207 and R103207 but not in "RUA A 01", which leaves the two rows
            // that share the code.
            QTest::keyClicks(d->Word_Search, "07");
            QTest::keyClick(d->Word_Search, Qt::Key_Return);
            QAbstractItemModel* m = d->grid->model();
            // The column is found by its caption and must not be hidden: the user can tell the two
            // rows apart only if the chamber is in sight.
            int chamberColumn = -1;
            for (int col = 0; col < m->columnCount(); ++col)
                if (m->headerData(col, Qt::Horizontal).toString() == "Câmara" && !d->grid->isColumnHidden(col))
                    chamberColumn = col;
            ASSERT_GE(chamberColumn, 0);
            for (int r = 0; r < m->rowCount(); ++r)
                chambersShown << m->index(r, chamberColumn).data().toString();
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->index(r, chamberColumn).data().toString() == "103") {
                    const QModelIndex cell = m->index(r, chamberColumn);
                    // A row outside the visible part has no usable rectangle for the mouse, so it
                    // is scrolled into view before its place is asked for.
                    d->grid->scrollTo(cell);
                    QTest::mouseClick(d->grid->viewport(), Qt::LeftButton, {}, d->grid->visualRect(cell).center());
                    // The double click accepts the row and closes the lookup, without the OK
                    // button.
                    QTest::mouseDClick(d->grid->viewport(), Qt::LeftButton, {}, d->grid->visualRect(cell).center());
                    return;
                }
            // Reached when the chamber's row is not in the list; cancelling ends the modal loop,
            // and the expectations after it then fail.
            d->B_Cancela->click();
        });
        c.endereco.button->click();
    }
    EXPECT_EQ(chambersShown, (QStringList{"101", "103"}));
    EXPECT_EQ(c.endereco.text(), "7");
    EXPECT_EQ(c.endereco.label->text(), "R103207");
    // The code in the field is ambiguous, but the state has the id 12 of the row picked.
    EXPECT_EQ(s.filterState().V_Id_EnderecoAlmoxarifado, "12");
    // Leaving the field keeps the picked chamber's address.
    enter(c.endereco.edit, "7");
    EXPECT_EQ(c.endereco.label->text(), "R103207");
    EXPECT_EQ(s.filterState().V_Id_EnderecoAlmoxarifado, "12");
    EXPECT_TRUE(messages->boxes.empty());

    // Typed with Câmara 0, the shared code is refused with the reason.
    enter(c.endereco.edit, "0");
    enter(c.endereco.edit, "7");
    ASSERT_EQ(messages->texts(),
              QStringList{"O endereço 7 existe nas câmaras 101, 103. Informe a Câmara ou escolha o endereço na lista."});
    EXPECT_TRUE(c.endereco.edit->hasFocus());
    // While the code is in doubt the filter names no address, neither the old pick nor the first
    // match.
    EXPECT_EQ(s.filterState().V_Id_EnderecoAlmoxarifado, "0");
    // With the chamber given, the code names one address.
    enter(c.endereco.edit, "0");
    enter(c.camara.edit, "103");
    enter(c.endereco.edit, "7");
    EXPECT_EQ(c.endereco.label->text(), "R103207");
    EXPECT_EQ(s.filterState().V_Id_EnderecoAlmoxarifado, "12");
    // Still the one message from the ambiguous code: with chamber 103 given, the same code is
    // accepted silently.
    EXPECT_EQ(messages->boxes.size(), 1u);
}

// Fills in the whole screen and compares the state it yields member by member. The order of the
// steps counts, because several fields reset or rewrite others.
TEST_P(FilterPanelTest, TheFilterStateHoldsEveryFieldOfTheScreen)
{
    CountingScreen& s = *screen;
    const test::StockScreenControls c(s);
    // The company comes first, as it brings its own warehouse and decides about the lots. The line
    // comes before the product, which is checked against it.
    enter(c.empresa.edit, "1");
    enter(c.linha.edit, "10");
    enter(c.camara.edit, "101");
    enter(c.contrato.edit, "7");
    enter(c.conservacao.edit, "1");
    enter(c.produto.edit, "1001");
    // Ticked before the mix is typed: the edit is read-only until then, and switching the box
    // empties it.
    c.ckbMixProduto->click();
    enter(c.mixProduto.edit, "1");
    c.MemoSIF->setPlainText("1234\n2468");
    c.edtEspecieMovimento->setPlainText("PRD");
    // Set after the company, because leaving the company field with the lot panel hidden empties
    // the lots.
    c.memoLoteAbate->setPlainText("501");
    c.chkMiudos->click();
    c.ckbDataBase->click();
    c.edtDataBase->setDate(DateTime::fromDate(2026, 12, 10));
    c.Chk_Periodo->click();
    c.DT_Inicial->setDate(DateTime::fromDate(2026, 11, 1));
    c.DT_Final->setDate(DateTime::fromDate(2026, 11, 30));
    c.chk_dataEmbalagem->click();
    c.DT_EmbalagemInicio->setDate(DateTime::fromDate(2026, 11, 2));
    c.DT_EmbalagemFim->setDate(DateTime::fromDate(2026, 11, 29));
    enter(c.EdtDiasEstoqueIni, "2");
    enter(c.EdtDiasEstoqueFim, "40");
    c.chkListarSomenteCaixasDisponivel->click();
    // Has to follow the click on the base date box, which sets this group to 1; the 2 chosen here
    // is what the state must hold.
    c.grpbxProducaoBloqueada->setItemIndex(2);
    c.cmbQuebra->setCurrentIndex(5);   // a change of grouping clears the grouping of addressed boxes
    c.rgOrdenacao->setItemIndex(1);
    // The analytic type has to be in force before the last click, since the box for grouping
    // addressed boxes is disabled for the synthetic one and a disabled box ignores clicks.
    c.rgTipoRelatorio->setItemIndex(0);
    s.rgTipoRelatorioClick();
    c.chkAgruparEnderecadas->click();

    const FilterState f = s.filterState();
    EXPECT_EQ(f.edt_empresa, "1");
    EXPECT_EQ(f.lbl_EmpresaDescricao, "FRIGO UM");
    EXPECT_EQ(f.Edt_Almoxarifado, "10");
    EXPECT_EQ(f.lbl_AlmoxarifadoDescricao, "EXPEDICAO");
    EXPECT_EQ(f.edLinha, "10");
    EXPECT_EQ(f.lblLinhaDescricao, "BOVINOS");
    EXPECT_EQ(f.edCamara, "101");
    EXPECT_EQ(f.lblCamaraDescricao, "CAMARA UM");
    EXPECT_EQ(f.edContrato, "7");
    EXPECT_EQ(f.lblContratoDescricao, "CONTRATO SETE");
    EXPECT_EQ(f.edtConservacao, "1");
    EXPECT_EQ(f.txtConservacao, "RESFRIADO");
    EXPECT_EQ(f.EdtProduto, "1001");
    EXPECT_EQ(f.txtProduto, "PICANHA");
    EXPECT_TRUE(f.ckbMixProduto);
    EXPECT_EQ(f.edtMixProduto, "1");
    EXPECT_EQ(f.txtMixProduto, "PICANHA E FIGADO");
    EXPECT_EQ(f.MemoSIF, "1234\n2468");
    EXPECT_EQ(f.edtEspecieMovimento, "PRD");
    EXPECT_EQ(f.memoLoteAbate, "501");
    // Miúdos was clicked once and is off; the other three keep the ticks they opened with.
    EXPECT_TRUE(f.chkTendal && f.chkDesossa && !f.chkMiudos && f.chkSubProduto);
    EXPECT_TRUE(f.ckbDataBase);
    EXPECT_EQ(f.edtDataBase, DateTime::fromDate(2026, 12, 10));
    EXPECT_TRUE(f.Chk_Periodo);
    EXPECT_EQ(f.DT_Inicial, DateTime::fromDate(2026, 11, 1));
    EXPECT_EQ(f.DT_Final, DateTime::fromDate(2026, 11, 30));
    EXPECT_TRUE(f.chk_dataEmbalagem);
    EXPECT_EQ(f.DT_EmbalagemInicio, DateTime::fromDate(2026, 11, 2));
    EXPECT_EQ(f.DT_EmbalagemFim, DateTime::fromDate(2026, 11, 29));
    EXPECT_EQ(f.EdtDiasEstoqueIni, "2");
    EXPECT_EQ(f.EdtDiasEstoqueFim, "40");
    EXPECT_TRUE(f.chkListarSomenteCaixasDisponivel);
    EXPECT_EQ(f.grpbxProducaoBloqueada, 2);
    EXPECT_EQ(f.rgOrdenacao, 1);
    EXPECT_EQ(f.rgTipoRelatorio, 0);
    EXPECT_TRUE(f.chkAgruparEnderecadas);
    EXPECT_EQ(f.cmbQuebra, 5);
    // Chamber 101 has no structured address, and grouping 5 does not show the address panel in any
    // case.
    EXPECT_FALSE(f.Pnl_EstruturaEndereco);
    EXPECT_TRUE(messages->boxes.empty());
}

// Every control the filter table names is on the screen, of the kind its
// state member needs, and follows the check box the table opens it with.
TEST_P(FilterPanelTest, EveryControlOfTheFilterTableIsOnTheScreenAsItsKind)
{
    // A row of the table holds a pointer to a member of FilterState, and the type of that member
    // decides which widgets can hold it. An unsuitable widget gives a null cast and so false.
    auto kindFits = [](QWidget* w, const FilterTable::Member& member) {
        return std::visit(
            [w](auto m) {
                using V = std::decay_t<decltype(std::declval<FilterState>().*m)>;
                // Text goes with a line edit or a memo, a bool with a check box, and an int with a
                // radio group or a combo box. The remaining type, a date, falls to the last
                // branch.
                if constexpr (std::is_same_v<V, QString>)
                    return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
                else if constexpr (std::is_same_v<V, bool>)
                    return qobject_cast<QCheckBox*>(w) != nullptr;
                else if constexpr (std::is_same_v<V, int>)
                    return qobject_cast<ui::RadioGroup*>(w) || qobject_cast<QComboBox*>(w);
                else
                    return qobject_cast<ui::DateEdit*>(w) != nullptr;
            },
            member);
    };
    size_t controls = 0;
    for (const FilterTable::Row& row : FilterTable::rows()) {
        // Not every row has a code field; for those that do, the name of the edit comes from the
        // panel model and not from the list of controls.
        if (row.codeField) {
            const char* edit = FilterPanelModel::rowOf(*row.codeField).edit;
            EXPECT_NE(screen->findChild<QLineEdit*>(QString::fromUtf8(edit)), nullptr) << edit;
        }
        for (const FilterTable::Control& c : row.controls) {
            SCOPED_TRACE(c.name);
            ++controls;
            auto* w = screen->findChild<QWidget*>(QString::fromUtf8(c.name));
            ASSERT_NE(w, nullptr);
            EXPECT_TRUE(kindFits(w, c.member));
            if (!c.enabledBy)
                continue;
            // The check box that opens this control is looked up in the same row.
            const FilterTable::Control& box = FilterTable::opener(row, c);
            auto* check = screen->findChild<QCheckBox*>(QString::fromUtf8(box.name));
            ASSERT_NE(check, nullptr);
            EXPECT_EQ(w->isEnabled(), check->isChecked());
            // Clicked twice, with the link tested before and in between, so that both states are
            // seen and the box ends as it began for the controls that follow.
            check->click();
            EXPECT_EQ(w->isEnabled(), check->isChecked());
            check->click();
        }
    }
    // Guards the loop: with a table that is empty or nearly so, the checks above would pass
    // without testing much.
    EXPECT_GT(controls, 20u);
    EXPECT_TRUE(messages->boxes.empty());
}

namespace {

std::string pdfText(const QString& path)
{
    return test::pdfText(path, "-layout");
}

} // namespace

TEST_P(FilterPanelTest, VisualizaPreviewsAndImprimePrintsTheGroupingsReport)
{
    // The real screen, whose Visualiza runs the report.
    TF_REstoqueGeral real;
    const test::StockScreenControls rc(real);
    real.show();
    // Synthetic, to match the title expected on the first page.
    rc.rgTipoRelatorio->setItemIndex(1);
    int pages = 0;
    QStringList firstPage;
    // The user waits for the preview to finish, looks at it and leaves.
    QTimer watch;
    int previews = 0;
    // B_Visualiza->click() returns only after the preview has closed, so the test reads it from a
    // timer that fires inside the preview's own event loop.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<TF_Preview*>(QApplication::activeModalWidget());
        // Each condition is a stage still to come: no preview yet, no pages in it, or pages still
        // being added. The timer simply tries again 10 ms later.
        if (!preview || !preview->ppViewer1->pages() || !preview->ppViewer1->pages()->complete())
            return;
        ++previews;
        // Everything is copied out before the preview is closed, because its pages are not to be
        // relied on afterwards.
        pages = preview->ppViewer1->pageCount();
        for (const report::Primitive& p : preview->ppViewer1->pages()->at(0).items)
            firstPage << p.text;
        preview->B_Sair->click();
    });
    watch.start(10);
    real.B_Visualiza->click();
    watch.stop();
    // The preview is opened once and left once; a second one for the same click would raise the
    // count.
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(firstPage.contains("Estoque Físico por Linha de Produto (Sintético)"));
    EXPECT_TRUE(firstPage.contains("Total Geral"));
    // The screen opens on company 1 and its warehouse 10: items 1, 2, 3, 4, 7, 8.
    EXPECT_TRUE(firstPage.contains("257,000"));
    EXPECT_TRUE(messages->boxes.empty());

    // Imprime: the print dialog's choice is a PDF file here.
    QTemporaryDir dir;
    const QString printed = dir.filePath("impresso.pdf");
    // Stands in for the print dialog: true means that the user accepted, with a PDF file as the
    // printer.
    report::ReportPrinter::setChooser([&](QPrinter& printer, int, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    });
    // Entry 13 groups by separation lot, so the printed report differs from the one previewed and
    // must follow the list as it stands now.
    rc.cmbQuebra->setCurrentIndex(13);
    real.B_Imprime->click();
    // Removed before the path it refers to goes out of scope, and so that later tests start
    // without it.
    report::ReportPrinter::setChooser({});
    const std::string text = pdfText(printed);
    EXPECT_NE(text.find("Lote Separação (Sintético)"), std::string::npos) << text;
    EXPECT_NE(text.find("10,000"), std::string::npos) << text;   // item 1, the only one from a separation lot
}

TEST_P(FilterPanelTest, ExportarWritesTheGroupingsReportAsAWorkbook)
{
    TF_REstoqueGeral real;
    const test::StockScreenControls rc(real);
    real.show();
    ASSERT_TRUE(real.B_Exportar->isVisibleTo(&real));
    QTemporaryDir dir;
    const QString path = dir.filePath("estoque.xlsx");
    // Closes any other modal window as well; since that too would be counted, the single
    // appearance below proves that just the export dialog came.
    test::ModalDriver driver([&](QWidget* w) {
        auto* dialog = qobject_cast<TF_RelatorioExportar*>(w);
        if (!dialog) {
            w->close();
            return;
        }
        // The path has to be filled in before the button is clicked. No other button of the dialog
        // is used, and the workbook must exist afterwards.
        dialog->caminho->setText(path);
        dialog->B_Localiza->click();
        dialog->close();
    });
    real.B_Exportar->click();
    EXPECT_EQ(driver.appearances, 1);
    ASSERT_TRUE(QFile::exists(path));
    // A workbook is a zip archive, so its first sheet can be read as plain XML.
    const std::string sheet = test::commandOutput("unzip -p '" + path.toStdString() + "' xl/worksheets/sheet1.xml");
    // The line report as printed, for company 1 and warehouse 10: its block and
    // column heads, its line, its three products, the line's total and the grand total.
    size_t rows = 0;
    // The space after "<row" keeps other names that begin alike out of the count, and ++at moves
    // past the match so that the next search does not find it again.
    for (size_t at = 0; (at = sheet.find("<row ", at)) != std::string::npos; ++at)
        ++rows;
    // Eight rows: two of heads, one for the line, three products and two totals.
    EXPECT_EQ(rows, 2u + 1u + 3u + 2u) << sheet;
    for (const char* text : {"<t>Não Endereçadas</t>", "<t>Descrição</t>", "<t>Total</t>", "<t>Total Geral</t>"})
        EXPECT_NE(sheet.find(text), std::string::npos) << text;
    EXPECT_EQ(sheet.find("CAIXAS"), std::string::npos);   // no query field names
}

// Puts 12 awkward texts into each of 14 fields, 168 rounds in all. A round pastes the text,
// prints, puts the old content back and prints again; each of the first two steps may raise one
// message at most, and the last print must show the right total.
TEST_P(FilterPanelTest, BadInputInAnyFieldEndsInOneMessageAndTheScreenStaysRight)
{
    TF_REstoqueGeral real;
    const test::StockScreenControls rc(real);
    real.show();
    rc.rgTipoRelatorio->setItemIndex(1);
    QTemporaryDir dir;
    int printedRuns = 0;
    // Each accepted run gets a numbered file of its own, so the counter tells whether a click
    // printed anything and no run reads the file of an earlier one.
    report::ReportPrinter::setChooser([&](QPrinter& printer, int, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("run-%1.pdf").arg(++printedRuns)));
        return true;
    });
    // What the user does: pastes the text into the field and leaves it.
    auto paste = [](QWidget* field, const QString& text) {
        field->setFocus();
        QApplication::processEvents();
        // Line edits and memos are filled in different ways. The date fields come through here
        // too, as they can be used as line edits.
        if (auto* edit = qobject_cast<QLineEdit*>(field)) {
            edit->selectAll();
            edit->insert(text);   // as a paste: through the field's validator
        } else {
            qobject_cast<QPlainTextEdit*>(field)->setPlainText(text);
        }
        QTest::keyClick(field, Qt::Key_Tab);
        QApplication::processEvents();
    };
    auto text = [](QWidget* field) {
        auto* edit = qobject_cast<QLineEdit*>(field);
        return edit ? edit->text() : qobject_cast<QPlainTextEdit*>(field)->toPlainText();
    };
    // Prints the report; the printed file's text, empty when nothing printed.
    auto print = [&] {
        // The count is compared across the click: unchanged means that the run was refused, and
        // the result is an empty text.
        const int before = printedRuns;
        real.B_Imprime->click();
        QApplication::processEvents();
        return printedRuns == before ? std::string() : pdfText(dir.filePath(QStringLiteral("run-%1.pdf").arg(printedRuns)));
    };
    const QString longText(10000, QLatin1Char('7'));
    QStringList longMemo;
    // Ten thousand lines in which every third one is no number: x0, 1, 2, x3, and so on.
    for (int i = 0; i < 10000; ++i)
        longMemo << (i % 3 ? QString::number(i) : QStringLiteral("x%1").arg(i));
    // The list covers empty input, a misplaced or doubled minus, letters, a number too large for a
    // signed 64-bit integer, exponent and hexadecimal forms, accents, blanks around a digit, and
    // very long texts.
    const QStringList values = {"", "-", "5-", "--1", "abc", "12345678901234567890", "1e308", "0x10",
                                QString::fromUtf8("ção ü"), " 5 ", longText, longMemo.join('\n')};
    struct Field {
        const char* name;
        QWidget* widget;
        // Null for a field that is open from the start; otherwise the box that has to be ticked
        // before the field can be used.
        QCheckBox* enabledBy = nullptr;
    };
    const Field fields[] = {
        {"empresa", rc.empresa.edit}, {"almoxarifado", rc.almoxarifado.edit}, {"linha", rc.linha.edit},
        {"camara", rc.camara.edit}, {"contrato", rc.contrato.edit}, {"conservacao", rc.conservacao.edit},
        {"produto", rc.produto.edit}, {"EdtDiasEstoqueIni", rc.EdtDiasEstoqueIni},
        {"EdtDiasEstoqueFim", rc.EdtDiasEstoqueFim}, {"MemoSIF", rc.MemoSIF},
        {"edtEspecieMovimento", rc.edtEspecieMovimento}, {"DT_Inicial", rc.DT_Inicial, rc.Chk_Periodo},
        {"DT_EmbalagemFim", rc.DT_EmbalagemFim, rc.chk_dataEmbalagem},
        {"edtDataBase", rc.edtDataBase, rc.ckbDataBase}};
    // The screen's own run, before anything: company 0, warehouse 10.
    const std::string right = print();
    // Proves that the untouched screen gives 257,000. Without this, the same comparison after each
    // round would say nothing about the bad input.
    ASSERT_NE(right.find("257,000"), std::string::npos) << right;
    for (const Field& f : fields) {
        // Read once before the first bad value, so that each round goes back to what the screen
        // opened with and not to the leftovers of the round before.
        const QString original = text(f.widget);
        for (const QString& v : values) {
            SCOPED_TRACE(std::string(f.name) + " [" + v.left(20).replace('\n', ' ').toStdString() + "]");
            // A disabled date field takes no focus, so leaving it would check nothing.
            if (f.enabledBy && !f.enabledBy->isChecked())
                f.enabledBy->click();
            messages->boxes.clear();
            paste(f.widget, v);
            auto said = [&] { return messages->texts().join(" | ").left(600).toStdString(); };
            EXPECT_LE(messages->boxes.size(), 1u) << said();   // leaving the field: one message at most
            // Cleared between the steps, so that leaving the field and running the report are each
            // held to one message of their own.
            messages->boxes.clear();
            const std::string printed = print();
            EXPECT_LE(messages->boxes.size(), 1u) << said();   // the run: one message at most
            // A printed report names the run it is of: the header is there.
            if (!printed.empty()) {
                EXPECT_NE(printed.find("Estoque Físico por Linha de Produto"), std::string::npos) << printed;
            }
            // Back to what the field held: the screen prints the right totals again.
            messages->boxes.clear();
            paste(f.widget, original);
            // The box is closed after the content is put back, so the date no longer narrows the
            // report printed next.
            if (f.enabledBy && f.enabledBy->isChecked())
                f.enabledBy->click();
            rc.grpbxProducaoBloqueada->setItemIndex(0);   // the base date's box switched it
            const std::string again = print();
            // An ASSERT, because a screen that does not recover would make every later round fail
            // for the same reason; the output adds the first message, if there was one.
            ASSERT_NE(again.find("257,000"), std::string::npos)
                << again << (messages->boxes.empty() ? QString() : messages->boxes.front().text).toStdString();
        }
    }
    // The chooser refers to this test's folder and counter, so it must not outlive them.
    report::ReportPrinter::setChooser({});
}
