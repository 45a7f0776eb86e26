#pragma once

#include <QString>
#include <stdexcept>

namespace est03 {

// A file that could not be written: its path and why, in the writer's words.
class WriteError : public std::runtime_error {
public:
    WriteError(const QString& path, const QString& why)
        : std::runtime_error("Cannot write " + path.toStdString() + ": " + why.toStdString())
    {
    }
};

} // namespace est03
