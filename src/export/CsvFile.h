#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QStringList>
#include <vector>

namespace est03 {

class Variant;

// A CSV file for programs (RFC 4180, UTF-8, CRLF line ends): numbers with a
// decimal point, ISO dates, nothing for null. It appears under its name only
// when complete; every write is checked and a failed one throws WriteError.
class CsvFile {
public:
    explicit CsvFile(const QString& path);

    void writeRow(const QStringList& fields);
    void writeRow(const std::vector<Variant>& values);
    void commit();

    // A value as one field of a row, quoted where it must be.
    static QString field(const Variant& value);

private:
    void flush();

    QString m_path;
    QSaveFile m_file;
    QByteArray m_buffer;
};

} // namespace est03
