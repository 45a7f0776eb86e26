/*
 * Writes a file beside its target and swaps it in by rename. The constructor checks the target,
 * clears leftovers of dead processes, creates the temporary file and registers it with
 * PendingFiles for the signal handler; then come write(), finish() and commit(). m_fd tells
 * whether the file is still open, and m_pending whether it still has to be removed: unless
 * commit() has set it to -1, the destructor deletes the temporary file.
 */
#include "export/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "export/PendingFiles.h"
#include "export/WriteError.h"

namespace est03 {

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString hostName()
{
    char name[256] = {};
    return ::gethostname(name, sizeof name - 1) == 0 && *name ? QString::fromLocal8Bit(name) : QStringLiteral("localhost");
}

// The mode a new file of this process gets: read and write for all, less the
// umask (read from the kernel: setting the umask to learn it is not safe
// while other threads create files).
mode_t newFileMode()
{
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:"))
                mask = static_cast<mode_t>(line.mid(6).trimmed().toUInt(nullptr, 8));
    return 0666 & ~mask;
}

// Refuses a target that cannot be replaced whole; the mode the new file gets.
mode_t modeForTarget(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat own {};
    if (::lstat(name.constData(), &own) != 0) {
        if (errno == ENOENT)
            return newFileMode();
        throw WriteError(path, systemError());
    }
    const bool link = S_ISLNK(own.st_mode);
    struct stat target = own;
    if (link && ::stat(name.constData(), &target) != 0)
        return newFileMode();   // a link to nothing: the link is replaced
    if (!S_ISREG(target.st_mode))
        throw WriteError(path, link ? QStringLiteral("it is a link to something that is not a regular file")
                                    : QStringLiteral("it is not a regular file"));
    // The mode bits are tested as well because access() lets root write to a 0444 file.
    if ((target.st_mode & 0222) == 0 || ::access(name.constData(), W_OK) != 0)
        throw WriteError(path, QStringLiteral("it is read-only"));
    // A link's own permission bits say nothing about the file behind it, so the new file gets the
    // default mode there.
    return link ? newFileMode() : own.st_mode & 07777;
}

// Removes the temporary files of this host's runs that ended without
// removing theirs (killed): only this user's regular files of a process no
// longer there, so a run still writing keeps its own.
void removeStale(const QDir& folder, const QString& host)
{
    // Has to match the names the constructor builds: .est03-srv-4711-aB3xY9.pdf on host srv yields
    // process 4711.
    const QRegularExpression name(QStringLiteral("^\\.est03-%1-(\\d+)-[A-Za-z0-9]{6}(\\.[A-Za-z0-9]+)?$")
                                      .arg(QRegularExpression::escape(host)));
    for (const QString& entry : folder.entryList({QStringLiteral(".est03-*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        const auto m = name.match(entry);
        if (!m.hasMatch())
            continue;
        const pid_t pid = static_cast<pid_t>(m.captured(1).toLongLong());
        const QByteArray path = QFile::encodeName(folder.filePath(entry));
        struct stat st {};
        if (pid <= 0 || pid == ::getpid() || ::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        // Signal 0 just tests for existence. EPERM means the process lives under another user, so
        // its file stays.
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            ::unlink(path.constData());
    }
}

} // namespace

OutputFile::OutputFile(const QString& path, std::optional<mode_t> mode) : m_path(path)
{
    // modeForTarget() runs even when a mode is given, so an unfit target is refused either way.
    m_mode = mode.value_or(modeForTarget(path));
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    const QString host = hostName();
    removeStale(folder, host);
    const QString suffix = target.suffix().isEmpty() ? QString() : QLatin1Char('.') + target.suffix();
    QByteArray name = QFile::encodeName(
        folder.filePath(QStringLiteral(".est03-%1-%2-XXXXXX%3").arg(host).arg(::getpid()).arg(suffix)));
    // The suffix length tells mkostemps where the six X's end, 4 for .pdf; it writes the chosen
    // name back into name.
    const int fd = ::mkostemps(name.data(), static_cast<int>(QFile::encodeName(suffix).size()), O_CLOEXEC);
    if (fd < 0)
        throw WriteError(path, systemError());
    m_fd = fd;
    m_partial = QFile::decodeName(name);
    // A constructor that throws gets no destructor call, so the file is closed and removed here
    // when no slot is free.
    try {
        m_pending = PendingFiles::add(name);
    } catch (...) {
        ::close(fd);
        ::unlink(name.constData());
        throw;
    }
}

OutputFile::~OutputFile()
{
    if (m_pending < 0)
        return;   // committed
    if (m_fd >= 0)
        ::close(m_fd);
    ::unlink(QFile::encodeName(m_partial).constData());
    // The slot is released after the unlink; the other way round, a signal in between would leave
    // the file behind.
    PendingFiles::forget(m_pending);
}

void OutputFile::write(std::string_view bytes)
{
    // write() may take part of the bytes, so the rest is offered again; zero counts as a failure,
    // which keeps the loop from spinning.
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw WriteError(m_path, n < 0 ? systemError() : QStringLiteral("nothing was written"));
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void OutputFile::finish()
{
    if (m_fd < 0)
        return;
    // The descriptor is given up before anything can fail, so it is closed once, and the finish()
    // inside commit() does nothing after an earlier one.
    const int fd = std::exchange(m_fd, -1);
    // mkostemps made the file 0600, so its final mode is set while the descriptor is still open.
    const bool moded = ::fchmod(fd, m_mode) == 0;
    if (::close(fd) != 0 || !moded)
        throw WriteError(m_path, systemError());
}

void OutputFile::commit()
{
    finish();
    if (std::rename(QFile::encodeName(m_partial).constData(), QFile::encodeName(m_path).constData()) != 0)
        throw WriteError(m_path, QStringLiteral("cannot put the finished file under its name: ") + systemError());
    PendingFiles::forget(m_pending);
    m_pending = -1;
}

bool OutputFile::sameFile(const QString& a, const QString& b)
{
    struct stat sa {}, sb {};
    const bool hasA = ::stat(QFile::encodeName(a).constData(), &sa) == 0;
    const bool hasB = ::stat(QFile::encodeName(b).constData(), &sb) == 0;
    if (hasA && hasB)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (hasA != hasB)
        return false;
    // Neither path could be examined. If /a links to /b, /a/x.csv and /b/x.csv compare equal; a
    // missing folder has no canonical path, so its absolute one is used.
    auto resolved = [](const QString& path) {
        const QFileInfo info(path);
        const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        return QDir(folder.isEmpty() ? info.absolutePath() : folder).filePath(info.fileName());
    };
    return resolved(a) == resolved(b);
}

} // namespace est03
