// libFuzzer target: a template's blocks switched on and off in arbitrary text,
// for names (the first line, comma separated) as templates have them: letters,
// digits and underscores, none the end of another (whose end marker would then
// hold its own). It must end; and for one name, switching is idempotent: a
// second switch the same way changes nothing. (Blocks of several names that
// cross each other, which no template has, may switch differently in turn.)
#include <cctype>
#include <vector>

#include "FuzzInput.h"
#include "dbhelpers/SqlBlocks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    std::vector<std::string> names;
    for (size_t from = 0; from <= input.head.size() && names.size() < 8;) {
        const size_t comma = input.head.find(',', from);
        names.emplace_back(input.head.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        if (comma == std::string_view::npos)
            break;
        from = comma + 1;
    }
    for (const std::string& name : names) {
        if (name.empty())
            return 0;
        for (char c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
                return 0;
        for (const std::string& other : names)
            if (other.size() > name.size() && other.compare(other.size() - name.size(), name.size(), name) == 0)
                return 0;
    }
    if (names.size() != 1) {
        est03::switchSqlBlocks(input.body, names, true);
        est03::switchSqlBlocks(input.body, names, false);
        return 0;
    }
    for (bool on : {true, false}) {
        const std::string once = est03::switchSqlBlocks(input.body, names, on);
        if (est03::switchSqlBlocks(once, names, on) != once)
            propertyFailed(on ? "switching on twice differs from once" : "switching off twice differs from once", once);
    }
    return 0;
}
