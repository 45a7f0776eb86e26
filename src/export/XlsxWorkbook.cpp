#include "export/XlsxWorkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <xlsxwriter.h>

#include "export/WriteError.h"
#include "export/XlsxSheet.h"

namespace est03 {

namespace {

[[noreturn]] void cannotWrite(const QString& path, const QString& why)
{
    throw WriteError(path, why);
}

// Whether the file ends with a zip archive's closing record, as a complete
// workbook does (the record is 22 bytes; the workbook has no comment).
bool endsAsZip(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 22 || !file.seek(file.size() - 22))
        return false;
    return file.read(4) == QByteArray("PK\x05\x06", 4);
}

// The mode a finished workbook gets: the one of the file it replaces, or the
// one a new file of this process gets (read and write for all, less the umask).
mode_t modeFor(const QString& path)
{
    struct stat old {};
    if (::stat(QFile::encodeName(path).constData(), &old) == 0)
        return old.st_mode & 07777;
    mode_t mask = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:"))
                mask = static_cast<mode_t>(line.mid(6).trimmed().toUInt(nullptr, 8));
    return 0666 & ~mask;
}

} // namespace

XlsxWorkbook::XlsxWorkbook(const QString& path) : m_path(path)
{
    QTemporaryFile name(QFileInfo(path).absoluteDir().filePath(QStringLiteral(".est03-XXXXXX.xlsx")));
    if (!name.open())
        cannotWrite(path, name.errorString());
    name.setAutoRemove(false);
    m_partial = name.fileName();
    name.close();   // the writer opens the file itself
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    m_book = workbook_new_opt(m_partial.toLocal8Bit().constData(), &options);
    if (!m_book) {
        QFile::remove(m_partial);
        cannotWrite(path, QStringLiteral("the spreadsheet writer could not start"));
    }
}

XlsxWorkbook::~XlsxWorkbook()
{
    if (m_book)
        workbook_close(m_book);
    if (!m_done)
        QFile::remove(m_partial);
}

XlsxSheet XlsxWorkbook::addSheet(const QString& name)
{
    lxw_worksheet* sheet = workbook_add_worksheet(m_book, name.toUtf8().constData());
    if (!sheet)
        cannotWrite(m_path, QStringLiteral("cannot add the sheet ") + name);
    m_sheets.push_back(sheet);
    return XlsxSheet(sheet, *this);
}

XlsxWorkbook::Format XlsxWorkbook::format(const XlsxStyle& style)
{
    lxw_format* f = workbook_add_format(m_book);
    if (!f)
        cannotWrite(m_path, QStringLiteral("cannot add a cell format"));
    if (!style.number.empty())
        format_set_num_format(f, style.number.c_str());
    if (style.bold)
        format_set_bold(f);
    if (style.align == XlsxStyle::Align::Centre)
        format_set_align(f, LXW_ALIGN_CENTER);
    else if (style.align == XlsxStyle::Align::Right)
        format_set_align(f, LXW_ALIGN_RIGHT);
    if (style.fontSize > 0)
        format_set_font_size(f, style.fontSize);
    return f;
}

std::string XlsxWorkbook::excelNumberFormat(const QString& format)
{
    QString f = format.section(QLatin1Char(';'), 0, 0);
    return f.replace(QStringLiteral("#,0"), QStringLiteral("#,##0")).toStdString();
}

void XlsxWorkbook::check(int error) const
{
    if (error != LXW_NO_ERROR)
        cannotWrite(m_path, QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(error))));
}

void XlsxWorkbook::commit()
{
    // The writer keeps each sheet's rows in a temporary file and does not
    // report a failed write to it (a full disk, a file-size limit): it would
    // close a workbook with rows missing. Its own state says whether they
    // all reached the disk.
    for (lxw_worksheet* sheet : m_sheets) {
        FILE* rows = sheet->optimize_tmpfile;
        if (rows && (std::fflush(rows) != 0 || std::ferror(rows)))
            cannotWrite(m_path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    const lxw_error e = workbook_close(m_book);
    m_book = nullptr;
    check(e);
    if (!endsAsZip(m_partial))
        cannotWrite(m_path, QStringLiteral("the file was cut short"));
    // The finished file takes the old one's place in one step, so a failure leaves the old one whole.
    const QByteArray partial = QFile::encodeName(m_partial);
    if (::chmod(partial.constData(), modeFor(m_path)) != 0
        || std::rename(partial.constData(), QFile::encodeName(m_path).constData()) != 0)
        cannotWrite(m_path, QStringLiteral("cannot put the finished file under its name: ")
                                + QString::fromLocal8Bit(std::strerror(errno)));
    m_done = true;
}

} // namespace est03
