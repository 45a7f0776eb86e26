#pragma once

#include <QByteArray>
#include <QStringList>
#include <vector>

namespace est03 {

class OutputFile;
class Variant;

// A CSV file for programs (RFC 4180, UTF-8, CRLF line ends): numbers with a
// decimal point, ISO dates, nothing for null, written into an output file
// (which its owner commits). Every write is checked and a failed one throws
// WriteError.
class CsvFile {
public:
    explicit CsvFile(OutputFile& out);

    void writeRow(const QStringList& fields);
    void writeRow(const std::vector<Variant>& values);
    // Writes what is still buffered and finishes the output file.
    void finish();

    // A value as one field of a row, quoted where it must be.
    static QString field(const Variant& value);

private:
    void flush();

    OutputFile& m_out;
    QByteArray m_buffer;
};

} // namespace est03
