/*
 * Answers the filter panel's questions to the database, one static function per question and no
 * state kept between calls. Single descriptions go through BuscaValor, while joins and optional
 * filters use a RoutineQuery with named parameters. A missing row comes back as an empty text, a
 * null Variant, an empty optional or the default "0", and it is left to the caller to decide
 * whether that is an error. In several statements 0 means "no restriction", which is done inside
 * the SQL with decode.
 */
#include "stockreport/FilterLookups.h"

#include "dbhelpers/RoutineQuery.h"
#include "dbhelpers/U_KERVA.h"
#include "platform/db/Query.h"
#include "platform/variant/Conversions.h"

namespace est03 {

namespace {

// Folds a null and an empty value into the same empty QString, so callers of lookUp() cannot tell
// a missing row from a blank description.
QString text(const Variant& v)
{
    return v.isEmptyOrNull() ? QString() : QString::fromStdString(v.toString());
}

QString lookUp(std::string_view table, std::string_view column, std::string_view key, const Variant& value)
{
    return text(BuscaValor(table, column, key, "", value));
}

} // namespace

QString FilterLookups::companyName(const QString& code)
{
    // The code is converted before the query, so it has to be a number by now; the panel refuses
    // other text before it asks.
    return lookUp("KERVA_FIS.Empresa", "Razao_Social", "Codigo_empresa", Variant::real(strToInt(code.toStdString())));
}

QString FilterLookups::lineDescription(const QString& code)
{
    // Line codes are numbers: a text that is none names no line (rather than
    // reaching the server as a number it cannot convert).
    if (!tryStrToFloat(code.trimmed().toStdString(), FormatSettings::library()))
        return QString();
    // Bound as the text that was typed; the trimmed copy above serves only to test that it reads
    // as a number. "0" passes that test and is looked up like other codes.
    return lookUp("KERVA_VEN.LINHA", "DESCRICAO", "CODIGO_LINHA", Variant::string(code.toStdString()));
}

Variant FilterLookups::lineSequence(const QString& code)
{
    // The codes are numbers: a text that is none names no line.
    if (!tryStrToFloat(code.trimmed().toStdString(), FormatSettings::library()))
        return Variant::null();
    return BuscaValor("KERVA_VEN.LINHA", "SEQUENCIAL_LINHA", "CODIGO_LINHA", "", Variant::string(code.toStdString()));
}

QString FilterLookups::chamberDescription(int code)
{
    return lookUp("KERVA_MAT.CAMARA", "DESCRICAO", "CODIGO_CAMARA", Variant::integer(code));
}

QString FilterLookups::contractDescription(int id)
{
    return lookUp("KERVA_VEN.ORDEM_VENDA", "DESCRICAO", "ID_ORDEM_VENDA", Variant::integer(id));
}

QString FilterLookups::conservationDescription(int id)
{
    return lookUp("KERVA_VEN.TIPO_CONSERVACAO", "DESCRICAO", "ID_TIPO_CONSERVACAO", Variant::integer(id));
}

// Several products may match when line or conservation is 0; the description of the first row
// fetched is returned, as the statement gives no order.
std::optional<QString> FilterLookups::productDescription(double code, const QString& line, double conservation)
{
    // decode replaces a 0 by the column itself, which makes the condition true for rows where the
    // column has a value. With line "0" and conservation 3, for example, lines are not restricted
    // and only products of type 3 remain.
    RoutineQuery q({" Select p.descricao from kerva_ven.produto p , kerva_ven.linha l ",
                  "   where l.codigo_linha  = decode(:codigo_linha,0,codigo_linha,:codigo_linha) ",
                  "     and p.id_tipo_conservacao = decode(:id_tipo_conservacao,0,id_tipo_conservacao,:id_tipo_conservacao) ",
                  "     and p.codigo_produto  = :codigo_produto  and l.sequencial_linha = p.sequencial_linha "});
    q.paramByName("codigo_produto").setAsFloat(code);
    q.paramByName("codigo_linha").setAsString(line.toStdString());
    q.paramByName("id_tipo_conservacao").setAsFloat(conservation);
    q.open();
    if (q.eof())
        return std::nullopt;
    return QString::fromStdString(q.fieldByName("descricao").asString());
}

std::optional<QString> FilterLookups::productMixDescription(double id)
{
    // A mix whose description is empty counts as not found, the same as an id without a row.
    const Variant v = BuscaValor("KERVA_VEN.PRODUTO_MIX", "DESCRICAO", "ID_PRODUTO_MIX", "", Variant::real(id));
    if (v.isEmptyOrNull())
        return std::nullopt;
    return text(v);
}

std::string FilterLookups::warehouseStatement(int company)
{
    // The company is an int, so only digits and perhaps a minus sign get into the statement text.
    // For 5 the condition reads decode('5',0,a.codigo_empresa,'5'), which keeps company 5; for 0
    // it compares the column with itself and keeps the warehouses of all companies.
    const std::string quoted = "'" + std::to_string(company) + "'";
    return " SELECT a.codigo_almoxarifado \"Código\"        ,a.nome \"Descrição\"        ,a.ativo     FROM "
           "kerva_mat.almoxarifado a   WHERE a.codigo_empresa = decode("
        + quoted + ",0,a.codigo_empresa," + quoted + ") " + "  ORDER BY a.codigo_almoxarifado ";
}

std::optional<FilterLookups::Found> FilterLookups::warehouse(int company, const QString& code)
{
    // Wraps the statement of the marking lookup, so a typed code is accepted on the same terms as
    // a listed one. The filter and the fields read below use its quoted aliases, which must be
    // changed together with warehouseStatement().
    RoutineQuery q({" SELECT T.* FROM ( ", warehouseStatement(company), " ) T",
                  " WHERE \"Código\" = :codigo_almoxarifado "});
    q.paramByName("codigo_almoxarifado").setAsString(code.toStdString());
    q.open();
    if (q.eof())
        return std::nullopt;
    return Found{QString::fromStdString(q.fieldByName("Código").asString()),
                 QString::fromStdString(q.fieldByName("Descrição").asString())};
}

QString FilterLookups::defaultWarehouse(const QString& company)
{
    RoutineQuery q({" SELECT p.almoxarifado_padrao ", "   FROM kerva_ven.parametros p ",
                  "  WHERE p.codigo_empresa = :codigo_empresa "});
    // The comparison is with the exact text "0". Any other text is bound as the company code, and
    // "0" is replaced by the session's company.
    if (company != QStringLiteral("0"))
        q.paramByName("codigo_empresa").setAsString(company.toStdString());
    else
        q.paramByName("codigo_empresa").setAsFloat(EmpresaAtual().toDouble());
    q.open();
    // No parameter row and a row without a default warehouse both give "0", which the panel shows
    // as all warehouses.
    if (q.eof() || q.field(0).isNull())
        return QStringLiteral("0");
    return QString::number(q.field(0).asInteger());
}

bool FilterLookups::chamberHasStructure(double chamber)
{
    // One complete pair of position and size is enough. A chamber with posicao_rua filled but
    // tamanho_rua null does not qualify through that pair.
    RoutineQuery q({"select id_camara", "  from kerva_mat.camara",
                  " where ((posicao_camara is not null and tamanho_camara is not null)or",
                  "        (posicao_rua    is not null and tamanho_rua    is not null)or",
                  "        (posicao_coluna is not null and tamanho_coluna is not null)or",
                  "        (posicao_nivel  is not null and tamanho_nivel  is not null)or",
                  "        (posicao_apto   is not null and tamanho_apto   is not null)", "       )",
                  "   and codigo_camara = :codigo_camara"});
    q.paramByName("codigo_camara").setAsFloat(chamber);
    q.open();
    return !q.eof();
}

std::vector<FilterLookups::Address> FilterLookups::addresses(int chamber, int warehouse, int code)
{
    // nvl turns a null into 0 and decode then drops the condition, so chamber 0 with warehouse 2
    // finds the code in whichever chambers warehouse 2 has it. The order by chamber and id makes
    // the first row predictable, which matters because the panel takes the first one when a single
    // chamber is found.
    RoutineQuery q({"select e.busca", " ,    e.descricao", " ,    e.id_endereco_almoxarifado", " ,    c.codigo_camara",
                  " from kerva_mat.camara c", "inner join  kerva_mat.endereco_almoxarifado e",
                  "        on c.id_camara = e.id_camara",
                  "where c.codigo_camara       = decode(nvl(:codigo_camara,0),0,c.codigo_camara,:codigo_camara)",
                  "  and e.codigo_almoxarifado = decode(nvl(:codigo_almoxarifado,0),0,e.codigo_almoxarifado,:codigo_almoxarifado)",
                  "  and e.busca               = :codigo_endereco", "order by c.codigo_camara, e.id_endereco_almoxarifado"});
    q.paramByName("codigo_camara").setAsInteger(chamber);
    q.paramByName("codigo_almoxarifado").setAsInteger(warehouse);
    q.paramByName("codigo_endereco").setAsInteger(code);
    q.open();
    std::vector<Address> found;
    for (; !q.eof(); q.next())
        found.push_back({QString::fromStdString(q.fieldByName("id_endereco_almoxarifado").asString()),
                         QString::fromStdString(q.fieldByName("busca").asString()),
                         QString::fromStdString(q.fieldByName("descricao").asString()),
                         static_cast<int>(q.fieldByName("codigo_camara").asInteger())});
    return found;
}

std::optional<FilterLookups::Address> FilterLookups::address(const QString& id)
{
    RoutineQuery q({"select e.busca, e.descricao, c.codigo_camara", "  from kerva_mat.camara c",
                  " inner join kerva_mat.endereco_almoxarifado e on c.id_camara = e.id_camara",
                  " where e.id_endereco_almoxarifado = :id_endereco_almoxarifado"});
    // An id that is no number is looked up as 0 instead of raising a conversion error.
    q.paramByName("id_endereco_almoxarifado").setAsFloat(tryStrToFloat(id.toStdString(), FormatSettings::library()).value_or(0));
    q.open();
    if (q.eof())
        return std::nullopt;
    // The id is handed back as the caller wrote it, not as read from the row.
    return Address{id, QString::fromStdString(q.fieldByName("busca").asString()),
                   QString::fromStdString(q.fieldByName("descricao").asString()),
                   static_cast<int>(q.fieldByName("codigo_camara").asInteger())};
}

bool FilterLookups::showsSlaughterLots(double company)
{
    RoutineQuery q({"select imprime_lote_abate_testeira", "  from kerva_pcp.parametros p",
                  " where p.codigo_empresa = :codigo_empresa"});
    q.paramByName("codigo_empresa").setAsFloat(company);
    q.open();
    // Only the value 1 turns the lots on; a company without a parameter row gets none.
    return !q.eof() && q.field(0).asFloat() == 1;
}

} // namespace est03
