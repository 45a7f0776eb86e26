// est03-report as a cron job runs it, on the hand-counted plant in a file:
// each kind of output, refused runs, bad flags and unwritable paths, the JSON
// line's totals, the workbook read back, and the PDF beside the screen's print.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <locale.h>
#include <unistd.h>

#include <sqlite3.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <cerrno>
#include <cstring>
#include <map>

#include "platform/preview/ReportPrinter.h"
#include "platform/widgets/RadioGroup.h"
#include "stockreport/StockPlant.h"
#include "screens/TF_RelatorioExportar.h"
#include "stockreport/StockReport.h"
#include "stockscreen/TF_REstoqueGeral.h"
#include "ReportCommandFixture.h"
#include "support/CommandOutput.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessageService.h"
#include "support/SmtpServer.h"
#include "support/PdfText.h"
#include "support/StockScreenControls.h"

namespace est03 {
namespace {

using test::Result;

class ReportCommandTest : public test::ReportCommandFixture {
protected:
    void SetUp() override
    {
        ReportCommandFixture::SetUp();
        // Company 2 prints slaughter lots: its screen shows the lot list.
        exec("INSERT INTO KERVA_PCP.PARAMETROS VALUES (2, 1, NULL)");
    }
    void checkBadValues(const std::vector<std::pair<QString, QString>>& flags);
};

// The system's words for a write past the file-size limit, in the locale the tests run in.
QString tooLarge()
{
    return QString::fromLocal8Bit(std::strerror(EFBIG));
}

// A number of the JSON line.
double field(const QString& json, const char* name)
{
    const QRegularExpression re(QStringLiteral("\"%1\":([-0-9.]+)").arg(QLatin1String(name)));
    const auto m = re.match(json);
    EXPECT_TRUE(m.hasMatch()) << name << " in " << json.toStdString();
    return m.captured(1).toDouble();
}

} // namespace

TEST_F(ReportCommandTest, CommandLinesAndWhatTheyLeave)
{
    struct Case {
        const char* name;
        QStringList args;   // the output file is added: out.<ext>
        const char* ext;
        int exit;
        long long boxes = 0;   // counted by hand from the plant
        double kilos = 0;
        const char* stderrHas = "";
    };
    const std::vector<Case> cases = {
        // The screen's defaults (this plant names no default warehouse): items 1 to 8.
        {"line, synthetic, PDF", {"--grouping", "0"}, "pdf", 0, 8, 269},
        // Company 1: items 1, 2, 3, 4, 7 and 8.
        {"company 1", {"--grouping", "0", "--company", "1"}, "pdf", 0, 6, 257},
        {"contract analytic, addressed", {"--grouping", "1", "--company", "0", "--analytic", "--addressed"}, "pdf", 0,
         8, 269},
        {"workbook", {"--grouping", "9", "--company", "0", "--analytic"}, "xlsx", 0, 8, 269},
        {"CSV", {"--grouping", "15", "--company", "0"}, "csv", 0, 8, 269},
        {"SIF list", {"--grouping", "0", "--company", "0", "--sif", "2468"}, "pdf", 0, 3, 32},
        {"Tendal only", {"--grouping", "11", "--company", "0", "--types", "tendal"}, "pdf", 0, 4, 222},
        {"Tendal rule", {"--grouping", "11"}, "pdf", 2, 0, 0, "só é possível para produtos do tipo Tendal"},
        {"days reversed", {"--grouping", "0", "--days", "5..4"}, "pdf", 2, 0, 0, "não pode ser menor"},
        {"bad flag", {"--grouping", "0", "--colour", "red"}, "pdf", 2, 0, 0, "unknown option --colour"},
        // A flag left without its value does not take the next flag as one; a flag given twice is no choice.
        {"flag without value", {"--grouping", "0", "--sql-log", "--quiet"}, "pdf", 2, 0, 0, "--sql-log needs a value"},
        {"flag twice", {"--grouping", "0", "--company", "1", "--company", "0"}, "pdf", 2, 0, 0, "--company is given twice"},
        // A field whose check refuses the value stops the command: no report of all products instead.
        {"unknown product", {"--grouping", "0", "--product", "9999"}, "pdf", 2, 0, 0, "Produto não encontrado"},
        {"bad grouping", {"--grouping", "16"}, "pdf", 2, 0, 0, "--grouping"},
        {"bad date", {"--grouping", "0", "--production", "31/02/2026..01/03/2026"}, "pdf", 2, 0, 0, "not a date"},
        {"unknown line", {"--grouping", "0", "--line", "999"}, "pdf", 2, 0, 0, "--line: 999 names no product line"},
        {"bad output", {"--grouping", "0"}, "txt", 2, 0, 0, ".pdf, .xlsx or .csv"},
        // A code that matches nothing gives the report it asks for, and says so.
        {"unknown company", {"--grouping", "0", "--company", "77"}, "csv", 0, 0, 0,
         "warning: --company 77 matches no company"},
        {"unknown chamber", {"--grouping", "0", "--company", "0", "--chamber", "77"}, "csv", 0, 0, 0,
         "warning: --chamber 77 matches no chamber"},
        {"unknown contract", {"--grouping", "0", "--company", "0", "--contract", "77"}, "csv", 0, 0, 0,
         "warning: --contract 77 matches no sales order"},
        {"unknown conservation", {"--grouping", "0", "--company", "0", "--conservation", "77"}, "csv", 0, 0, 0,
         "warning: --conservation 77 matches no conservation type"},
        {"SIF list, one unknown", {"--grouping", "0", "--company", "0", "--sif", "99999,2468"}, "csv", 0, 3, 32,
         "warning: --sif 99999 matches no box's SIF\n"},
        {"unknown species", {"--grouping", "0", "--company", "0", "--species", "XYZ,ABC"}, "csv", 0, 0, 0,
         "warning: --species ABC, XYZ match no box's movement species"},
        {"unknown lot", {"--grouping", "0", "--company", "0", "--session-company", "2", "--lots", "123456"}, "csv", 0, 0, 0,
         "warning: --lots 123456 matches no slaughter lot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = dir.filePath(QStringLiteral("out.") + QLatin1String(c.ext));
        QFile::remove(out);
        const Result r = report(c.args + QStringList{QStringLiteral("--output"), out, QStringLiteral("--quiet")});
        EXPECT_EQ(r.exit, c.exit) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.stderrHas))) << r.err.toStdString();
        if (c.exit != 0) {
            EXPECT_FALSE(QFile::exists(out));
            EXPECT_TRUE(r.out.isEmpty());
            continue;
        }
        ASSERT_TRUE(QFile::exists(out));
        EXPECT_EQ(field(r.out, "boxes"), c.boxes);
        EXPECT_NEAR(field(r.out, "weight"), c.kilos, 1e-6);
        if (QLatin1String(c.ext) == QLatin1String("pdf")) {
            const QString info = QString::fromStdString(run("pdfinfo '" + out.toStdString() + "'"));
            const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
            ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
            EXPECT_EQ(pages.captured(1).toInt(), field(r.out, "pages"));
        }
        if (QLatin1String(c.ext) == QLatin1String("csv")) {
            QFile csv(out);
            ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(csv.readAll());
            const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
            EXPECT_EQ(lines.size() - 1, field(r.out, "rows"));
            EXPECT_FALSE(text.contains("1899")) << text.toStdString();   // unset dates are empty
            // The report's fields in lower case, CRLF line ends, no echoed parameter.
            EXPECT_TRUE(lines.front().contains("caixas")) << lines.front().toStdString();
            EXPECT_FALSE(lines.front().contains(QRegularExpression("(^|,)(:|p_)"))) << lines.front().toStdString();
            EXPECT_TRUE(text.endsWith("\r\n"));
            EXPECT_EQ(field(r.out, "pages"), 0);
        }
    }
}

// Every bad value through each flag (with the value where it goes: ranges get
// it on one side): refused with a message, or a report of this plant's stock
// and no more; never a database failure, a crash or a second message.
void ReportCommandTest::checkBadValues(const std::vector<std::pair<QString, QString>>& flags)
{
    const QString longText(10000, QLatin1Char('7'));
    const QStringList values = {"", "-", "5-", "--1", "abc", "12345678901234567890", "1e308", "0x10",
                                QString::fromUtf8("ção ü"), " 5 ", longText};
    struct Run {
        QString label, output;
        std::unique_ptr<QProcess> process;
    };
    std::vector<Run> runs;
    int n = 0;
    for (const auto& [flag, shape] : flags)
        for (const QString& v : values) {
            Run r;
            r.label = flag + " [" + v.left(20) + "]";
            r.output = dir.filePath(QStringLiteral("bad-%1.pdf").arg(n++));
            r.process = std::make_unique<QProcess>();
            r.process->setProgram(QStringLiteral(EST03_REPORT_COMMAND));
            r.process->setArguments({"--db", QString::fromStdString(file), "--grouping", "0", "--company", "0",
                                     flag, shape.arg(v), "--output", r.output, "--quiet"});
            runs.push_back(std::move(r));
        }
    // A few at a time: each is a process of its own.
    for (size_t first = 0; first < runs.size(); first += 4) {
        for (size_t i = first; i < std::min(first + 4, runs.size()); ++i)
            runs[i].process->start();
        for (size_t i = first; i < std::min(first + 4, runs.size()); ++i) {
            Run& r = runs[i];
            SCOPED_TRACE(r.label.toStdString());
            ASSERT_TRUE(r.process->waitForFinished(60000));
            const QString err = QString::fromUtf8(r.process->readAllStandardError());
            const QString out = QString::fromUtf8(r.process->readAllStandardOutput());
            ASSERT_EQ(r.process->exitStatus(), QProcess::NormalExit) << err.toStdString();
            const int code = r.process->exitCode();
            // A bad value is refused (2) or leads to a report; never a database failure (1).
            if (code != 0 && code != 2) {
                ADD_FAILURE() << r.label.toStdString() << ": exit " << code << " " << err.toStdString();
                continue;
            }
            EXPECT_LE(err.count("est03-report: "), 1) << err.toStdString();   // never a second message
            if (code == 2) {
                EXPECT_FALSE(err.isEmpty());
                EXPECT_FALSE(QFile::exists(r.output));
                continue;
            }
            // A report of this plant's stock: nothing beyond its eight boxes.
            ASSERT_TRUE(QFile::exists(r.output)) << err.toStdString();
            EXPECT_LE(field(out, "boxes"), 8);
            EXPECT_LE(field(out, "weight"), 269 + 1e-9);
        }
    }
    // The plant is as it was: the hand-counted totals.
    const Result after = report({"--grouping", "0", "--company", "0", "--output", dir.filePath("after.csv")});
    EXPECT_EQ(field(after.out, "boxes"), 8);
    EXPECT_DOUBLE_EQ(field(after.out, "weight"), 269);
}

TEST_F(ReportCommandTest, BadValuesInTheCodeFlagsEndInAMessageOrAReportNeverInAFault)
{
    checkBadValues({{"--company", "%1"}, {"--warehouse", "%1"}, {"--line", "%1"}, {"--chamber", "%1"},
                    {"--contract", "%1"}, {"--conservation", "%1"}, {"--product", "%1"}, {"--mix", "%1"},
                    {"--address", "%1"}, {"--days", "%1..9"}, {"--days", "0..%1"}});
}

TEST_F(ReportCommandTest, BadValuesInTheListTextAndDateFlagsEndInAMessageOrAReportNeverInAFault)
{
    checkBadValues({{"--sif", "%1"}, {"--species", "%1"}, {"--lots", "%1"}, {"--street", "%1"}, {"--column", "%1"},
                    {"--level", "%1"}, {"--apartment", "%1"}, {"--production", "%1..15/12/2026"},
                    {"--packing", "01/01/2026..%1"}, {"--base-date", "%1"}});
}

TEST_F(ReportCommandTest, TextThatLooksLikeSqlIsOnlyEverAValue)
{
    // Chamber 102 has a structured address: the street and friends reach the statement.
    exec("UPDATE KERVA_MAT.CAMARA SET POSICAO_RUA = 1, TAMANHO_RUA = 2 WHERE CODIGO_CAMARA = 102");
    const QStringList texts = {"' OR '1'='1", "'); DELETE FROM KERVA_PCP.LOTE_ENTRADA; --", "/*P_DATA(F)*/",
                               ":P_LINHA", "(+)", "1) OR (1=1"};
    struct Target {
        const char* flag;
        QStringList run;   // the report that takes the flag
    };
    const Target targets[] = {
        {"--species", {"--grouping", "0"}},
        {"--street", {"--grouping", "14", "--chamber", "102"}},
        {"--column", {"--grouping", "14", "--chamber", "102"}},
        {"--level", {"--grouping", "14", "--chamber", "102"}},
        {"--apartment", {"--grouping", "14", "--chamber", "102"}},
        {"--sif", {"--grouping", "0"}},
        {"--lots", {"--grouping", "0"}},
        {"--line", {"--grouping", "0"}},
    };
    const std::string items = value("SELECT COUNT(*) FROM KERVA_PCP.LOTE_ENTRADA");
    const std::string chambers = value("SELECT COUNT(*) FROM KERVA_MAT.CAMARA");
    for (const Target& t : targets) {
        // Without the text the same report has boxes: a zero below is the text's doing.
        const Result control =
            report(t.run + QStringList{"--company", "0", "--output", dir.filePath("control.csv"), "--quiet"});
        ASSERT_EQ(control.exit, 0) << control.err.toStdString();
        EXPECT_GT(field(control.out, "boxes"), 0);
        for (const QString& text : texts) {
            SCOPED_TRACE(std::string(t.flag) + " " + text.toStdString());
            const QString out = dir.filePath("sql.csv");
            QFile::remove(out);
            const Result r = report(t.run + QStringList{"--company", "0", t.flag, text, "--output", out, "--quiet"});
            // Refused as a value, or a report in which the text matched nothing.
            ASSERT_TRUE(r.exit == 0 || r.exit == 2) << r.err.toStdString();
            if (r.exit == 0) {
                EXPECT_EQ(field(r.out, "boxes"), 0) << r.out.toStdString();
            }
            EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA_PCP.LOTE_ENTRADA"), items);
            EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA_MAT.CAMARA"), chambers);
        }
    }
}

TEST_F(ReportCommandTest, AFailedRunLeavesExistingFilesAsTheyWere)
{
    const QString out = dir.filePath("estoque.csv");
    const QString log = dir.filePath("estoque.sql");
    for (const QString& path : {out, log}) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("de ontem");
    }
    EXPECT_EQ(report({"--grouping", "11", "--output", out, "--sql-log", log}).exit, 2);   // refused
    const Result unwritable = report({"--grouping", "0", "--output", "/proc/est03/estoque.pdf"});
    EXPECT_EQ(unwritable.exit, 1);
    EXPECT_TRUE(unwritable.err.contains("Cannot write")) << unwritable.err.toStdString();
    // The log outgrows a file-size limit the report fits in: neither file is replaced.
    QProcess limited;
    limited.start(QStringLiteral("bash"), {"-c", "ulimit -f 2; exec \"$0\" \"$@\"", QStringLiteral(EST03_REPORT_COMMAND),
                                           "--db", QString::fromStdString(file), "--grouping", "0", "--output", out,
                                           "--sql-log", log, "--quiet"});
    limited.waitForFinished(60000);
    EXPECT_EQ(limited.exitCode(), 1);
    const QString err = QString::fromUtf8(limited.readAllStandardError());
    EXPECT_TRUE(err.contains("Cannot write " + log + ": " + tooLarge())) << err.toStdString();
    for (const QString& path : {out, log}) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "de ontem") << path.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);   // no half file beside them
}

TEST_F(ReportCommandTest, AFullDiskEndsInExitOneAndNoFile)
{
    // The disk as full: a file-size limit on the command alone, below each file's size.
    const std::pair<const char*, const char*> files[] = {{"estoque.pdf", "4"}, {"estoque.xlsx", "4"}, {"estoque.csv", "0"}};
    for (const auto& [name, kib] : files) {
        SCOPED_TRACE(name);
        const QString out = dir.filePath(name);
        QProcess p;
        p.start(QStringLiteral("bash"),
                {"-c", QStringLiteral("ulimit -f %1; exec \"$0\" \"$@\"").arg(kib), QStringLiteral(EST03_REPORT_COMMAND), "--db",
                 QString::fromStdString(file), "--grouping", "0", "--company", "0", "--analytic", "--output", out});
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 1);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(err.contains("Cannot write") && err.contains(out + ": " + tooLarge())) << err.toStdString();
        EXPECT_FALSE(err.contains("[ERROR]")) << err.toStdString();   // the workbook writer's own lines
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// Weights whose sum is past the largest number: the run fails as the server
// fails such a sum, never printing infinity as a total; whether the sum is a
// row's (two boxes of one product, summed by the statement) or the report's
// (two products' rows, summed as the report is written).
TEST_F(ReportCommandTest, ATotalPastTheLargestNumberEndsInANumericOverflow)
{
    const std::pair<const char*, const char*> sums[] = {{"a row's", "7, 8"}, {"the report's", "1, 3"}};
    for (const auto& [which, items] : sums) {
        exec("UPDATE KERVA_PCP.LOTE_ENTRADA SET PESO = 1E308 WHERE ID IN (" + std::string(items) + ")");
        for (const char* ext : {"pdf", "xlsx", "csv"}) {
            SCOPED_TRACE(std::string(which) + " sum, ." + ext);
            const QString out = dir.filePath(QStringLiteral("overflow.") + ext);
            const Result r = report({"--grouping", "0", "--company", "0", "--analytic", "--output", out, "--quiet"});
            EXPECT_EQ(r.exit, 1);
            EXPECT_TRUE(r.err.contains("ORA-01426: numeric overflow")) << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
            EXPECT_FALSE(QFile::exists(out));
        }
        exec("UPDATE KERVA_PCP.LOTE_ENTRADA SET PESO = 10 WHERE ID IN (" + std::string(items) + ")");
    }
}

namespace {

// A server on 127.0.0.1 that takes connections (the system completes them in
// its queue) and never says a word.
class SilentListener {
public:
    SilentListener() : m_socket(socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0
            || listen(m_socket, 16) != 0 || getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        m_port = ntohs(address.sin_port);
    }
    ~SilentListener() { close(m_socket); }
    int port() const { return m_port; }

private:
    int m_socket;
    int m_port = 0;
};

} // namespace

// A server that accepts and never answers: the run gives up after the default
// connect timeout, with the server's address and the reason, and writes nothing.
TEST_F(ReportCommandTest, AServerThatNeverAnswersEndsTheRunInExitOne)
{
    const SilentListener server;
    const QString out = dir.filePath("estoque.pdf");
    QProcess p;
    p.start(QStringLiteral(EST03_REPORT_COMMAND),
            {"--db", QStringLiteral("postgresql://est03@127.0.0.1:%1/kerva").arg(server.port()), "--grouping", "0",
             "--output", out, "--quiet"});
    ASSERT_TRUE(p.waitForFinished(60000)) << "still waiting on the silent server";
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("cannot connect to the PostgreSQL server") && err.contains("timeout expired"))
        << err.toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    EXPECT_FALSE(QFile::exists(out));
}

// A copy of the plant with the boxes' table page overwritten, as a disk or a
// copy gone wrong leaves it: its count of rows lowered (the rows past it would
// silently drop out of every total) or a row's place past the page's end. The
// run with --verify refuses the file; never a report.
TEST_F(ReportCommandTest, ADamagedFileIsRefusedByTheVerifiedRun)
{
    int page = 0, pageSize = 0;
    sqlite3* handle = session->backend().sqliteServer()->handle();
    for (auto [sql, into] : {std::pair{"SELECT rootpage FROM sqlite_schema WHERE name = 'KERVA_PCP.LOTE_ENTRADA'", &page},
                             std::pair{"PRAGMA page_size", &pageSize}})
        ASSERT_EQ(sqlite3_exec(handle, sql, [](void* to, int, char** v, char**) {
            *static_cast<int*>(to) = std::atoi(v[0]);
            return 0;
        }, into, nullptr), SQLITE_OK);
    ASSERT_GT(page, 1);
    struct Damage {
        const char* name;
        int offset;   // in the page
        QByteArray bytes;
    };
    const Damage damages[] = {
        {"fewer rows counted", 3, QByteArray("\x00\x02", 2)},
        {"a row past the page", 8, QByteArray("\xff\xf0", 2)},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        const QString copy = dir.filePath("damaged.db");
        QFile::remove(copy);
        // The whole database in its file, as a copy of the file alone takes it.
        ASSERT_EQ(sqlite3_exec(handle, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
        ASSERT_TRUE(QFile::copy(QString::fromStdString(file), copy));
        {
            QFile f(copy);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.seek(qint64(page - 1) * pageSize + d.offset));
            ASSERT_EQ(f.write(d.bytes), d.bytes.size());
        }
        const QString out = dir.filePath("estoque.pdf");
        QProcess p;
        p.start(QStringLiteral(EST03_REPORT_COMMAND),
                {"--db", copy, "--grouping", "0", "--company", "0", "--verify", "--output", out, "--quiet"});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains("the database file is damaged: ")) << err.toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
        EXPECT_FALSE(QFile::exists(out));
    }
    // The sound file passes the check.
    const Result sound = report({"--grouping", "0", "--company", "0", "--verify", "--output", dir.filePath("r.csv")});
    EXPECT_EQ(sound.exit, 0) << sound.err.toStdString();
    EXPECT_EQ(field(sound.out, "boxes"), 8);
}

TEST_F(ReportCommandTest, TheWorkbookHoldsTypedCellsFoldingGroupsAndTheTotals)
{
    const QString out = dir.filePath("estoque.xlsx");
    const Result r = report({"--grouping", "9", "--company", "0", "--analytic", "--output", out});
    ASSERT_EQ(r.exit, 0) << r.err.toStdString();
    const std::string sheet = run("unzip -p '" + out.toStdString() + "' xl/worksheets/sheet1.xml");
    // Frozen heads; rows folding under the group totals, the group totals under the family's.
    EXPECT_NE(sheet.find("<pane "), std::string::npos);
    EXPECT_NE(sheet.find("outlineLevel=\"3\""), std::string::npos);
    EXPECT_NE(sheet.find("outlineLevel=\"2\""), std::string::npos);
    EXPECT_NE(sheet.find("outlineLevel=\"1\""), std::string::npos);
    // Quantities are numbers, not text: the grand total of kilos is there as 269.
    EXPECT_NE(sheet.find("<v>269</v>"), std::string::npos) << sheet.substr(sheet.size() - 2000);
    // Each column as wide as its head and its widest printed value: the kilos
    // column (9th, "269,000") and the description (2nd, "Descrição") hold theirs.
    const QString xml = QString::fromStdString(sheet);
    auto widthOf = [&xml](int column) {
        const QRegularExpression col(QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"([0-9.]+)\"").arg(column));
        const QRegularExpressionMatch m = col.match(xml);
        return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
    };
    EXPECT_GE(widthOf(2), QStringLiteral("Descrição").size()) << sheet.substr(0, 1500);
    EXPECT_GE(widthOf(11), QStringLiteral("269,000").size()) << sheet.substr(0, 1500);
    // Texts are written in the rows (the writer streams them).
    EXPECT_NE(sheet.find("Total Geral"), std::string::npos);
    EXPECT_NE(run("unzip -p '" + out.toStdString() + "' xl/worksheets/sheet3.xml")
                  .find("Estoque Físico por Família e Grupo (Analítico)"),
              std::string::npos);
    // The second sheet lists every box once: the eight in stock, under the list each prints in,
    // also when the addressed boxes list apart.
    for (const bool addressed : {false, true}) {
        SCOPED_TRACE(addressed ? "addressed apart" : "one list");
        if (addressed) {
            ASSERT_EQ(report({"--grouping", "9", "--company", "0", "--analytic", "--addressed", "--output", out}).exit, 0);
        }
        const std::string boxes = run("unzip -p '" + out.toStdString() + "' xl/worksheets/sheet2.xml");
        size_t rows = 0;
        for (size_t at = 0; (at = boxes.find("<row ", at)) != std::string::npos; ++at)
            ++rows;
        EXPECT_EQ(rows, 1u + 8u) << boxes;
        EXPECT_NE(boxes.find("<t>Lista</t>"), std::string::npos);
        EXPECT_NE(boxes.find("<autoFilter "), std::string::npos);
        EXPECT_EQ(boxes.find("<t>Etiquetas</t>") != std::string::npos, !addressed) << boxes;
        EXPECT_EQ(boxes.find("<t>Não Endereçadas</t>") != std::string::npos, addressed) << boxes;
        EXPECT_EQ(boxes.find("<t>Endereçadas</t>") != std::string::npos, addressed) << boxes;
    }
}

// Under cron: a successful quiet run says nothing on standard error (cron would
// mail it every morning), the toolkit's warnings only when asked; the help
// says what each flag fills and lists the groupings and exit codes.
TEST_F(ReportCommandTest, AQuietRunUnderCronPrintsNothingOnStandardError)
{
    const QStringList run = {"--db", QString::fromStdString(file), "--grouping", "0", "--company", "0",
                             "--output", dir.filePath("cron.pdf"), "--quiet"};
    for (const bool verbose : {false, true}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));   // as cron starts it
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(EST03_REPORT_COMMAND), verbose ? run + QStringList{"--verbose"} : run);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (verbose)
            EXPECT_TRUE(err.contains("XDG_RUNTIME_DIR")) << err.toStdString();
        else
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).startsWith("{\"grouping\":0"));
    }
    QProcess help;
    help.start(QStringLiteral(EST03_REPORT_COMMAND), {"--help"});
    ASSERT_TRUE(help.waitForFinished(60000));
    const QString text = QString::fromUtf8(help.readAllStandardOutput());
    for (const char* says : {"[Empresa]", "[Dias Estoque]", " 0  por Linha de Produto", "15  por Almoxarifado",
                             "Exit status", "Examples"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(says))) << says;
}

// The workbooks as a sales office sees them, printed by LibreOffice Calc: no
// column too narrow for its figures ("###"), figures as the report prints
// them, the blocks' heads over their columns, frozen rows that are the heads,
// rows nested under their group totals.
TEST_F(ReportCommandTest, WorkbooksReadInLibreOfficeAsTheReportPrints)
{
    if (QStandardPaths::findExecutable("soffice").isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    struct Case {
        const char* name;
        QStringList args;
        int deepest;   // the detail rows' outline level: one below their innermost group's total
        std::vector<const char*> spans;   // the heads over several columns, in the first of two head rows
    };
    const std::vector<const char*> blocks = {"Não Endereçadas", "Endereçadas", "TOTAL"};
    const std::vector<Case> cases = {
        {"linha", {"--grouping", "0"}, 2, blocks},
        {"grupo", {"--grouping", "9"}, 3, blocks},
        {"camara-endereco", {"--grouping", "14"}, 2, {"SALDO ESTOQUE"}},
        {"linha-analitico", {"--grouping", "0", "--analytic", "--addressed"}, 2, blocks},
    };
    std::string files;
    for (const Case& c : cases) {
        const QString out = dir.filePath(QString::fromUtf8(c.name) + ".xlsx");
        const Result r = report(c.args + QStringList{"--company", "0", "--warehouse", "0", "--output", out});
        ASSERT_EQ(r.exit, 0) << c.name << ": " << r.err.toStdString();
        files += " '" + out.toStdString() + "'";
    }
    const std::string home = dir.path().toStdString();
    run("cd '" + home + "' && HOME='" + home + "' soffice --headless --convert-to pdf" + files + " >/dev/null 2>&1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = home + "/" + c.name;
        const QString printed = QString::fromStdString(test::pdfText(QString::fromStdString(base + ".pdf"), "-layout"));
        ASSERT_FALSE(printed.isEmpty());
        EXPECT_FALSE(printed.contains("###")) << printed.toStdString();
        EXPECT_TRUE(printed.contains("Total Geral") || printed.contains("TOTAL")) << printed.toStdString();
        // Kilos to three decimals and averages to two, never the noise of a sum.
        EXPECT_FALSE(printed.contains(QRegularExpression("\\d[.,]\\d{4,}"))) << printed.toStdString();
        const std::string sheet = run("unzip -p '" + base + ".xlsx' xl/worksheets/sheet1.xml");
        EXPECT_NE(sheet.find("<pane ySplit=\"2\""), std::string::npos) << sheet.substr(0, 1500);
        EXPECT_NE(sheet.find("outlineLevel=\"" + std::to_string(c.deepest) + "\""), std::string::npos);
        EXPECT_EQ(sheet.find("outlineLevel=\"" + std::to_string(c.deepest + 1) + "\""), std::string::npos);
        const std::string firstRow = sheet.substr(sheet.find("<row r=\"1\""), sheet.find("<row r=\"2\"") - sheet.find("<row r=\"1\""));
        for (const char* head : c.spans)
            EXPECT_NE(firstRow.find(std::string("<t>") + head + "</t>"), std::string::npos) << head;
    }
    // The filters sheet prints each caption beside its value.
    const QString line = QString::fromStdString(test::pdfText(QString::fromStdString(home + "/linha.pdf"), "-layout"));
    EXPECT_TRUE(line.contains(QRegularExpression("Dias Estoque:[ ]+0 à 9999"))) << line.toStdString();
    // Each chamber's total carries its figures: boxes 2, pieces 5, kilos 30 for chamber 1.
    const QString chambers = QString::fromStdString(test::pdfText(QString::fromStdString(home + "/camara-endereco.pdf"), "-layout"));
    EXPECT_TRUE(chambers.contains(QRegularExpression("Total [^\n]*\\s2\\s+5\\s+30[.,]000"))) << chambers.toStdString();
}

// The workbook's filter block says what the PDF's page header says.
TEST_F(ReportCommandTest, TheWorkbooksFilterBlockSaysWhatThePagesHeaderSays)
{
    const QString out = dir.filePath("filtros.xlsx");
    const Result r = report({"--grouping", "0", "--company", "1", "--sif", "2468", "--species", "TRF", "--output", out});
    ASSERT_EQ(r.exit, 0) << r.err.toStdString();
    const std::string sheet = run("unzip -p '" + out.toStdString() + "' xl/worksheets/sheet2.xml");
    // A caption and its value on one row, as the page shows them.
    auto row = [&sheet](const std::string& caption, const std::string& value) {
        const size_t at = sheet.find("<t>" + caption + "</t>");
        if (at == std::string::npos)
            return false;
        const size_t end = sheet.find("</row>", at);
        return sheet.substr(at, end - at).find("<t>" + value) != std::string::npos;
    };
    EXPECT_TRUE(row("Empresa:", "( 01) - FRIGO UM")) << sheet.substr(0, 3000);
    EXPECT_TRUE(row("SIF:", "2468")) << sheet.substr(0, 3000);
    EXPECT_TRUE(row("Espécie Movimento:", "TRF")) << sheet.substr(0, 3000);
    EXPECT_TRUE(row("Linha:", "0 - &lt;Todas&gt;")) << sheet.substr(0, 3000);
    EXPECT_NE(sheet.find("<t>Estoque em:</t>"), std::string::npos);
    EXPECT_TRUE(row("Listar Somente Caixas em Câmaras Disponíveis para Venda", "Não")) << sheet.substr(0, 3000);
}

// A pasted list of 10 000 SIF numbers: the header shows the first of them and
// their count, on one page, and the workbook's filter cell holds the same.
TEST_F(ReportCommandTest, ALongListOfValuesIsCutInTheHeaderWithItsCount)
{
    QStringList sifs = {"2468"};   // the plant's; the others are no plant's
    for (int sif = 100001; sifs.size() < 10000; ++sif)
        sifs << QString::number(sif);
    const QStringList run = {"--grouping", "0", "--company", "0", "--sif", sifs.join(','), "--quiet", "--output"};
    const QString pdf = dir.filePath("sif.pdf");
    const Result printed = report(run + QStringList{pdf});
    ASSERT_EQ(printed.exit, 0) << printed.err.toStdString();
    EXPECT_EQ(field(printed.out, "boxes"), 3);
    EXPECT_EQ(field(printed.out, "pages"), 1);
    const std::string text = test::pdfText(pdf);
    EXPECT_NE(text.find("2468, 100001, 100002"), std::string::npos) << text;
    EXPECT_NE(text.find("… (10.000 valores)"), std::string::npos) << text;
    EXPECT_EQ(text.find("109999"), std::string::npos);

    const QString book = dir.filePath("sif.xlsx");
    const Result written = report(run + QStringList{book});
    ASSERT_EQ(written.exit, 0) << written.err.toStdString();
    const std::string sheet = ReportCommandFixture::run("unzip -p '" + book.toStdString() + "' xl/worksheets/sheet2.xml");
    const size_t at = sheet.find("<t>SIF:</t>");
    ASSERT_NE(at, std::string::npos) << sheet.substr(0, 3000);
    const std::string row = sheet.substr(at, sheet.find("</row>", at) - at);
    EXPECT_NE(row.find("<t>2468, 100001, 100002"), std::string::npos) << row;
    EXPECT_NE(row.find("… (10.000 valores)</t>"), std::string::npos) << row;
}

// A run that finds no box still names its company, as a run with rows does.
TEST_F(ReportCommandTest, AReportWithoutRowsNamesItsCompanyAsOneWithRows)
{
    auto companyLine = [this](const QStringList& filters) {
        const QString pdf = dir.filePath("empresa.pdf");
        const Result r = report(QStringList{"--grouping", "0", "--output", pdf, "--quiet"} + filters);
        EXPECT_EQ(r.exit, 0) << r.err.toStdString();
        const QString text = QString::fromStdString(test::pdfText(pdf, "-layout"));
        const auto line = QRegularExpression(QStringLiteral("Empresa:(.*)Estoque em")).match(text);
        return std::make_pair(field(r.out, "rows"), line.hasMatch() ? line.captured(1).simplified() : QString());
    };
    for (const char* company : {"0", "1"}) {
        SCOPED_TRACE(company);
        const auto [rows, withRows] = companyLine({"--company", company});
        const auto [none, withoutRows] = companyLine({"--company", company, "--days", "5000..6000"});
        EXPECT_GT(rows, 0);
        EXPECT_EQ(none, 0);
        EXPECT_FALSE(withRows.isEmpty());
        EXPECT_EQ(withoutRows, withRows);
    }
}

TEST_F(ReportCommandTest, ThePdfReadsAsTheScreensPrintOfTheSameFilters)
{
    const QString ours = dir.filePath("comando.pdf");
    ASSERT_EQ(report({"--grouping", "0", "--output", ours}).exit, 0);
    // The screen, printing to a file, with the same (default) filters.
    const QString printed = dir.filePath("tela.pdf");
    report::ReportPrinter::setChooser([&](QPrinter& printer, int, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    });
    {
        TF_REstoqueGeral screen;
        screen.show();
        test::StockScreenControls(screen).rgTipoRelatorio->setItemIndex(1);
        screen.Imprime_Visualiza(screen.B_Imprime);
    }
    report::ReportPrinter::setChooser({});
    // The same words, but for the emission minute.
    auto words = [](const std::string& text) {
        QStringList w = QString::fromStdString(text).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        w.removeIf([](const QString& s) { return s.contains(QRegularExpression("^\\d\\d:\\d\\d$")); });
        w.sort();
        return w;
    };
    const QStringList a = words(test::pdfText(ours));
    const QStringList b = words(test::pdfText(printed));
    EXPECT_GT(a.size(), 50);
    EXPECT_EQ(a, b);
}

TEST_F(ReportCommandTest, TheStatementLogReplaysInTheShellWithTheSameTotals)
{
    const QString log = dir.filePath("run.sql");
    const Result r = report({"--grouping", "0", "--company", "0", "--output", dir.filePath("e.csv"), "--sql-log", log});
    ASSERT_EQ(r.exit, 0) << r.err.toStdString();
    QFile logged(log);
    ASSERT_TRUE(logged.open(QIODevice::ReadOnly));
    const QStringList statements = QString::fromUtf8(logged.readAll()).split(QStringLiteral(";\n"));
    QString summary, session;
    for (const QString& s : statements) {
        if (s.startsWith("CREATE TEMP TABLE") || s.startsWith("CREATE INDEX temp."))
            session += s + ";\n";
        if (s.startsWith("SELECT") && s.contains("V_POSICAO_ETIQUETA") && !s.contains("pragma_table_info"))
            summary = s;
    }
    ASSERT_FALSE(summary.isEmpty());
    ASSERT_TRUE(session.contains("CLAUSULA_IN")) << session.toStdString();
    // The shell, with the engine's functions loaded and the session's tables
    // made as the log opens, sums the boxes and kilos of the logged summary
    // statement: the eight in stock, as counted by hand.
    QFile script(dir.filePath("replay.sql"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(".load " EST03_ENGINE_LIBRARY " est03db_sqlite_init\n" + session.toUtf8() + "SELECT SUM(CAIXAS), SUM(PESO) FROM (" +
                 summary.toUtf8() + ");\n");
    script.close();
    const QStringList replayed = QString::fromStdString(
        run(EST03_SHELL_ENVIRONMENT "sqlite3 '" + file + "' '.read " + script.fileName().toStdString() + "' 2>&1"))
        .trimmed()
        .split('|');
    ASSERT_EQ(replayed.size(), 2) << replayed.join('|').toStdString();
    EXPECT_EQ(replayed[0].toDouble(), 8);
    EXPECT_DOUBLE_EQ(replayed[1].toDouble(), 269);
}

} // namespace est03

namespace est03 {

// The report by e-mail, through a real SMTP server on loopback.
TEST_F(ReportCommandTest, TheReportArrivesAttachedByteForByteWithItsTitleFiltersAndTotals)
{
    struct Case {
        const char* ext;
        QStringList extra;
        const char* type;
        QString subject;   // empty: the report's title and today's date
    };
    const std::vector<Case> cases = {
        {"pdf", {}, "application/pdf", {}},
        {"xlsx", {"--mail-subject", "Estoque do turno - câmaras"},
         "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "Estoque do turno - câmaras"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext);
        test::SmtpServer server;
        const QString out = dir.filePath(QStringLiteral("mailed.") + c.ext);
        const Result r = report(QStringList{"--grouping", "0", "--company", "0", "--output", out, "--quiet", "--mail-to",
                                            "turno@planta.example, gerente@planta.example", "--smtp", server.url()}
                                + c.extra);
        ASSERT_EQ(r.exit, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        const QJsonObject m = server.message();
        ASSERT_FALSE(m.isEmpty());
        EXPECT_EQ(m["to"].toArray(), (QJsonArray{"turno@planta.example", "gerente@planta.example"}));
        const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        if (c.subject.isEmpty())
            EXPECT_EQ(m["subject"].toString(),
                      QStringLiteral("Estoque Físico por Linha de Produto (Sintético) - ") + today);
        else
            EXPECT_EQ(m["subject"].toString(), c.subject);
        const QString body = m["body"].toString();
        for (const QString& says : {QStringLiteral("Filtros"), QStringLiteral("Totais: "), QStringLiteral(" caixas, "),
                                    QStringLiteral("Arquivo anexo: mailed.") + c.ext})
            EXPECT_TRUE(body.contains(says)) << says.toStdString() << " in\n" << body.toStdString();
        EXPECT_TRUE(body.contains(QStringLiteral("%1 caixas").arg(static_cast<int>(field(r.out, "boxes")))))
            << body.toStdString();
        const QJsonArray attached = m["attachments"].toArray();
        ASSERT_EQ(attached.size(), 1);
        const QJsonObject a = attached[0].toObject();
        EXPECT_EQ(a["type"].toString(), QString::fromUtf8(c.type));
        EXPECT_EQ(a["name"].toString(), QStringLiteral("mailed.") + c.ext);
        QFile written(out);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(server.file(a["file"].toString()), written.readAll());
    }
}

TEST_F(ReportCommandTest, AMessageNotDeliveredEndsInExitThreeWithTheReasonAndTheFileKept)
{
    const QString out = dir.filePath("kept.pdf");
    const QStringList run = {"--grouping", "0", "--company", "0", "--output", out, "--quiet", "--mail-to"};
    {
        test::SmtpServer server({"--refuse", "ninguem@planta.example"});
        const Result r = report(run + QStringList{"turno@planta.example,ninguem@planta.example", "--smtp", server.url()});
        EXPECT_EQ(r.exit, 3);
        EXPECT_TRUE(r.err.contains("was written but not sent")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("Recipient address rejected")) << r.err.toStdString();
        EXPECT_TRUE(server.message(std::chrono::milliseconds(300)).isEmpty());
        EXPECT_TRUE(r.out.startsWith("{\"grouping\":0"));
        EXPECT_TRUE(QFile::exists(out));
    }
    QFile::remove(out);
    QString down;
    {
        test::SmtpServer stopped;
        down = stopped.url();
    }
    const Result r = report(run + QStringList{"turno@planta.example", "--smtp", down});
    EXPECT_EQ(r.exit, 3);
    EXPECT_TRUE(r.err.contains("connect", Qt::CaseInsensitive)) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(out));
}

TEST_F(ReportCommandTest, TheLoginComesFromAPasswordFileAndIsNeverPrinted)
{
    const QString secret = QStringLiteral("s3nha-da-c4mara");
    // A server whose refusal repeats the login it was sent.
    test::SmtpServer server({"--login", "est03:" + secret, "--echo-auth"});
    const QString passwordFile = dir.filePath("smtp-password");
    auto writePassword = [&](const QString& password, QFile::Permissions permissions) {
        QFile f(passwordFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((password + "\n").toUtf8());
        f.close();
        f.setPermissions(permissions);
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("EST03_SMTP_USER", "est03");
    env.insert("EST03_SMTP_PASSWORD_FILE", passwordFile);
    env.insert("EST03_SMTP_URL", server.url());
    const QStringList run = {"--grouping", "0", "--company", "0", "--output", dir.filePath("login.pdf"),
                             "--mail-to", "turno@planta.example", "--mail-from", "est03@planta.example"};
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;

    writePassword("errada", owner);
    Result r = report(run, env);
    EXPECT_EQ(r.exit, 3);
    EXPECT_TRUE(r.err.contains("was written but not sent")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("535 and the login it was sent, not shown")) << r.err.toStdString();
    EXPECT_FALSE((r.out + r.err).contains("errada"));
    EXPECT_FALSE((r.out + r.err).contains(QByteArray("\0est03\0errada", 14).toBase64()));

    writePassword(secret, owner | QFile::ReadGroup | QFile::ReadOther);
    r = report(run, env);
    EXPECT_EQ(r.exit, 2);
    EXPECT_TRUE(r.err.contains("chmod 600")) << r.err.toStdString();

    writePassword(secret, owner);
    r = report(run, env);
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    EXPECT_FALSE((r.out + r.err).contains(secret));
    const QJsonObject m = server.message();
    ASSERT_FALSE(m.isEmpty());
    EXPECT_EQ(m["from"].toString(), "est03@planta.example");
}

TEST_F(ReportCommandTest, ALineBreakInASubjectOrAnAddressIsRefusedNeverSentAsHeaders)
{
    test::SmtpServer server;
    const QString out = dir.filePath("refused.pdf");
    for (const QStringList& mail : {QStringList{"--mail-to", "turno@planta.example", "--mail-subject",
                                                "Estoque\r\nBcc: todos@concorrente.example"},
                                    QStringList{"--mail-to", "turno@planta.example\r\nBcc: todos@concorrente.example"},
                                    QStringList{"--mail-to", "turno@planta.example", "--mail-from",
                                                "est03@planta.example\nX-Priority: 1"}}) {
        SCOPED_TRACE(mail.join(' ').toStdString());
        const Result r = report(QStringList{"--grouping", "0", "--output", out, "--quiet", "--smtp", server.url()} + mail);
        EXPECT_EQ(r.exit, 2);
        EXPECT_TRUE(r.err.contains("line break")) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
    EXPECT_TRUE(server.message(std::chrono::milliseconds(300)).isEmpty());
}

// What cannot be sent safely is refused before the report runs: a login in
// the server's URL (not repeated), a user without a password, an empty
// password, an address that is not one.
TEST_F(ReportCommandTest, AMailThatCannotGoSafelyIsRefusedBeforeTheReportRuns)
{
    const QString out = dir.filePath("refused.pdf");
    const QString emptyPassword = dir.filePath("empty-password");
    {
        QFile f(emptyPassword);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\nsecond line\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    struct Case {
        QStringList flags;
        QStringList environment;   // NAME=VALUE
        const char* says;
    };
    const Case cases[] = {
        {{"--smtp", "smtp://est03:s3nha@127.0.0.1:2525"}, {}, "--smtp: the URL holds a login"},
        {{"--smtp", "smtp://127.0.0.1:2525"}, {"EST03_SMTP_USER=est03"}, "EST03_SMTP_USER needs its password"},
        {{"--smtp", "smtp://127.0.0.1:2525"}, {"EST03_SMTP_USER=est03", "EST03_SMTP_PASSWORD_FILE=" + emptyPassword},
         "is empty"},
        {{"--smtp", "smtp://127.0.0.1:2525", "--mail-from", "x>@y <z"}, {}, "--mail-from: \"x>@y <z\" is not an e-mail address"},
        {{"--smtp", "smtp://127.0.0.1:2525", "--mail-from", "turno@@planta"}, {}, "is not an e-mail address"},
        {{"--smtp", "smtp://127.0.0.1:2525", "--mail-to", "a@planta.example,x>@y <z"}, {}, "--mail-to: \"x>@y <z\" is not"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags.join(' ').toStdString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"EST03_SMTP_USER", "EST03_SMTP_PASSWORD_FILE", "EST03_SMTP_URL"})
            env.remove(name);
        for (const QString& e : c.environment)
            env.insert(e.section('=', 0, 0), e.section('=', 1));
        QStringList flags = c.flags;
        if (!flags.contains("--mail-to"))
            flags += {"--mail-to", "turno@planta.example"};
        const Result r = report(QStringList{"--grouping", "0", "--output", out, "--quiet"} + flags, env);
        EXPECT_EQ(r.exit, 2);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("s3nha")) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

} // namespace est03

namespace est03 {
namespace {

// A filter that narrows the report is stated in words wherever the report
// goes: the workbook's Filtros sheet, the JSON line and the mail's body, with
// the time of emission; a run over all the stock says it narrows nothing.
// The page states it too: in its own words on the header's "Restrições:"
// line where no other value of the header shows it.
TEST_F(ReportCommandTest, EveryFilterThatNarrowsTheReportIsStatedWhereverItGoes)
{
    struct Case {
        QStringList flags;
        const char* sentence;
        bool restrictionsLine = false;   // the header shows it nowhere else
    };
    const std::vector<Case> cases = {
        {{}, "Nenhuma: todo o estoque"},
        {{"--types", "tendal"}, "Somente os tipos de produto: Tendal", true},
        {{"--types", "desossa,miudos"}, "Somente os tipos de produto: Desossa, Miúdos", true},
        {{"--blocked", "exclude"}, "Sem as caixas de produção bloqueada", true},
        {{"--blocked", "only"}, "Somente as caixas de produção bloqueada", true},
        {{"--base-date", "01/12/2026"}, "Estoque na data base 01/12/2026"},
        {{"--days", "1..30"}, "Dias de estoque de 1 a 30"},
        // The session's company prints slaughter lots, so its screen shows the list.
        {{"--session-company", "2", "--lots", "7,3"}, "Lotes de abate: 7, 3", true},
        {{"--sif", "2468"}, "SIF: 2468"},
        {{"--production", "01/11/2026..30/11/2026"}, "Produção de 01/11/2026 a 30/11/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        test::SmtpServer server;
        const QString out = dir.filePath("filtros.xlsx");
        const Result r = report(QStringList{"--grouping", "0", "--company", "0", "--output", out, "--quiet",
                                            "--emitted", "2026-12-17 08:30:00", "--mail-to", "turno@planta.example",
                                            "--smtp", server.url()}
                                + c.flags);
        ASSERT_EQ(r.exit, 0) << r.err.toStdString();
        const QString sentence = QString::fromUtf8(c.sentence);
        // The JSON line: the restrictions and the emission; no pages for a workbook.
        const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
        EXPECT_EQ(json["emitted"].toString(), "2026-12-17T08:30:00") << r.out.toStdString();
        EXPECT_FALSE(json.contains("pages")) << r.out.toStdString();
        const QJsonArray restrictions = json["restrictions"].toArray();
        if (c.flags.isEmpty())
            EXPECT_TRUE(restrictions.isEmpty()) << r.out.toStdString();
        else
            EXPECT_TRUE(std::any_of(restrictions.begin(), restrictions.end(),
                                    [&](const QJsonValue& v) { return v.toString().startsWith(sentence); }))
                << r.out.toStdString();
        // The Filtros sheet: the sentence, and the emission as a date.
        const std::string sheet = run("unzip -p '" + out.toStdString() + "' xl/worksheets/sheet2.xml");
        EXPECT_NE(sheet.find("<t>" + sentence.toStdString()), std::string::npos) << sheet.substr(0, 4000);
        EXPECT_NE(sheet.find("<t>Emitido em:</t>"), std::string::npos);
        EXPECT_NE(sheet.find("<v>46373.35416666"), std::string::npos) << sheet.substr(0, 1500);   // 17/12/2026 08:30
        // The mail.
        const QString body = server.message()["body"].toString();
        EXPECT_TRUE(body.contains(QStringLiteral("Emitido em 17/12/2026 08:30"))) << body.toStdString();
        EXPECT_TRUE(body.contains(QStringLiteral("Restrições\n  ") + sentence)) << body.toStdString();
        // The page, as pdftotext reads it.
        const QString pdf = dir.filePath("filtros.pdf");
        ASSERT_EQ(report(QStringList{"--grouping", "0", "--company", "0", "--output", pdf, "--quiet"} + c.flags).exit, 0);
        const QString page = QString::fromStdString(test::pdfText(pdf)).simplified();
        EXPECT_EQ(page.contains(QStringLiteral("Restrições: ") + sentence), c.restrictionsLine) << page.toStdString();
    }
}

// A slaughter-lot list applies only where the screen shows it: for a company
// that prints no lots the screen hides the list, so the command refuses one
// rather than narrow the report unstated.
TEST_F(ReportCommandTest, ALotListTheScreenWouldHideIsRefused)
{
    const QString out = dir.filePath("lotes.csv");
    const Result hidden = report({"--grouping", "0", "--company", "1", "--lots", "501", "--output", out});
    EXPECT_EQ(hidden.exit, 2) << hidden.err.toStdString();
    EXPECT_TRUE(hidden.err.contains("--lots: company 1 prints no slaughter lots")) << hidden.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
    const Result shown = report({"--grouping", "0", "--company", "2", "--lots", "501", "--output", out});
    EXPECT_EQ(shown.exit, 0) << shown.err.toStdString();
}

// Every byte of every output is the same whatever the process's locale: the
// plant's desktops run in pt_BR.UTF-8, where the C library writes "1398,608"
// for the number a spreadsheet and a JSON reader must read as 1398.608. The
// page prints numbers as the library's own settings say, in every locale.
TEST_F(ReportCommandTest, EveryOutputIsTheSameBytesInEveryLocale)
{
    const std::vector<const char*> locales = {"C.UTF-8", "pt_BR.UTF-8", "de_DE.UTF-8"};
    for (const char* name : locales)
        if (locale_t l = newlocale(LC_ALL_MASK, name, nullptr))
            freelocale(l);
        else
            GTEST_SKIP() << "the " << name << " locale is not installed (scripts/install-deps makes it)";
    // Kilos with decimals, as a plant weighs them.
    exec("UPDATE KERVA_PCP.LOTE_ENTRADA SET PESO = 17.553 WHERE ID = 1");
    exec("UPDATE KERVA_PCP.LOTE_ENTRADA SET PESO = 1398.608 WHERE ID = 3");
    const std::vector<QStringList> runs = {
        {"--grouping", "0", "--analytic", "--output"},
        {"--grouping", "9", "--output"},
    };
    for (const QStringList& flags : runs)
        for (const char* extension : {"pdf", "xlsx", "csv"}) {
            std::map<std::string, std::pair<QString, QByteArray>> outputs;   // by locale: the JSON line, the file
            for (const char* name : locales) {
                SCOPED_TRACE(flags.join(' ').toStdString() + " " + extension + " in " + name);
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                env.insert("LC_ALL", name);
                env.insert("LANG", name);
                const QString file = dir.filePath(QStringLiteral("saida.%1").arg(extension));
                const Result r = report(QStringList{"--company", "0", "--emitted", "2026-12-17 08:30:00", "--quiet"}
                                            + flags + QStringList{file},
                                        env);
                ASSERT_EQ(r.exit, 0) << r.err.toStdString();
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                outputs[name] = {r.out, f.readAll()};
                QJsonParseError error;
                const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
                EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
                EXPECT_GT(json["weight"].toDouble(), 1398.6) << r.out.toStdString();
            }
            for (const char* name : locales) {
                SCOPED_TRACE(flags.join(' ').toStdString() + " " + extension + " in " + name);
                EXPECT_EQ(outputs[name].first, outputs["C.UTF-8"].first);
                EXPECT_TRUE(outputs[name].second == outputs["C.UTF-8"].second) << "the file differs from C.UTF-8's";
            }
        }
    // The workbook's kilos, as LibreOffice or any reader takes them: a point.
    const std::string sheet = run("unzip -p '" + dir.filePath("saida.xlsx").toStdString() + "' xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("<v>17.553</v>"), std::string::npos) << sheet.substr(0, 3000);
}

// The EST03 screen's Exportar writes the files est03-report writes for the
// same filters, byte for byte (the emission time passed to both), offers CSV,
// and asks before it replaces a file.
TEST_F(ReportCommandTest, TheScreensExportarWritesWhatTheCommandWrites)
{
    const DateTime emitted = DateTime::fromParts({2026, 12, 17, 8, 30, 0, 0});
    StockReport::clock = [emitted] { return emitted; };
    auto messages = test::RecordingMessageService::install();
    struct Case {
        const char* ext;
        TF_RelatorioExportar::Format format;
    };
    for (const Case& c : {Case{"xlsx", TF_RelatorioExportar::Excel}, Case{"csv", TF_RelatorioExportar::Csv}}) {
        SCOPED_TRACE(c.ext);
        const QString command = dir.filePath(QStringLiteral("comando.") + c.ext);
        const QString screenFile = dir.filePath(QStringLiteral("tela.") + c.ext);
        ASSERT_EQ(report({"--grouping", "0", "--emitted", "2026-12-17 08:30:00", "--output", command}).exit, 0);
        {
            QFile old(screenFile);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("anterior");
        }
        for (const auto answer : {ui::MessageService::Button::No, ui::MessageService::Button::Yes}) {
            messages->answer = answer;
            messages->boxes.clear();
            TF_REstoqueGeral screen;
            screen.show();
            test::StockScreenControls(screen).rgTipoRelatorio->setItemIndex(1);
            int formats = 0;
            test::ModalDriver driver([&](QWidget* w) {
                if (auto* dialog = qobject_cast<TF_RelatorioExportar*>(w)) {
                    formats = dialog->cxComboFormaExportar->count();
                    dialog->cxComboFormaExportar->setCurrentIndex(c.format);
                    dialog->caminho->setText(screenFile);
                    dialog->B_Localiza->click();
                }
                w->close();
            });
            screen.B_Exportar->click();
            EXPECT_EQ(formats, 3);   // Excel, PDF, CSV
            EXPECT_TRUE(std::any_of(messages->boxes.begin(), messages->boxes.end(), [](const auto& box) {
                return box.question && box.text.contains(QStringLiteral("já existe"));
            })) << messages->texts().join('\n').toStdString();
            QFile a(command), b(screenFile);
            ASSERT_TRUE(a.open(QIODevice::ReadOnly));
            ASSERT_TRUE(b.open(QIODevice::ReadOnly));
            if (answer == ui::MessageService::Button::No)
                EXPECT_EQ(b.readAll(), QByteArray("anterior"));
            else
                EXPECT_TRUE(a.readAll() == b.readAll()) << "the screen's file differs from the command's";
        }
    }
    ui::MessageService::setInstance(nullptr);
    StockReport::clock = [] { return DateTime::now(); };
}

} // namespace
} // namespace est03
