/*
 * Builds the table that ties the panel's filters to their controls, flags, help, header values,
 * in-lists and sentences, and hands out ordered views of it. rows() makes the table once; the
 * views pick the rows that have a given part and sort them by that part's own key, as pointers
 * into the table. The functions held in the rows read the FilterState given at the call, so the
 * table holds no filter values. The sentences also feed one header line whose row stands outside
 * the table.
 */
#include "stockreport/FilterTable.h"

#include <QStringList>

#include <algorithm>
#include <stdexcept>

#include "stockreport/FilterFlags.h"
#include "stockreport/FilterSentences.h"
#include "stockreport/layouts/HeaderFill.h"

namespace est03 {

namespace {

using S = FilterState;
using Field = FilterPanelModel::Field;
using Row = FilterTable::Row;
using Side = FilterTable::Side;
using Source = FilterTable::ListSource;

// Values as the header writes them.

// A date field's date; empty for an empty editor.
QString dateText(DateTime d)
{
    // Day 0 marks an empty editor, so it gives empty text instead of a date.
    return d.days() == 0 ? QString() : FilterSentences::day(d);
}

// A code with its caption, as the panel shows it.
QString coded(const QString& code, const QString& caption)
{
    return code + QStringLiteral(" - ") + caption;
}

// The header shows code and description as the state holds them, with no trimming and no test for
// 0. An unrestricted field therefore still prints "0 - " and its caption, where the sentence would
// be silent.
QString codedField(const FilterState& f, Field field)
{
    const FilterPanelModel::CodeFieldRow& row = FilterPanelModel::rowOf(field);
    return coded(f.*row.text, f.*row.description);
}

// The order of the rows here matters only where keys tie, as each view sorts by its own: stated
// for sentences, line and side for header values, line for options, key for in-lists. The address
// stands near the end but has stated 4, so its sentence comes after the chamber's 3 and before the
// contract's 5. A part left out of a row keeps that row out of the part's view.
std::vector<Row> makeRows()
{
    using Section = FilterTable::Section;
    // The inner function keeps the caption as a bare pointer and runs long after makeRows() has
    // returned, so the caption must be a string literal or live as long as the table.
    auto sentenceOf = [](const char* caption, Field field) {
        return [caption, field](const FilterState& f) { return FilterSentences::code(caption, f, field); };
    };
    auto codedOf = [](Field field) { return [field](const FilterState& f) { return codedField(f, field); }; };
    // C++ wants the named parts in the order Row declares them, though parts may be skipped. The
    // vector copies its rows out of this list, so whatever a Row holds must be copyable.
    return {
        {.controls = {{"cmbQuebra", &S::cmbQuebra}},
         .section = Section::Report,
         .flags = {{"--grouping", "N", FilterFlags::grouping}},
         .help = "Quebra (one of the groupings below)"},
        {.controls = {{"rgTipoRelatorio", &S::rgTipoRelatorio}},
         .section = Section::Report,
         .flags = {{"--analytic", nullptr, FilterFlags::analytic}},
         .help = "Opção Analítico: every box listed under its row (default Sintético)"},
        {.controls = {{"chkAgruparEnderecadas", &S::chkAgruparEnderecadas}},
         .section = Section::Report,
         .flags = {{"--addressed", nullptr, FilterFlags::check(&S::chkAgruparEnderecadas)}},
         .help = "Agrupar Etiquetas Endereçadas: boxes in a chamber listed apart"},
        {.controls = {{"rgOrdenacao", &S::rgOrdenacao}},
         .section = Section::Report,
         .flags = {{"--order", "code|name", FilterFlags::order}},
         .help = "Ordenação: by code (default) or alphabetical"},
        {.codeField = Field::Company,
         .flags = {{"--company", "N", FilterFlags::code(Field::Company)}},
         .help = "[Empresa] 0 for all",
         .matchesNothing = "no company",
         .sentence = sentenceOf("Empresa", Field::Company),
         .stated = 0},
        {.codeField = Field::Warehouse,
         .flags = {{"--warehouse", "N", FilterFlags::code(Field::Warehouse)}},
         .help = "[Almoxarifado] of the company",
         .header = {{"Almoxarifado:", "lblAlmoxarifado", 2, Side::Right, codedOf(Field::Warehouse)}},
         .sentence = sentenceOf("Almoxarifado", Field::Warehouse),
         .stated = 1},
        {.codeField = Field::Line,
         .flags = {{"--line", "CODE", FilterFlags::line}},
         .help = "[Linha de Produto]",
         .header = {{"Linha:", "lblLinha", 0, Side::Left, codedOf(Field::Line)}},
         .sentence = sentenceOf("Linha", Field::Line),
         .stated = 2},
        {.codeField = Field::Chamber,
         .flags = {{"--chamber", "N", FilterFlags::code(Field::Chamber)}},
         .help = "[Câmara] -1: boxes in no chamber",
         .header = {{"Câmara:", "lblCamara", 1, Side::Left, codedOf(Field::Chamber)}},
         .matchesNothing = "no chamber",
         .sentence = sentenceOf("Câmara", Field::Chamber),
         .stated = 3},
        {.codeField = Field::Contract,
         .flags = {{"--contract", "N", FilterFlags::code(Field::Contract)}},
         .help = "[Contrato] -1: boxes without sales order",
         .header = {{"Contrato:", "lblContrato", 2, Side::Left, codedOf(Field::Contract)}},
         .matchesNothing = "no sales order",
         .sentence = sentenceOf("Contrato", Field::Contract),
         .stated = 5},
        {.codeField = Field::Conservation,
         .flags = {{"--conservation", "N", FilterFlags::code(Field::Conservation)}},
         .help = "[Tipo Conservação]",
         .header = {{"Tipo Conservação:", "lblConservacao", 3, Side::Left, codedOf(Field::Conservation)}},
         .matchesNothing = "no conservation type",
         .sentence = sentenceOf("Tipo Conservação", Field::Conservation),
         .stated = 6},
        {.codeField = Field::Product,
         .flags = {{"--product", "N", FilterFlags::code(Field::Product)}},
         .help = "[Código Produto] of the line and conservation type",
         .header = {{"Produto:", "lblProduto", 4, Side::Left, codedOf(Field::Product)}},
         .sentence = sentenceOf("Produto", Field::Product),
         .stated = 7},
        {.controls = {{"ckbMixProduto", &S::ckbMixProduto}},
         .codeField = Field::Mix,
         .flags = {{"--mix", "N", FilterFlags::mix}},
         .help = "[Mix de Produto]",
         .header = {{"Mix de Produto:", "lblMixProduto", 0, Side::Right,
                     [](const FilterState& f) { return f.cabecalhoMixProduto; },
                     [](const FilterState& f) { return f.ckbMixProduto; }}},
         .inList = {{.key = 4, .source = Source::MixItems, .used = &S::vUtilizaFiltroMixProduto,
                     .header = &S::cabecalhoMixProduto}},
         .sentence =
             [](const FilterState& f) {
                 // The box decides, not the field: a code left in the mix field while
                 // ckbMixProduto is off says nothing. With the box on, code() still stays silent
                 // for 0.
                 return f.ckbMixProduto ? FilterSentences::code("Mix de Produto", f, Field::Mix) : QString();
             },
         .stated = 8},
        {.controls = {{"MemoSIF", &S::MemoSIF}},
         .flags = {{"--sif", "N,N..", FilterFlags::memoList(&S::MemoSIF)}},
         .help = "[SIF]",
         .header = {{"SIF:", "memoSIF", 3, Side::Right, [](const FilterState& f) { return f.cabecalhoSIF; }}},
         .inList = {{2, Source::Lines, &S::MemoSIF, true, &S::vUtilizaFiltroSIF, &S::cabecalhoSIF,
                     "SELECT CODIGO_SIF FROM KERVA_PCP.LOTE_ENTRADA WHERE CODIGO_SIF IS NOT NULL"}},
         .matchesNothing = "no box's SIF",
         .sentence = [](const FilterState& f) { return FilterSentences::list("SIF", f.MemoSIF); },
         .stated = 15},
        {.controls = {{"edtEspecieMovimento", &S::edtEspecieMovimento}},
         .flags = {{"--species", "S,S..", FilterFlags::memoList(&S::edtEspecieMovimento)}},
         .help = "[Espécie Movimento]",
         .header = {{"Espécie Movimento:", "memoEspecieMovimento", 4, Side::Right,
                     [](const FilterState& f) { return f.cabecalhoEspecieMovimento; }}},
         .inList = {{3, Source::Lines, &S::edtEspecieMovimento, false, &S::vUtilizaFiltroEspecieMovimento,
                     &S::cabecalhoEspecieMovimento,
                     "SELECT ESPECIE_MOVIMENTO FROM KERVA_PCP.LOTE_ENTRADA WHERE ESPECIE_MOVIMENTO IS NOT NULL"}},
         .matchesNothing = "no box's movement species",
         .sentence = [](const FilterState& f) { return FilterSentences::list("Espécies de movimento", f.edtEspecieMovimento); },
         .stated = 16},
        {.controls = {{"memoLoteAbate", &S::memoLoteAbate}},
         .flags = {{"--lots", "N,N..", FilterFlags::memoList(&S::memoLoteAbate)}},
         .help = "[Lote Abate]",
         .inList = {{1, Source::Lines, &S::memoLoteAbate, true, &S::vUtilizaFiltroLote, nullptr,
                     "SELECT NUMERO_LOTE FROM KERVA_PEC.LOTE_ABATE"}},
         .matchesNothing = "no slaughter lot",
         .sentence = [](const FilterState& f) { return FilterSentences::list("Lotes de abate", f.memoLoteAbate); },
         .stated = 14},
        {.controls = {{"chkTendal", &S::chkTendal},
                      {"chkDesossa", &S::chkDesossa},
                      {"chkMiudos", &S::chkMiudos},
                      {"chkSubProduto", &S::chkSubProduto}},
         .flags = {{"--types", "T,T..", FilterFlags::types}},
         .help = "[Tipo Produto] of tendal, desossa, miudos, subproduto",
         .sentence = FilterSentences::productTypes,
         .stated = 9},
        {.controls = {{"EdtDiasEstoqueIni", &S::EdtDiasEstoqueIni}, {"EdtDiasEstoqueFim", &S::EdtDiasEstoqueFim}},
         .flags = {{"--days", "MIN..MAX", FilterFlags::days}},
         .help = "[Dias Estoque]",
         .header = {{"Dias Estoque:", "lblDiasEstoque", 7, Side::Left,
                     [](const FilterState& f) { return f.EdtDiasEstoqueIni + QStringLiteral(" à ") + f.EdtDiasEstoqueFim; }}},
         .sentence =
             [](const FilterState& f) {
                 // The open range is known by its two default texts, and both must match: 0 to 30
                 // gives "Dias de estoque de 0 a 30", and 5 to 9999 is stated as well.
                 const bool all = f.EdtDiasEstoqueIni.trimmed() == QLatin1String("0")
                     && f.EdtDiasEstoqueFim.trimmed() == QLatin1String("9999");
                 return all ? QString()
                            : QStringLiteral("Dias de estoque de %1 a %2")
                                  .arg(f.EdtDiasEstoqueIni.trimmed(), f.EdtDiasEstoqueFim.trimmed());
             },
         .stated = 13},
        {.controls = {{"Chk_Periodo", &S::Chk_Periodo},
                      {"DT_Inicial", &S::DT_Inicial, &S::Chk_Periodo},
                      {"DT_Final", &S::DT_Final, &S::Chk_Periodo}},
         .flags = {{"--production", "D..D", FilterFlags::period(&S::Chk_Periodo, &S::DT_Inicial, &S::DT_Final)}},
         .help = "[Data Produção] period, DD/MM/YYYY..DD/MM/YYYY",
         .header = {{"Produção:", "lblProducao", 5, Side::Left,
                     [](const FilterState& f) { return dateText(f.DT_Inicial) + QStringLiteral(" a ") + dateText(f.DT_Final); },
                     [](const FilterState& f) { return f.Chk_Periodo; }}},
         .sentence = [](const FilterState& f) { return FilterSentences::period("Produção", f.Chk_Periodo, f.DT_Inicial, f.DT_Final); },
         .stated = 11},
        {.controls = {{"chk_dataEmbalagem", &S::chk_dataEmbalagem},
                      {"DT_EmbalagemInicio", &S::DT_EmbalagemInicio, &S::chk_dataEmbalagem},
                      {"DT_EmbalagemFim", &S::DT_EmbalagemFim, &S::chk_dataEmbalagem}},
         .flags = {{"--packing", "D..D", FilterFlags::period(&S::chk_dataEmbalagem, &S::DT_EmbalagemInicio, &S::DT_EmbalagemFim)}},
         .help = "[Data Embalagem] period, DD/MM/YYYY..DD/MM/YYYY",
         .header = {{"Embalagem:", "lblEmbalagem", 6, Side::Left,
                     [](const FilterState& f) {
                         // An empty editor leaves its side blank: no start and an end of
                         // 30/11/2026 give " a 30/11/2026". The period's box is tested by the next
                         // function, not here.
                         return dateText(f.DT_EmbalagemInicio) + QStringLiteral(" a ") + dateText(f.DT_EmbalagemFim);
                     },
                     [](const FilterState& f) { return f.chk_dataEmbalagem; }}},
         .sentence =
             [](const FilterState& f) {
                 return FilterSentences::period("Embalagem", f.chk_dataEmbalagem, f.DT_EmbalagemInicio, f.DT_EmbalagemFim);
             },
         .stated = 12},
        {.controls = {{"ckbDataBase", &S::ckbDataBase}, {"edtDataBase", &S::edtDataBase, &S::ckbDataBase}},
         .flags = {{"--base-date", "DD/MM/YYYY", FilterFlags::baseDate}},
         .help = "[Data Base] the stock as it stood that day",
         .header = {{"Data Base:", "lblDataBase", 1, Side::Right,
                     [](const FilterState& f) { return dateText(f.edtDataBase); },
                     [](const FilterState& f) { return f.ckbDataBase; }}},
         .sentence =
             [](const FilterState& f) {
                 // A date still held in edtDataBase does not count while the box is off; the
                 // sentence is then empty and drops out.
                 return f.ckbDataBase ? QStringLiteral("Estoque na data base ") + FilterSentences::day(f.edtDataBase) : QString();
             },
         .stated = 10},
        {.controls = {{"grpbxProducaoBloqueada", &S::grpbxProducaoBloqueada}},
         .flags = {{"--blocked", "list|exclude|only", FilterFlags::blocked}},
         .help = "[Produção Bloqueada]",
         .option = {{"chkBloqueada", "lblBloqueada", "", 6,
                     [](report::Component& box, report::Component& text, const FilterState& f) {
                         HeaderFill::exibe_producao_bloqueada(box, text, f.grpbxProducaoBloqueada);
                     }}},
         .sentence =
             [](const FilterState& f) {
                 // Index 0 lists all and so has nothing to state. The default also takes an index
                 // outside 0 to 2, which then adds no sentence.
                 switch (f.grpbxProducaoBloqueada) {
                 case 1: return QStringLiteral("Sem as caixas de produção bloqueada");
                 case 2: return QStringLiteral("Somente as caixas de produção bloqueada");
                 default: return QString();
                 }
             },
         .stated = 18},
        {.controls = {{"chkListarSomenteCaixasDisponivel", &S::chkListarSomenteCaixasDisponivel}},
         .flags = {{"--available-only", nullptr, FilterFlags::check(&S::chkListarSomenteCaixasDisponivel)}},
         .help = "[Listar Somente Caixas em Câmaras Disponíveis para Venda]",
         .option = {{"chkDisponivel", "lblDisponivel", "Listar Somente Caixas em Câmaras Disponíveis para Venda", 5,
                     [](report::Component& box, report::Component&, const FilterState& f) {
                         // The mark is assigned both ways, so a box checked before is cleared when
                         // the filter is off. The caption is fixed in the row, so the text
                         // component is left alone.
                         box.checked = f.chkListarSomenteCaixasDisponivel;
                     }}},
         .sentence =
             [](const FilterState& f) {
                 return f.chkListarSomenteCaixasDisponivel
                     ? QStringLiteral("Somente caixas em câmaras disponíveis para venda")
                     : QString();
             },
         .stated = 17},
        {.codeField = Field::Address,
         .flags = {{"--address", "N", FilterFlags::code(Field::Address)}},
         .help = "[Endereço] grouping 14",
         .header = {{"Endereço:", "lblEndereco", 8, Side::Left,
                     [](const FilterState& f) {
                         // The panel's visible flag picks the form: the structured address while
                         // it shows, otherwise the code field with its description.
                         return f.Pnl_EstruturaEndereco ? HeaderFill::structuredAddress(f)
                                                        : codedField(f, Field::Address);
                     },
                     nullptr, true}},
         .sentence = sentenceOf("Endereço", Field::Address),
         .stated = 4},
        // The chamber's structured address: its parts, printed with the address above.
        {.controls = {{"Edt_CamaraRua", &S::Edt_CamaraRua},
                      {"Edt_CamaraColuna", &S::Edt_CamaraColuna},
                      {"Edt_CamaraNivel", &S::Edt_CamaraNivel},
                      {"Edt_CamaraApto", &S::Edt_CamaraApto}},
         .flags = {{"--street", "T", FilterFlags::text(&S::Edt_CamaraRua)},
                   {"--column", "T", FilterFlags::text(&S::Edt_CamaraColuna)},
                   {"--level", "T", FilterFlags::text(&S::Edt_CamaraNivel)},
                   {"--apartment", "T", FilterFlags::text(&S::Edt_CamaraApto)}},
         .help = "[Rua, Coluna, Nível, Apto] grouping 14"},
    };
}

// The header's line of the restrictions no filter's value shows: a value of
// the header, but no filter of the panel.
const Row& restrictionsRow()
{
    // Static because headerValues() hands out this row's address. It has no sentence and stays out
    // of rows(), so a walk over the table meets filters only. Its condition builds the text once
    // more just to see whether it is empty.
    static const Row row{.header = {{"Restrições:", "memoRestricoes", 7, Side::Right, FilterTable::restrictionsNotShown,
                                     [](const FilterState& f) { return !FilterTable::restrictionsNotShown(f).isEmpty(); },
                                     false, true}}};
    return row;
}

// The rows that have a part (and the extra row, when given), ordered by a key of it.
template <typename Has, typename Key>
std::vector<const Row*> ordered(Has has, Key key, const Row* extra = nullptr)
{
    // The result points into the static table and, where it has the part, at extra, so extra must
    // outlive the result: a temporary row would leave a dangling pointer.
    std::vector<const Row*> out;
    for (const Row& r : FilterTable::rows())
        if (has(r))
            out.push_back(&r);
    if (extra && has(*extra))
        out.push_back(extra);
    // Stable, so equal keys keep the table's order, with the extra row last among its equals. The
    // keys read optional parts unchecked, so has must let through only rows that have the part.
    std::stable_sort(out.begin(), out.end(), [&key](const Row* a, const Row* b) { return key(*a) < key(*b); });
    return out;
}

// The order here is the order in which the sentence names the types, and the array's size is what
// tells that all are checked. The --types row lists the same four members as controls, so a new
// type goes in both places.
constexpr FilterTable::ProductType kProductTypes[] = {{&S::chkTendal, "tendal", "Tendal"},
                                                    {&S::chkDesossa, "desossa", "Desossa"},
                                                    {&S::chkMiudos, "miudos", "Miúdos"},
                                                    {&S::chkSubProduto, "subproduto", "Sub-Produto"}};

} // namespace

std::span<const FilterTable::ProductType> FilterTable::productTypes()
{
    return kProductTypes;
}

std::span<const Row> FilterTable::rows()
{
    // Made on the first call and const from then on, so the pointers the views hand out stay
    // valid. makeRows() must not reach rows() itself, as the static would be entered again while
    // it is being built; the functions stored in the rows may, since they run later.
    static const std::vector<Row> table = makeRows();
    return table;
}

// Finds the check box by comparing member pointers, not names: DT_Inicial has Chk_Periodo as
// enabledBy, and the control of its row that holds that same member is returned. get_if passes
// over members of other types, such as dates and texts. The result refers into row.controls, so
// the row must outlive it.
const FilterTable::Control& FilterTable::opener(const Row& row, const Control& control)
{
    for (const Control& c : row.controls)
        if (const auto* box = std::get_if<bool FilterState::*>(&c.member); box && *box == control.enabledBy)
            return c;
    // Reached when enabledBy is null or belongs to another row: a control and the box that opens
    // it must stand in the same row.
    throw std::logic_error(std::string("filter table: nothing opens ") + control.name);
}

// Only a header value counts as shown; a row with just an option is still stated here. That leaves
// product types, slaughter lots, available chambers and blocked production, in stated order.
// Tendal alone with blocked left out gives "Somente os tipos de produto: Tendal; Sem as caixas de
// produção bloqueada".
QString FilterTable::restrictionsNotShown(const FilterState& f)
{
    QStringList out;
    // The frame heads the header with the company, which has no value of the table's.
    for (const Row* row : sentences())
        if (!row->header && row->codeField != Field::Company)
            if (const QString text = row->sentence(f); !text.isEmpty())
                out << text;
    return out.join(QStringLiteral("; "));
}

std::vector<const Row*> FilterTable::headerValues(bool addressed)
{
    return ordered([addressed](const Row& r) { return r.header && (addressed || !r.header->addressedOnly); },
                   [](const Row& r) { return std::pair{r.header->line, r.header->side}; }, &restrictionsRow());
}

std::vector<const Row*> FilterTable::headerOptions()
{
    return ordered([](const Row& r) { return r.option.has_value(); }, [](const Row& r) { return r.option->line; });
}

// By key the order is lots 1, SIF 2, species 3, mix 4, whether or not the lists hold values.
std::vector<const Row*> FilterTable::inLists()
{
    return ordered([](const Row& r) { return r.inList.has_value(); }, [](const Row& r) { return r.inList->key; });
}

// An unset sentence converts to false, which leaves out rows such as the grouping.
// FilterSentences::of() and restrictionsNotShown() rely on this, as they call row->sentence
// without a check.
std::vector<const Row*> FilterTable::sentences()
{
    return ordered([](const Row& r) { return static_cast<bool>(r.sentence); }, [](const Row& r) { return r.stated; });
}

} // namespace est03
