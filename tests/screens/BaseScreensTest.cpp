/*
 * Drives the base screens offscreen or on a display through real key presses, clicks and language
 * changes, and checks what the user would see. Keyboard tests first make the window active, since
 * focus and shortcuts depend on it. Message tests swap in a recorder through a process-wide
 * instance and take it out again, after which real boxes appear. The language tests change widget
 * texts and also the shared message box texts, which have to be reset at the end.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPrintDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/TestDatabase.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageBoxTexts.h"
#include "screens/TF_Consult_Form5.h"
#include "screens/TF_Print_Form5.h"
#include "screens/Translator.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessageService.h"

using namespace est03;

namespace {

// Waits until the window is active, because key events and focus changes sent earlier could miss
// their target. A failed ASSERT here leaves this helper alone; the calling test goes on with the
// failure recorded.
void activate(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// A report screen whose actions the test sets.
class ReportScreen : public TF_Print_Form5 {
public:
    // A later call replaces the handler, which lets one screen run a counting action first and a
    // throwing one afterwards.
    void onVisualiza(std::function<void(QObject*)> f) { EventoVisualizaFilho = std::move(f); }
};

} // namespace

TEST(BaseScreens, EnterMovesOnButNotInMemosAndWrapsGridColumns)
{
    TF_Single_Form5 screen;
    // The layout and the widgets are children of the screen's body, so Qt deletes them with it.
    auto* layout = new QVBoxLayout(screen.body());
    auto* first = new QLineEdit(screen.body());
    auto* memo = new QPlainTextEdit(screen.body());
    auto* grid = new QTableView(screen.body());
    QStandardItemModel model(2, 3);
    grid->setModel(&model);
    layout->addWidget(first);
    layout->addWidget(memo);
    layout->addWidget(grid);
    activate(screen);

    first->setFocus();
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(memo->hasFocus());
    QTest::keyClicks(memo, "a");
    // Enter has to stay a line break inside a memo; if it moved the focus, the b that follows
    // would not end up in the text.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "b");
    EXPECT_EQ(memo->toPlainText(), "a\nb");
    grid->setFocus();
    // Column 2 is the last of three, so the first Enter wraps to column 0 and the second moves on
    // to column 1.
    grid->setCurrentIndex(model.index(0, 2));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().column(), 0);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().column(), 1);
}

TEST(BaseScreens, EscClosesSingleScreensButNotReportScreens)
{
    TF_Single_Form5 single;
    activate(single);
    int sair = 0;
    QObject::connect(single.Sair1, &QAction::triggered, [&] { ++sair; });
    QTest::keyClick(&single, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(single.isVisible());
    EXPECT_EQ(sair, 1);   // closed by Sair1's shortcut, not by the dialog's own Esc

    TF_Print_Form5 report;
    activate(report);
    // The report screen gets the same key as the single screen above but has to stay open.
    QTest::keyClick(&report, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(report.isVisible());
}

TEST(BaseScreens, OneActionAtATime)
{
    auto messages = test::RecordingMessageService::install();
    ReportScreen screen;
    activate(screen);
    int runs = 0;
    // The handler clicks its own button while it is still running. Without the guard this would
    // recurse; with it the nested click is dropped and runs stays at 1.
    screen.onVisualiza([&](QObject* sender) {
        ++runs;
        EXPECT_EQ(sender, screen.B_Visualiza);
        screen.B_Visualiza->click();   // a second click while the first runs
    });
    screen.B_Visualiza->click();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(screen.actionRunning());
    // A second click after the first action has ended must run again, which shows that the guard
    // was released.
    screen.B_Visualiza->click();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(messages->boxes.empty());   // the ignored click says nothing

    // An action that throws must still release the guard, and its error must reach the user as one
    // message holding the database's text.
    screen.onVisualiza([](QObject*) { throw db::DatabaseError("ORA-00942: table or view does not exist"); });
    screen.B_Visualiza->click();
    EXPECT_FALSE(screen.actionRunning());
    ASSERT_EQ(messages->boxes.size(), 1u);
    EXPECT_TRUE(messages->boxes.front().text.contains("ORA-00942"));
    // The instance is process-wide, so the recorder is taken out before other tests run.
    ui::MessageService::setInstance(nullptr);
}

TEST(BaseScreens, TitleClickKeepsASingleOrdering)
{
    test::TestConnection conn;
    // The two rows sort in opposite ways by A and by B: ordering by B puts x first, ordering by A
    // would put y first. The value read at the end therefore proves which order was used.
    conn.exec("CREATE TABLE T (A NUMBER, B VARCHAR2(5)); INSERT INTO T VALUES (2, 'x'), (1, 'y');");
    db::Database database;
    database.attachHandle(conn.handle());
    db::Query q(&database);
    q.setSqlText("SELECT A \"Código\", B FROM T");
    // The second click must replace the first column's ordering, not add to it; the expected text
    // has a single ORDER BY, on B.
    TF_Consult_Form5::CliqueTitulo(q, "Código");
    TF_Consult_Form5::CliqueTitulo(q, "B");
    const std::vector<std::string> expected = {"SELECT A \"Código\", B FROM T", "/* Clausula WHERE */",
                                               "/* Clausula ORDER BY */", "ORDER BY \"B\""};
    EXPECT_EQ(q.sql(), expected);
    // The test never opens the query itself, so the title click must have left it open.
    ASSERT_TRUE(q.isActive());
    EXPECT_EQ(q.fieldByName("B").asString(), "x");
}

TEST(BaseScreens, ReportScreenTextsFollowTheLanguage)
{
    ui::LanguageDispatcher dispatcher;
    TF_Print_Form5 screen;
    // Each entry lists its texts in language order, so language 3 picks the third and language 2
    // the second. The entry bearing the form's name sets the window title.
    Translator translator(&screen,
                          {{"F_Print_Form5", Translator::Property::Caption, {"Relatorio", "Reporte", "Report"}},
                           {"B_Sair", Translator::Property::Caption, {"&Sair", "&Salir", "E&xit"}},
                           {"B_Sair", Translator::Property::Hint,
                            {"Fechar a janela", "Cierre la ventana", "Close the window"}}},
                          &dispatcher);
    dispatcher.setActiveLanguage(3);
    EXPECT_EQ(screen.B_Sair->text(), "E&xit");
    EXPECT_EQ(screen.B_Sair->toolTip(), "Close the window");
    EXPECT_EQ(screen.windowTitle(), "Report");
    dispatcher.setActiveLanguage(2);
    EXPECT_EQ(screen.B_Sair->text(), "&Salir");
    EXPECT_EQ(screen.B_Visualiza->toolTip(), "Exibir o relatório em vídeo");   // not in this translator
}

TEST(BaseScreens, ReportScreenTranslatorCarriesMessageBoxTexts)
{
    TF_Print_Form5 screen;
    auto recorder = test::RecordingMessageService::install();
    // Applying a language changes this screen's controls and also the shared message box texts,
    // which is why the boxes raised next have Spanish titles.
    screen.siLang_F_Print_Form5->apply(2);
    EXPECT_EQ(screen.B_Visualiza->text(), "&Ver");
    EXPECT_EQ(screen.B_Visualiza->toolTip(), "Vea el informe en video");
    ui::MessageService::warning(QString(), "a");
    ui::MessageService::information(QString(), "b");
    ui::MessageService::warning("..:: Atenção ::..", "c");   // a named title stays
    ASSERT_EQ(recorder->boxes.size(), 3u);
    EXPECT_EQ(recorder->boxes[0].title, "Advertencia");
    EXPECT_EQ(recorder->boxes[1].title, "Información");
    EXPECT_EQ(recorder->boxes[2].title, "..:: Atenção ::..");
    ui::MessageService::setInstance(nullptr);

    // The real box shows the translated buttons; clicking "&Sí" answers yes.
    QStringList seen;
    // confirm blocks until the box is answered, so the answer is queued beforehand. The zero timer
    // fires once the box runs its own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen << box->windowTitle();
        for (QAbstractButton* b : box->buttons())
            seen << b->text();
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "&Sí")
                b->click();
    });
    EXPECT_TRUE(ui::MessageService::confirm(QString(), "¿Seguro?"));
    EXPECT_TRUE(seen.contains("Confirmar"));
    EXPECT_TRUE(seen.contains("&Sí"));
    EXPECT_TRUE(seen.contains("&No"));

    screen.siLang_F_Print_Form5->apply(3);
    EXPECT_EQ(ui::MessageBoxTexts::get(ui::MessageBoxTexts::YesToAll), "Yes to &All");
    EXPECT_EQ(screen.B_Sair->text(), "E&xit");
    // The texts are shared by the whole process; without the reset, later tests would meet English
    // buttons and titles.
    ui::MessageBoxTexts::reset();
}

// Both report-family bases and the consultation base carry the printer setup
// (page range allowed) and the toolbar divider; Configura shows the setup.
TEST(BaseScreensPrinterSetup, PrintDialogAllowsAPageRangeAndConfiguraShowsIt)
{
    TF_Print_Form5 print;
    TF_Consult_Form5 consult;
    // The casts give both screens one common type, which the braced list needs.
    for (QWidget* screen : {static_cast<QWidget*>(&print), static_cast<QWidget*>(&consult)}) {
        auto* dialog = screen->findChild<QPrintDialog*>(QStringLiteral("PrintDialog1"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_NE(screen->findChild<QAction*>(QStringLiteral("ToolButton1")), nullptr);
    }
    bool shown = false;
    // B_ConfiguraClick does not return while the dialog is open, so the driver has to be in place
    // first. It notes which dialog came up and rejects it to let the call finish.
    test::ModalDriver driver([&](QWidget* w) {
        shown = w->objectName() == QStringLiteral("PrintDialog1");
        static_cast<QDialog*>(w)->reject();
    });
    print.B_ConfiguraClick();
    EXPECT_TRUE(shown);
}
