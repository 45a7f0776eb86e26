// The stock report's figures on a plant counted by hand: every grouping's
// summary totals with and without filters, the detail lists under each
// summary row, and the handlers' departures, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "StockPlant.h"
#include "dbhelpers/U_KERVA.h"
#include "platform/db/DatabaseError.h"
#include "platform/variant/Conversions.h"
#include "stockreport/StockQueries.h"
#include "stockreport/UnknownName.h"

using namespace est03;
using namespace est03::db;

namespace {

// Sums over every row of one summary result. A summary without a not-addressed column leaves
// unaddressed at 0, so a 0 there can also mean that the query has no such figure.
struct Totals {
    long long boxes = 0;
    double weight = 0;
    long long unaddressed = 0;
};

// The tests here drive a query in the order a run does: prepare, then bindSummary, then open. A
// detail list is also given the summary query it hangs on, and that summary must stand on a row
// before the list is opened. IN-lists do not travel in FilterState: they are written by key
// beforehand, so a test has to reset them itself.
class StockQueriesTest : public test::StockPlant {
protected:
    // The grand totals of a grouping's summary query, as the run opens it.
    Totals summaryTotals(int grouping, const FilterState& f)
    {
        Query q(&database);
        // The pointer from grouping() is dereferenced unchecked, so callers must pass a number the
        // grouping table holds.
        const StockQuery& query = StockQueries::find(StockQueries::grouping(grouping)->summary);
        StockQueries::prepare(query, q, f);
        // A ChamberAddress query gets no bindSummary call, so its filters must take effect through
        // prepare and open alone.
        if (query.kind != StockQueryKind::ChamberAddress)
            StockQueries::bindSummary(query, q, f);
        q.open();
        Totals t;
        for (; !q.eof(); q.next()) {
            t.boxes += q.fieldByName("CAIXAS").asInteger();
            t.weight += q.fieldByName("PESO").asFloat();
            // findField gives null for a column the result lacks, so summaries with and without
            // the not-addressed count can share this loop.
            if (Field* n = q.findField("CAIXAS_NAO_END"))
                t.unaddressed += n->asInteger();
        }
        return t;
    }

    // Opens the summary query a detail list reads, bound as the run binds it.
    void openSummaryOf(const StockQuery& detail, Query& summary, const FilterState& f)
    {
        // The detail names its own summary, so the pair cannot drift apart in a test. bindSummary
        // is called here without the kind check of summaryTotals, so keep this helper to details
        // whose summary is bound that way.
        const StockQuery& s = StockQueries::find(detail.summary);
        StockQueries::prepare(s, summary, f);
        StockQueries::bindSummary(s, summary, f);
        // Leaves the summary open on its first row, which is the row a detail opened next will
        // link to.
        summary.open();
    }

    // Writes an IN-list as the run does and marks its filter in use.
    void inList(int key, const std::vector<Variant>& values)
    {
        // Clearing first makes the list hold just these values, whatever an earlier case wrote
        // under the key. The matching vUtilizaFiltro flag is not set in this body; each filter
        // case turns it on in its set function.
        LimpaClausulaIn(key);
        for (const Variant& v : values)
            InsereClausulaIn(key, v);
    }
};

FilterState noFilter()
{
    // Apart from the report type, the tests lean on the defaults of FilterState. They must let the
    // whole stock through, which the "no filter" case checks with 8 boxes and 269 kg.
    FilterState f;
    f.rgTipoRelatorio = 1;
    return f;
}

// A filter case: a name, what it changes, the IN-lists it writes, and the
// boxes and kilos of the items it keeps, counted from the plant's list.
struct FilterCase {
    const char* name;
    // Applied on top of noFilter(), so a case states only what differs from an unfiltered run.
    std::function<void(FilterState&)> set;
    // Pairs of list key and values. The cases use key 1 for slaughter lots, 2 for SIF numbers, 3
    // for species and 4 for the products of a mix.
    std::vector<std::pair<int, std::vector<Variant>>> lists;
    long long boxes;
    double weight;
    // The chamber-and-address expectation is the plain figure less the carcass figure: unfiltered,
    // 8 - 2 = 6 boxes and 269 - 200 = 69 kg. Cases that keep no carcass leave both fields at 0.
    long long carcassBoxes = 0;   // of them, type 'G' items, which the chamber-and-address grouping leaves out
    double carcassWeight = 0;
};

const std::vector<FilterCase>& filterCases()
{
    // The table is built once, but the dates inside the lambdas are worked out each time a case is
    // applied, so they follow the current day.
    static const std::vector<FilterCase> cases = {
        {"no filter (items 1-8; 7 and 8 alike)", [](FilterState&) {}, {}, 8, 269, 2, 200},
        {"company 1", [](FilterState& f) { f.edt_empresa = "1"; }, {}, 6, 257, 2, 200},
        {"contract -1", [](FilterState& f) { f.edContrato = "-1"; }, {}, 5, 242, 2, 200},
        {"contract 7", [](FilterState& f) { f.edContrato = "7"; }, {}, 3, 27},
        {"chamber -1", [](FilterState& f) { f.edCamara = "-1"; }, {}, 3, 24},
        {"chamber 101", [](FilterState& f) { f.edCamara = "101"; }, {}, 4, 230, 2, 200},
        {"Desossa only", [](FilterState& f) { f.chkTendal = f.chkMiudos = f.chkSubProduto = false; }, {}, 2, 35},
        {"days 0..4", [](FilterState& f) { f.EdtDiasEstoqueFim = "4"; }, {}, 4, 212, 2, 200},
        // Items are made at 06:00: a day's items belong to that day, whatever their time.
        {"days 2..2 (carcasses 7 and 8)", [](FilterState& f) { f.EdtDiasEstoqueIni = f.EdtDiasEstoqueFim = "2"; }, {},
         2, 200, 2, 200},
        {"production period ending on day 5 (items 1, 2, 3)", [](FilterState& f) {
             // floor() cuts the time off, so both bounds are midnights. If now is 1000.6, the
             // period runs from 990 to 995, and an item made at 06:00 on the last day stands at
             // 995.25. It must still count, so the end date has to cover its whole day.
             f.Chk_Periodo = true;
             f.DT_Inicial = DateTime(std::floor(DateTime::now().days()) - 10);
             f.DT_Final = DateTime(std::floor(DateTime::now().days()) - 5);
         },
         {}, 3, 37},
        // Labels are printed at 08:00: a packing period holds its last day whole.
        {"packing period ending on day 5 (items 1, 2, 3)", [](FilterState& f) {
             // The same bounds as the production period, tested against the printing time: with
             // now at 1000.6 a label of the last day stands at 995.33, past the bare end date of
             // 995, and still has to count.
             f.chk_dataEmbalagem = true;
             f.DT_EmbalagemInicio = DateTime(std::floor(DateTime::now().days()) - 10);
             f.DT_EmbalagemFim = DateTime(std::floor(DateTime::now().days()) - 5);
         },
         {}, 3, 37},
        {"blocked left out", [](FilterState& f) { f.grpbxProducaoBloqueada = 1; }, {}, 7, 249, 2, 200},
        {"blocked only", [](FilterState& f) { f.grpbxProducaoBloqueada = 2; }, {}, 1, 20},
        {"SIF 2468", [](FilterState& f) { f.vUtilizaFiltroSIF = 1; }, {{2, {Variant::real(2468)}}}, 3, 32},
        {"species TRF", [](FilterState& f) { f.vUtilizaFiltroEspecieMovimento = 1; }, {{3, {Variant::string("TRF")}}},
         1, 20},
        {"product mix 1", [](FilterState& f) { f.vUtilizaFiltroMixProduto = 1; },
         {{4, {Variant::real(1), Variant::real(3)}}}, 4, 34},
        {"slaughter lot 501", [](FilterState& f) { f.vUtilizaFiltroLote = 1; }, {{1, {Variant::real(501)}}}, 1, 10},
        {"available for sale", [](FilterState& f) { f.chkListarSomenteCaixasDisponivel = true; }, {}, 7, 254, 2, 200},
        {"warehouse 20", [](FilterState& f) { f.Edt_Almoxarifado = "20"; }, {}, 2, 12},
        {"conservation 2", [](FilterState& f) { f.edtConservacao = "2"; }, {}, 4, 47},
        {"base date 2.5 days ago (shipped 11 and released 12 count)", [](FilterState& f) {
             // Half a day off midnight puts the base date at noon: with now at 1000.6 it is 997.5.
             // The box count equals the unfiltered one, 8, though the items differ, so it is the
             // weight, 185 against 269 kg, that shows the base date was applied.
             f.ckbDataBase = true;
             f.vUtilizaFiltroDataBase = 1;
             f.edtDataBase = DateTime(std::floor(DateTime::now().days()) - 2.5);
         },
         {}, 8, 185, 1, 105},
    };
    return cases;
}

// The groupings whose summary keeps every item in stock (the slaughter
// classification keeps the Tendal items, the separation lot those made from
// a separation lot's pre-label).
const std::vector<int> kEveryItemGroupings = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 15};

} // namespace

// Every TEST_P of this fixture runs once per backend, and the backend's name becomes the end of
// the test name, so it must hold only characters that gtest accepts there.
INSTANTIATE_TEST_SUITE_P(Backends, StockQueriesTest, ::testing::Values(test::Backend::Sqlite, test::Backend::Postgres),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

// Crosses each filter case with each grouping that keeps the whole stock. However the rows are
// grouped, their sum has to be the same hand-counted figure, so a join that drops or doubles an
// item shows up as a wrong total.
TEST_P(StockQueriesTest, EveryGroupingTotalsTheHandCountedItemsUnderEachFilter)
{
    for (const FilterCase& c : filterCases()) {
        // The lists outlive a FilterState, so all four keys are emptied before each case.
        // Otherwise the SIF list of one case could still be there when a later one runs.
        for (int key = 1; key <= 4; ++key)
            LimpaClausulaIn(key);
        for (const auto& [key, values] : c.lists)
            inList(key, values);
        // A fresh filter per case keeps one case's settings out of the next.
        FilterState f = noFilter();
        c.set(f);
        for (int grouping : kEveryItemGroupings) {
            SCOPED_TRACE(std::string(c.name) + ", grouping " + std::to_string(grouping));
            const Totals t = summaryTotals(grouping, f);
            // Grouping 14 leaves the carcasses out. For company 1 that makes 6 - 2 = 4 boxes and
            // 257 - 200 = 57 kg.
            const bool onlyE = grouping == 14;
            EXPECT_EQ(t.boxes, c.boxes - (onlyE ? c.carcassBoxes : 0));
            // Weights are doubles added up row by row, and the order of adding changes with the
            // grouping, so they are compared with a tolerance.
            EXPECT_NEAR(t.weight, c.weight - (onlyE ? c.carcassWeight : 0), 1e-6);
        }
    }
}

// Covers the two groupings missing from kEveryItemGroupings, whose totals are smaller than the
// stock by design.
TEST_P(StockQueriesTest, NarrowGroupingsCountTheirOwnItems)
{
    FilterState f = noFilter();
    // Tendal only, as the run requires for the slaughter classification: 1, 2, 7, 8.
    f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
    Totals t = summaryTotals(11, f);
    EXPECT_EQ(t.boxes, 4);
    // The two carcasses weigh 200 kg and items 1 and 2 the other 22 kg.
    EXPECT_NEAR(t.weight, 222, 1e-6);
    // Only item 1 was made from a separation lot's pre-label.
    t = summaryTotals(13, noFilter());
    // This run takes a new noFilter(), because f still has the other three product groups switched
    // off.
    EXPECT_EQ(t.boxes, 1);
    EXPECT_NEAR(t.weight, 10, 1e-6);
}

// Reaches the same count by two routes: the not-addressed column of grouping 0, and the rows of
// the chamber summary whose chamber id is null.
TEST_P(StockQueriesTest, AnItemWithoutChamberCountsAsNotAddressed)
{
    // Items 2, 5 and 6 lie in no chamber.
    EXPECT_EQ(summaryTotals(0, noFilter()).unaddressed, 3);
    Query q(&database);
    const StockQuery& camara = StockQueries::find("Q_Camara");
    const FilterState f = noFilter();
    StockQueries::prepare(camara, q, f);
    StockQueries::bindSummary(camara, q, f);
    q.open();
    long long withoutChamber = 0;
    for (; !q.eof(); q.next())
        if (q.fieldByName("ID_CAMARA").isNull()) {
            // The leading blank belongs to the expected text; trimming it in the query would fail
            // here.
            EXPECT_EQ(q.fieldByName("DESCRICAO_CAMARA").asString(), " Sem Câmara");
            // Adds up instead of assigning, so the check holds whether the boxes without chamber
            // come in one row or in several.
            withoutChamber += q.fieldByName("CAIXAS").asInteger();
        }
    EXPECT_EQ(withoutChamber, 3);
}

// Where a detail list narrows to the whole key of its summary row, the list
// under each row holds exactly the row's boxes and kilos; with the addressed
// boxes apart, the two lists split the row.
TEST_P(StockQueriesTest, DetailListsHoldExactlyTheirSummaryRowsItems)
{
    // Only groupings whose detail list narrows to the full key of the row belong here. With a list
    // that is wider than its row the sums below could not match.
    for (int grouping : {0, 1, 5, 6, 15}) {
        for (bool apart : {false, true}) {
            SCOPED_TRACE("grouping " + std::to_string(grouping) + (apart ? ", addressed apart" : ""));
            const StockGrouping& g = *StockQueries::grouping(grouping);
            FilterState f = noFilter();
            f.cmbQuebra = grouping;
            f.rgTipoRelatorio = 0;
            f.chkAgruparEnderecadas = apart;
            // The summary is declared first and so destroyed last, after the two lists that were
            // given its address.
            Query summary(&database), analytic(&database), addressed(&database);
            StockQueries::prepare(StockQueries::find(g.summary), summary, f);
            StockQueries::bindSummary(StockQueries::find(g.summary), summary, f);
            // The list gets the summary before that is open. This is enough, because the row is
            // needed only when the list itself is opened inside the loop.
            StockQueries::prepare(StockQueries::find(g.analytic), analytic, f, &summary);
            // A grouping may have no addressed list; its name is then null and must not reach
            // find().
            if (g.addressed)
                StockQueries::prepare(StockQueries::find(g.addressed), addressed, f, &summary);
            summary.open();
            long long rows = 0;
            for (; !summary.eof(); summary.next(), ++rows) {
                // Closing and reopening makes the list pick up the key of the summary's current
                // row; left open it would still show the previous row. Each row of a detail list
                // is one box, so boxes are counted and only the weight is read.
                auto list = [](Query& q, Totals& t) {
                    q.close();
                    q.open();
                    for (; !q.eof(); q.next()) {
                        ++t.boxes;
                        t.weight += q.fieldByName("PESO").asFloat();
                    }
                };
                Totals a, e;
                list(analytic, a);
                // Without the split e stays at zero, so the analytic list alone has to account for
                // the whole row.
                if (apart && g.addressed)
                    list(addressed, e);
                EXPECT_EQ(a.boxes + e.boxes, summary.fieldByName("CAIXAS").asInteger());
                EXPECT_NEAR(a.weight + e.weight, summary.fieldByName("PESO").asFloat(), 1e-6);
                if (apart && g.addressed) {
                    // Checking each half against its own column catches a box that has moved to
                    // the wrong list, which the sum above would not notice.
                    EXPECT_EQ(a.boxes, summary.fieldByName("CAIXAS_NAO_END").asInteger());
                    EXPECT_EQ(e.boxes, summary.fieldByName("CAIXAS_END").asInteger());
                }
            }
            // An empty summary would skip every check in the loop and pass, so at least one row is
            // required.
            EXPECT_GT(rows, 0);
        }
    }
}

// Which blocks a handler leaves on, for the departures of the handler table
// and the edge cases of the filter binding.
TEST_P(StockQueriesTest, HandlersSwitchExactlyTheBlocksTheirFiltersAskFor)
{
    // Tells whether a block is on by its opening marker in the current SQL text. The search takes
    // in the characters on both sides of the name, so P_CAMARA is not found inside P_SEM_CAMARA or
    // P_PESQUISA_CAMARA_RUA.
    auto isOn = [](const Query& q, const std::string& block) {
        return q.sqlText().find("/*" + block + "(I)*/") != std::string::npos;
    };
    struct Case {
        const char* label;
        const char* query;
        std::function<void(FilterState&)> set;
        // Blocks that must be on and blocks that must be off. A block in neither list is not
        // checked by the case.
        std::vector<std::string> on, off;
    };
    // For contract and chamber, -1 asks for the items without one, while 0 and -2 switch neither
    // block on. The cases at -2 keep a test such as "below zero" from standing in for "equal to
    // -1".
    const std::vector<Case> cases = {
        {"contract 0", "Q_Linha", [](FilterState& f) { f.edContrato = "0"; }, {}, {"P_CONTRATO", "SEM_CONTRATO"}},
        {"contract -1", "Q_Linha", [](FilterState& f) { f.edContrato = "-1"; }, {"SEM_CONTRATO"}, {"P_CONTRATO"}},
        {"contract -2", "Q_Linha", [](FilterState& f) { f.edContrato = "-2"; }, {}, {"P_CONTRATO", "SEM_CONTRATO"}},
        {"chamber 0", "Q_Linha", [](FilterState& f) { f.edCamara = "0"; }, {}, {"P_CAMARA", "P_SEM_CAMARA"}},
        {"chamber -1", "Q_Linha", [](FilterState& f) { f.edCamara = "-1"; }, {"P_SEM_CAMARA"}, {"P_CAMARA"}},
        {"chamber -2", "Q_Linha", [](FilterState& f) { f.edCamara = "-2"; }, {}, {"P_CAMARA", "P_SEM_CAMARA"}},
        {"alphabetical", "Q_Linha", [](FilterState& f) { f.rgOrdenacao = 1; }, {"P_ORDER_DESCRICAO"},
         {"P_ORDER_CODIGO"}},
        {"validity by code", "Q_Produto", [](FilterState& f) { f.cmbQuebra = 7; }, {"P_ORDER_VALIDADECOD"},
         {"P_ORDER_CODIGO", "P_ORDER_DESCRICAO", "P_ORDER_VALIDADEDESC"}},
        {"validity alphabetical", "Q_Produto",
         [](FilterState& f) {
             // Groupings 7 and 8 share Q_Produto, so the grouping number must be set for the
             // handler to choose the validity order. rgOrdenacao then decides between code and
             // alphabetical within it.
             f.cmbQuebra = 7;
             f.rgOrdenacao = 1;
         },
         {"P_ORDER_VALIDADEDESC"}, {"P_ORDER_CODIGO", "P_ORDER_DESCRICAO", "P_ORDER_VALIDADECOD"}},
        {"product by SIF orders by code", "Q_Produto", [](FilterState& f) { f.cmbQuebra = 8; }, {"P_ORDER_CODIGO"},
         {"P_ORDER_VALIDADECOD"}},
        {"date-keyed detail ignores the panel period", "Q_DataAna", [](FilterState& f) { f.Chk_Periodo = true; },
         {"P_DATA"}, {}},
        {"warehouse detail ignores the panel line", "Q_AlmoxarifadoAna",
         [](FilterState& f) {
             // Both line fields are filled, so the filter would be in use elsewhere. The block
             // must stay off because this list is narrowed by the warehouse of its row.
             f.edLinha = "10";
             f.v_sequencialLinha = 1;
         },
         {"P_ALMOXARIFADO"}, {"P_LINHA"}},
        {"addressed apart: analytic without chamber", "Q_ContratoAna",
         [](FilterState& f) { f.chkAgruparEnderecadas = true; }, {"P_QUEBRA_ENDERECAMENTO"}, {}},
        {"chamber list never split", "Q_CamaraAna", [](FilterState& f) { f.chkAgruparEnderecadas = true; }, {},
         {"P_QUEBRA_ENDERECAMENTO"}},
        {"chamber-and-address: lots too", "Q_CamaraEndereco", [](FilterState& f) { f.vUtilizaFiltroLote = 1; },
         {"P_ORDER_CODIGO", "P_LOTE_ABATE"}, {}},
        {"structured address: blank parts stay off", "Q_CamaraEndereco",
         [](FilterState& f) {
             // A part with text between blanks switches its block on. One made of blanks only
             // stays off, as does the column, which is never set.
             f.Pnl_EstruturaEndereco = true;
             f.Edt_CamaraRua = " r1 ";
             f.Edt_CamaraNivel = "  ";
         },
         {"P_PESQUISA_CAMARA_RUA"}, {"P_PESQUISA_CAMARA_NIVEL", "P_PESQUISA_CAMARA_COLUNA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        FilterState f = noFilter();
        c.set(f);
        const StockQuery& query = StockQueries::find(c.query);
        Query summary(&database), q(&database);
        // A detail needs an open summary to take its key from. For a summary query the object
        // stays unopened and is merely passed along.
        if (query.isDetail())
            openSummaryOf(query, summary, f);
        StockQueries::prepare(query, q, f, &summary);
        if (!query.isDetail() && query.kind != StockQueryKind::ChamberAddress)
            StockQueries::bindSummary(query, q, f);
        // The blocks are read only after the open, because a detail applies its filters at that
        // moment and not in prepare.
        q.open();
        for (const std::string& b : c.on)
            EXPECT_TRUE(isOn(q, b)) << b;
        for (const std::string& b : c.off)
            EXPECT_FALSE(isOn(q, b)) << b;
        // A summary must end up with exactly one sort block. This catches a second one left on
        // even when the case does not name it in its off list.
        if (!query.isDetail()) {
            int orders = 0;
            for (const char* b : {"P_ORDER_CODIGO", "P_ORDER_DESCRICAO", "P_ORDER_VALIDADECOD", "P_ORDER_VALIDADEDESC"})
                orders += isOn(q, b) ? 1 : 0;
            EXPECT_EQ(orders, 1);
        }
    }
}

// Runs one Query twice with no second prepare, so bindSummary alone has to take back what the
// first run switched on.
TEST_P(StockQueriesTest, ASecondRunWithFewerFiltersLeavesNoBlockOrParameterBehind)
{
    FilterState f = noFilter();
    f.Edt_Almoxarifado = "10";
    f.chk_dataEmbalagem = true;
    f.DT_EmbalagemInicio = DateTime(std::floor(DateTime::now().days()) - 100);
    f.DT_EmbalagemFim = DateTime(std::floor(DateTime::now().days()) + 1);
    Query q(&database);
    const StockQuery& linha = StockQueries::find("Q_Linha");
    StockQueries::prepare(linha, q, f);
    StockQueries::bindSummary(linha, q, f);
    q.open();
    // Closing does not reset the text or the parameters, and this is the state the second binding
    // has to start from.
    q.close();
    // "0" means no warehouse filter; the field is not blanked.
    f.Edt_Almoxarifado = "0";
    f.chk_dataEmbalagem = false;
    StockQueries::bindSummary(linha, q, f);
    q.open();
    long long boxes = 0;
    for (; !q.eof(); q.next())
        boxes += q.fieldByName("CAIXAS").asInteger();
    // All eight items are back, so neither old filter still narrows the result. The parameter
    // lookups below then check that nothing was merely left there unused.
    EXPECT_EQ(boxes, 8);
    EXPECT_EQ(q.params().find("P_ALMOXARIFADO"), nullptr);
    EXPECT_EQ(q.params().find("P_DATA_EMBALAGEM_INI"), nullptr);
}

// A contract row without sales order lists the boxes without one; the
// traceability rows link by their own code or its absence.
TEST_P(StockQueriesTest, DetailsLinkToTheRowsKeyEvenWhenItIsEmpty)
{
    FilterState f = noFilter();
    f.rgTipoRelatorio = 0;
    for (const char* name : {"Q_ContratoAna", "Q_RastreabilidadeAna"}) {
        SCOPED_TRACE(name);
        const StockQuery& detail = StockQueries::find(name);
        Query summary(&database), q(&database);
        openSummaryOf(detail, summary, f);
        StockQueries::prepare(detail, q, f, &summary);
        // The key column depends on how the detail is linked: by the row's traceability code when
        // it has kTraceFromRow, otherwise by the sales order.
        const char* key = detail.has(kTraceFromRow) ? "RASTREABILIDADE_ORIGINAL" : "ID_ORDEM_VENDA";
        bool sawEmpty = false;
        for (; !summary.eof(); summary.next()) {
            if (!summary.fieldByName(key).asString().empty())
                continue;
            sawEmpty = true;
            q.close();
            q.open();
            long long boxes = 0;
            for (; !q.eof(); q.next())
                ++boxes;
            EXPECT_EQ(boxes, summary.fieldByName("CAIXAS").asInteger());
        }
        // Makes sure the plant really gave a row with an empty key; without one the loop would
        // have checked nothing.
        EXPECT_TRUE(sawEmpty);
    }
}

// A bad text surfaces at two different moments: while a summary is bound, and for a detail only
// when it is opened.
TEST_P(StockQueriesTest, TextsThatAreNoNumbersStopTheOpenExceptTheNomenclatureDays)
{
    FilterState f = noFilter();
    f.edCamara = "5-";
    Query q(&database);
    const StockQuery& linha = StockQueries::find("Q_Linha");
    StockQueries::prepare(linha, q, f);
    EXPECT_THROW(StockQueries::bindSummary(linha, q, f), ConversionError);   // the run's binding

    FilterState days = noFilter();
    days.rgTipoRelatorio = 0;
    // The flag says whether the open must fail. The nomenclature list is the one that puts up with
    // unreadable stock days.
    for (const auto& [name, throws] : {std::pair{"Q_NomenclaturaAna", false}, std::pair{"Q_LinhaAna", true},
                                       std::pair{"Q_ContratoAna", true}}) {
        SCOPED_TRACE(name);
        const StockQuery& detail = StockQueries::find(name);
        Query summary(&database), list(&database);
        // The summary is opened with the good filter, so any error further down comes from the
        // detail.
        openSummaryOf(detail, summary, days);
        FilterState bad = days;
        bad.EdtDiasEstoqueIni = "abc";
        bad.EdtDiasEstoqueFim = "";
        // Starts again from the good filter, so the stock days are valid here and only the chamber
        // text can cause the throw.
        if (std::string(name) == "Q_ContratoAna") {   // the handler's own chamber step
            bad = days;
            bad.edCamara = "5-";
        }
        StockQueries::prepare(detail, list, bad, &summary);
        if (throws) {
            EXPECT_THROW(list.open(), ConversionError);
            // A failed open must leave the query closed.
            EXPECT_FALSE(list.isActive());
        } else {
            EXPECT_NO_THROW(list.open());
            // The empty end day falls back to 9999, so the nomenclature list runs with an open
            // upper end.
            EXPECT_DOUBLE_EQ(list.paramByName("P_DIA_ESTOQUE_FIM").value().toDouble(), 9999);
        }
    }
}

// Needs no database, so it is a plain TEST and runs once, not per backend.
TEST(StockQueryTable, EveryQueryHasItsTemplateAndEveryGroupingItsQueries)
{
    std::set<std::string> names;
    for (const StockQuery& q : StockQueries::handlers()) {
        EXPECT_EQ(std::string(q.handler), std::string(q.name) + "BeforeOpen");
        EXPECT_NE(StockQueries::templateText(q).find("SELECT"), std::string::npos) << q.name;
        names.insert(q.name);
    }
    // Names are gathered in a set, so a duplicate would lower the count. Adding or removing a
    // query means changing this number.
    EXPECT_EQ(names.size(), 39u);
    // Comparing addresses shows that the handler name and the lower-case query name lead to the
    // same table entry, not to an equal copy.
    EXPECT_EQ(&StockQueries::find("Q_DataAnaBeforeOpen"), &StockQueries::find("q_dataana"));
    for (const StockGrouping& g : StockQueries::groupings())
        for (const char* q : {g.summary, g.analytic, g.addressed})
            if (q) {
                EXPECT_TRUE(names.count(q)) << q;
                if (q != g.summary) {
                    // A detail reads its key from the summary it names, so that has to be the
                    // summary its grouping opens. The names are C strings, hence the comparison by
                    // content.
                    EXPECT_STREQ(StockQueries::find(q).summary, g.summary);
                }
            }
    EXPECT_THROW(StockQueries::find("Q_Nada"), UnknownName);
}
