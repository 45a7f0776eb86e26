#pragma once

#include <cstdio>
#include <string>

namespace est03::test {

// What a shell command prints on standard output (pdftotext, unzip, ...).
inline std::string commandOutput(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

} // namespace est03::test
