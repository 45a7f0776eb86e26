#include "dbhelpers/U_KERVA.h"

#include "platform/db/Query.h"

namespace est03 {

std::string SubstituiTexto(std::string_view texto, std::string_view procura, std::string_view troca)
{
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
        from = at + procura.size();
    }
    out.append(texto.substr(from));
    return out;
}

void HabilitaBlocoSQL(db::Query& query, const std::vector<std::string>& nomes, bool habilitar)
{
    std::string text = query.sqlText();
    for (const std::string& nome : nomes) {
        const std::string on[] = {"/*" + nome + "(I)*/", "/*" + nome + "(F)*/"};
        const std::string off[] = {"/*" + nome + "(R)", nome + "(R)*/"};
        const std::string* find = habilitar ? off : on;
        const std::string* put = habilitar ? on : off;
        while (true) {
            const size_t start = text.find(find[0]);
            const size_t end = text.find(find[1]);
            // A missing marker, or an end marker ahead of its start (a malformed
            // template), ends the work on this name.
            if (start == std::string::npos || end == std::string::npos || end < start)
                break;
            const size_t stop = end + find[1].size();
            std::string block = text.substr(start, stop - start);
            block = SubstituiTexto(block, find[0], put[0]);
            block = SubstituiTexto(block, find[1], put[1]);
            block = habilitar ? SubstituiTexto(block, "::", ":") : SubstituiTexto(block, ":", "::");
            text = text.substr(0, start) + block + text.substr(stop);
        }
    }
    query.setSqlText(text);
}

} // namespace est03
