#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace est03::db {
class Query;
}

namespace est03 {

// Replace-all: every occurrence of procura, searched from the left and never
// inside an inserted troca, becomes troca. An empty procura changes nothing.
std::string SubstituiTexto(std::string_view texto, std::string_view procura, std::string_view troca);

// Switches the named optional blocks of the query's SQL template on
// ("/*NAME(I)*/ ... /*NAME(F)*/") or off ("/*NAME(R) ... NAME(R)*/", with its
// colons doubled so its parameters vanish). The text is read once and
// written once, which rebuilds the parameter list.
void HabilitaBlocoSQL(db::Query& query, const std::vector<std::string>& nomes, bool habilitar);

} // namespace est03
