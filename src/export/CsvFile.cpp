/*
 * Turns rows into comma-separated text and gathers them in m_buffer on their way to the output
 * file. Rows of Variants pass through field(), which converts and quotes; rows of strings are
 * joined as given, so a caller quotes those with field() first. finish() has to come last, since
 * the tail of the buffer reaches the file there.
 */
#include "export/CsvFile.h"

#include "export/OutputFile.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/DisplayFormat.h"
#include "platform/variant/FormatSettings.h"
#include "platform/variant/Variant.h"

namespace est03 {

namespace {

constexpr qsizetype kBuffered = 1 << 20;

} // namespace

CsvFile::CsvFile(OutputFile& out) : m_out(out) {}

QString CsvFile::field(const Variant& v)
{
    if (v.isEmptyOrNull())
        return {};
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as 0.3.
    if (v.isNumeric())
        return QString::number(v.toDouble(), 'g', 15);
    if (v.type() == varDate) {
        const DateTime d = v.toDateTime();
        if (d.days() == 0)
            return {};   // the host's empty date
        return QString::fromStdString(formatDateTime(d.hasTime() ? "yyyy-mm-dd hh:nn:ss" : "yyyy-mm-dd", d,
                                                     FormatSettings::forLocale("C")))
            .replace(QLatin1Char('/'), QLatin1Char('-'));
    }
    QString text = QString::fromStdString(v.toString());
    // Inner quotes are doubled before the outer pair goes on: 5" x 3, red becomes "5"" x 3, red".
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r')))
        text = QLatin1Char('"') + text.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
    return text;
}

void CsvFile::writeRow(const QStringList& fields)
{
    m_buffer += fields.join(QLatin1Char(',')).toUtf8() + "\r\n";
    // Tested after appending, so the buffer can exceed 1 MiB by one row.
    if (m_buffer.size() > kBuffered)
        flush();
}

void CsvFile::writeRow(const std::vector<Variant>& values)
{
    QStringList fields;
    for (const Variant& v : values)
        fields << field(v);
    writeRow(fields);
}

void CsvFile::flush()
{
    m_out.write(std::string_view(m_buffer.constData(), static_cast<size_t>(m_buffer.size())));
    m_buffer.clear();
}

void CsvFile::finish()
{
    flush();
    m_out.finish();
}

} // namespace est03
