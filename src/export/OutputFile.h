#pragma once

#include <QString>
#include <optional>
#include <string_view>
#include <sys/types.h>

namespace est03 {

// A file written for the user (a report, a workbook, a statement log): the
// bytes go to a temporary file in the target's folder, which commit() renames
// over the target in one step, so a failed or interrupted run leaves the
// target as it was and nothing beside it. The target is never written
// through: a symbolic link is replaced by the new file, and a target that is
// not a regular file (a device, a pipe, a folder, or a link to one) or is
// read-only is refused before anything is written. A replaced file keeps its
// mode; a new one gets the umask's. Every failure throws WriteError.
//
// The temporary file's name carries this host and process; one whose process
// is gone (the run was killed) is removed when the next file is written to
// that folder.
class OutputFile {
public:
    // mode: the file's mode whatever it replaces (a secret's 0600).
    explicit OutputFile(const QString& path, std::optional<mode_t> mode = {});
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The target, as given.
    const QString& path() const { return m_path; }
    // The temporary file, for a writer that opens the file by its name.
    const QString& temporaryPath() const { return m_partial; }
    // Appends to the temporary file, unbuffered (writers buffer their own).
    void write(std::string_view bytes);
    // Flushes and closes the temporary file: every byte is written, or WriteError.
    void finish();
    // Finishes, then puts the file under the target's name.
    void commit();

    // Whether two paths name one file: the same device and inode when both
    // exist, else the same absolute path with the folders' links resolved.
    static bool sameFile(const QString& a, const QString& b);

private:
    QString m_path, m_partial;
    int m_fd = -1;
    mode_t m_mode = 0;
    int m_pending = -1;
};

} // namespace est03
