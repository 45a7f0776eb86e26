// What est03-report does with what already stands where its outputs go (a
// file, a read-only file, links to a file, a device or nothing, a pipe, the
// database itself), and with the files it is writing when a signal ends it.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <arpa/inet.h>
#include <csignal>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ReportCommandFixture.h"

namespace est03 {
namespace {

using test::Result;
using OutputTargetTest = test::ReportCommandFixture;

// The temporary files runs left in a folder.
QStringList leftovers(const QString& folder)
{
    // Names starting with a dot are listed only with QDir::Hidden. Without that flag, each check
    // that nothing is left over would pass whatever the folder holds.
    return QDir(folder).entryList({QStringLiteral(".est03-*")}, QDir::Files | QDir::Hidden | QDir::System);
}

// A file that is missing or cannot be opened reads as empty, the same as one with no bytes.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE returns from the function it stands in, so this helper has to return void. The file
// closes, and its bytes reach the disk, when f goes out of scope.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Uses lstat, so a link is described itself and not what it points to. The tests rely on this to
// tell a replaced link from one written through.
struct stat linkStatus(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

QString hostName()
{
    // The last byte stays zero, so the name is terminated even where gethostname cuts a long one
    // off.
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return QString::fromLocal8Bit(name);
}

// A server on loopback that takes connections into its queue and never answers.
class SilentServer {
public:
    SilentServer() : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        // sin_port stays 0, so the system picks a free port at bind and getsockname reads it back
        // below.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // Each step needs the one before it, and m_port is set only when all have succeeded. The
        // system completes connections for a listening socket without any accept, so a client
        // connects and then waits for a reply. The queue of 16 has room for the 12 runs of the
        // signal test (four signals, three formats) at one connection each.
        if (m_socket >= 0 && ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), size) == 0
            && ::listen(m_socket, 16) == 0
            && ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(m_socket); }
    // A copy would close the same descriptor a second time.
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    int port() const { return m_port; }   // 0: not listening

private:
    int m_socket;
    int m_port = 0;
};

} // namespace

// Runs the command 24 times, six kinds of target for each of four outputs. Each turn builds its
// target, takes its status, runs, compares and clears up, so no turn sees what another left.
TEST_F(OutputTargetTest, ALinkIsReplacedNeverWrittenThroughAndATargetThatIsNoWritableFileIsRefused)
{
    enum class Target { File, ReadOnly, LinkToFile, LinkToDevice, Pipe, LinkToNothing };
    struct Case {
        const char* name;
        Target target;
        int exit;
        const char* stderrHas;
    };
    const Case cases[] = {
        {"a file", Target::File, 0, ""},
        {"a read-only file", Target::ReadOnly, 1, "it is read-only"},
        {"a link to a file", Target::LinkToFile, 0, ""},
        {"a link to a device", Target::LinkToDevice, 1, "it is a link to something that is not a regular file"},
        {"a pipe", Target::Pipe, 1, "it is not a regular file"},
        {"a link to nothing", Target::LinkToNothing, 0, ""},
    };
    // Every output alike: the report in each format, and the statement log beside a PDF.
    const std::pair<const char*, bool> outputs[] = {{"pdf", false}, {"xlsx", false}, {"csv", false}, {"sql", true}};
    const QString other = dir.filePath("other.txt");
    // Never created here. If it exists after a run, the dangling link was followed.
    const QString nothing = dir.filePath("nothing");
    const QString pdf = dir.filePath("beside.pdf");
    for (const Case& c : cases)
        for (const auto& [ext, log] : outputs) {
            SCOPED_TRACE(std::string(c.name) + " as ." + ext);
            const QString target = dir.filePath(QStringLiteral("target.") + ext);
            const QByteArray name = QFile::encodeName(target);
            // Written afresh each turn, so a change made in one case cannot show up as a failure
            // in the next.
            write(other, "other");
            switch (c.target) {
            case Target::File:
            case Target::ReadOnly:
                // Three bytes, which the size check after a successful run counts on: more than 3
                // means new content took their place.
                write(target, "old");
                ::chmod(name.constData(), c.target == Target::File ? 0640 : 0444);
                break;
            case Target::LinkToFile:
                ASSERT_EQ(::symlink(QFile::encodeName(other).constData(), name.constData()), 0);
                break;
            case Target::LinkToDevice:
                ASSERT_EQ(::symlink("/dev/null", name.constData()), 0);
                break;
            case Target::Pipe:
                ASSERT_EQ(::mkfifo(name.constData(), 0644), 0);
                break;
            case Target::LinkToNothing:
                ASSERT_EQ(::symlink(QFile::encodeName(nothing).constData(), name.constData()), 0);
                break;
            }
            // Taken once the target stands and before the run, as the reference for the refused
            // cases.
            const struct stat before = linkStatus(target);
            const Result r = report(QStringList{"--grouping", "0", "--quiet"}
                                    + (log ? QStringList{"--output", pdf, "--sql-log", target}
                                           : QStringList{"--output", target}));
            EXPECT_EQ(r.exit, c.exit) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.stderrHas))) << r.err.toStdString();
            EXPECT_EQ(contents(other), "other");   // never written through
            EXPECT_FALSE(QFile::exists(nothing));
            const struct stat after = linkStatus(target);
            if (c.exit == 0) {
                // For the two link cases this shows that the link itself gave way to a regular
                // file.
                EXPECT_TRUE(S_ISREG(after.st_mode));
                EXPECT_GT(after.st_size, 3);
                if (c.target == Target::File) {
                    EXPECT_EQ(after.st_mode & 07777, 0640u);   // the replaced file's own mode
                }
            } else {
                // The same inode means the entry was left in place; a new file renamed over it
                // would have another one.
                EXPECT_EQ(after.st_ino, before.st_ino);
                EXPECT_EQ(after.st_mode, before.st_mode);
                EXPECT_EQ(after.st_size, before.st_size);
                EXPECT_TRUE(r.out.isEmpty());
                // Matters for the statement log: when its target is refused, the PDF beside it
                // must not appear either.
                EXPECT_FALSE(QFile::exists(pdf));
            }
            EXPECT_TRUE(leftovers(dir.path()).isEmpty()) << leftovers(dir.path()).join(' ').toStdString();
            ::unlink(name.constData());
            // A PDF left by a successful log run would fail the check for its absence in the next
            // refused case.
            QFile::remove(pdf);
        }
}

// Here the exit code is 2, where an unusable target gives 1. A link to an ordinary file is
// replaced, but one that leads to the database is refused.
TEST_F(OutputTargetTest, AnOutputNamingTheDatabaseOrTheOtherOutputIsRefusedBeforeAnythingIsWritten)
{
    // The bytes before any run, compared after each one.
    const QByteArray database = contents(QString::fromStdString(file));
    const QString plant = dir.filePath("plant.csv");   // the database under another name
    ASSERT_EQ(::symlink(file.c_str(), QFile::encodeName(plant).constData()), 0);
    const QString pdf = dir.filePath("r.pdf");
    const std::pair<QStringList, const char*> cases[] = {
        {{"--output", pdf, "--sql-log", QString::fromStdString(file)}, "--sql-log names the database"},
        {{"--output", plant}, "--output names the database"},
        {{"--output", pdf, "--sql-log", pdf}, "--sql-log and --output name the same file"},
    };
    for (const auto& [flags, says] : cases) {
        SCOPED_TRACE(flags.join(' ').toStdString());
        const Result r = report(QStringList{"--grouping", "0", "--quiet"} + flags);
        EXPECT_EQ(r.exit, 2);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(says))) << r.err.toStdString();
        EXPECT_EQ(contents(QString::fromStdString(file)), database);
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // A name that is not UTF-8 would be written under another one.
    const std::string invalid = run("cd '" + dir.path().toStdString() + "' && " EST03_REPORT_COMMAND " --db '" + file
                                    + "' --grouping 0 --output \"$(printf 'r\\377.pdf')\" 2>&1; echo \"exit $?\"");
    // The byte 377 octal (255) occurs in no valid UTF-8 text. The command's stderr is merged into
    // stdout, and the shell's echo adds the exit code to the same text.
    EXPECT_NE(invalid.find("--output: the file name is not valid UTF-8"), std::string::npos) << invalid;
    EXPECT_NE(invalid.find("exit 2"), std::string::npos) << invalid;
    // Only the link made above remains: no output under an altered name and no temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"plant.csv"});
}

// A run blocked in its database's opening (a server that accepts the
// connection and never answers) has its outputs' temporary files made: a
// signal then ends it. The handled signals remove them; a killed run's are
// removed by the next run in that folder, which keeps a live process's.
TEST_F(OutputTargetTest, ARunEndedByASignalLeavesNoTemporaryFileBehindForLong)
{
    const SilentServer silent;
    ASSERT_NE(silent.port(), 0);
    const QString db = QStringLiteral("postgresql://est03@127.0.0.1:%1/plant").arg(silent.port());
    // Carries this host's name and the test's own process id, so it looks like the file of a run
    // that is still alive.
    const QString live = dir.filePath(QStringLiteral(".est03-%1-%2-AbC123.pdf").arg(hostName()).arg(::getpid()));
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL})
        for (const char* ext : {"pdf", "xlsx", "csv"}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + ", ." + ext);
            const QString out = dir.filePath(QStringLiteral("cut.") + ext);
            QProcess p;
            p.start(QStringLiteral(EST03_REPORT_COMMAND),
                    {"--db", db, "--grouping", "0", "--output", out, "--sql-log", dir.filePath("cut.sql"), "--quiet"});
            const QDeadlineTimer deadline(30000);
            // Two files are awaited, one for the report and one for the statement log. The loop
            // also ends when the run exits or 30 seconds pass, so the cause is checked again
            // before the signal is sent.
            while (leftovers(dir.path()).size() < 2 && p.state() != QProcess::NotRunning && !deadline.hasExpired())
                QThread::msleep(10);
            if (p.state() == QProcess::NotRunning || leftovers(dir.path()).size() < 2)
                GTEST_SKIP() << "the run did not wait on the silent server: "
                             << p.readAllStandardError().toStdString();
            ::kill(static_cast<pid_t>(p.processId()), signal);
            p.waitForFinished(30000);
            // Qt reports CrashExit for a process that died of a signal, so a run that cleans up
            // must still end by the signal and not by an ordinary exit.
            EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
            EXPECT_FALSE(QFile::exists(out));
            // SIGKILL cannot be caught, so both temporary files stay. With the live one added
            // there are three; the next run must remove two and keep one.
            if (signal == SIGKILL) {
                EXPECT_EQ(leftovers(dir.path()).size(), 2);
                write(live, "a run still writing");
                const Result next = report({"--grouping", "0", "--output", dir.filePath("next.csv"), "--quiet"});
                EXPECT_EQ(next.exit, 0) << next.err.toStdString();
                EXPECT_EQ(leftovers(dir.path()), QStringList{QFileInfo(live).fileName()});
                // Removed by the test itself, as the check below expects an empty list for every
                // signal.
                QFile::remove(live);
            }
            EXPECT_TRUE(leftovers(dir.path()).isEmpty()) << leftovers(dir.path()).join(' ').toStdString();
        }
}

} // namespace est03
