/*
 * Exercises the library's entry points against a host database: loading, binding to the host's
 * session, opening the stock screen, and releasing and unloading everything. Session settings
 * travel as table rows that DBSync reads and deletes, while the connection itself travels as a
 * numeric handle that stays the host's to close. The library is one shared instance, so each
 * fixture set-up loads it and each tear-down unloads it. Message boxes go to a recorder, and modal
 * windows are closed by timers or a driver, so that the tests run unattended. The last test runs
 * the built plug-in inside a host window instead of this program's own copy.
 */
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTimer>
#include <cstdlib>
#include <fstream>

#include "boundary/Library.h"
#include "host/HostWindow.h"
#include "host/PluginLoader.h"
#include "dbhelpers/U_KERVA.h"
#include "lookup/TF_PesquisaGlobal.h"
#include "lookup/TF_PesquisaGlobal5Report.h"
#include "platform/db/Engine.h"
#include "platform/ui/Guarded.h"
#include "session/TDataModule_Library.h"
#include "session/TF_Erro.h"
#include "stockscreen/CodeField.h"
#include "stockscreen/TF_REstoqueGeral.h"
#include "support/HostDbFixture.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessageService.h"
#include "support/StockScreenControls.h"

using namespace est03;
using namespace est03::db;

namespace {

const char* const kClockWarning = "Data/hora do servidor é muito diferente do computador local.";

class LibraryTest : public test::HostDbFixture {
protected:
    // The host's session; "Data_Base" is the library's own database.
    LibraryTest() : HostDbFixture("Host_Session") {}

    void prepare(Connection& admin) override
    {
        // This must match the role password SetUp puts in the environment, because the library's
        // own connection enables the role with it. The wrong-password case changes the environment
        // alone.
        hostdb::HostDatabase::setRolePassword(admin, "KERVA_USER", "papel-de-teste");
        // Company 7 differs from the fallback company 1, so reading 7 back from a session shows
        // that the requested company was really set.
        admin.executeScript(R"(INSERT INTO "KERVA_FIS.EMPRESA" VALUES (1, 'UM', NULL), (7, 'SETE', NULL);)");
    }

    // The recorder and the environment come before load(): loading takes connection parameters
    // from the environment, and any box it raised would otherwise miss the recorder.
    void SetUp() override
    {
        HostDbFixture::SetUp();
        messages = test::RecordingMessageService::install();
        ::setenv("EST03_ROLE_PASSWORD", "papel-de-teste", 1);
        ::setenv("EST03_CONFIG", "/nonexistent/est03.conf", 1);
        library().load();
    }

    void TearDown() override
    {
        library().unload();
        // The library instance outlives the test, so a clock replaced by one test would still be
        // in force in the next unless it is put back here.
        library().serverClock = DataServidor;
        library().localClock = DateTime::now;
        ui::MessageService::setInstance(nullptr);
        HostDbFixture::TearDown();
    }

    static Library& library() { return Library::instance(); }

    // The host's session rows, as kerva-host writes them.
    void writeRows(const std::vector<std::pair<std::string, std::string>>& rows)
    {
        Query q(&database);
        q.setSqlText("INSERT INTO KERVA.KERVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:N, :V, :O)");
        // Counts down from the number of rows: with six pairs the first gets 6 and the last gets
        // 1. A reader ordering by N_VALUE therefore meets the last pair first.
        int order = static_cast<int>(rows.size());
        for (const auto& [name, value] : rows) {
            q.paramByName("N").setAsString(name);
            q.paramByName("V").setAsString(value);
            q.paramByName("O").setAsInteger(order--);   // written backwards: the reading orders them
            q.execSql();
        }
    }

    // The number DBSync takes for the host's own session; tests also use it to ask the engine
    // whether that connection is still open.
    std::uintptr_t handle() const { return Engine::handleOf(session); }

    std::shared_ptr<test::RecordingMessageService> messages;
};

} // namespace

TEST_F(LibraryTest, LoadCreatesTheSharedObjectsAndLibExitReleasesThem)
{
    EXPECT_NE(F_PesquisaGlobal, nullptr);
    EXPECT_NE(F_Erro, nullptr);
    ASSERT_NE(DataModule_Library, nullptr);
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 1);
    EXPECT_EQ(DataModule_Library->Database1.params().value("NET PROTOCOL").value_or(""), "TNS");
    EXPECT_EQ(FormatSettings::library().shortDateFormat, "dd/mm/yyyy");
    library().LibExit();
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(F_Erro, nullptr);
    EXPECT_EQ(DataModule_Library, nullptr);
    // The host's connection is let go, not closed.
    EXPECT_TRUE(Engine::instance().isConnection(handle()));
}

TEST_F(LibraryTest, DBSyncReadsAndConsumesTheSessionRows)
{
    // Read by N_VALUE, this list runs backwards: OTHER, LANGUAGE 2, SERVER NAME, USER NAME,
    // DEFAULT COMPANY, LANGUAGE 3. OTHER lacks the prefix and stays in the table, which leaves
    // five lines. Both LANGUAGE lines are kept, and a lookup by name returns the earlier one, 2.
    writeRows({{"*BDE*LANGUAGE", "3"},
               {"*BDE*DEFAULT COMPANY", "7"},
               {"*BDE*USER NAME", "kerva"},
               {"*BDE**BDE*SERVER NAME", file},
               {"*BDE*LANGUAGE", "2"},
               {"OTHER", "not ours"}});
    library().DBSync(handle());
    const ConnectionParams& p = DataModule_Library->Database1.params();
    // Rows in N_VALUE order; the prefix, even twice, is gone; the first of a name wins.
    ASSERT_EQ(p.lines().size(), 5u);
    EXPECT_EQ(p.lines().front(), "LANGUAGE=2");
    EXPECT_EQ(p.value("SERVER NAME").value_or(""), file);
    // Parameter names are matched without regard to case.
    EXPECT_EQ(p.value("language").value_or(""), "2");
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 2);
    // Attached means bound to the host's handle, in contrast to a connection opened from the
    // parameters.
    EXPECT_TRUE(DataModule_Library->Database1.isAttached());
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.KERVA_SESSION"), "1");   // only the row that is not ours

    // A second DBSync finds no rows: the list empties and the language falls back to 1.
    library().DBSync(handle());
    EXPECT_TRUE(DataModule_Library->Database1.params().empty());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 1);
}

TEST_F(LibraryTest, LanguageFallsBackToPortuguese)
{
    // Covers an empty value, text, a number above and one below the accepted languages, and a
    // fraction, which must not be cut down to 2.
    for (const char* language : {"", "abc", "9", "0", "2.5"}) {
        SCOPED_TRACE(language);
        // Language 3 is set first in each round, so that ending at 1 proves a fallback and not a
        // value left over from the round before.
        writeRows({{"*BDE*LANGUAGE", "3"}});
        library().DBSync(handle());
        ASSERT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 3);
        writeRows({{"*BDE*LANGUAGE", language}});
        library().DBSync(handle());
        EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 1);
    }
}

TEST_F(LibraryTest, DBSyncRebindsToAnotherHandleAndSetEmpresaSetsTheCompany)
{
    library().DBSync(handle());
    // An open data set on the first binding, kept only to show that rebinding closes it.
    Query open(&DataModule_Library->Database1);
    open.setSqlText("SELECT 1 FROM DUAL");
    open.open();
    Connection* other = Engine::instance().openConnection(params("oracle"));
    library().DBSync(Engine::handleOf(other));
    EXPECT_FALSE(open.isActive());   // the data sets of the first binding are closed
    EXPECT_EQ(DataModule_Library->Database1.handle(), Engine::handleOf(other));
    // The company belongs to the database session, so setting it through the new binding must
    // leave the host's first session without one; NVL turns that missing company into 0 below.
    DataModule_Library->SetEmpresa(7);
    EXPECT_EQ(value("SELECT KERVA.PKG_KERVA.GET_EMPRESA FROM DUAL", &DataModule_Library->Database1), "7");
    // The first session keeps its own company.
    EXPECT_EQ(value("SELECT NVL(KERVA.PKG_KERVA.GET_EMPRESA, 0) FROM DUAL"), "0");
    // The library lets go of the second connection before the test closes it. The check in between
    // shows that LibExit left it open, which is why closing it falls to the test.
    library().LibExit();
    EXPECT_TRUE(Engine::instance().isConnection(Engine::handleOf(other)));
    Engine::instance().closeConnection(other);
}

TEST_F(LibraryTest, DBSyncRefusesAForeignHandle)
{
    // A real, non-zero address that the engine never handed out, so a mere check for zero would
    // not be enough to refuse it.
    int notAConnection = 0;
    EXPECT_THROW(library().DBSync(reinterpret_cast<std::uintptr_t>(&notAConnection)), DatabaseError);
}

TEST_F(LibraryTest, OwnConnectionEnablesTheRoleAndSetsTheCompany)
{
    struct Case {
        const char* company;
        const char* expected;
    };
    // A numeric company is used as given; text and a missing parameter both end at company 1.
    for (const Case& c : {Case{"7", "7"}, Case{"abc", "1"}, Case{nullptr, "1"}}) {
        Database& db = DataModule_Library->Database1;
        // Closing first makes the next query open a new connection with the new parameters, which
        // is when the role and the company are set.
        db.close();
        ConnectionParams p({"SERVER NAME=" + file, "USER NAME=kerva"});
        if (c.company)
            p.add("DEFAULT COMPANY", c.company);
        db.setParams(p);
        EXPECT_EQ(value("SELECT KERVA.PKG_KERVA.GET_EMPRESA FROM DUAL", &db), c.expected);
        // Connected through its own parameters, the database is in use without being attached to a
        // host handle.
        EXPECT_FALSE(db.isAttached());
    }
    ::setenv("EST03_ROLE_PASSWORD", "errada", 1);
    // The library is not reloaded after the variable changes, so this case relies on the role
    // password being read when the connection opens.
    Database& db = DataModule_Library->Database1;
    db.close();
    try {
        // The query is run only for the connection it opens; its result does not matter.
        value("SELECT 1 FROM DUAL", &db);
        FAIL() << "a wrong role password was accepted";
    } catch (const DatabaseError& e) {
        // ORA-01979 is Oracle's error for a missing or invalid role password.
        EXPECT_NE(std::string(e.what()).find("ORA-01979"), std::string::npos);
    }
    // A connection whose role could not be enabled must not stay open, or later queries would run
    // without the role's rights.
    EXPECT_FALSE(db.isConnected());
}

TEST_F(LibraryTest, ModalScreenChecksTheServerClock)
{
    library().DBSync(handle());
    struct Case {
        double difference;   // server minus local, in days
        bool shown;
    };
    const double minute = 1.0 / 1440;
    // The limit is three hours either way, and exactly three hours still passes. The first case is
    // 2 × 0.0416666 + 59/1440, about 0.1243 days or 2 h 59 min, and opens the screen; 3 h 1 min is
    // refused.
    const Case cases[] = {
        {2 * 0.0416666 + 59 * minute, true}, {-(2 * 1.0 / 24 + 59 * minute), true}, {0.125, true}, {-0.125, true},
        {3.0 / 24 + minute, false},          {-(3.0 / 24 + minute), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difference);
        // Both 46000.5 and 0.125 are exact in binary, so the three-hour cases hit the limit itself
        // with no rounding error.
        const double local = 46000.5;
        library().localClock = [=] { return DateTime(local); };
        library().serverClock = [=] { return DateTime(local + c.difference); };
        // Boxes are counted per case, so those of the previous case must go.
        messages->boxes.clear();
        // Closes the modal screen once it runs (the screen's creation also processes events).
        bool shown = false;
        // The timer repeats because its first ticks may come before any modal window is active. A
        // single shot could be spent too early and leave the modal call waiting for ever.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = true;
                w->reject();
            }
        });
        closer.start(5);
        // A modal call returns only after the screen has closed or been refused, so the checks
        // below see the final state.
        library().Ex_F_REstoqueGeral(true);
        closer.stop();
        QApplication::processEvents();
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(messages->boxes.size(), c.shown ? 0u : 1u);
        if (!c.shown) {
            EXPECT_EQ(messages->boxes.front().text, kClockWarning);
        }
        EXPECT_EQ(F_REstoqueGeral, nullptr);   // released in both cases
        EXPECT_EQ(library().openScreens(), 0);
    }
}

TEST_F(LibraryTest, ModelessScreensStayUntilUnload)
{
    library().DBSync(handle());
    // Day 1.0 is far beyond the three-hour limit, so a clock check on this path would have
    // produced a box.
    library().serverClock = [] { return DateTime(1.0); };   // far off: not checked when modeless
    library().Ex_F_REstoqueGeral(false);
    library().Ex_F_REstoqueGeral(false);
    EXPECT_EQ(library().openScreens(), 2);
    EXPECT_TRUE(messages->boxes.empty());
    ASSERT_NE(F_REstoqueGeral, nullptr);
    EXPECT_EQ(F_REstoqueGeral->windowTitle(), "EST03 - Estoque Físico de Produto Acabado");
    library().LibExit();
    // LibExit releases the shared objects but leaves modeless screens open; unload() is the step
    // that closes them.
    EXPECT_EQ(library().openScreens(), 2);
    // The shared objects go even while screens stay open.
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5Report, nullptr);
    EXPECT_EQ(F_Erro, nullptr);
    EXPECT_EQ(DataModule_Library, nullptr);
    library().unload();
    EXPECT_EQ(library().openScreens(), 0);
}

// A screen the host leaves open after LibExit: its lookup button says what
// happened instead of reaching for a released form.
TEST_F(LibraryTest, ALookupPressedOnAScreenLeftOpenAfterLibExitSaysSo)
{
    library().DBSync(handle());
    library().Ex_F_REstoqueGeral(false);
    ASSERT_NE(F_REstoqueGeral, nullptr);
    TF_REstoqueGeral* screen = F_REstoqueGeral;
    library().LibExit();
    // click() runs the button's handler before returning, so the box is already recorded on the
    // next line.
    test::StockScreenControls(*screen).linha.button->click();
    ASSERT_EQ(messages->boxes.size(), 1u);
    EXPECT_TRUE(messages->boxes.front().text.contains("LibExit")) << messages->boxes.front().text.toStdString();
}

TEST_F(LibraryTest, ExportsAfterLibExitReportAClearError)
{
    library().LibExit();
    // guarded() turns what the call throws into a message box, which is how the error text reaches
    // the recorder.
    ui::guarded([&] { library().Ex_F_REstoqueGeral(false); });
    ASSERT_EQ(messages->boxes.size(), 1u);
    EXPECT_TRUE(messages->boxes.front().text.contains("LibExit"));
    EXPECT_EQ(library().openScreens(), 0);
}

TEST_F(LibraryTest, ScreenWithoutAnyConnectionReportsTheDatabaseError)
{
    ::setenv("EST03_SERVER_NAME", "", 1);
    // The server name is taken from the environment during loading, so the library has to be
    // loaded again for the empty one to count.
    library().unload();
    library().load();   // design-time parameters without a server
    // Runs only if an event loop starts. Should the screen open by mistake, it is closed and the
    // checks below fail, where the test would otherwise hang.
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();   // had the screen been shown
    });
    ui::guarded([&] { library().Ex_F_REstoqueGeral(true); });
    ASSERT_EQ(messages->boxes.size(), 1u);
    // ORA-12154 is Oracle's error for a connect identifier that cannot be resolved.
    EXPECT_TRUE(messages->boxes.front().text.contains("ORA-12154"));
    EXPECT_EQ(F_REstoqueGeral, nullptr);
}

TEST_F(LibraryTest, ErrorsAfterDBSyncAreTranslatedByTheDatabase)
{
    library().DBSync(handle());
    QStringList shown;
    // Only the library's error dialog is read and dismissed here; its button has to be pressed for
    // the guarded call to return.
    test::ModalDriver driver([&](QWidget* w) {
        if (w == F_Erro) {
            shown << F_Erro->Memo1->toPlainText();
            F_Erro->SpeedButton1->click();
        }
    });
    // The dialog shows the translated sentence, while the original text stays available as its
    // technical message. No plain message box is used when the dialog can serve.
    ui::guarded([] { throw DatabaseError("ORA-01722: invalid number ('x')", 1722); });
    EXPECT_EQ(shown, QStringList{"Número inválido: um valor informado não é um número."});
    EXPECT_EQ(F_Erro->technicalMessage(), "ORA-01722: invalid number ('x')");
    EXPECT_TRUE(messages->boxes.empty());
}

TEST_F(LibraryTest, TheServerClockOfTheSessionFeedsTheScreensClockCheck)
{
    // The offset is set through a separate native connection, and the session that will read the
    // clock is opened after it. At 0.2 days, or 4.8 hours, it exceeds the three-hour limit. The
    // library's clock functions are left at their defaults, so the time really comes from the
    // database.
    Connection* admin = Engine::instance().openConnection(params("native"));
    hostdb::HostDatabase::setClockOffset(*admin, 0.2);   // the server runs 4 h 48 min ahead
    Engine::instance().closeConnection(admin);
    Connection* skewed = Engine::instance().openConnection(params("oracle"));
    library().DBSync(Engine::handleOf(skewed));
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();   // had the screen been shown
    });
    library().Ex_F_REstoqueGeral(true);
    ASSERT_EQ(messages->boxes.size(), 1u);
    EXPECT_EQ(messages->boxes.front().text, kClockWarning);
    // The library must let go of this session before the test closes it.
    library().LibExit();
    Engine::instance().closeConnection(skewed);
}

TEST_F(LibraryTest, AThrownObjectThatIsNoExceptionGoesToThePlatformsBox)
{
    library().DBSync(handle());
    bool dialogShown = false;
    test::ModalDriver driver([&](QWidget* w) {
        // Records whether the library's error dialog appeared; whichever window it is gets
        // dismissed, so that a wrong route fails the check without blocking.
        dialogShown = w == F_Erro;
        static_cast<QDialog*>(w)->reject();
    });
    // An int carries no message to translate, so it must bypass the error dialog and arrive as a
    // plain error box.
    ui::guarded([] { throw 42; });
    EXPECT_FALSE(dialogShown);
    ASSERT_EQ(messages->boxes.size(), 1u);
    EXPECT_EQ(messages->boxes.front().kind, ui::MessageService::Kind::Error);
}

TEST_F(LibraryTest, TheOwnConnectionTakesTheDeploymentsPassword)
{
    ::setenv("EST03_PASSWORD", "senha-da-implantacao", 1);
    // The password is picked up while loading, so the variable takes effect only after a reload.
    library().unload();
    library().load();
    EXPECT_EQ(DataModule_Library->Database1.params().value("PASSWORD").value_or(""), "senha-da-implantacao");
    ::unsetenv("EST03_PASSWORD");
}

namespace {

// The host over the real plug-in. This program's own copy of the library
// stays unloaded: the plug-in's databases are the only ones by their names.
class HostWindowTest : public LibraryTest {
protected:
    // Calls the database fixture directly and skips LibraryTest::SetUp, which would load this
    // program's copy of the library. TearDown skips its parent in the same way, as there is
    // nothing to unload.
    void SetUp() override
    {
        HostDbFixture::SetUp();
        messages = test::RecordingMessageService::install();
        ::setenv("EST03_ROLE_PASSWORD", "papel-de-teste", 1);
        ::setenv("EST03_CONFIG", "/nonexistent/est03.conf", 1);
    }

    void TearDown() override
    {
        ui::MessageService::setInstance(nullptr);
        HostDbFixture::TearDown();
    }
};

} // namespace

// Closing the host's main window while a modeless EST03 of the plug-in is
// open ends the host's loop; the host finishing the plug-in closes the screen.
TEST_F(HostWindowTest, ClosingTheHostsWindowEndsTheHostWithItsScreens)
{
    // Finds the screens by visible window title, because the plug-in keeps its own
    // F_REstoqueGeral, which this program's variable does not follow.
    auto stockScreens = [] {
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            shown += w->isVisible() && w->windowTitle() == "EST03 - Estoque Físico de Produto Acabado" ? 1 : 0;
        return shown;
    };
    PluginLoader plugin(EST03_PLUGIN);
    // None expected: the plug-in's own boxes, closed and written down.
    QStringList boxes;
    test::ModalDriver driver([&boxes](QWidget* w) {
        QString said = w->windowTitle() + ":";
        for (const QLabel* l : w->findChildren<QLabel*>())
            said += " " + l->text();
        for (const QPlainTextEdit* m : w->findChildren<QPlainTextEdit*>())
            said += " " + m->toPlainText();
        boxes << said;
        w->close();
    });
    // The rows must be in place before dbSync, which reads them, and dbSync must come before the
    // screen, which needs the connection.
    writeRows({{"*BDE*SERVER NAME", file}, {"*BDE*USER NAME", "kerva"}, {"*BDE*DEFAULT COMPANY", "1"}});
    plugin.dbSync(reinterpret_cast<void*>(handle()));
    plugin.showStockReport(false);
    ASSERT_EQ(stockScreens(), 1) << boxes.join('|').toStdString();
    HostWindow window(plugin);
    window.show();
    // A zero timer fires once exec() below is running, so the close happens inside the host's loop
    // and can end it.
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    // Only a loop that would never end meets this.
    bool stillRunning = false;
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [&stillRunning] {
        stillRunning = true;
        QApplication::quit();
    });
    fallback.start(60000);
    QApplication::exec();
    EXPECT_FALSE(stillRunning);
    // The host's closing order: libExit releases the shared objects, then unload closes the screen
    // that is still open. The count afterwards must be zero.
    plugin.libExit();
    plugin.unload();
    EXPECT_EQ(stockScreens(), 0);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();
}
