// The report run's checks, IN-lists and dispatch on the hand-counted plant.
#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <functional>

#include "StockPlant.h"
#include "platform/db/Query.h"
#include "platform/ui/Guarded.h"
#include "platform/variant/Conversions.h"
#include "stockreport/ReportRun.h"
#include "stockreport/StockReport.h"
#include "stockreport/StockGrouping.h"
#include "support/RecordingMessageService.h"

using namespace est03;

namespace {

// Runs ReportRun over the StockPlant rows on either backend. A test fills a FilterState, hands it
// to run(), then checks the returned row count, the recorded messages, the control that got the
// focus and the fields the run wrote back into the state.
class ReportRunTest : public test::StockPlant {
protected:
    void SetUp() override
    {
        // A skip in the base SetUp returns from that function alone, so the recorder below is
        // installed even then. The test body is left out, but TearDown still runs.
        StockPlant::SetUp();
        messages = test::RecordingMessageService::install();
    }

    void TearDown() override
    {
        // The message service is global, so it is cleared here to keep this test's recorder from
        // serving the next test.
        ui::MessageService::setInstance(nullptr);
        StockPlant::TearDown();
    }

    // Runs once; the opened summary's row count, or -1 when the run stopped.
    int run(FilterState& f)
    {
        // The run works on the caller's own state, so whatever it wrote before an abort can still
        // be checked afterwards.
        ReportRun r(f);
        r.focus = [this](const QString& control) { focused = control; };
        try {
            // prepare() gives null for a grouping without a report, such as 16 below, so run()
            // must be given a grouping that has one.
            db::Query* q = &r.prepare()->summary();
            int rows = 0;
            for (q->first(); !q->eof(); q->next())
                ++rows;
            return rows;
        } catch (const ui::SilentAbort&) {
            // The value -1 tells a stopped run from one that finished with 0 rows. Another kind of
            // exception is not caught here and fails the test.
            return -1;
        }
    }

    std::string value(const std::string& sql)
    {
        // Reads through the fixture's own database, where the last run left its key rows. The
        // statement must yield a row, which COUNT(*) does even when nothing matches.
        db::Query q(&database);
        q.setSqlText(sql);
        q.open();
        return q.field(0).asString();
    }

    QStringList texts() const { return messages->texts(); }

    std::shared_ptr<test::RecordingMessageService> messages;
    QString focused;
};

DateTime daysAgo(double days)
{
    // Floor drops the time of day, so the result falls on midnight: at 45000.6, daysAgo(3) is
    // 44997.0.
    return DateTime(std::floor(DateTime::now().days()) - days);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, ReportRunTest, ::testing::Values(test::Backend::Sqlite, test::Backend::Postgres),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

TEST_P(ReportRunTest, RefusedRunsShowTheirMessageAndFocus)
{
    struct Case {
        const char* label;
        std::function<void(FilterState&)> set;
        const char* message;   // null: the run goes on
        // Compared for refused runs only; empty means that no control was given the focus.
        const char* focus;
    };
    const Case cases[] = {
        {"mix without code", [](FilterState& f) { f.ckbMixProduto = true; },
         "ATENÇÃO! É necessário informar o Mix de Produto. Por favor verifique.", ""},
        {"slaughter grouping with Miúdos", [](FilterState& f) {
             // Fields that a case leaves alone keep their defaults. Here those are chkTendal and
             // chkMiudos, and having the second beside the first is enough to refuse grouping 11.
             f.cmbQuebra = 11;
             f.chkDesossa = f.chkSubProduto = false;
         },
         "ATENÇÃO! A quebra por Classificação Abate só é possível para produtos do tipo Tendal.", ""},
        {"slaughter grouping without Tendal", [](FilterState& f) {
             f.cmbQuebra = 11;
             f.chkTendal = f.chkMiudos = f.chkSubProduto = false;
         },
         "ATENÇÃO! A quebra por Classificação Abate só é possível para produtos do tipo Tendal.", ""},
        {"slaughter grouping, Tendal alone", [](FilterState& f) {
             f.cmbQuebra = 11;
             f.chkDesossa = f.chkMiudos = f.chkSubProduto = false;
         },
         nullptr, ""},
        {"production period reversed", [](FilterState& f) {
             f.Chk_Periodo = true;
             f.DT_Inicial = daysAgo(3);
             f.DT_Final = daysAgo(5);
         },
         "Período de Produção inválido!", "DT_Inicial"},
        {"production period without its end", [](FilterState& f) {
             // DT_Final stays unset, which is refused with the same message and focus as a
             // reversed period.
             f.Chk_Periodo = true;
             f.DT_Inicial = daysAgo(3);
         },
         "Período de Produção inválido!", "DT_Inicial"},
        {"packing period reversed", [](FilterState& f) {
             f.chk_dataEmbalagem = true;
             f.DT_EmbalagemInicio = daysAgo(1);
             f.DT_EmbalagemFim = daysAgo(2);
         },
         "Período de Embalagem inválido!", "DT_EmbalagemInicio"},
        {"equal period ends pass", [](FilterState& f) {
             // Both ends on one day make a valid period: the check refuses an end before the
             // start, not an equal one.
             f.chk_dataEmbalagem = true;
             f.DT_EmbalagemInicio = f.DT_EmbalagemFim = daysAgo(2);
         },
         nullptr, ""},
        {"days start empty", [](FilterState& f) { f.EdtDiasEstoqueIni = " "; },
         "ATENÇÃO! É necessário informar a quantidade de Dias Estoque Inicial. Por favor verifique.",
         "EdtDiasEstoqueIni"},
        {"days end empty", [](FilterState& f) { f.EdtDiasEstoqueFim = ""; },
         "ATENÇÃO! É necessário informar a quantidade de Dias Estoque Final. Por favor verifique.", "EdtDiasEstoqueFim"},
        {"days reversed", [](FilterState& f) {
             f.EdtDiasEstoqueIni = "5";
             f.EdtDiasEstoqueFim = "4";
         },
         "ATENÇÃO! A quantidade de Dias Estoque Final não pode ser menor que a quantidade de Dias Estoque Inicial. Por "
         "favor verifique.",
         "EdtDiasEstoqueFim"},
        {"days equal", [](FilterState& f) { f.EdtDiasEstoqueIni = f.EdtDiasEstoqueFim = "5"; }, nullptr, ""},
        {"nomenclature grouping without stock", [](FilterState& f) {
             // No product of the plant answers to 9999. Groupings 12 and 14 stop on an empty
             // result, each with its own message, while the default grouping in the last case goes
             // through.
             f.cmbQuebra = 12;
             f.EdtProduto = "9999";
         },
         "Não existe dados para Impressão", ""},
        {"chamber-and-address grouping without stock", [](FilterState& f) {
             f.cmbQuebra = 14;
             f.EdtProduto = "9999";
         },
         "Atenção! Para os parâmetros informados não existe dados para ser impresso!", ""},
        {"line grouping without stock still runs", [](FilterState& f) { f.EdtProduto = "9999"; }, nullptr, ""},
    };
    // One database serves all the cases, so each pass takes a fresh state and clears what the pass
    // before recorded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        messages->boxes.clear();
        focused.clear();
        FilterState f;
        c.set(f);
        const int rows = run(f);
        if (c.message) {
            EXPECT_EQ(rows, -1);
            // Comparing the whole list also proves that a refused run shows one message and does
            // not go on to complain about something else.
            EXPECT_EQ(texts(), QStringList{c.message});
            EXPECT_EQ(focused, c.focus);
        } else {
            EXPECT_GE(rows, 0);
            EXPECT_TRUE(messages->boxes.empty()) << texts().join('|').toStdString();
        }
    }
}

TEST_P(ReportRunTest, ThePeriodSetsTheDaysEvenWhenTheRunStopsLater)
{
    FilterState f;
    f.Chk_Periodo = true;
    f.DT_Inicial = daysAgo(10);   // no end date: the period check stops the run
    EXPECT_EQ(run(f), -1);
    // The days run from the start date to today, 10 here, and are stored before the period check
    // aborts.
    EXPECT_EQ(f.EdtDiasEstoqueFim, "10");
}

TEST_P(ReportRunTest, MemosBecomeInListsAndHeaders)
{
    FilterState f;
    // The blank line is skipped silently, "abc" is reported and left out, and " 456" loses its
    // space. Two numbers remain, so key 2 gets two rows. A bad line warns without stopping the
    // run.
    f.MemoSIF = "123\n\nabc\n 456";
    f.edtEspecieMovimento = "";
    f.memoLoteAbate = "501";
    EXPECT_GE(run(f), 0);
    EXPECT_EQ(texts(), QStringList{"Campo Inválido: abc"});
    EXPECT_EQ(f.vUtilizaFiltroSIF, 1);
    EXPECT_EQ(f.cabecalhoSIF, "123, 456");
    EXPECT_EQ(f.vUtilizaFiltroEspecieMovimento, 0);
    EXPECT_EQ(f.cabecalhoEspecieMovimento, "<Todos>");
    EXPECT_EQ(f.vUtilizaFiltroLote, 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.CLAUSULA_IN WHERE CHAVE = 2"), "2");
    // A second run rebuilds the lists instead of adding to them.
    messages->boxes.clear();
    EXPECT_GE(run(f), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.CLAUSULA_IN WHERE CHAVE = 2"), "2");
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.CLAUSULA_IN WHERE CHAVE = 1"), "1");

    FilterState bad;
    bad.MemoSIF = "abc";
    messages->boxes.clear();
    EXPECT_GE(run(bad), 0);
    EXPECT_EQ(texts(), QStringList{"Campo Inválido: abc"});
    EXPECT_EQ(bad.vUtilizaFiltroSIF, 1);
    EXPECT_EQ(bad.cabecalhoSIF, "");
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.CLAUSULA_IN WHERE CHAVE = 2"), "0");
}

TEST_P(ReportRunTest, AMemoOfManyRefusedLinesWarnsOnce)
{
    // Ten thousand lines pasted, every other one no number.
    QStringList lines;
    // Odd i give x1, x3 and so on; even i give 1000, 1002 up to 10998. That is 5000 of each, with
    // no number twice.
    for (int i = 0; i < 10000; ++i)
        lines << (i % 2 ? QStringLiteral("x%1").arg(i) : QString::number(1000 + i));
    FilterState f;
    f.MemoSIF = lines.join('\n');
    EXPECT_GE(run(f), 0);
    // Asserted, not just expected, because front() below needs an element.
    ASSERT_EQ(messages->boxes.size(), 1u);
    const QString text = texts().front();
    EXPECT_TRUE(text.startsWith("Campo Inválido: x1\nx3\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("... (+4990)")) << text.toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.CLAUSULA_IN WHERE CHAVE = 2"), "5000");
}

TEST_P(ReportRunTest, TheMixFillsKeyFourAndItsHeader)
{
    FilterState f;
    f.ckbMixProduto = true;
    // Mix 1 holds products 1 and 3 of the plant, hence the two rows under key 4.
    f.edtMixProduto = "1";
    f.txtMixProduto = "PICANHA E FIGADO";
    EXPECT_GE(run(f), 0);
    EXPECT_EQ(f.vUtilizaFiltroMixProduto, 1);
    EXPECT_EQ(f.cabecalhoMixProduto, "1 - PICANHA E FIGADO");
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.CLAUSULA_IN WHERE CHAVE = 4"), "2");
}

TEST_P(ReportRunTest, TheBaseDateIsRefusedWhileAShippedBoxLacksItsExitDate)
{
    FilterState f;
    f.ckbDataBase = true;
    f.edtDataBase = daysAgo(1);
    f.Edt_Almoxarifado = " ";
    EXPECT_GE(run(f), 0);   // every shipped or cancelled box of the plant has its exit date
    EXPECT_EQ(f.Edt_Almoxarifado, "0");
    EXPECT_EQ(f.vUtilizaFiltroDataBase, 1);
    // Item 11 is the plant's shipped box. Clearing its exit date alone turns the run that has just
    // passed into a refused one.
    exec("UPDATE KERVA_PCP.LOTE_ENTRADA SET DATA_MOVIMENTACAO_SAIDA = NULL WHERE ID = 11");
    EXPECT_EQ(run(f), -1);
    EXPECT_EQ(texts(), QStringList{"OPERAÇÃO NÃO PERMITIDA!  Não é possivel utilizar a opção de Filtro por Data Base "
                                   "existem etiquetas expedidas ou canceladas sem registro no campo data movimentação "
                                   "saída"});
}

TEST_P(ReportRunTest, TheProductGroupingsDifferOnlyInTheirFlags)
{
    struct Case {
        int grouping;
        double sif, validity;
    };
    for (const Case& c : {Case{4, 0, 0}, Case{7, 0, 1}, Case{8, 1, 0}, Case{13, 0, 0}}) {
        SCOPED_TRACE(c.grouping);
        FilterState f;
        f.cmbQuebra = c.grouping;
        // Prepared directly, not through run(), because the flags are read from the summary's
        // parameters and no row is needed.
        ReportRun r(f);
        StockReport* report = r.prepare();
        ASSERT_NE(report, nullptr);
        db::Query* q = &report->summary();
        EXPECT_EQ(q->paramByName("AGRUPA_SIF").value().toDouble(), c.sif);
        EXPECT_EQ(q->paramByName("AGRUPA_VALIDADE").value().toDouble(), c.validity);
    }
    FilterState none;
    none.cmbQuebra = 16;
    EXPECT_EQ(ReportRun(none).prepare(), nullptr);
}

TEST_P(ReportRunTest, AnUnknownLineIsRefusedInItsField)
{
    FilterState f;
    // The plant's line codes are 10 and 20. A parse stopping at the first odd character would take
    // 5 from "5-"; the message must instead repeat the text as typed.
    for (const char* unknown : {"99", "abc", "5-", "0x10", "1e308"}) {
        SCOPED_TRACE(unknown);
        messages->boxes.clear();
        focused.clear();
        f.edLinha = unknown;
        EXPECT_EQ(run(f), -1);
        EXPECT_EQ(texts(), QStringList{QStringLiteral("Linha de Produto: a linha %1 não está cadastrada. Por favor "
                                                      "verifique.").arg(unknown)});
        EXPECT_EQ(focused, "edLinha");
    }
    f.edLinha = "10";
    EXPECT_GE(run(f), 0);
    // The state receives the line's sequence number, 1, not its code, 10. The five refusals before
    // have left nothing in the state that blocks a valid line.
    EXPECT_EQ(f.v_sequencialLinha, 1);
}
