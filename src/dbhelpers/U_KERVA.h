#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "platform/variant/DateTime.h"
#include "platform/variant/Variant.h"

namespace est03::db {
class Query;
}

namespace est03 {

// The alias every routine's query is bound to: the session data module's database.
inline constexpr const char* kDataBase = "Data_Base";

// Replace-all: every occurrence of procura, searched from the left and never
// inside an inserted troca, becomes troca. An empty procura changes nothing.
std::string SubstituiTexto(std::string_view texto, std::string_view procura, std::string_view troca);

// Switches the named optional blocks of the query's SQL template on
// ("/*NAME(I)*/ ... /*NAME(F)*/") or off ("/*NAME(R) ... NAME(R)*/", with its
// colons doubled so its parameters vanish). The text is read once and
// written once, which rebuilds the parameter list.
void HabilitaBlocoSQL(db::Query& query, const std::vector<std::string>& nomes, bool habilitar);

} // namespace est03

namespace est03 {

// The company's name in upper case (only a to z change), "<Todas>" for a code
// of 0 or less, "" for an unknown company.
std::string NomeEmpresa(double codigo);

// The current company's logo; a null image when there is none or it cannot be
// read (never an error).
QImage LogotipoEmpresa();

// The database user of the session.
std::string UsuarioBanco();

// The first column of "SELECT campo FROM tabela WHERE campoChave = :1 [AND (condicao)]"
// with the value's text form bound, or null when no row matches. tabela, campo
// and campoChave must be plain (optionally qualified) names: anything else is
// refused, so no outside text can change the statement.
Variant BuscaValor(std::string_view tabela, std::string_view campo, std::string_view campoChave,
                   std::string_view condicao, const Variant& valor);

// The session's company as a 32-bit integer (0 when none is set).
Variant EmpresaAtual();

// The server's clock, whole seconds.
DateTime DataServidor();

// Removes the IN-list of a key.
void LimpaClausulaIn(std::int32_t chave);

// Adds one value to the IN-list of a key, in the column its type calls for;
// a type without a column raises "Tipo de dado inválido!".
void InsereClausulaIn(std::int32_t chave, const Variant& valor);

} // namespace est03
