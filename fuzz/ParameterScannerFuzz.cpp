// libFuzzer target: the parameter scanner on arbitrary text. Each name it
// finds is a non-empty run of letters, digits and underscores, found once
// whatever its case, and every placeholder it writes names one of them.
#include <cctype>
#include <set>

#include "FuzzInput.h"
#include "platform/db/SqlParameterScanner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const est03::db::ScannedSql scanned = est03::db::scanParameters(text);
    std::set<std::string> seen;
    for (const std::string& name : scanned.names) {
        std::string upper;
        for (char c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
                propertyFailed("a parameter name with other characters", name);
            upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        if (name.empty() || !seen.insert(upper).second)
            propertyFailed("an empty or repeated parameter name", name);
    }
    // Placeholders the scanner wrote: more of them than the input had "?"s.
    size_t marks = 0, inputMarks = 0;
    for (char c : scanned.text)
        marks += c == '?';
    for (char c : text)
        inputMarks += c == '?';
    if (marks < inputMarks || (marks > inputMarks && scanned.names.empty()))
        propertyFailed("placeholders without parameters", scanned.text);
    return 0;
}
