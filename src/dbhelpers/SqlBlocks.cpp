/*
 * Switches named blocks of an SQL template on or off by rewriting their markers and colons. Names
 * are handled one after another, each on the text the previous one left.
 */
#include "dbhelpers/SqlBlocks.h"

#include "dbhelpers/U_KERVA.h"

namespace est03 {

std::string SubstituiTexto(std::string_view texto, std::string_view procura, std::string_view troca)
{
    // An empty search text would match at the same place forever.
    if (procura.empty())
        return std::string(texto);
    std::string out;
    out.reserve(texto.size());
    size_t from = 0;
    while (true) {
        const size_t at = texto.find(procura, from);
        if (at == std::string_view::npos)
            break;
        out.append(texto.substr(from, at - from));
        out.append(troca);
        // Resuming after the match avoids overlaps: replacing "aa" by "b" in "aaa" gives "ba".
        from = at + procura.size();
    }
    out.append(texto.substr(from));
    return out;
}

std::string switchSqlBlocks(std::string_view source, const std::vector<std::string>& names, bool on)
{
    std::string text(source);
    for (const std::string& name : names) {
        const std::string enabled[] = {"/*" + name + "(I)*/", "/*" + name + "(F)*/"};
        const std::string disabled[] = {"/*" + name + "(R)", name + "(R)*/"};
        const std::string* find = on ? disabled : enabled;
        const std::string* put = on ? enabled : disabled;
        // Each pass turns one start marker into its other form, so the search finds fewer each
        // time and ends.
        while (true) {
            // The first start marker and the first end marker after it; a start
            // without an end (a malformed template) ends the work on this name.
            const size_t start = text.find(find[0]);
            if (start == std::string::npos)
                break;
            const size_t end = text.find(find[1], start + find[0].size());
            if (end == std::string::npos)
                break;
            const size_t stop = end + find[1].size();
            std::string block = text.substr(start, stop - start);
            block = SubstituiTexto(block, find[0], put[0]);
            block = SubstituiTexto(block, find[1], put[1]);
            // Doubling covers every colon in the block: ":P" and 'HH24:MI' become "::P" and
            // 'HH24::MI', and switching back on restores both.
            block = on ? SubstituiTexto(block, "::", ":") : SubstituiTexto(block, ":", "::");
            text = text.substr(0, start) + block + text.substr(stop);
        }
    }
    return text;
}

} // namespace est03
