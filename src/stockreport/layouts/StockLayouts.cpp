#include "stockreport/layouts/StockLayouts.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace est03 {

namespace {

using F = LayoutFamily;
using L = LabelForm;
using P = LayoutPaper;

// Group headers that read "<caption> <description>", the caption bold or not.
LayoutGroup captioned(const char* field, const char* caption, const char* description, bool bold = false)
{
    return {field, {{caption, nullptr, 0, bold}, {nullptr, description, 110}}};
}

// Group headers that read "<caption> <code> <name>".
LayoutGroup coded(const char* field, const char* caption, const char* code, const char* name)
{
    return {field, {{caption}, {nullptr, code, 14}, {nullptr, name, 100}}};
}

std::vector<StockLayout> makeLayouts()
{
    std::vector<StockLayout> v;
    auto add = [&v](StockLayout l) { v.push_back(std::move(l)); };
    const LayoutGroup line = captioned("SEQUENCIAL_LINHA", "Linha", "DESCRICAO_LINHA", true);

    add({"ppReport_Linha", "ppHeaderBand2BeforePrint", "ppDetailBand2BeforePrint",
         "Estoque Físico por Linha de Produto (Analítico)", "Estoque Físico por Linha de Produto (Sintético)", P::A4,
         F::StockBlock, {line}, {}, "Pçs", {"QTDE_NAO_ENDERECADAS", "QTDE_ENDERECADA", "QUANTIDADE"},
         "#,0.00;-#,0.00", "Total Geral", L::DateLabelDash, L::DateLabelDash});
    add({"ppReport_Contrato", "ppHeaderBand1BeforePrint", "ppDetailBand1BeforePrint",
         "Estoque Físico por Contrato (Analítico)", "Estoque Físico por Contrato (Sintético)", P::A4, F::StockBlock,
         {{"ID_ORDEM_VENDA",
           {{"Contrato"}, {nullptr, "ORDEM_VENDA", 50}, {"Ordem venda"}, {nullptr, "ID_ORDEM_VENDA", 16},
            {"Numero ref."}, {nullptr, "ORDEM_VENDA_NUMERO", 37.0, false, true}},
           true, false, false, "ORDEM_VENDA"}},
         {}, "Pçs", {"QTDE_NAO_ENDERECADAS", "QTDE_ENDERECADA", "QUANTIDADE_PECAS"}, "#,0.00;-#,0.00",
         "Total Geral", L::DateLabel, L::DateLabel});
    add({"ppReport_Data", "ppHeaderBand4BeforePrint", "ppDetailBand4BeforePrint",
         "Estoque Físico por Data de Produção (Analítico)", "Estoque Físico por Data de Produção (Sintético)", P::A4,
         F::StockBlock, {line}, {{"Data Produção", "DATA_PRODUCAO", nullptr, 18}}, "Pçs",
         {"QTDE_NAO_ENDERECADAS", "QTDE_ENDERECADA", "QUANTIDADE"}, "#,0.0;-#,0.0", "Total Geral", L::LabelWeightN,
         L::LabelWeightN});
    add({"ppReport_DataEmbalagem", "ppHeaderBand14BeforePrint", "ppDetailBand35BeforePrint",
         "Estoque Físico por Data de Embalagem / Produção (Analítico)",
         "Estoque Físico por Data de Embalagem / Produção (Sintético)", P::A4, F::StockBlock, {line},
         {{"Embalagem", "DATA_ETIQUETA", "dd/mm/yyyy", 14}, {"Produção", "DATA_PRODUCAO", "dd/mm/yyyy", 14}}, "Pçs",
         {"QTDE_NAO_ENDERECADAS", "QTDE_ENDERECADA", "QUANTIDADE"}, "#,0.0;-#,0.0", "Total Geral", L::LabelWeightN,
         L::LabelWeightN});
    add({"ppReport_Camara", "ppHeaderBand3BeforePrint", "ppDetailBand3BeforePrint",
         "Estoque Físico por Câmara (Analítico)", "Estoque Físico por Câmara (Sintético)", P::A4, F::StockBlock,
         {captioned("ID_CAMARA", "Câmara", "DESCRICAO_CAMARA")}, {}, "Pçs",
         {"QTDE_NAO_ENDERECADAS", "QTDE_ENDERECADA", "QUANTIDADE"}, "#,0.00;-#,0.00", "Total Geral", L::DateLabel,
         L::None});
    add({"ppReport_Rastreabilidade", "ppHeaderBand5BeforePrint", "ppDetailBand5BeforePrint",
         "Estoque Físico por Código de Rastreabilidade (Analítico)",
         "Estoque Físico por Código de Rastreabilidade (Sintético)", P::A4Landscape, F::StockBlock,
         {captioned("SEQUENCIAL_LINHA", "Linha", "DESCRICAO_LINHA"), {"CODIGO_PRODUTO", {}, false}},
         {{"Rastreabilidade", "RASTREABILIDADE", nullptr, 20}}, "Pc", {"QTD_PC_NAO_END", "QTD_PC_END", "QTD_PC"},
         "#,0.0;-#,0.0", "Total Geral", L::DateLabel, L::DateLabel});
    add({"ppReport_Produto", "ppHeaderBand6BeforePrint", "ppDetailBand15BeforePrint",
         "Estoque Físico por Produto e Data de Produção (Analítico)",
         "Estoque Físico por Produto e Data de Produção (Sintético)", P::A4, F::ProductList,
         {{"N_CODIGO_PRODUTO", {{nullptr, "CODIGO_PRODUTO", 20}, {nullptr, "DESCRICAO_PRODUTO", 120}}, true, false,
           false, "DESCRICAO_PRODUTO"}},
         {}, "Pçs", {}, "#,0.00;-#,0.00", "Total Geral", L::LabelWeight, L::LabelWeightN, false});
    add({"ppReport_Grupo", "ppHeaderBand7BeforePrint", "ppDetailBand18BeforePrint",
         "Estoque Físico por Família e Grupo (Analítico)", "Estoque Físico por Família e Grupo (Sintético)", P::A4,
         F::StockBlock,
         {coded("CODIGO_FAMILIA", "Família:", "CODIGO_FAMILIA", "NOME_FAMILIA"),
          [] {
              LayoutGroup g = coded("CODIGO_GRUPO", "Grupo:", "CODIGO_GRUPO", "NOME_GRUPO");
              g.keepTogether = true;
              return g;
          }()},
         {}, "Pçs", {"QTDE_NAO_ENDERECADAS", "QTDE_ENDERECADA", "QUANTIDADE"}, "#,0.00;-#,0.00", "Total Geral",
         L::DateLabelDash, L::DateLabelDash});
    add({"ppReport_TipoConservacao", "ppHeaderBand8BeforePrint", "ppDetailBand21BeforePrint",
         "Estoque Físico por Tipo Conservação (Analítico)", "Estoque Físico por Tipo Conservação (Sintético)", P::A4,
         F::StockBlock,
         {coded("ID_TIPO_CONSERVACAO", "Tipo Conservação:", "ID_TIPO_CONSERVACAO", "DESC_TIPO_CONSERVACAO")}, {},
         "Pçs", {"QTDE_NAO_ENDERECADAS", "QTDE_ENDERECADA", "QUANTIDADE"}, "#,0.00;-#,0.00", "Total Geral",
         L::DateLabelDash, L::DateLabelDash});
    add({"ppReport_LinhaAbate", "ppHeaderBand9BeforePrint", "ppDetailBand24BeforePrint",
         "Estoque Físico por Classificação Abate (Analítico)", "Estoque Físico por Classificação Abate (Sintético)",
         P::A4, F::StockBlock, {captioned("CODIGO_LINHA", "Classificação Abate", "DESCRICAO_LINHA")}, {}, "Pçs",
         {"QTDE_NAO_ENDERECADAS", "QTDE_ENDERECADA", "QUANTIDADE"}, "#,0.00;-#,0.00", "Total Geral",
         L::DateLabelDash, L::DateLabelDash});
    add({"ppReport_Nomenclatura", "ppHeaderBand10BeforePrint", "ppDetailBand27BeforePrint",
         "Estoque Físico por Nomenclatura e Linha Produto (Analítico)",
         "Estoque Físico por Nomenclatura e Linha Produto (Sintético)", P::A4, F::StockBlock,
         {{"NOMENCLATURA", {{"Nomenclatura:"}, {nullptr, "NOMENCLATURA", 120}}, true, false, true},
          captioned("SEQUENCIAL_LINHA", "Linha", "DESCRICAO_LINHA")},
         {}, "Pçs", {"QTDE_NAO_ENDERECADAS", "QTDE_ENDERECADA", "QUANTIDADE"}, "#,0.00;-#,0.00", "TOTAL",
         L::DateLabelDash, L::DateLabelDash});
    v.back().repeatGroupHeaders = false;   // its footers open a page without a header
    add({"ppReport_LoteSeparacao", "ppHeaderBand11BeforePrint", "ppDetailBand30BeforePrint",
         "Lote Separação (Analítico)", "Lote Separação (Sintético)", P::A4, F::LotList,
         {{"ETIQUETA_LOTE",
           {{"Lote:"}, {nullptr, "ETIQUETA_LOTE", 30}, {nullptr, "CODIGO_PRODUTO", 20},
            {nullptr, "DESCRICAO_PRODUTO", 100}},
           true, false, false, "ETIQUETA_LOTE"}},
         {}, "Pçs", {}, "#,0.00;-#,0.00", "Total Geral", L::LabelWeight, L::LabelWeightN, false});
    add({"ppR_CamaraEnderecoSintetico", "ppHeaderBand12BeforePrint", nullptr,
         "Estoque Físico por Câmara e Endereço (Sintético)", "Estoque Físico por Câmara e Endereço (Sintético)",
         P::Letter, F::AddressSynthetic,
         {{"DESCRICAO_CAMARA", {{"Câmara:"}, {nullptr, "DESCRICAO_CAMARA", 150}}}}, {}, "Pçs", {},
         "#,0.00;-#,0.00", "TOTAL:"});
    add({"ppR_CamaraEnderecoAnalitico", "ppHeaderBand13BeforePrint", nullptr,
         "Estoque Físico por Câmara e Endereço (Analítico)", "Estoque Físico por Câmara e Endereço (Analítico)",
         P::Letter, F::AddressAnalytic,
         {{"DESCRICAO_CAMARA", {{"Câmara:"}, {nullptr, "DESCRICAO_CAMARA", 150}}},
          {"CODIGO_PRODUTO", {{"Produto:"}, {nullptr, "DESCRICAO_CODIGO_PRODUTO", 150}}, true, false, false,
           "DESCRICAO_CODIGO_PRODUTO"},
          {"DESCRICAO_ENDERECO", {}, false, false, false, nullptr, 0.26},
          {"DESCRICAO_PALLET", {}, false, false, false, nullptr, 0.53}},
         {}, "Pçs", {}, "#,0.00;-#,0.00", "TOTAL:"});
    add({"ppReportAlmoxarifado", "ppHeaderBand15BeforePrint", "ppDetailBand38BeforePrint",
         "Estoque Físico por Almoxarifado (Analítico)", "Estoque Físico por Almoxarifado (Sintético)", P::A4,
         F::StockBlock, {captioned("CODIGO_ALMOXARIFADO", "Almoxarifado", "NOME_ALMOXARIFADO")}, {}, "Pçs",
         {"QTDE_NAO_ENDERECADAS", "QTDE_ENDERECADA", "QUANTIDADE"}, "#,0.00;-#,0.00", "Total Geral",
         L::DateLabelDash, L::DateLabelDash});
    return v;
}

} // namespace

std::span<const StockLayout> StockLayouts::all()
{
    static const std::vector<StockLayout> layouts = makeLayouts();
    return layouts;
}

const StockLayout& StockLayouts::find(std::string_view report)
{
    for (const StockLayout& l : all())
        if (report == l.report)
            return l;
    throw std::out_of_range("No stock report layout " + std::string(report));
}

} // namespace est03
