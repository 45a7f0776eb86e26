// The stock reports laid out over the hand-counted plant: the totals they
// print, the label lists of an analytic run, the statements a run costs and
// the filter summary of the page header, read back from the laid-out pages.
#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <cmath>

#include "StockPlant.h"
#include "platform/db/Connection.h"
#include "platform/report/PageModel.h"
#include "platform/ui/Guarded.h"
#include "platform/variant/DisplayFormat.h"
#include "stockreport/ReportRun.h"
#include "stockreport/StockReport.h"
#include "stockreport/layouts/HeaderFill.h"
#include "support/PageText.h"
#include "support/RecordingMessageService.h"

namespace est03 {
namespace {

using report::Page;
using report::PageModel;
using report::Primitive;
using test::Family;
using test::lineAfter;
using test::linesAfter;
using test::textsOf;
using test::kAddress;
using test::kList;
using test::kNomenclature;
using test::kStockBlock;

// A test fills a FilterState, lets runOf build the run, calls prepare() for the report and pages()
// for the laid-out pages, then reads the printed texts back. Nothing is compared with the queries
// directly, so an error in the layout shows as well as one in the data.
class StockReportTest : public test::StockPlant {
protected:
    void SetUp() override
    {
        StockPlant::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be checked here
        // before going on.
        if (IsSkipped())
            return;
        messages = test::RecordingMessageService::install();
    }

    void TearDown() override
    {
        // The message service is one shared instance, so it is taken out again before the plant is
        // torn down. gtest calls TearDown after a skipped SetUp too, when none was installed.
        ui::MessageService::setInstance(nullptr);
        StockPlant::TearDown();
    }

    // A run whose headers take a fixed logo and user, so the only statements
    // while the pages are laid out are the report's own.
    std::unique_ptr<ReportRun> runOf(FilterState& f)
    {
        // The run goes on reading the caller's FilterState, so f must outlive it.
        // ASecondRunHidesWhatTheFirstShowed counts on this when it changes f between two prepares.
        auto run = std::make_unique<ReportRun>(f);
        run->setFrameSources({[] { return QImage(); }, [] { return QStringLiteral("EST03_TESTE"); }});
        return run;
    }

    // Lays out a report in one step for tests that need only the pages; the run ends with this
    // call.
    PageModel print(FilterState& f)
    {
        auto run = runOf(f);
        StockReport* report = run->prepare();
        // An ASSERT cannot be used in a function that returns a value, so a missing report is
        // recorded as a failure and an empty model goes back.
        EXPECT_NE(report, nullptr);
        return report ? report->pages() : PageModel();
    }

    // A running count for the connection; only the difference between two readings says anything.
    unsigned long long statements() { return database.connection().statementsRun(); }

    std::shared_ptr<test::RecordingMessageService> messages;
};

INSTANTIATE_TEST_SUITE_P(Backends, StockReportTest, ::testing::Values(test::Backend::Sqlite, test::Backend::Postgres),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

// family gives the caption of the grand total line and the places of boxes and kilos in it, which
// differ between the report layouts.
struct GroupingCase {
    int grouping;
    Family family;
    long long boxes;   // counted by hand from the plant's items
    double kilos;
    bool tendalOnly = false;
};

// In stock: items 1 to 8, 269 kg. The slaughter classification keeps the
// Tendal items (1, 2, 7, 8: 222 kg), the separation lot item 1 (10 kg), the
// chamber-and-address grouping the type 'E' items 1 to 6 (69 kg).
const std::vector<GroupingCase> kGroupings = {
    {0, kStockBlock, 8, 269},  {1, kStockBlock, 8, 269},   {2, kStockBlock, 8, 269},  {3, kStockBlock, 8, 269},
    {4, kList, 8, 269},        {5, kStockBlock, 8, 269},   {6, kStockBlock, 8, 269},  {7, kList, 8, 269},
    {8, kList, 8, 269},        {9, kStockBlock, 8, 269},   {10, kStockBlock, 8, 269}, {11, kStockBlock, 4, 222, true},
    {12, kNomenclature, 8, 269}, {13, kList, 1, 10},       {14, kAddress, 6, 69},     {15, kStockBlock, 8, 269},
};

TEST_P(StockReportTest, EveryReportPrintsTheHandCountedGrandTotals)
{
    // The same totals are expected in all three modes, since listing the labels must not change
    // what is summed.
    for (const GroupingCase& c : kGroupings)
        for (int mode : {1, 0, 2}) {   // synthetic, analytic, analytic with addressed lists
            SCOPED_TRACE("grouping " + std::to_string(c.grouping) + ", mode " + std::to_string(mode));
            FilterState f;
            f.cmbQuebra = c.grouping;
            f.rgTipoRelatorio = mode == 1 ? 1 : 0;
            f.chkAgruparEnderecadas = mode == 2;
            // The slaughter classification is run with only the Tendal group left on, hence the
            // smaller figures expected for grouping 11.
            if (c.tendalOnly)
                f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
            auto run = runOf(f);
            StockReport* report = run->prepare();
            ASSERT_NE(report, nullptr);
            const PageModel first = report->pages();
            // Laying out a second time has to start again from the first summary row; a report
            // that went on from the end would give a different number of pages.
            const PageModel again = report->pages();
            ASSERT_GE(first.pages.size(), 1u);
            EXPECT_EQ(first.pages.size(), again.pages.size());
            const std::vector<double> total = lineAfter(first, c.family.caption);
            // The kilos position is used as an index below, so a line that is too short has to
            // stop the test here.
            ASSERT_GT(total.size(), c.family.kilos);
            EXPECT_EQ(total[c.family.boxes], c.boxes);
            EXPECT_NEAR(total[c.family.kilos], c.kilos, 1e-9);
        }
}

// Checks the subtotals of each chamber, which the grand total alone would not show to be split
// correctly.
TEST_P(StockReportTest, TheSyntheticAddressReportTotalsEachChamber)
{
    FilterState f;
    f.cmbQuebra = 14;
    f.rgTipoRelatorio = 1;
    // Chamber 1: items 1 and 4 (2 boxes, 5 pieces, 30 kg); chamber 2: item 3; none: items 2, 5, 6.
    std::vector<std::vector<double>> chambers = linesAfter(print(f), QStringLiteral("Total Câmara:"));
    for (std::vector<double>& line : chambers) {
        ASSERT_EQ(line.size(), 4u);   // boxes, pieces, kilos, average
        // The average is dropped, so only boxes, pieces and kilos are compared.
        line.pop_back();
    }
    // Sorting makes the result independent of the order in which the chambers print.
    std::sort(chambers.begin(), chambers.end());
    // The three lines add up to 1 + 2 + 3 = 6 boxes and 15 + 30 + 24 = 69 kg, the grand total of
    // grouping 14.
    const std::vector<std::vector<double>> expected = {{1, 3, 15}, {2, 5, 30}, {3, 4, 24}};
    EXPECT_EQ(chambers, expected);
}

// Holds the cost of a run to a fixed number of statements per row, so an extra lookup while the
// pages are laid out fails the test.
TEST_P(StockReportTest, ASyntheticReportRunsNoDetailStatementAndAnAnalyticOnePerRowAndList)
{
    for (int mode : {1, 0, 2}) {
        SCOPED_TRACE(mode);
        FilterState f;
        f.rgTipoRelatorio = mode == 1 ? 1 : 0;
        f.chkAgruparEnderecadas = mode == 2;
        auto run = runOf(f);
        StockReport* report = run->prepare();
        ASSERT_NE(report, nullptr);
        int rows = 0;
        // The rows are counted before the first reading of the counter, so the walk is not charged
        // to the layout. It leaves the summary at its end, and pages() has to go back to the start
        // without running the query again.
        for (report->summary().first(); !report->summary().eof(); report->summary().next())
            ++rows;
        // With a single row, a cost per row could not be told from a fixed cost.
        ASSERT_GT(rows, 1);
        const unsigned long long before = statements();
        report->pages();
        // Nothing for a synthetic report, one list per row for an analytic one, two when the
        // addressed boxes are apart. Three rows would give 0, 3 and 6 statements.
        const unsigned long long perRow = mode == 1 ? 0 : mode == 0 ? 1 : 2;
        EXPECT_EQ(statements() - before, perRow * static_cast<unsigned long long>(rows));
    }
}

// Which captions appear depends on the report as well as on the option, so the cases include
// reports that keep a single list.
TEST_P(StockReportTest, AnalyticRowsListTheirLabelsUnderTheCaptionsTheOptionAsksFor)
{
    struct Case {
        int grouping;
        bool addressed;
        // Compared as whole texts: "Etiqueta" is not satisfied by "Etiquetas", nor "Endereçadas"
        // by "Não Endereçadas".
        QStringList present, absent;
    };
    const std::vector<Case> cases = {
        {0, false, {"Etiquetas", "Produção", "Etiqueta"}, {"Não Endereçadas", "Endereçadas"}},
        {0, true, {"Não Endereçadas", "Endereçadas"}, {"Etiquetas"}},
        {11, true, {"Não Endereçadas", "Endereçadas"}, {"Etiquetas"}},
        {5, true, {"Etiquetas"}, {"Não Endereçadas", "Endereçadas"}},   // the chamber report has one list
        {4, true, {"Endereçadas", "N.", "Peso"}, {"Etiquetas", "Não Endereçadas"}},   // no title on its list
        {13, true, {"Endereçadas"}, {"Etiquetas", "Não Endereçadas"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.grouping) + (c.addressed ? " addressed" : ""));
        FilterState f;
        f.cmbQuebra = c.grouping;
        f.rgTipoRelatorio = 0;
        f.chkAgruparEnderecadas = c.addressed;
        if (c.grouping == 11)
            f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
        QStringList all;   // the lists print in 7 pt, the page's column heads in 8
        // Picking by size keeps column heads of the same wording out of the comparison.
        for (const Page& p : print(f).pages)
            all << textsOf(p, 7);
        for (const QString& t : c.present)
            EXPECT_TRUE(all.contains(t)) << t.toStdString();
        for (const QString& t : c.absent)
            EXPECT_FALSE(all.contains(t)) << t.toStdString();
    }
    // Synthetic: no list at all.
    FilterState f;
    // An untouched FilterState prints the synthetic report by line.
    QStringList synthetic;
    for (const Page& p : print(f).pages)
        synthetic << textsOf(p, 7);
    EXPECT_FALSE(synthetic.contains("Etiquetas"));
    EXPECT_FALSE(synthetic.contains("Etiqueta"));
}

// Looks at single boxes where the totals cannot help: a box listed twice and another left out
// could still give the right sum.
TEST_P(StockReportTest, TheAnalyticListsHoldEveryBoxOfTheirRow)
{
    // Line report, analytic with addressed lists: items 2, 5, 6 have no
    // chamber (boxes 2, 5, 6); 1, 3, 4, 7, 8 are in a chamber (boxes 1, 3, 4, 7, 7).
    FilterState f;
    f.rgTipoRelatorio = 0;
    f.chkAgruparEnderecadas = true;
    const PageModel model = print(f);
    // A box line prints its production date and its number; count the numbers
    // printed right of a date in the lists.
    std::map<QString, int> printed;
    for (const Page& page : model.pages)
        for (size_t i = 0; i + 2 < page.items.size(); ++i)
            if (page.items[i].text.size() == 10 && page.items[i].text[2] == QLatin1Char('/')
                && page.items[i + 1].text == QStringLiteral("-"))
                ++printed[page.items[i + 2].text];
    // Number 7 is expected twice because items 7 and 8 carry the same one. Comparing the whole map
    // also catches a number that should not be there.
    const std::map<QString, int> expected = {{"1", 1}, {"2", 1}, {"3", 1}, {"4", 1}, {"5", 1}, {"6", 1}, {"7", 2}};
    EXPECT_EQ(printed, expected);
}

// The header's filter block for a run's filters, from the first page.
struct HeaderCase {
    const char* name;
    std::function<void(FilterState&)> set;
    QStringList present, absent;
};

// Checks both what the header must show and what it must hide, since a caption without its filter
// would mislead the reader.
TEST_P(StockReportTest, TheHeaderSummarisesTheFiltersOfTheRun)
{
    // Taken once and captured by value, so the filter and the expected text use the same day even
    // if midnight passes during the test.
    const double today = std::floor(DateTime::now().days());
    const auto date = [](double days) {
        return QString::fromStdString(formatDateTime("dd/mm/yyyy", DateTime(days), FormatSettings::library()));
    };
    const std::vector<HeaderCase> cases = {
        {"no filter",
         [](FilterState& f) {
             f.lblCamaraDescricao = "<Todas>";
             f.lblLinhaDescricao = "<Todas>";
         },
         {"0 - <Todas>", "0 à 9999", "Estoque em:", "<Todos>", "Estoque Físico por Linha de Produto (Sintético)",
          "Listar Caixas com produção \"Bloqueada\"", "EST03", "VALDORA Software"},
         {"Produção:", "Data Base:", "Embalagem:", "Mix de Produto:"}},
        {"production period",
         [today](FilterState& f) {
             // The stock days follow the period: ten days ago up to today prints as "0 à 10", and
             // the "Estoque em:" caption goes away.
             f.Chk_Periodo = true;
             f.DT_Inicial = DateTime(today - 10);
             f.DT_Final = DateTime(today);
         },
         {"Produção:", date(today - 10) + " a " + date(today), "0 à 10"},
         {"Estoque em:"}},
        {"base date",
         [today](FilterState& f) {
             f.ckbDataBase = true;
             f.edtDataBase = DateTime(today - 2);
         },
         {"Data Base:", date(today - 2)},
         {"Estoque em:"}},
        {"blocked left out", [](FilterState& f) { f.grpbxProducaoBloqueada = 1; }, {},
         {"Listar Caixas com produção \"Bloqueada\"", "Listar Caixas somente com produção \"Bloqueada\""}},
        {"blocked only", [](FilterState& f) { f.grpbxProducaoBloqueada = 2; },
         {"Listar Caixas somente com produção \"Bloqueada\""}, {}},
        {"SIF and species lists",
         [](FilterState& f) {
             // The SIF numbers come one per line and print on a single line, joined by a comma and
             // a blank.
             f.MemoSIF = "1234\n2468";
             f.edtEspecieMovimento = "PRD";
         },
         {"1234, 2468", "PRD"}, {}},
        {"mix",
         [](FilterState& f) {
             // Code and description print as one text, "1 - PICANHA E FIGADO".
             f.ckbMixProduto = true;
             f.edtMixProduto = "1";
             f.txtMixProduto = "PICANHA E FIGADO";
         },
         {"Mix de Produto:", "1 - PICANHA E FIGADO"}, {}},
        {"product report by grouping 8, analytic",
         [](FilterState& f) {
             // Groupings 7 and 8 both print a product report; 8 shows the SIF column and 7 the
             // validity date, each without the other's.
             f.cmbQuebra = 8;
             f.rgTipoRelatorio = 0;
         },
         {"Estoque Físico Produto, Data Produção e SIF (Analítico)", "SIF", "Dias Produção"}, {"Data Validade"}},
        {"product report by grouping 7",
         [](FilterState& f) { f.cmbQuebra = 7; },
         {"Estoque Físico Produto, Data Produção e Validade (Sintético)", "Data Validade"}, {"SIF"}},
        {"chamber and address, synthetic",
         [](FilterState& f) {
             f.cmbQuebra = 14;
             f.edt_empresa = "1";
             f.lbl_EmpresaDescricao = "FRIGO UM";
             f.Edt_Endereco = "0";
             f.lblEnderecoDescricao = "<Todos>";
         },
         {"Estoque Físico por Câmara e Endereço (Sintético)", "( 1 ) - FRIGO UM", "0 - <Todos>", "EST03_TESTE",
          "SALDO ESTOQUE"},
         {}},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        FilterState f;
        c.set(f);
        const PageModel model = print(f);
        // front() on an empty list is undefined, so a run without pages has to stop here.
        ASSERT_FALSE(model.pages.empty());
        const QStringList texts = textsOf(model.pages.front());
        for (const QString& t : c.present)
            EXPECT_TRUE(texts.contains(t)) << t.toStdString();
        for (const QString& t : c.absent)
            EXPECT_FALSE(texts.contains(t)) << t.toStdString();
    }
}

// Prepares the same run twice with the packing period taken off in between. The second header must
// hide a caption that the first one made visible.
TEST_P(StockReportTest, ASecondRunHidesWhatTheFirstShowed)
{
    FilterState f;
    f.chk_dataEmbalagem = true;
    f.DT_EmbalagemInicio = DateTime(std::floor(DateTime::now().days()) - 30);
    f.DT_EmbalagemFim = DateTime(std::floor(DateTime::now().days()));
    auto run = runOf(f);
    EXPECT_TRUE(textsOf(run->prepare()->pages().pages.front()).contains("Embalagem:"));
    f.chk_dataEmbalagem = false;
    EXPECT_FALSE(textsOf(run->prepare()->pages().pages.front()).contains("Embalagem:"));
}

// Works on the filter alone, so it needs neither plant nor backend.
TEST(StructuredAddress, EmptyPartsReadAsAll)
{
    FilterState f;
    f.Edt_CamaraRua = "A";
    f.Edt_CamaraNivel = "  ";
    EXPECT_EQ(HeaderFill::structuredAddress(f),
              QStringLiteral("Rua: A Coluna:  <Todas>  Nível:  <Todos>  Apto:  <Todos> "));
    f.Edt_CamaraColuna = "03";
    f.Edt_CamaraNivel = "2";
    f.Edt_CamaraApto = "1";
    EXPECT_EQ(HeaderFill::structuredAddress(f), QStringLiteral("Rua: A Coluna: 03 Nível: 2 Apto: 1"));
}

} // namespace
} // namespace est03
