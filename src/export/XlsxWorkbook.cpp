#include "export/XlsxWorkbook.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <xlsxwriter.h>

#include "export/OutputFile.h"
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

// The writer prints its failures on standard error ("[ERROR] ..."): while it
// closes a workbook, that goes nowhere; the exception says what failed.
class StandardErrorMuted {
public:
    StandardErrorMuted()
    {
        std::fflush(stderr);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            m_saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    ~StandardErrorMuted()
    {
        std::fflush(stderr);
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }
    StandardErrorMuted(const StandardErrorMuted&) = delete;
    StandardErrorMuted& operator=(const StandardErrorMuted&) = delete;

private:
    int m_saved = -1;
};

// Closes the workbook, writing it out; the writer's error, and the system's
// reason (errno) when the writer's is a failed write.
std::pair<lxw_error, int> close(lxw_workbook* book)
{
    const StandardErrorMuted muted;
    errno = 0;
    const lxw_error e = workbook_close(book);
    return {e, errno};
}

} // namespace

XlsxWorkbook::XlsxWorkbook(OutputFile& out) : m_out(out), m_path(out.path())
{
    // The writer opens the output's temporary file by its name when it closes the workbook.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    m_book = workbook_new_opt(QFile::encodeName(out.temporaryPath()).constData(), &options);
    if (!m_book)
        cannotWrite(m_path, QStringLiteral("the spreadsheet writer could not start"));
}

void XlsxWorkbook::setCreated(std::time_t created)
{
    lxw_doc_properties properties{};
    properties.created = created;
    check(workbook_set_properties(m_book, &properties));
}

XlsxWorkbook::~XlsxWorkbook()
{
    if (m_book)
        close(m_book);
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

void XlsxWorkbook::finish()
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
    const auto [e, reason] = close(m_book);
    m_book = nullptr;
    if (e != LXW_NO_ERROR && reason != 0)
        cannotWrite(m_path, QString::fromLocal8Bit(std::strerror(reason)));
    check(e);
    if (!endsAsZip(m_out.temporaryPath()))
        cannotWrite(m_path, QStringLiteral("the file was cut short"));
    m_out.finish();
}

} // namespace est03
