/*
 * Holds the tables of stock queries and groupings and turns a filter state into the SQL of one
 * opening. prepare() loads a query's template and hooks beforeOpen() to it; at each opening the
 * hook switches the optional blocks off, then turns on those that the filters or the current
 * summary row call for and binds their parameters. Summaries get most of their values from
 * bindSummary(), called before opening, while details and the chamber-and-address query bind
 * everything in the hook. A detail reads its key from the summary's current row, so the summary
 * must be open and positioned first.
 */
#include "stockreport/StockQueries.h"

#include <QFile>

#include <array>
#include <cmath>
#include <vector>

#include "dbhelpers/U_KERVA.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/NameCompare.h"
#include "platform/db/Query.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/FormatSettings.h"
#include "stockreport/FilterState.h"
#include "stockreport/UnknownName.h"

namespace est03 {

namespace {

using K = StockQueryKind;

// The handler table: one row per query. Details read the current row of the
// summary named in their row.
constexpr unsigned kProductDetail = kContractFromPanel | kDateFromRow | kSifFromRow;
// The flags say where a handler departs from the common steps, mostly which keys come from the
// summary row instead of the panel. Detail rows must name their summary, which the error for a
// missing row quotes. The array's size has to follow the rows: too small does not compile, too
// large leaves rows with null names at the end for find() to compare.
constexpr std::array<StockQuery, 39> kHandlers = {{
    {"Q_LinhaBeforeOpen", "Q_Linha", K::Summary, nullptr, kAsReference},
    {"Q_ContratoBeforeOpen", "Q_Contrato", K::Summary, nullptr, kAsReference},
    {"Q_DataBeforeOpen", "Q_Data", K::Summary, nullptr, kAsReference},
    {"Q_DataEmbalagemBeforeOpen", "Q_DataEmbalagem", K::Summary, nullptr, kProdBloqFirst},
    {"Q_ProdutoBeforeOpen", "Q_Produto", K::Summary, nullptr, kValidityOrder},
    {"Q_CamaraBeforeOpen", "Q_Camara", K::Summary, nullptr, kAsReference},
    {"Q_RastreabilidadeBeforeOpen", "Q_Rastreabilidade", K::Summary, nullptr, kAsReference},
    {"Q_GrupoBeforeOpen", "Q_Grupo", K::Summary, nullptr, kAsReference},
    {"Q_TipoConservacaoBeforeOpen", "Q_TipoConservacao", K::Summary, nullptr, kAsReference},
    {"qryLinhaAbateBeforeOpen", "qryLinhaAbate", K::Summary, nullptr, kTendalFlagOnly},
    {"Q_NomenclaturaBeforeOpen", "Q_Nomenclatura", K::Summary, nullptr, kAsReference},
    {"Q_LoteSeparacaoBeforeOpen", "Q_LoteSeparacao", K::Summary, nullptr, kValidityOrder},
    {"Q_CamaraEnderecoBeforeOpen", "Q_CamaraEndereco", K::ChamberAddress, nullptr, kAsReference},
    {"Q_AlmoxarifadoBeforeOpen", "Q_Almoxarifado", K::Summary, nullptr, kAsReference},

    {"Q_ContratoAnaBeforeOpen", "Q_ContratoAna", K::Analytic, "Q_Contrato", kAsReference},
    {"Q_ContratoAnaEnderecadasBeforeOpen", "Q_ContratoAnaEnderecadas", K::Addressed, "Q_Contrato", kAsReference},
    {"Q_LinhaAnaBeforeOpen", "Q_LinhaAna", K::Analytic, "Q_Linha", kLineFromRow | kContractFromPanel},
    {"Q_LinhaAnaEnderecadasBeforeOpen", "Q_LinhaAnaEnderecadas", K::Addressed, "Q_Linha",
     kLineFromRow | kContractFromPanel},
    {"Q_DataAnaBeforeOpen", "Q_DataAna", K::Analytic, "Q_Data", kContractFromPanel | kDateFromRow},
    {"Q_DataAnaEnderecadasBeforeOpen", "Q_DataAnaEnderecadas", K::Addressed, "Q_Data",
     kContractFromPanel | kDateFromRow},
    {"Q_DataEmbalagemAnaBeforeOpen", "Q_DataEmbalagemAna", K::Analytic, "Q_DataEmbalagem",
     kContractFromPanel | kDateFromRow | kPackingDayFromRow},
    {"Q_DataEmbalagemAnaEnderecadasBeforeOpen", "Q_DataEmbalagemAnaEnderecadas", K::Addressed, "Q_DataEmbalagem",
     kContractFromPanel | kDateFromRow | kPackingDayFromRow},
    {"Q_ProdutoAnaBeforeOpen", "Q_ProdutoAna", K::Analytic, "Q_Produto", kProductDetail | kValidityFromRow},
    {"Q_ProdutoAnaEnderecadasBeforeOpen", "Q_ProdutoAnaEnderecadas", K::Addressed, "Q_Produto",
     kProductDetail | kValidityFromRow},
    {"Q_CamaraAnaBeforeOpen", "Q_CamaraAna", K::Analytic, "Q_Camara",
     kContractFromPanel | kChamberFromRow | kNoAddressSplit},
    {"Q_RastreabilidadeAnaBeforeOpen", "Q_RastreabilidadeAna", K::Analytic, "Q_Rastreabilidade",
     kLineFromRow | kContractFromPanel | kTraceFromRow},
    {"Q_RastreabilidadeAnaEnderecadasBeforeOpen", "Q_RastreabilidadeAnaEnderecadas", K::Addressed,
     "Q_Rastreabilidade", kLineFromRow | kContractFromPanel | kTraceFromRow},
    {"Q_GrupoAnaBeforeOpen", "Q_GrupoAna", K::Analytic, "Q_Grupo", kContractFromPanel},
    {"Q_GrupoAnaEnderecadasBeforeOpen", "Q_GrupoAnaEnderecadas", K::Addressed, "Q_Grupo", kContractFromPanel},
    {"Q_TipoConservacaoAnaBeforeOpen", "Q_TipoConservacaoAna", K::Analytic, "Q_TipoConservacao", kContractFromPanel},
    {"Q_TipoConservacaoAnaEnderecadasBeforeOpen", "Q_TipoConservacaoAnaEnderecadas", K::Addressed,
     "Q_TipoConservacao", kContractFromPanel},
    {"qryLinhaAbateAnaliticoBeforeOpen", "qryLinhaAbateAnalitico", K::Analytic, "qryLinhaAbate",
     kTendalFlagOnly | kLineFromRow | kContractFromPanel | kSlaughterLineFromRow},
    {"qryLinhaAbateAnaliticoEndBeforeOpen", "qryLinhaAbateAnaliticoEnd", K::Addressed, "qryLinhaAbate",
     kTendalFlagOnly | kLineFromRow | kContractFromPanel | kSlaughterLineFromRow},
    {"Q_NomenclaturaAnaBeforeOpen", "Q_NomenclaturaAna", K::Analytic, "Q_Nomenclatura",
     kDaysWithDefaults | kLineFromRow | kContractFromPanel | kNomenclatureFromRow},
    {"Q_NomenclaturaAnaEnderecadaBeforeOpen", "Q_NomenclaturaAnaEnderecada", K::Addressed, "Q_Nomenclatura",
     kDaysWithDefaults | kLineFromRow | kContractFromPanel | kNomenclatureFromRow},
    {"Q_LoteSeparacaoAnaBeforeOpen", "Q_LoteSeparacaoAna", K::Analytic, "Q_LoteSeparacao",
     kProductDetail | kSeparationLotFromRow},
    {"Q_LoteSeparacaoAnaEnderecadasBeforeOpen", "Q_LoteSeparacaoAnaEnderecadas", K::Addressed, "Q_LoteSeparacao",
     kProductDetail | kSeparationLotFromRow},
    {"Q_AlmoxarifadoAnaBeforeOpen", "Q_AlmoxarifadoAna", K::Analytic, "Q_Almoxarifado",
     kWarehouseFromRow | kContractFromPanel},
    {"Q_AlmoxarifadoAnaEnderecadasBeforeOpen", "Q_AlmoxarifadoAnaEnderecadas", K::Addressed, "Q_Almoxarifado",
     kWarehouseFromRow | kContractFromPanel},
}};

// Each entry's index must equal its position, because grouping() picks by position. Entries 4, 7
// and 8 use the same queries and report and differ only in agrupaValidade and agrupaSif, which
// reach the SQL as parameters and, for validity, through the choice of order block.
constexpr std::array<StockGrouping, 16> kGroupings = {{
    {.index = 0, .caption = "por Linha de Produto", .summary = "Q_Linha", .analytic = "Q_LinhaAna", .addressed = "Q_LinhaAnaEnderecadas", .report = "ppReport_Linha"},
    {.index = 1, .caption = "por Contrato", .summary = "Q_Contrato", .analytic = "Q_ContratoAna", .addressed = "Q_ContratoAnaEnderecadas", .report = "ppReport_Contrato"},
    {.index = 2, .caption = "por Data de Produção", .summary = "Q_Data", .analytic = "Q_DataAna", .addressed = "Q_DataAnaEnderecadas", .report = "ppReport_Data"},
    {.index = 3, .caption = "por Data de Embalagem e Data de Produção", .summary = "Q_DataEmbalagem", .analytic = "Q_DataEmbalagemAna", .addressed = "Q_DataEmbalagemAnaEnderecadas", .report = "ppReport_DataEmbalagem"},
    {.index = 4, .caption = "por Produto e Data de Produção", .summary = "Q_Produto", .analytic = "Q_ProdutoAna", .addressed = "Q_ProdutoAnaEnderecadas", .report = "ppReport_Produto"},
    {.index = 5, .caption = "por Câmara", .summary = "Q_Camara", .analytic = "Q_CamaraAna", .addressed = nullptr, .report = "ppReport_Camara"},
    {.index = 6, .caption = "por Código de Rastreabilidade", .summary = "Q_Rastreabilidade", .analytic = "Q_RastreabilidadeAna", .addressed = "Q_RastreabilidadeAnaEnderecadas", .report = "ppReport_Rastreabilidade"},
    {.index = 7, .caption = "por Produto, Data de Produção e Validade", .summary = "Q_Produto", .analytic = "Q_ProdutoAna", .addressed = "Q_ProdutoAnaEnderecadas", .agrupaValidade = 1, .report = "ppReport_Produto"},
    {.index = 8, .caption = "por Produto, Data de Produção e SIF", .summary = "Q_Produto", .analytic = "Q_ProdutoAna", .addressed = "Q_ProdutoAnaEnderecadas", .agrupaSif = 1, .report = "ppReport_Produto"},
    {.index = 9, .caption = "por Família e Grupo", .summary = "Q_Grupo", .analytic = "Q_GrupoAna", .addressed = "Q_GrupoAnaEnderecadas", .report = "ppReport_Grupo"},
    {.index = 10, .caption = "por Tipo Conversão", .summary = "Q_TipoConservacao", .analytic = "Q_TipoConservacaoAna", .addressed = "Q_TipoConservacaoAnaEnderecadas", .report = "ppReport_TipoConservacao"},
    {.index = 11, .caption = "por Classificação Abate", .summary = "qryLinhaAbate", .analytic = "qryLinhaAbateAnalitico", .addressed = "qryLinhaAbateAnaliticoEnd", .report = "ppReport_LinhaAbate", .tendalOnly = true},
    {.index = 12, .caption = "por Nomenclatura e Linha de Produto", .summary = "Q_Nomenclatura", .analytic = "Q_NomenclaturaAna", .addressed = "Q_NomenclaturaAnaEnderecada", .report = "ppReport_Nomenclatura", .whenEmpty = {StockGrouping::EmptyKind::Warning, "Não existe dados para Impressão"}},
    {.index = 13, .caption = "por Lote Separação", .summary = "Q_LoteSeparacao", .analytic = "Q_LoteSeparacaoAna", .addressed = "Q_LoteSeparacaoAnaEnderecadas", .report = "ppReport_LoteSeparacao"},
    {.index = 14, .caption = "por Camara e Endereço", .summary = "Q_CamaraEndereco", .analytic = nullptr, .addressed = nullptr, .report = "ppR_CamaraEnderecoAnalitico", .syntheticReport = "ppR_CamaraEnderecoSintetico", .addressPanel = true, .whenEmpty = {StockGrouping::EmptyKind::Information,
                   "Atenção! Para os parâmetros informados não existe dados para ser impresso!"}},
    {.index = 15, .caption = "por Almoxarifado", .summary = "Q_Almoxarifado", .analytic = "Q_AlmoxarifadoAna", .addressed = "Q_AlmoxarifadoAnaEnderecadas", .report = "ppReportAlmoxarifado"},
}};

// The grouping's flags, none for an index outside the table.
const StockGrouping kNoGrouping{};

// Gives callers a reference they can read without a null test; for an index outside the table both
// grouping flags are 0.
const StockGrouping& groupingOf(const FilterState& f)
{
    const StockGrouping* g = StockQueries::grouping(f.cmbQuebra);
    return g ? *g : kNoGrouping;
}

// The names a handler switches off before it switches anything on.
std::vector<std::string> switchOffList(const StockQuery& q)
{
    // The template is loaded once but the handler runs at every opening, so each block that a
    // handler may switch on has to be listed here for its kind. One left out would stay on from an
    // earlier opening after its filter was cleared.
    std::vector<std::string> names = {"P_LINHA", "P_CONTRATO", "SEM_CONTRATO", "P_CAMARA", "P_SEM_CAMARA", "P_DATA"};
    if (q.has(kTraceFromRow))
        names.insert(names.end(), {"P_RASTREABILIDADE", "SEM_RASTREABILIDADE"});
    names.insert(names.end(), {"P_CODIGO_EMPRESA", "P_ALMOXARIFADO"});
    // Matches the condition in detail(): only an analytic query without kNoAddressSplit can have
    // this block switched on.
    if (q.kind == K::Analytic && !q.has(kNoAddressSplit))
        names.push_back("P_QUEBRA_ENDERECAMENTO");
    names.insert(names.end(), {"P_LOTE_ABATE", "P_ESPECIE_MOVIMENTO", "P_MIX_PRODUTO", "P_DATA_BASE",
                               "P_ID_TIPO_CONSERVACAO", "P_DISPONIVEL_VENDA"});
    // Details carry no order blocks, and detail() never calls ordering(); the sort chosen on the
    // panel applies to the summaries and the chamber-and-address query.
    if (!q.isDetail())
        names.insert(names.end(), {"P_ORDER_CODIGO", "P_ORDER_DESCRICAO"});
    if (q.has(kValidityOrder))
        names.insert(names.end(), {"P_ORDER_VALIDADECOD", "P_ORDER_VALIDADEDESC"});
    if (q.kind == K::ChamberAddress)
        names.insert(names.end(), {"P_ENDERECO_ALMOXARIFADO", "P_PESQUISA_CAMARA_RUA", "P_PESQUISA_CAMARA_COLUNA",
                                   "P_PESQUISA_CAMARA_NIVEL", "P_PESQUISA_CAMARA_APTO"});
    names.push_back("P_DATA_EMBALAGEM");
    if (q.isDetail())
        names.insert(names.end(),
                     {"P_DIA_EMBALAGEM", "P_VALIDADE", "P_DIA_VALIDADE", "SEM_VALIDADE", "P_LINHA_ABATE", "P_NOMENCLATURA", "P_LOTE_SEPARACAO"});
    return names;
}

// The platform's conversions of an edit's text.
int asInteger(const QString& text)
{
    return strToInt(text.toStdString());
}

double asReal(const QString& text)
{
    return strToFloat(text.toStdString(), FormatSettings::library());
}

double flag(bool checked)
{
    return checked ? 1 : 0;
}

// The base date, or a null of the date-time type when the editor is empty: the
// statement uses it in date arithmetic, which needs its type even when null.
void bindBaseDate(db::Param& p, DateTime value)
{
    // Set first even when the date is empty, so that the parameter already has its date-time type
    // when clear() makes it null. Days of 0 or less count as empty.
    p.setAsDateTime(value);
    if (value.days() <= 0)
        p.clear();
}

// One handler run: the query, the filters, the summary row, and the switch
// and bind operations in the order the handler takes its steps.
class HandlerRun {
public:
    // Keeps references and a borrowed row pointer, so it must not outlive the call that builds it.
    // The row may be null for a summary or the chamber-and-address query, which never read it.
    HandlerRun(const StockQuery& q, db::Query& target, const FilterState& f, db::Query* row)
        : q(q), target(target), f(f), row(row)
    {
    }

    // Mostly switches blocks only, as bindSummary() has already supplied the values. The
    // exceptions bind here: the packing period, the warehouse and the conservation type, plus the
    // blocked-production flag where kProdBloqFirst asks for it.
    void summary()
    {
        HabilitaBlocoSQL(target, switchOffList(q), false);
        if (q.has(kProdBloqFirst))
            real("FILTRA_PROD_BLOQ", f.grpbxProducaoBloqueada);
        onWhen(asInteger(f.edt_empresa) > 0, "P_CODIGO_EMPRESA");
        onWhen(asInteger(f.edLinha) > 0, "P_LINHA");
        // False means switch without binding: bindSummary() sets P_CONTRATO, and likewise P_CAMARA
        // for the next call.
        contractFromPanel(false);
        chamberFromPanel(false);
        onWhen(f.Chk_Periodo, "P_DATA");
        packingPeriod();
        inLists();
        onWhen(f.vUtilizaFiltroDataBase > 0, "P_DATA_BASE");
        warehouseFromPanel();
        conservationAndAvailable();
        ordering();
    }

    // Builds the list behind one summary row: its product, then the further keys its flags name,
    // then the panel's filters. Since bindSummary() does not serve details, every block switched
    // on here must also get its values here, apart from those that have no parameter.
    void detail()
    {
        HabilitaBlocoSQL(target, switchOffList(q), false);
        real("P_SEQUENCIAL_PRODUTO", rowField("SEQUENCIAL_PRODUTO").asFloat());
        daysAndFlags();
        onWhen(asInteger(f.edt_empresa) > 0, "P_CODIGO_EMPRESA", [&] { real("P_CODIGO_EMPRESA", asReal(f.edt_empresa)); });
        // One of three cases applies: the row's warehouse, else the row's line, else the line on
        // the panel. A key that is empty in the row leaves its block off.
        if (q.has(kWarehouseFromRow)) {
            const db::Field& w = rowField("CODIGO_ALMOXARIFADO");
            onWhen(!w.asString().empty(), "P_ALMOXARIFADO", [&] { real("P_ALMOXARIFADO", w.asFloat()); });
        } else if (q.has(kLineFromRow)) {
            const db::Field& line = rowField("SEQUENCIAL_LINHA");
            onWhen(!line.asString().empty(), "P_LINHA", [&] { real("P_LINHA", line.asFloat()); });
        } else {
            // The edit decides whether the filter applies, but the value bound is the sequence
            // that ReportRun::checks() looked up for it, not the code typed.
            onWhen(asInteger(f.edLinha) > 0, "P_LINHA", [&] { real("P_LINHA", f.v_sequencialLinha); });
        }
        if (q.has(kContractFromPanel)) {
            contractFromPanel(true);
        } else {
            // A row without a sales order is a key of its own: SEM_CONTRATO is switched on for it,
            // because leaving both blocks off would mix in boxes of other contracts. The
            // traceability code below follows the same pattern.
            const db::Field& order = rowField("ID_ORDEM_VENDA");
            if (!order.asString().empty())
                onWhen(true, "P_CONTRATO", [&] { real("P_CONTRATO", order.asFloat()); });
            else
                onWhen(true, "SEM_CONTRATO");
        }
        if (q.has(kTraceFromRow)) {
            const db::Field& code = rowField("RASTREABILIDADE_ORIGINAL");
            if (!code.asString().empty())
                onWhen(true, "P_RASTREABILIDADE", [&] { text("P_RASTREABILIDADE", code.asString()); });
            else
                onWhen(true, "SEM_RASTREABILIDADE");
        }
        if (q.has(kChamberFromRow)) {
            // The chamber's ID tells whether the row has one, while the value bound is its code;
            // the two come from different columns.
            if (!rowField("ID_CAMARA").asString().empty())
                onWhen(true, "P_CAMARA", [&] { real("P_CAMARA", rowField("CODIGO_CAMARA").asFloat()); });
            else
                onWhen(true, "P_SEM_CAMARA");
        } else {
            chamberFromPanel(true);
        }
        if (q.has(kDateFromRow)) {
            // The row's production day: the list is the row's items.
            onWhen(true, "P_DATA", [&] { target.paramByName("P_DATA").setAsDateTime(rowField("DATA_PRODUCAO").asDateTime()); });
        } else {
            // Without a day from the row, the panel's production period applies instead. The
            // packing period is set here for this case and further down for rows that bring their
            // day, so it is applied once either way.
            productionPeriod();
            packingPeriod();
        }
        warehouseFromPanel();
        // The check box has an effect only on analytic lists that can be split by address; other
        // details leave the block off whatever it says.
        onWhen(q.kind == K::Analytic && !q.has(kNoAddressSplit) && f.chkAgruparEnderecadas, "P_QUEBRA_ENDERECAMENTO");
        inLists();
        // False binds the editor's date as it is, without turning an empty one into a null.
        baseDate(false);
        conservationAndAvailable();
        if (q.has(kSifFromRow))
            text("P_CODIGO_SIF", rowField("CODIGO_SIF").asString());
        if (q.has(kDateFromRow))
            packingPeriod();
        restOfRowKey();
    }

    // Does alone what summary() and bindSummary() share for the other summaries: ReportRun skips
    // bindSummary() for this query, so each value has to be bound here, next to its block.
    void chamberAddress()
    {
        HabilitaBlocoSQL(target, switchOffList(q), false);
        onWhen(asInteger(f.edt_empresa) > 0, "P_CODIGO_EMPRESA", [&] { real("P_CODIGO_EMPRESA", asReal(f.edt_empresa)); });
        onWhen(asInteger(f.edLinha) > 0, "P_LINHA", [&] { real("P_LINHA", f.v_sequencialLinha); });
        contractFromPanel(true);
        chamberFromPanel(true);
        productionPeriod();
        packingPeriod();
        warehouseFromPanel();
        // Tests the address typed on the panel but binds the ID held for it in
        // V_Id_EnderecoAlmoxarifado, so the two members must be kept in step. The parameter's name
        // also differs from the block's.
        onWhen(asInteger(f.Edt_Endereco) > 0, "P_ENDERECO_ALMOXARIFADO",
               [&] { real("ID_ENDERECO_ALMOXARIFADO", asReal(f.V_Id_EnderecoAlmoxarifado)); });
        if (f.Pnl_EstruturaEndereco) {
            // Each edit narrows by itself. With only the first filled in as "A",
            // P_PESQUISA_CAMARA_RUA is switched on and its parameter of the same name gets "A";
            // the other three blocks stay off. Trimming serves the test alone, and the text is
            // bound as typed.
            const std::pair<const char*, const QString*> parts[] = {
                {"P_PESQUISA_CAMARA_RUA", &f.Edt_CamaraRua},
                {"P_PESQUISA_CAMARA_COLUNA", &f.Edt_CamaraColuna},
                {"P_PESQUISA_CAMARA_NIVEL", &f.Edt_CamaraNivel},
                {"P_PESQUISA_CAMARA_APTO", &f.Edt_CamaraApto},
            };
            for (const auto& [name, edit] : parts)
                onWhen(!edit->trimmed().isEmpty(), name, [&] { text(name, edit->toStdString()); });
        }
        inLists();
        baseDate(true);
        conservationAndAvailable();
        ordering();
        // From here on the parameters are bound whatever the filters hold; they belong to no block
        // that this handler switches.
        real("P_CODIGO_PRODUTO", asReal(f.EdtProduto));
        daysAndFlags();
        real("TIPO_RELATORIO", f.rgTipoRelatorio);
    }

private:
    const db::Field& rowField(std::string_view name)
    {
        // A detail opened without a summary row stops here with an error that names both, rather
        // than running without its key.
        if (!row)
            throw db::DatabaseError(std::string(q.handler) + ": no current row of " + q.summary);
        return row->fieldByName(name);
    }

    void real(std::string_view name, double v) { target.paramByName(name).setAsFloat(v); }
    void text(std::string_view name, std::string v) { target.paramByName(name).setAsString(std::move(v)); }
    void date(std::string_view name, DateTime v) { target.paramByName(name).setAsDate(v); }

    // Switches one block on when the condition holds; its parameters are
    // bound afterwards, since a block that is off has none.
    template <typename Bind = void (*)()>
    void onWhen(bool condition, const char* block, Bind bind = [] {})
    {
        if (!condition)
            return;
        // The block comes on before bind() runs, and bind is called only on this path, so a
        // condition that fails touches no parameter.
        HabilitaBlocoSQL(target, {block}, true);
        bind();
    }

    // The parts of the row's key the steps above leave out (the packing day,
    // the validity, the slaughter line, the nomenclature, the separation lot):
    // without them a list would hold the boxes of every row of its product.
    void restOfRowKey()
    {
        if (q.has(kPackingDayFromRow))
            onWhen(true, "P_DIA_EMBALAGEM", [&] { date("P_DIA_EMBALAGEM", rowField("DATA_ETIQUETA").asDateTime()); });
        if (q.has(kValidityFromRow)) {
            const db::Field& days = rowField("DIAS_VALIDADE");
            // A null here is itself a key: SEM_VALIDADE asks for the boxes without validity days.
            if (days.isNull()) {
                onWhen(true, "SEM_VALIDADE");
            } else {
                // The day the row's days of validity count to: from the base date, or
                // from the row's production day plus its days in stock (the server's today).
                const double from = f.vUtilizaFiltroDataBase > 0
                    ? std::floor(f.edtDataBase.days())
                    : std::floor(rowField("DATA_PRODUCAO").asDateTime().days()) + rowField("QTDE_DIAS").asFloat();
                // The starting day counts as the first day of validity, hence the minus 1. With
                // production day 45000, 10 days in stock and 5 days of validity the result is
                // 45000 + 10 + 5 - 1 = 45014; with base date 45005 it is 45009.
                onWhen(true, "P_DIA_VALIDADE", [&] { date("P_DIA_VALIDADE", DateTime(from + days.asFloat() - 1)); });
            }
            const db::Field& validity = rowField("DATA_VALIDADE");
            // Added on top of the day computed above when the row also has a validity date. The
            // block is P_VALIDADE, but its parameter is P_DATA_VALIDADE.
            onWhen(!validity.isNull(), "P_VALIDADE",
                   [&] { target.paramByName("P_DATA_VALIDADE").setAsDateTime(validity.asDateTime()); });
        }
        if (q.has(kSlaughterLineFromRow)) {
            const db::Field& line = rowField("CODIGO_LINHA");
            // The block is always on for these lists. A row without a slaughter line passes -1, so
            // that it still sends a key instead of opening an unrestricted list.
            onWhen(true, "P_LINHA_ABATE", [&] { real("P_LINHA_ABATE", line.isNull() ? -1 : line.asFloat()); });
        }
        if (q.has(kNomenclatureFromRow))
            onWhen(true, "P_NOMENCLATURA", [&] { real("P_NOMENCLATURA", rowField("CODIGO_NOMENCLATURA").asFloat()); });
        // Block and parameter have different names here: the lot's label is bound to
        // P_ETIQUETA_LOTE.
        if (q.has(kSeparationLotFromRow))
            onWhen(true, "P_LOTE_SEPARACAO", [&] { text("P_ETIQUETA_LOTE", rowField("ETIQUETA_LOTE").asString()); });
    }

    // Shared by the details and the chamber-and-address query. bindSummary() sets the same day
    // bounds and type flags for the other summaries, so a change to one belongs in both, or a
    // summary and its details would count different boxes.
    void daysAndFlags()
    {
        if (q.has(kDaysWithDefaults)) {
            // These queries accept day edits that are not numbers and fall back to the range 0 to
            // 9999; the others use the strict conversion below.
            const auto ini = tryStrToFloat(f.EdtDiasEstoqueIni.toStdString(), FormatSettings::library());
            const auto fim = tryStrToFloat(f.EdtDiasEstoqueFim.toStdString(), FormatSettings::library());
            real("P_DIA_ESTOQUE_INI", ini.value_or(0));
            real("P_DIA_ESTOQUE_FIM", fim.value_or(9999));
        } else {
            real("P_DIA_ESTOQUE_INI", asReal(f.EdtDiasEstoqueIni));
            real("P_DIA_ESTOQUE_FIM", asReal(f.EdtDiasEstoqueFim));
        }
        real("P_TENDAL", flag(f.chkTendal));
        // Queries with kTendalFlagOnly are given no other product type. Nothing is lost by it, as
        // ReportRun::checks() lets their grouping run only with Tendal checked alone.
        if (!q.has(kTendalFlagOnly)) {
            real("P_DESOSSA", flag(f.chkDesossa));
            real("P_MIUDO", flag(f.chkMiudos));
            real("P_SUBPRODUTO", flag(f.chkSubProduto));
        }
        real("FILTRA_SIF", f.vUtilizaFiltroSIF);
        // Among the groupings only number 8 gives 1. Details shared with other groupings get 0
        // here, although detail() binds the row's SIF code for them as well.
        if (q.has(kSifFromRow))
            real("P_QUEBRA_SIF", groupingOf(f).agrupaSif);
        real("FILTRA_DATA_BASE", f.vUtilizaFiltroDataBase);
        real("FILTRA_PROD_BLOQ", f.grpbxProducaoBloqueada);
    }

    void contractFromPanel(bool bind)
    {
        // Three cases: a positive number selects that contract, -1 selects boxes without a
        // contract, and anything else, such as 0, leaves both blocks off so that contracts do not
        // narrow the report.
        const int contract = asInteger(f.edContrato);
        if (contract > 0)
            onWhen(true, "P_CONTRATO", [&] {
                if (bind)
                    real("P_CONTRATO", asReal(f.edContrato));
            });
        else if (contract == -1)
            onWhen(true, "SEM_CONTRATO");
    }

    void chamberFromPanel(bool bind)
    {
        // Reads the edit as the contract is read: 7 selects chamber 7, -1 the boxes in no chamber,
        // and 0 does not filter.
        const int chamber = asInteger(f.edCamara);
        if (chamber > 0)
            onWhen(true, "P_CAMARA", [&] {
                if (bind)
                    real("P_CAMARA", asReal(f.edCamara));
            });
        else if (chamber == -1)
            onWhen(true, "P_SEM_CAMARA");
    }

    void productionPeriod()
    {
        // Here the P_DATA block takes a first and a last day; in details with kDateFromRow the
        // same block name takes the single parameter P_DATA, so the two forms must not be swapped
        // between templates.
        onWhen(f.Chk_Periodo, "P_DATA", [&] {
            date("P_DATA_INICIAL", f.DT_Inicial);
            date("P_DATA_FINAL", f.DT_Final);
        });
    }

    // A box is labelled at a time of its packing day: the period runs to the
    // last second of its last day, so that the day itself is in it.
    void packingPeriod()
    {
        onWhen(f.chk_dataEmbalagem, "P_DATA_EMBALAGEM", [&] {
            date("P_DATA_EMBALAGEM_INI", f.DT_EmbalagemInicio);
            // An end date of 10 March becomes 10 March 23:59:59, whatever time the editor held. It
            // is bound as a date-time, since setAsDate is meant for the day alone and the time is
            // the point here.
            DateTime::Parts last = f.DT_EmbalagemFim.parts();
            last.hour = 23;
            last.minute = 59;
            last.second = 59;
            last.msec = 0;
            target.paramByName("P_DATA_EMBALAGEM_FIM").setAsDateTime(DateTime::fromParts(last));
        });
    }

    void warehouseFromPanel()
    {
        // 0 means all warehouses; it is also what ReportRun::baseDateCheck() writes for a blank or
        // unreadable edit.
        onWhen(asInteger(f.Edt_Almoxarifado) > 0, "P_ALMOXARIFADO",
               [&] { real("P_ALMOXARIFADO", asReal(f.Edt_Almoxarifado)); });
    }

    // Every template carries the slaughter lots, the chamber-and-address one too:
    // a report must never list lots the user left out.
    void inLists()
    {
        // There is nothing to bind: ReportRun::inLists() has already stored the values under their
        // keys and set these flags. It must therefore have run on the same filter state before any
        // query opens.
        onWhen(f.vUtilizaFiltroLote > 0, "P_LOTE_ABATE");
        onWhen(f.vUtilizaFiltroEspecieMovimento > 0, "P_ESPECIE_MOVIMENTO");
        onWhen(f.vUtilizaFiltroMixProduto > 0, "P_MIX_PRODUTO");
    }

    // The base date of a detail, or of the chamber-and-address query (which
    // clears it when the editor is empty).
    void baseDate(bool clearWhenEmpty)
    {
        // Off unless the run accepted the base-date option, since ReportRun::inLists() lowers this
        // flag and only baseDateCheck() raises it.
        onWhen(f.vUtilizaFiltroDataBase > 0, "P_DATA_BASE", [&] {
            db::Param& p = target.paramByName("DATA_BASE");
            if (clearWhenEmpty)
                bindBaseDate(p, f.edtDataBase);
            else
                p.setAsDateTime(f.edtDataBase);
        });
    }

    void conservationAndAvailable()
    {
        onWhen(asInteger(f.edtConservacao) > 0, "P_ID_TIPO_CONSERVACAO",
               [&] { real("P_ID_TIPO_CONSERVACAO", asReal(f.edtConservacao)); });
        // Needs no parameter; the block being on is the whole filter.
        onWhen(f.chkListarSomenteCaixasDisponivel, "P_DISPONIVEL_VENDA");
    }

    void ordering()
    {
        // Switches on exactly one order block. Sorted by description, grouping 7 gets
        // P_ORDER_VALIDADEDESC, while grouping 4, which uses the same query without
        // agrupaValidade, gets P_ORDER_DESCRICAO.
        const bool byDescription = f.rgOrdenacao != 0;
        if (q.has(kValidityOrder) && groupingOf(f).agrupaValidade)
            onWhen(true, byDescription ? "P_ORDER_VALIDADEDESC" : "P_ORDER_VALIDADECOD");
        else
            onWhen(true, byDescription ? "P_ORDER_DESCRICAO" : "P_ORDER_CODIGO");
    }

    const StockQuery& q;
    db::Query& target;
    const FilterState& f;
    db::Query* row;
};

} // namespace

std::span<const StockQuery> StockQueries::handlers()
{
    return kHandlers;
}

std::span<const StockGrouping> StockQueries::groupings()
{
    return kGroupings;
}

// Accepts the query's name or its handler's name and throws for an unknown one. The reference
// points into the constant table, so callers may keep it, as the hook set by prepare() does.
const StockQuery& StockQueries::find(std::string_view queryOrHandler)
{
    for (const StockQuery& q : kHandlers)
        if (db::sameName(q.name, queryOrHandler) || db::sameName(q.handler, queryOrHandler))
            return q;
    throw UnknownName("stock report query", queryOrHandler);
}

const StockGrouping* StockQueries::grouping(int index)
{
    // The only bounds check on the panel's grouping index; callers must handle the null, which
    // also covers a negative index when nothing is selected.
    return index >= 0 && index < static_cast<int>(kGroupings.size()) ? &kGroupings[static_cast<size_t>(index)] : nullptr;
}

std::string StockQueries::templateText(const StockQuery& query)
{
    // Read from the resources built into the program, by the query's exact name, so renaming a
    // query in the table means renaming its template too.
    QFile file(QStringLiteral(":/stockreport/queries/%1.sql").arg(QLatin1String(query.name)));
    if (!file.open(QIODevice::ReadOnly))
        throw db::DatabaseError("The library holds no template for " + std::string(query.name));
    return file.readAll().toStdString();
}

void StockQueries::prepare(const StockQuery& query, db::Query& target, const FilterState& filters,
                           db::Query* summaryRow)
{
    target.setSqlText(templateText(query));
    // The hook keeps the query and the filters by reference and the summary row by pointer, so all
    // three must outlive the target's last opening. In return, each opening sees the filters and
    // the row as they are at that moment, which lets one detail query be reopened row after row.
    target.beforeOpen = [&query, &filters, summaryRow](db::Query& q) { beforeOpen(query, q, filters, summaryRow); };
}

void StockQueries::beforeOpen(const StockQuery& query, db::Query& target, const FilterState& filters,
                              db::Query* summaryRow)
{
    HandlerRun run(query, target, filters, summaryRow);
    // Both detail kinds share detail(), where the flags and a test for Analytic make the
    // difference.
    switch (query.kind) {
    case K::Summary:
        run.summary();
        break;
    case K::ChamberAddress:
        run.chamberAddress();
        break;
    case K::Analytic:
    case K::Addressed:
        run.detail();
        break;
    }
}

// Sets the values for an ordinary summary before it opens, whether or not the matching block will
// be on; summary() then decides on the blocks. The packing period and the warehouse are not set
// here, because summary() binds them together with their blocks.
void StockQueries::bindSummary(const StockQuery& query, db::Query& target, const FilterState& f)
{
    auto real = [&](std::string_view name, double v) { target.paramByName(name).setAsFloat(v); };
    real("P_CODIGO_PRODUTO", asReal(f.EdtProduto));
    real("P_CODIGO_EMPRESA", asReal(f.edt_empresa));
    // The looked-up sequence, 0 without a line filter; summary() keeps the P_LINHA block off in
    // that case, judging by the edit.
    real("P_LINHA", f.v_sequencialLinha);
    real("P_CAMARA", asReal(f.edCamara));
    real("P_CONTRATO", asReal(f.edContrato));
    target.paramByName("P_DATA_INICIAL").setAsDate(f.DT_Inicial);
    target.paramByName("P_DATA_FINAL").setAsDate(f.DT_Final);
    real("P_DIA_ESTOQUE_INI", asReal(f.EdtDiasEstoqueIni));
    real("P_DIA_ESTOQUE_FIM", asReal(f.EdtDiasEstoqueFim));
    real("P_TENDAL", flag(f.chkTendal));
    if (!query.has(kTendalFlagOnly)) {
        real("P_DESOSSA", flag(f.chkDesossa));
        real("P_MIUDO", flag(f.chkMiudos));
        real("P_SUBPRODUTO", flag(f.chkSubProduto));
    }
    real("FILTRA_SIF", f.vUtilizaFiltroSIF);
    real("FILTRA_PROD_BLOQ", f.grpbxProducaoBloqueada);
    // Bound even when the base-date filter is off, which is why an empty editor has to yield a
    // typed null here.
    bindBaseDate(target.paramByName("DATA_BASE"), f.edtDataBase);
    real("P_ID_TIPO_CONSERVACAO", asReal(f.edtConservacao));
    real("FILTRA_DATA_BASE", f.vUtilizaFiltroDataBase);
    // Only the summaries marked kValidityOrder, Q_Produto and Q_LoteSeparacao, are given these two
    // switches. For Q_Produto they tell its groupings apart: 4 sends 0 and 0, 7 sets
    // AGRUPA_VALIDADE to 1, and 8 sets AGRUPA_SIF to 1.
    if (query.has(kValidityOrder)) {
        const StockGrouping* g = grouping(f.cmbQuebra);
        real("AGRUPA_SIF", g ? g->agrupaSif : 0);
        real("AGRUPA_VALIDADE", g ? g->agrupaValidade : 0);
    }
}

} // namespace est03
