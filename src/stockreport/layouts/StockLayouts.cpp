/*
 * Describes the stock reports as constant data, one StockLayout record per report, and looks
 * records up. makeLayouts() writes the table, with captioned() and coded() filling in the group
 * headers that recur; all() builds it on its first call and keeps it, and find() searches it by
 * report name. The product report's column places sit in a table of their own, which
 * productColumns() picks from by two flags and which also supplies that report's titles. Records
 * hold bare pointers to text, so what goes into them must live as long as the program, as string
 * literals do.
 */
#include "stockreport/layouts/StockLayouts.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "stockreport/UnknownName.h"

namespace est03 {

namespace {

using F = LayoutFamily;
using L = LabelForm;
using P = LayoutPaper;


// Group headers that read "<caption> <description>", the caption bold or not.
LayoutGroup captioned(const char* field, const char* caption, const char* description, bool bold = false)
{
    // The group breaks on one field and prints another, such as SEQUENCIAL_LINHA and
    // DESCRICAO_LINHA. The caption gets no width because it takes that of its text. No outline is
    // set, so the description, as the header's last field, names the outline node.
    return {.field = field, .header = {{.caption = caption, .boldCaption = bold}, {.field = description, .width = 110}}};
}

// Group headers that read "<caption> <code> <name>"; the name's head says whose it is.
LayoutGroup coded(const char* field, const char* caption, const char* code, const char* name, const char* nameHead)
{
    // The name needs a head of its own because the default is the caption before it, which already
    // belongs to the code: "Grupo:" heads CODIGO_GRUPO, and "Nome Grupo" heads NOME_GRUPO. The
    // name comes last, so it also becomes the outline text.
    return {.field = field,
            .header = {{caption}, {.field = code, .width = 14}, {.field = name, .width = 100, .head = nameHead}}};
}

constexpr ProductColumns kProductColumns[] = {
    {true, false, -1, 105.30, 126.56, 133.70, 149.91, 157.07, "Estoque Físico Produto, Data Produção e Validade (Analítico)",
     "Estoque Físico Produto, Data Produção e Validade (Sintético)"},
    {false, true, 105.04, -1, 119.78, 126.93, 143.15, 150.30, "Estoque Físico Produto, Data Produção e SIF (Analítico)",
     "Estoque Físico Produto, Data Produção e SIF (Sintético)"},
    {false, false, -1, -1, 104.87, 112.08, 126.94, 134.08, "Estoque Físico por Produto e Data de Produção (Analítico)",
     "Estoque Físico por Produto e Data de Produção (Sintético)"},
};

// Each record starts from the defaults in StockLayout and names only what differs: ppReport_Linha
// says nothing of paper or family, so it is an upright A4 stock block. A changed default therefore
// reaches every record that leaves the field out.
std::vector<StockLayout> makeLayouts()
{
    // Shared by the reports that group by line with a bold caption. ppReport_Rastreabilidade and
    // ppReport_Nomenclatura make their own, as their caption isn't bold.
    const LayoutGroup line = captioned("SEQUENCIAL_LINHA", "Linha", "DESCRICAO_LINHA", true);
    LayoutGroup group = coded("CODIGO_GRUPO", "Grupo:", "CODIGO_GRUPO", "NOME_GRUPO", "Nome Grupo");
    // coded() leaves this off, so it is set on the copy before the table takes it; the family
    // level around this group stays without it.
    group.keepTogether = true;
    // Breaks on the same text it prints, so two chambers with equal descriptions in adjoining rows
    // would run together as one group. Both chamber-and-address reports use it.
    const LayoutGroup chamber = {.field = "DESCRICAO_CAMARA", .header = {{"Câmara:"}, {.field = "DESCRICAO_CAMARA", .width = 150}}};
    // Designated initializers must follow the order in which StockLayout declares its fields, so
    // paper comes before family and family before groups. piecesFields is replaced as a whole:
    // ppReport_Contrato changes only the third name but has to repeat the first two, since names
    // left out become null instead of keeping their defaults. An empty list makes all three null,
    // as in the records outside the stock block family. The chamber-and-address records have no
    // detail handler and leave both label forms at None, and their two titles are equal because
    // the title is fixed.
    return {
        {.report = "ppReport_Linha", .headerHandler = "ppHeaderBand2BeforePrint", .detailHandler = "ppDetailBand2BeforePrint",
         .titleAnalytic = "Estoque Físico por Linha de Produto (Analítico)",
         .titleSynthetic = "Estoque Físico por Linha de Produto (Sintético)", .groups = {line},
         .analyticForm = L::DateLabelDash, .addressedForm = L::DateLabelDash},
        {.report = "ppReport_Contrato", .headerHandler = "ppHeaderBand1BeforePrint", .detailHandler = "ppDetailBand1BeforePrint",
         .titleAnalytic = "Estoque Físico por Contrato (Analítico)", .titleSynthetic = "Estoque Físico por Contrato (Sintético)",
         .groups = {{.field = "ID_ORDEM_VENDA",
                     .header = {{"Contrato"}, {.field = "ORDEM_VENDA", .width = 50}, {"Ordem venda"},
                                {.field = "ID_ORDEM_VENDA", .width = 16}, {"Numero ref."},
                                {.field = "ORDEM_VENDA_NUMERO", .width = 37.0, .memo = true}},
                     .outline = "ORDEM_VENDA"}},
         .piecesFields = {"QTDE_NAO_ENDERECADAS", "QTDE_ENDERECADA", "QUANTIDADE_PECAS"},
         .analyticForm = L::DateLabel, .addressedForm = L::DateLabel},
        {.report = "ppReport_Data", .headerHandler = "ppHeaderBand4BeforePrint", .detailHandler = "ppDetailBand4BeforePrint",
         .titleAnalytic = "Estoque Físico por Data de Produção (Analítico)",
         .titleSynthetic = "Estoque Físico por Data de Produção (Sintético)", .groups = {line},
         .extraColumns = {{"Data Produção", "DATA_PRODUCAO", nullptr, 18}}, .averageFormat = "#,0.0;-#,0.0",
         .analyticForm = L::LabelWeightN, .addressedForm = L::LabelWeightN},
        {.report = "ppReport_DataEmbalagem", .headerHandler = "ppHeaderBand14BeforePrint",
         .detailHandler = "ppDetailBand35BeforePrint",
         .titleAnalytic = "Estoque Físico por Data de Embalagem / Produção (Analítico)",
         .titleSynthetic = "Estoque Físico por Data de Embalagem / Produção (Sintético)", .groups = {line},
         .extraColumns = {{"Embalagem", "DATA_ETIQUETA", "dd/mm/yyyy", 14}, {"Produção", "DATA_PRODUCAO", "dd/mm/yyyy", 14}},
         .averageFormat = "#,0.0;-#,0.0", .analyticForm = L::LabelWeightN, .addressedForm = L::LabelWeightN},
        {.report = "ppReport_Camara", .headerHandler = "ppHeaderBand3BeforePrint", .detailHandler = "ppDetailBand3BeforePrint",
         .titleAnalytic = "Estoque Físico por Câmara (Analítico)", .titleSynthetic = "Estoque Físico por Câmara (Sintético)",
         .groups = {captioned("ID_CAMARA", "Câmara", "DESCRICAO_CAMARA")}, .analyticForm = L::DateLabel},
        {.report = "ppReport_Rastreabilidade", .headerHandler = "ppHeaderBand5BeforePrint",
         .detailHandler = "ppDetailBand5BeforePrint",
         .titleAnalytic = "Estoque Físico por Código de Rastreabilidade (Analítico)",
         .titleSynthetic = "Estoque Físico por Código de Rastreabilidade (Sintético)", .paper = P::A4Landscape,
         .groups = {captioned("SEQUENCIAL_LINHA", "Linha", "DESCRICAO_LINHA"), {.field = "CODIGO_PRODUTO", .totals = false}},
         .extraColumns = {{"Rastreabilidade", "RASTREABILIDADE", nullptr, 20}}, .piecesHead = "Pc",
         .piecesFields = {"QTD_PC_NAO_END", "QTD_PC_END", "QTD_PC"}, .averageFormat = "#,0.0;-#,0.0",
         .analyticForm = L::DateLabel, .addressedForm = L::DateLabel},
        {.report = "ppReport_Produto", .headerHandler = "ppHeaderBand6BeforePrint",
         .detailHandler = "ppDetailBand15BeforePrint", .titleAnalytic = kProductColumns[2].titleAnalytic,
         .titleSynthetic = kProductColumns[2].titleSynthetic, .family = F::ProductList,
         .groups = {{.field = "N_CODIGO_PRODUTO",
                     .header = {{.field = "CODIGO_PRODUTO", .width = 20, .head = "Produto"},
                                {.field = "DESCRICAO_PRODUTO", .width = 120, .head = "Descrição"}},
                     .outline = "DESCRICAO_PRODUTO"}},
         .piecesFields = {}, .analyticForm = L::LabelWeight, .addressedForm = L::LabelWeightN, .analyticTitled = false},
        {.report = "ppReport_Grupo", .headerHandler = "ppHeaderBand7BeforePrint", .detailHandler = "ppDetailBand18BeforePrint",
         .titleAnalytic = "Estoque Físico por Família e Grupo (Analítico)",
         .titleSynthetic = "Estoque Físico por Família e Grupo (Sintético)",
         .groups = {coded("CODIGO_FAMILIA", "Família:", "CODIGO_FAMILIA", "NOME_FAMILIA", "Nome Família"), group},
         .analyticForm = L::DateLabelDash, .addressedForm = L::DateLabelDash},
        {.report = "ppReport_TipoConservacao", .headerHandler = "ppHeaderBand8BeforePrint",
         .detailHandler = "ppDetailBand21BeforePrint", .titleAnalytic = "Estoque Físico por Tipo Conservação (Analítico)",
         .titleSynthetic = "Estoque Físico por Tipo Conservação (Sintético)",
         .groups = {coded("ID_TIPO_CONSERVACAO", "Tipo Conservação:", "ID_TIPO_CONSERVACAO", "DESC_TIPO_CONSERVACAO",
                          "Descrição Tipo Conservação")},
         .analyticForm = L::DateLabelDash, .addressedForm = L::DateLabelDash},
        {.report = "ppReport_LinhaAbate", .headerHandler = "ppHeaderBand9BeforePrint",
         .detailHandler = "ppDetailBand24BeforePrint", .titleAnalytic = "Estoque Físico por Classificação Abate (Analítico)",
         .titleSynthetic = "Estoque Físico por Classificação Abate (Sintético)",
         .groups = {captioned("CODIGO_LINHA", "Classificação Abate", "DESCRICAO_LINHA")},
         .analyticForm = L::DateLabelDash, .addressedForm = L::DateLabelDash},
        {.report = "ppReport_Nomenclatura", .headerHandler = "ppHeaderBand10BeforePrint",
         .detailHandler = "ppDetailBand27BeforePrint",
         .titleAnalytic = "Estoque Físico por Nomenclatura e Linha Produto (Analítico)",
         .titleSynthetic = "Estoque Físico por Nomenclatura e Linha Produto (Sintético)",
         .groups = {{.field = "NOMENCLATURA", .header = {{"Nomenclatura:"}, {.field = "NOMENCLATURA", .width = 120}},
                     .restartPages = true},
                    captioned("SEQUENCIAL_LINHA", "Linha", "DESCRICAO_LINHA")},
         .grandTotal = "TOTAL", .analyticForm = L::DateLabelDash, .addressedForm = L::DateLabelDash},
        {.report = "ppReport_LoteSeparacao", .headerHandler = "ppHeaderBand11BeforePrint",
         .detailHandler = "ppDetailBand30BeforePrint", .titleAnalytic = "Lote Separação (Analítico)",
         .titleSynthetic = "Lote Separação (Sintético)", .family = F::LotList,
         .groups = {{.field = "ETIQUETA_LOTE",
                     .header = {{"Lote:"}, {.field = "ETIQUETA_LOTE", .width = 30},
                                {.field = "CODIGO_PRODUTO", .width = 20, .head = "Produto"},
                                {.field = "DESCRICAO_PRODUTO", .width = 100, .head = "Descrição"}},
                     .outline = "ETIQUETA_LOTE"}},
         .piecesFields = {}, .analyticForm = L::LabelWeight, .addressedForm = L::LabelWeightN, .analyticTitled = false},
        {.report = "ppR_CamaraEnderecoSintetico", .headerHandler = "ppHeaderBand12BeforePrint",
         .titleAnalytic = "Estoque Físico por Câmara e Endereço (Sintético)",
         .titleSynthetic = "Estoque Físico por Câmara e Endereço (Sintético)", .paper = P::Letter,
         .family = F::AddressSynthetic, .groups = {chamber}, .piecesFields = {}, .grandTotal = "TOTAL:"},
        {.report = "ppR_CamaraEnderecoAnalitico", .headerHandler = "ppHeaderBand13BeforePrint",
         .titleAnalytic = "Estoque Físico por Câmara e Endereço (Analítico)",
         .titleSynthetic = "Estoque Físico por Câmara e Endereço (Analítico)", .paper = P::Letter,
         .family = F::AddressAnalytic,
         .groups = {chamber,
                    {.field = "CODIGO_PRODUTO", .header = {{"Produto:"}, {.field = "DESCRICAO_CODIGO_PRODUTO", .width = 150}},
                     .outline = "DESCRICAO_CODIGO_PRODUTO", .totalCaption = "Total Produto:"},
                    {.field = "DESCRICAO_ENDERECO", .totals = false, .spacer = 0.26},
                    {.field = "DESCRICAO_PALLET", .totals = false, .spacer = 0.53}},
         .piecesFields = {}, .grandTotal = "TOTAL:"},
        {.report = "ppReportAlmoxarifado", .headerHandler = "ppHeaderBand15BeforePrint",
         .detailHandler = "ppDetailBand38BeforePrint", .titleAnalytic = "Estoque Físico por Almoxarifado (Analítico)",
         .titleSynthetic = "Estoque Físico por Almoxarifado (Sintético)",
         .groups = {captioned("CODIGO_ALMOXARIFADO", "Almoxarifado", "NOME_ALMOXARIFADO")},
         .analyticForm = L::DateLabelDash, .addressedForm = L::DateLabelDash},
    };
}

} // namespace

// The span looks into a table that lives until the program ends and isn't changed after it is
// built, so callers may keep the span and references to its records.
std::span<const StockLayout> StockLayouts::all()
{
    // A local static is built once, on the first call, even when several threads arrive together.
    // It also avoids depending on the order in which other files' statics are set up.
    static const std::vector<StockLayout> layouts = makeLayouts();
    return layouts;
}

// Returns a reference into the constant table, so it stays valid for good. For example, validity
// false and sif true give the second row, with the SIF column at 105.04 and a validity place of
// -1, which hides that column.
const ProductColumns& StockLayouts::productColumns(bool validity, bool sif)
{
    // Both flags must match. No row has both set, so that pair runs through the loop without a
    // result.
    for (const ProductColumns& p : kProductColumns)
        if (p.validity == validity && p.sif == sif)
            return p;
    // Gives the row with neither column, index 3 - 1 = 2, so the caller gets usable places for
    // every pair of flags.
    return kProductColumns[std::size(kProductColumns) - 1];
}

// Hands out the stored record itself, not a copy, and doesn't return when the name is unknown, so
// callers need no check for a missing layout but must be ready for the exception.
const StockLayout& StockLayouts::find(std::string_view report)
{
    // Compares the text, not the pointers, and exactly: "ppReportAlmoxarifado" has no underscore,
    // while "ppReport_Linha" has one. The first match wins, so a second record under the same name
    // would never be found.
    for (const StockLayout& l : all())
        if (report == l.report)
            return l;
    // The exception carries both the kind of name and the name asked for, so a handler can tell
    // which lookup failed.
    throw UnknownName("stock report layout", report);
}

} // namespace est03
