// One moment per report: while another session ships boxes and takes some
// back into stock, a report states one set of figures. The JSON line, the
// workbook's grand total and its box sheet agree, each row's boxes are
// exactly its row's count, and the summary statement runs once for the
// whole workbook; on SQLite the writer commits all along.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Engine.h"
#include "platform/db/TestDatabase.h"
#include "support/SheetRows.h"

namespace est03 {
namespace {

using test::Backend;

constexpr int kItems = 3000;

// Another session of the plant that ships a box, or takes a shipped one back,
// one transaction each, until told to stop (or a bounded count is reached).
class DockWriter {
public:
    DockWriter(const std::string& database, Backend backend) : m_backend(backend)
    {
        m_conn = db::Engine::instance().openConnection(
            db::ConnectionParams({"DATABASE=" + database, "DIALECT=native", "USER NAME=KERVA"}));
        m_inStock = ids(0);
        m_shipped = ids(1);
    }
    ~DockWriter()
    {
        stop();
        db::Engine::instance().closeConnection(m_conn);
    }

    void start()
    {
        m_thread = std::thread([this] { run(); });
    }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int commits() const { return m_commits; }
    double longestCommitSeconds() const { return m_longest; }
    const std::string& failure() const { return m_failure; }

private:
    std::string table() const
    {
        return m_backend == Backend::Sqlite ? "\"KERVA_PCP.LOTE_ENTRADA\"" : "\"KERVA_PCP\".\"LOTE_ENTRADA\"";
    }
    std::string column(const char* name) const
    {
        return m_backend == Backend::Sqlite ? std::string(name) : "\"" + std::string(name) + "\"";
    }
    // The boxes in stock (shipped 0) or shipped (1).
    std::vector<long long> ids(int shipped)
    {
        std::vector<long long> out;
        auto statement = m_conn->backend().prepare("SELECT " + column("ID") + " FROM " + table() + " WHERE "
                                                   + column("CANCELADO") + " = 0 AND " + column("EXPEDIDO") + " = "
                                                   + std::to_string(shipped));
        while (statement->step())
            out.push_back(static_cast<long long>(statement->value(0, db::FieldType::Number).toDouble()));
        return out;
    }
    void run()
    {
        constexpr int kMostCommits = 20000;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(180);
        size_t shipped = 0, returned = 0;
        try {
            while (!m_stop && m_commits < kMostCommits && std::chrono::steady_clock::now() < end) {
                // Two boxes out for one back in.
                const bool back = m_commits % 3 == 2 && returned < m_shipped.size();
                if (!back && shipped >= m_inStock.size())
                    break;
                const long long id = back ? m_shipped[returned++] : m_inStock[shipped++];
                const auto before = std::chrono::steady_clock::now();
                m_conn->executeScript("UPDATE " + table() + " SET " + column("EXPEDIDO") + " = "
                                      + (back ? "0" : "1") + " WHERE " + column("ID") + " = " + std::to_string(id));
                m_longest = std::max(
                    m_longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
                ++m_commits;
            }
        } catch (const std::exception& e) {
            m_failure = e.what();
        }
    }

    Backend m_backend;
    db::Connection* m_conn = nullptr;
    std::vector<long long> m_inStock, m_shipped;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_commits{0};
    double m_longest = 0;
    std::string m_failure;
};

class OneMomentTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::Postgres) {
            if (!test::postgresConninfo())
                GTEST_SKIP() << "no PostgreSQL test server";
            m_server = std::make_unique<test::TestConnection>(Backend::Postgres);
            m_database = m_server->database();
            m_server->close();
        } else {
            m_database = dir.filePath("planta.db").toStdString();
        }
        env.insert("EST03_ROLE_PASSWORD", "um-momento");
        QProcess demo;
        demo.setProcessEnvironment(env);
        demo.start(QStringLiteral(EST03_DEMO_DB_COMMAND),
                   {"--db", QString::fromStdString(m_database), "--items", QString::number(kItems), "--history",
                    "2000", "--seed", "11", "--force"});
        ASSERT_TRUE(demo.waitForFinished(300000));
        ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    }

    // est03-report on the plant while the dock writes; its JSON line.
    QJsonObject reportWhileShipping(const QStringList& args, DockWriter& dock)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        dock.start();
        p.start(QStringLiteral(EST03_REPORT_COMMAND),
                QStringList{"--db", QString::fromStdString(m_database), "--company", "0", "--warehouse", "0",
                            "--quiet"}
                    + args);
        const bool finished = p.waitForFinished(300000);
        dock.stop();
        EXPECT_TRUE(finished);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_EQ(dock.failure(), "");
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    std::unique_ptr<test::TestConnection> m_server;
    std::string m_database;
};

// A column of a sheet's head row by its text; the last when several share it (the TOTAL block's).
int columnOf(const test::SheetRow& head, const QString& text)
{
    int found = -1;
    for (const auto& [col, cell] : head.cells)
        if (cell.text == text)
            found = col;
    return found;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, OneMomentTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

TEST_P(OneMomentTest, AReportWhileTheDockShipsStatesOneSetOfFigures)
{
    DockWriter dock(m_database, GetParam());
    const QString workbook = dir.filePath("estoque.xlsx");
    QStringList args{"--grouping", "0", "--analytic", "--output", workbook};
    const QString log = dir.filePath("instrucoes.sql");
    if (GetParam() == Backend::Sqlite)
        args << "--sql-log" << log;
    const QJsonObject json = reportWhileShipping(args, dock);
    ASSERT_GT(dock.commits(), 0) << "the dock wrote nothing while the report ran";
    RecordProperty("dock_commits", dock.commits());
    RecordProperty("dock_longest_commit_ms", static_cast<int>(dock.longestCommitSeconds() * 1000));

    // The report's sheet: each product row's boxes, and the grand total.
    const std::vector<test::SheetRow> stock = test::sheetRows(workbook, 1);
    ASSERT_GT(stock.size(), 3u);
    const int boxes = columnOf(stock[1], QStringLiteral("Cx"));
    ASSERT_GE(boxes, 0);
    std::map<QString, long long> rowBoxes;
    long long grandTotal = -1;
    for (const test::SheetRow& row : stock) {
        const auto first = row.cells.find(0), count = row.cells.find(boxes);
        if (count == row.cells.end())
            continue;
        if (first != row.cells.end() && first->second.number)
            rowBoxes[first->second.text] += count->second.text.toLongLong();
        else if (std::any_of(row.cells.begin(), row.cells.end(),
                             [](const auto& c) { return c.second.text == QLatin1String("Total Geral"); }))
            grandTotal = count->second.text.toLongLong();
    }
    // The box sheet: each box once, under its row's product.
    const std::vector<test::SheetRow> labels = test::sheetRows(workbook, 2);
    ASSERT_FALSE(labels.empty());
    const int product = columnOf(labels[0], QStringLiteral("Produto"));
    ASSERT_GE(product, 0);
    std::map<QString, long long> listed;
    long long boxesListed = 0;
    for (size_t i = 1; i < labels.size(); ++i) {
        ++listed[labels[i].cells.at(product).text];
        ++boxesListed;
    }
    EXPECT_EQ(json["boxes"].toInteger(), grandTotal);
    EXPECT_EQ(boxesListed, grandTotal);
    EXPECT_TRUE(rowBoxes == listed) << "a row's list does not hold exactly its row's boxes";

    if (GetParam() == Backend::Sqlite) {
        // One summary statement for both sheets and the totals.
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()).count(QStringLiteral("AS \"CAIXAS_NAO_END\"")), 1);
    }
}

} // namespace est03
