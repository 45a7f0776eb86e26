#pragma once

#include <QString>
#include <string>

#include "support/CommandOutput.h"

namespace est03::test {

// A PDF's text as pdftotext reads it, as a person reads the page: options
// such as "-layout", "-raw", "-bbox" or "-f 2 -l 2".
inline std::string pdfText(const QString& path, const std::string& options = {})
{
    std::string quoted = path.toStdString();
    for (size_t at = 0; (at = quoted.find('\'', at)) != std::string::npos; at += 4)
        quoted.replace(at, 1, "'\\''");
    return commandOutput("pdftotext " + (options.empty() ? std::string() : options + " ") + "'" + quoted + "' -");
}

} // namespace est03::test
