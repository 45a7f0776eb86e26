/*
 * Small database routines that each build a RoutineQuery, bind its parameters, run it and let it
 * go on return. Lookups turn a missing row or value into a default where one is defined, while
 * database errors pass to the caller except in the logo routine. The two IN-list routines work as
 * a pair on one table, keyed by a number.
 */
#include <stdexcept>

#include "dbhelpers/RoutineQuery.h"
#include "dbhelpers/U_KERVA.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/variant/FormatSettings.h"

namespace est03 {

namespace {

// Accepts dot-separated parts that each start with a letter or '_' and go on with letters, digits,
// '_', '$' or '#'. "KERVA_FIS.EMPRESA" passes; "A..B", "1A" and "A B" do not.
bool isPlainName(std::string_view s)
{
    if (s.empty())
        return false;
    bool partStart = true;
    for (char c : s) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (c == '.') {
            if (partStart)
                return false;
            partStart = true;
            continue;
        }
        if (partStart ? !letter : !(letter || digit || c == '$' || c == '#'))
            return false;
        partStart = false;
    }
    // Still being at the start of a part here means the name ended in a dot.
    return !partStart;
}

void requirePlainName(std::string_view what, std::string_view name)
{
    if (!isPlainName(name))
        throw std::invalid_argument("BuscaValor: " + std::string(what) + " '" + std::string(name)
                                    + "' is not a plain name");
}

} // namespace

std::string NomeEmpresa(double codigo)
{
    // Codes of 0 or less are answered without a query.
    if (codigo <= 0)
        return "<Todas>";
    RoutineQuery q({"select RAZAO_SOCIAL NOME from KERVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"});
    q.paramByName("empresa").setAsFloat(codigo);
    q.open();
    std::string name = q.eof() ? std::string() : q.fieldByName("NOME").asString();
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

QImage LogotipoEmpresa()
{
    // The query itself is inside the try, so a failed connection or statement gives a null image
    // just as a missing logo does.
    try {
        RoutineQuery q({"SELECT LOGOTIPO FROM KERVA_FIS.EMPRESA", " WHERE CODIGO_EMPRESA = KERVA.PKG_KERVA.GET_EMPRESA"});
        q.open();
        if (q.eof() || q.fieldByName("LOGOTIPO").isNull())
            return {};
        const std::string bytes = q.fieldByName("LOGOTIPO").asString();
        QImage image;
        image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
        return image;
    } catch (...) {
        return {};   // no logo is never an error
    }
}

std::string UsuarioBanco()
{
    RoutineQuery q({"select user \"USER\" from dual"});
    q.open();
    return q.fieldByName("USER").asString();
}

Variant BuscaValor(std::string_view tabela, std::string_view campo, std::string_view campoChave,
                   std::string_view condicao, const Variant& valor)
{
    // Names cannot be bound as parameters and are joined into the text, so they must pass this
    // check before the statement is built.
    requirePlainName("table", tabela);
    requirePlainName("column", campo);
    requirePlainName("key column", campoChave);
    std::vector<std::string> lines = {"SELECT " + std::string(campo) + " FROM " + std::string(tabela) + " WHERE "
                                      + std::string(campoChave) + " = :1"};
    if (!condicao.empty())
        lines.push_back("AND (" + std::string(condicao) + ")");
    RoutineQuery q(std::move(lines));
    // The key is bound as text whatever the variant's type.
    q.paramByName("1").setAsString(valor.toString());
    q.open();
    return q.eof() ? Variant::null() : q.field(0).value();
}

Variant EmpresaAtual()
{
    RoutineQuery q({"select KERVA.PKG_KERVA.Get_Empresa EMPRESA from dual"});
    q.open();
    const db::Field& f = q.fieldByName("EMPRESA");
    return Variant::integer(f.isNull() ? 0 : static_cast<std::int32_t>(f.asInteger()));
}

DateTime DataServidor()
{
    RoutineQuery q({"SELECT SYSDATE \"Data\" FROM DUAL"});
    q.open();
    return q.fieldByName("Data").asDateTime();
}

// InsereClausulaIn only adds rows, so a caller that reuses a key must clear it here first or the
// old values stay in the list.
void LimpaClausulaIn(std::int32_t chave)
{
    RoutineQuery q({"DELETE KERVA.CLAUSULA_IN WHERE CHAVE = :Chave"});
    q.paramByName("Chave").setAsInteger(chave);
    q.execSql();
}

void InsereClausulaIn(std::int32_t chave, const Variant& valor)
{
    // The column by the whole type word, flags included.
    const char* column = nullptr;
    switch (valor.type()) {
    case varSmallint:
    case varInteger:
    case varSingle:
    case varDouble:
    case varCurrency:
    case varByte:
        column = "NUMERO ) ";
        break;
    case varDate:
        column = "DATA )";
        break;
    case varString:
    case varUString:
        column = "CARACTER ) ";
        break;
    default:
        throw std::invalid_argument("Tipo de dado inválido!");
    }
    RoutineQuery q({"INSERT INTO KERVA.CLAUSULA_IN ( CHAVE , ", column, "VALUES ( :CHAVE , :DADOS )"});
    q.paramByName("CHAVE").setAsInteger(chave);
    // The value travels in its text form for all three columns.
    q.paramByName("DADOS").setAsString(valor.toString());
    q.execSql();
}

} // namespace est03
