#pragma once

#include <QString>

namespace est03 {

// Why a file could not be written, in the user's words: the folder that does
// not exist, the permission that is missing, the full disk; otherwise the
// writer's own technical reason. Read from the file system after the failure.
class WriteFailureText {
public:
    // What stands in the way of writing the file, before trying; empty when nothing does.
    static QString obstacle(const QString& path);
    // Why writing the file failed: the obstacle, or the writer's reason.
    static QString reason(const QString& path, const QString& technical);
};

} // namespace est03
