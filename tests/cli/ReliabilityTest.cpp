// The report under faults and load, on the hand-counted plant: a server
// connection lost in the middle of a run (the command and the screen), an
// SQLite file another writer holds locked or that is no database, eight
// sessions running reports at once on one server, and the session tables
// that keep them apart.
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <chrono>
#include <thread>

#include "platform/preview/ReportPrinter.h"
#include "platform/widgets/RadioGroup.h"
#include "stockreport/StockPlant.h"
#include "stockscreen/TF_REstoqueGeral.h"
#include "support/CommandOutput.h"
#include "support/RecordingMessageService.h"
#include "support/PdfText.h"
#include "support/StockScreenControls.h"

namespace est03 {
namespace {

using test::Backend;

// A further session on the test's database, in the backend's own SQL.
class NativeSession {
public:
    explicit NativeSession(const std::string& database, const char* dialect = "native")
        : m_conn(db::Engine::instance().openConnection(
            db::ConnectionParams({"DATABASE=" + database, std::string("DIALECT=") + dialect, "USER NAME=KERVA"})))
    {
        m_database.attachHandle(db::Engine::handleOf(m_conn));
    }
    ~NativeSession()
    {
        m_database.detachHandle();
        db::Engine::instance().closeConnection(m_conn);
    }
    void exec(const std::string& sql)
    {
        db::Query q(&m_database);
        q.setSqlText(sql);
        q.execSql();
    }
    // Several commands in one text, as the backend takes them.
    void script(const std::string& sql) { m_conn->executeScript(sql); }
    std::string value(const std::string& sql)
    {
        db::Query q(&m_database);
        q.setSqlText(sql);
        q.open();
        return q.eof() ? std::string() : q.field(0).asString();
    }
    db::Database& database() { return m_database; }
    db::Connection* connection() { return m_conn; }

private:
    db::Connection* m_conn;
    db::Database m_database;
};

struct Result {
    int exit = -1;
    QString out, err;
};

class ReliabilityTest : public test::StockPlant {
protected:
    void SetUp() override
    {
        StockPlant::SetUp();
        if (IsSkipped())
            return;
        exec("BEGIN KERVA.PKG_KERVA.SET_EMPRESA(1); END;");
        messages = test::RecordingMessageService::install();
    }
    void TearDown() override
    {
        ui::MessageService::setInstance(nullptr);
        if (session) {
            database.detachHandle();
            database.attachHandle(conn->handle());
            session.reset();
        }
        StockPlant::TearDown();
    }

    QStringList command(const QStringList& args) const
    {
        return QStringList{"--db", QString::fromStdString(conn->database()), "--grouping", "0", "--company", "0",
                           "--quiet"}
            + args;
    }
    Result report(const QStringList& args) const
    {
        QProcess p;
        p.start(QStringLiteral(EST03_REPORT_COMMAND), command(args));
        p.waitForFinished(60000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    bool noFiles() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty(); }

    // A new session for the screen's database, set up as the host sets one up.
    void reconnect()
    {
        database.detachHandle();
        session = std::make_unique<NativeSession>(conn->database(), "oracle");
        database.attachHandle(db::Engine::handleOf(session->connection()));
        exec("BEGIN KERVA.PKG_KERVA.SET_EMPRESA(1); END;");
    }

    std::shared_ptr<test::RecordingMessageService> messages;
    QTemporaryDir dir;
    std::unique_ptr<NativeSession> session;   // the screen's, after a reconnection
};

// The line of the printed report that holds the grand total.
std::string grandTotal(const QString& pdf)
{
    const std::string text = test::pdfText(pdf, "-layout");
    const size_t at = text.find("Total Geral");
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, ReliabilityTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

TEST_P(ReliabilityTest, ALostServerConnectionEndsTheCommandInExitOneAndNoFile)
{
    if (GetParam() != Backend::Postgres)
        GTEST_SKIP() << "a server's connection";
    // The stock is locked, so the report's first look at it waits; the
    // session that waits is then ended, as a stopped server ends it.
    NativeSession locker(conn->database());
    locker.script("BEGIN; LOCK TABLE \"KERVA_PCP\".\"LOTE_ENTRADA\" IN ACCESS EXCLUSIVE MODE");
    const QString out = dir.filePath("estoque.pdf");
    QProcess p;
    p.start(QStringLiteral(EST03_REPORT_COMMAND), command({"--analytic", "--output", out}));
    NativeSession watcher(conn->database());
    int ended = 0;
    for (int i = 0; i < 1000 && !ended; ++i) {
        ended = std::stoi(watcher.value("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                                        "WHERE datname = current_database() AND wait_event_type = 'Lock'"));
        if (!ended)
            QThread::msleep(20);
    }
    locker.script("ROLLBACK");
    ASSERT_EQ(ended, 1);
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("ORA-03114") && err.contains("connect again")) << err.toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());   // nothing reported as done
    EXPECT_TRUE(noFiles());
    // The server is still there: the next run gives the hand-counted totals.
    const Result again = report({"--output", dir.filePath("again.csv")});
    EXPECT_EQ(again.exit, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains("\"boxes\":8,\"weight\":269.000")) << again.out.toStdString();
}

TEST_P(ReliabilityTest, TheScreenSaysHowToGoOnWhenItsSessionIsLostMidRunAndRunsOnceReconnected)
{
    if (GetParam() != Backend::Postgres)
        GTEST_SKIP() << "a server's connection";
    int printed = 0;
    report::ReportPrinter::setChooser([&](QPrinter& printer, int, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("impresso-%1.pdf").arg(++printed)));
        return true;
    });
    struct ResetChooser {
        ~ResetChooser() { report::ReportPrinter::setChooser({}); }
    } reset;
    auto* screen = new TF_REstoqueGeral;
    screen->show();
    test::StockScreenControls(*screen).rgTipoRelatorio->setItemIndex(0);   // analytic: a detail statement per row
    screen->B_Imprime->click();
    ASSERT_EQ(printed, 1);
    const std::string before = grandTotal(dir.filePath("impresso-1.pdf"));
    ASSERT_FALSE(before.empty());

    // In the middle of a run, Imprime and then Visualiza, the session's server
    // connection ends (as a server stopped or restarted ends it): the stock is
    // locked so the run waits on it, and a watcher ends the waiting session.
    for (QToolButton* button : {screen->B_Imprime, screen->B_Visualiza}) {
        SCOPED_TRACE(button->objectName().toStdString());
        NativeSession locker(conn->database());
        locker.script("BEGIN; LOCK TABLE \"KERVA_PCP\".\"LOTE_ENTRADA\" IN ACCESS EXCLUSIVE MODE");
        std::string ended;
        std::thread watcher([&] {
            for (int i = 0; i < 1000 && ended != "1"; ++i) {
                ended = test::commandOutput("psql '" + conn->database()
                                            + "' -Atc \"SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                                              "WHERE datname = current_database() AND wait_event_type = 'Lock'\"");
                ended = ended.substr(0, ended.find('\n'));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        messages->boxes.clear();
        button->click();
        watcher.join();
        locker.script("ROLLBACK");
        EXPECT_EQ(ended, "1");
        EXPECT_EQ(printed, 1);   // nothing printed, no preview
        ASSERT_EQ(messages->boxes.size(), 1u);
        EXPECT_TRUE(messages->boxes.front().text.contains("ORA-03114")) << messages->boxes.front().text.toStdString();
        EXPECT_TRUE(messages->boxes.front().text.contains("connect again"));
        // Reconnected as the message says, for the next turn and the end.
        reconnect();
    }

    // Connected again: the same screen prints the same totals.
    messages->boxes.clear();
    screen->B_Imprime->click();
    EXPECT_TRUE(messages->boxes.empty());
    ASSERT_EQ(printed, 2);
    EXPECT_EQ(grandTotal(dir.filePath("impresso-2.pdf")), before);
    delete screen;
}

TEST_P(ReliabilityTest, AFileAnotherWriterHoldsLockedEndsInExitOneAndNoFile)
{
    if (GetParam() != Backend::Sqlite)
        GTEST_SKIP() << "an embedded database file";
    {
        NativeSession writer(conn->database());
        writer.exec("BEGIN EXCLUSIVE");
        const Result r = report({"--analytic", "--output", dir.filePath("estoque.pdf")});
        writer.exec("ROLLBACK");
        EXPECT_EQ(r.exit, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("locked")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(noFiles());
    }
    // The writer done, the same command runs.
    const Result again = report({"--analytic", "--output", dir.filePath("estoque.pdf")});
    EXPECT_EQ(again.exit, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains("\"boxes\":8,\"weight\":269.000")) << again.out.toStdString();
}

TEST_P(ReliabilityTest, AFileThatIsNoDatabaseEndsInExitOneAndNoFile)
{
    if (GetParam() != Backend::Sqlite)
        GTEST_SKIP() << "an embedded database file";
    const QString broken = dir.filePath("estragado.db");
    QFile::copy(QString::fromStdString(conn->database()), broken);
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write(QByteArray(4096, '\xA5'));   // the header and the first page overwritten
    }
    const QString out = dir.filePath("estoque.pdf");
    QProcess p;
    p.start(QStringLiteral(EST03_REPORT_COMMAND),
            {"--db", broken, "--grouping", "0", "--analytic", "--output", out, "--quiet"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("not a database")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// Boxes whose production date cannot be read have no days in stock and fall
// out of every total: the run counts them and says so. A date left empty on
// both backends; on SQLite also a text and a blob where the date belongs.
TEST_P(ReliabilityTest, BoxesWithoutAReadableProductionDateAreCountedAndSaid)
{
    exec("UPDATE KERVA_PCP.LOTE_ENTRADA SET DATA_PRODUCAO = NULL WHERE ID = 1");
    int undated = 1;
    if (GetParam() == Backend::Sqlite) {
        NativeSession(conn->database()).exec("UPDATE \"KERVA_PCP.LOTE_ENTRADA\" SET DATA_PRODUCAO = 'ontem' WHERE ID = 2");
        NativeSession(conn->database()).exec("UPDATE \"KERVA_PCP.LOTE_ENTRADA\" SET DATA_PRODUCAO = x'00' WHERE ID = 3");
        undated = 3;
    }
    const Result r = report({"--output", dir.filePath("estoque.csv")});
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\"boxes\":%1,").arg(8 - undated))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\"undated\":%1,").arg(undated))) << r.out.toStdString();
    const QString said = QStringLiteral("warning: %1 %2 in stock with no readable production date, in no total")
                             .arg(undated)
                             .arg(undated == 1 ? "box" : "boxes");
    EXPECT_TRUE(r.err.contains(said)) << r.err.toStdString();
    // The page says it where the totals are.
    const QString pdf = dir.filePath("estoque.pdf");
    ASSERT_EQ(report({"--output", pdf}).exit, 0);
    const QString page = QString::fromStdString(test::pdfText(pdf)).simplified();
    EXPECT_TRUE(page.contains(QStringLiteral("Fora dos totais: %1 %2 em estoque sem data de produção legível")
                                  .arg(undated)
                                  .arg(undated == 1 ? "caixa" : "caixas")))
        << page.toStdString();
}

TEST_P(ReliabilityTest, EightSessionsAtOnceEachGetTheirReportsOwnTotals)
{
    if (GetParam() != Backend::Postgres)
        GTEST_SKIP() << "sessions of one server";
    exec("INSERT INTO KERVA_PCP.PARAMETROS VALUES (2, 1, NULL)");   // company 2 prints slaughter lots
    // Different IN-lists (SIF, species, lots, mix) and groupings, each run
    // alone first; then all at once, three times over.
    const std::vector<QStringList> runs = {
        {"--sif", "2468"},
        {"--sif", "1357,2468"},
        {"--species", "PRD"},
        // A session company that prints slaughter lots: its screen shows the list.
        {"--session-company", "2", "--lots", "501"},
        {"--session-company", "2", "--lots", "501,502", "--analytic"},
        {"--mix", "1"},
        {"--grouping", "11", "--types", "tendal"},
        {"--company", "1", "--sif", "2468", "--analytic"},
    };
    // One emission time for every run: their lines then differ only where their figures would.
    auto outputOf = [&](size_t i) {
        return QStringList{"--output", dir.filePath(QStringLiteral("run-%1.csv").arg(i)), "--emitted", "2026-01-02 03:04:05"};
    };
    std::vector<Result> alone;
    for (size_t i = 0; i < runs.size(); ++i) {
        alone.push_back(report(runs[i] + outputOf(i)));
        ASSERT_NE(alone.back().exit, 1) << alone.back().err.toStdString();
    }
    EXPECT_TRUE(alone[0].out.contains("\"boxes\":3,\"weight\":32.000")) << alone[0].out.toStdString();
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<QProcess>> processes;
        for (size_t i = 0; i < runs.size(); ++i) {
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->start(QStringLiteral(EST03_REPORT_COMMAND), command(runs[i] + outputOf(i)));
        }
        for (size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(runs[i].join(' ').toStdString() + " round " + std::to_string(round));
            ASSERT_TRUE(processes[i]->waitForFinished(60000));
            EXPECT_EQ(processes[i]->exitCode(), alone[i].exit);
            EXPECT_EQ(QString::fromUtf8(processes[i]->readAllStandardOutput()), alone[i].out);
        }
    }
}

TEST_P(ReliabilityTest, SessionTablesNeverShowOneSessionsRowsToAnother)
{
    NativeSession a(conn->database(), "oracle"), b(conn->database(), "oracle");
    a.exec("INSERT INTO KERVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (2, 2468)");
    a.exec("INSERT INTO KERVA_FIS.INCONSISTENCIA_CONTABILIZACAO (ID, DESCRICAO_ERRO) VALUES (1, 'conta sem centro')");
    EXPECT_EQ(b.value("SELECT COUNT(*) FROM KERVA.CLAUSULA_IN"), "0");
    EXPECT_EQ(b.value("SELECT COUNT(*) FROM KERVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), "0");
    b.exec("DELETE FROM KERVA.CLAUSULA_IN");
    b.exec("DELETE FROM KERVA_FIS.INCONSISTENCIA_CONTABILIZACAO");
    EXPECT_EQ(a.value("SELECT COUNT(*) FROM KERVA.CLAUSULA_IN"), "1");
    EXPECT_EQ(a.value("SELECT COUNT(*) FROM KERVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), "1");
}

} // namespace est03
