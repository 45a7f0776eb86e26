// The SQL front-end's cost: translating the largest stock template (cold and
// from the cache), and a translated stock detail statement against the same
// statement written by hand for SQLite, at 10^5 stock items.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "CorpusText.h"
#include "RatioReporter.h"
#include "dbhelpers/U_KERVA.h"
#include "hostdb/DemoPlant.h"
#include "hostdb/HostDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"
#include "platform/db/SqlParameterScanner.h"
#include "stockreport/FilterState.h"
#include "stockreport/StockQueries.h"

using namespace est03;
using namespace est03::db;

namespace {

// One plant for the whole run: main() builds it before the benchmarks and removes it after them,
// and each benchmark opens its own connection to it.
const std::string kFile = (std::filesystem::temp_directory_path() / "est03-bench-frontend.db").string();

const std::vector<std::string> kBlocks = {
    "P_LINHA", "P_CONTRATO", "SEM_CONTRATO", "P_CAMARA", "P_SEM_CAMARA", "P_DATA", "P_CODIGO_EMPRESA",
    "P_ALMOXARIFADO", "P_QUEBRA_ENDERECAMENTO", "P_LOTE_ABATE", "P_ESPECIE_MOVIMENTO", "P_MIX_PRODUTO",
    "P_DATA_BASE", "P_ID_TIPO_CONSERVACAO", "P_DISPONIVEL_VENDA", "P_DATA_EMBALAGEM", "P_ENDERECO_ALMOXARIFADO",
    "P_PESQUISA_CAMARA_RUA", "P_PESQUISA_CAMARA_COLUNA", "P_PESQUISA_CAMARA_NIVEL", "P_PESQUISA_CAMARA_APTO"};

// The chamber-and-address template with every filter block on and one ordering.
ScannedSql largestTemplate()
{
    Query q;
    q.setSqlText(stockTemplate("Q_CamaraEndereco"));
    // A single block is switched off; the others stay as the template has them. The Query needs no
    // Database, since switching and scanning work on its text.
    HabilitaBlocoSQL(q, {"P_ORDER_DESCRICAO"}, false);
    return scanParameters(q.sqlText());
}

// Calls the front-end itself rather than Connection::translate, which bypasses the connection's
// cache, so each iteration pays for a full translation.
void TranslateLargestTemplateCold(benchmark::State& state)
{
    Connection* conn = Engine::instance().openConnection(ConnectionParams({"DATABASE=" + kFile}));
    const SqlFrontEnd& frontEnd = conn->frontEnd();
    const ScannedSql scanned = largestTemplate();
    // One type per scanned name, in the same order. Real matches the setAsFloat bindings used for
    // the stock statements.
    const std::vector<ParamType> types(scanned.names.size(), ParamType::Real);
    for (auto _ : state)
        benchmark::DoNotOptimize(frontEnd.translate({scanned.text, scanned.names, types}));
    Engine::instance().closeConnection(conn);
}

// Asks the connection instead of its front-end: the first iteration fills the cache and the later
// ones measure the lookup.
void TranslateLargestTemplateCached(benchmark::State& state)
{
    Connection* conn = Engine::instance().openConnection(ConnectionParams({"DATABASE=" + kFile}));
    const ScannedSql scanned = largestTemplate();
    const std::vector<ParamType> types(scanned.names.size(), ParamType::Real);
    for (auto _ : state)
        benchmark::DoNotOptimize(conn->translate({scanned.text, scanned.names, types}));
    Engine::instance().closeConnection(conn);
}

// Opens a query once per product, as the detail band does once per summary row.
void runPerProduct(benchmark::State& state, Query& q)
{
    long long product = 0;
    for (auto _ : state) {
        q.close();
        // Products go round from 1 to 40: iteration 0 reads product 1, iteration 39 product 40,
        // iteration 40 product 1 again. The other parameters must be bound beforehand, as this is
        // the one changed between opens.
        q.paramByName("P_SEQUENCIAL_PRODUTO").setAsFloat(static_cast<double>(product++ % 40 + 1));
        q.open();
        for (; !q.eof(); q.next())
            benchmark::DoNotOptimize(q.field(0).value());
    }
}

void DetailTranslated(benchmark::State& state)
{
    Database db;
    db.setParams(ConnectionParams({"DATABASE=" + kFile}));
    Query q(&db);
    q.setSqlText(stockTemplate("Q_ContratoAna"));
    HabilitaBlocoSQL(q, kBlocks, false);
    // Bound once, outside the measured loop, so that an iteration costs one binding here as it
    // does in DetailHandWritten.
    for (const char* one : {"P_TENDAL", "P_DESOSSA", "P_MIUDO", "P_SUBPRODUTO"})
        q.paramByName(one).setAsFloat(1);
    for (const char* zero : {"FILTRA_DATA_BASE", "FILTRA_SIF", "FILTRA_PROD_BLOQ", "P_DIA_ESTOQUE_INI"})
        q.paramByName(zero).setAsFloat(0);
    q.paramByName("P_DIA_ESTOQUE_FIM").setAsFloat(9999);
    runPerProduct(state, q);
}

void DetailHandWritten(benchmark::State& state)
{
    Database db;
    // The text below is already in SQLite's own SQL, hence the native dialect.
    db.setParams(ConnectionParams({"DATABASE=" + kFile, "DIALECT=native"}));
    Query q(&db);
    // Subtracting 2415018.5 turns SQLite's Julian day into a count of days from 1899-12-30, the
    // scale of DATA_PRODUCAO. On day 46010 a box produced on day 46000 has an age of 10, within 0
    // to 9999, the same limits that DetailTranslated binds as P_DIA_ESTOQUE_INI and
    // P_DIA_ESTOQUE_FIM. The product parameter stands in both halves of the union and is set by
    // name.
    q.setSqlText(R"(
SELECT TMP.* FROM (
  SELECT V.PESO, V.NUMERO_CAIXA, V.DATA_PRODUCAO, 'KERVA' AS USUARIO
    FROM "KERVA.V_POSICAO_ETIQUETA" V
    LEFT JOIN "KERVA_MAT.ALMOXARIFADO" A ON V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO
    LEFT JOIN "KERVA_MAT.CAMARA" CA ON V.ID_CAMARA = CA.ID_CAMARA
   WHERE V.CANCELADO = 0 AND V.EXPEDIDO = 0 AND V.TIPO = 'E'
     AND V.TIPO_CLASSIFICACAO IN ('CCO', 'CSO', 'MIU', 'SUB')
     AND V.SEQUENCIAL_PRODUTO = :P_SEQUENCIAL_PRODUTO
     AND CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) - CAST(V.DATA_PRODUCAO AS INTEGER)
         BETWEEN 0 AND 9999
  UNION ALL
  SELECT DISTINCT V.PESO, V.NUMERO_CAIXA, V.DATA_PRODUCAO, 'KERVA'
    FROM "KERVA.V_POSICAO_ETIQUETA" V
    LEFT JOIN "KERVA_MAT.ALMOXARIFADO" A ON V.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO
    LEFT JOIN "KERVA_MAT.CAMARA" CA ON V.ID_CAMARA = CA.ID_CAMARA
   WHERE V.CANCELADO = 0 AND V.EXPEDIDO = 0 AND V.LIBERADO_ENTRADA = 1 AND V.LIBERADO_SAIDA = 0
     AND V.TIPO = 'G' AND V.SEQUENCIAL_PRODUTO = :P_SEQUENCIAL_PRODUTO
     AND CAST(julianday('now', 'localtime') - 2415018.5 AS INTEGER) - CAST(V.DATA_PRODUCAO AS INTEGER)
         BETWEEN 0 AND 9999
) TMP ORDER BY TMP.DATA_PRODUCAO)");
    runPerProduct(state, q);
}

// A detail list reopened once per summary row, as the analytic report does:
// its handler switches every block off and on, derives the parameters again and
// binds from the row; the translation comes from the connection's cache.
// The line summary open on the plant and its analytic list prepared on it.
struct LineReport {
    // The order matters: the summary is prepared, bound and opened before the detail list is
    // prepared with a pointer to it, so the list has an open row to take its values from.
    LineReport()
    {
        db.setParams(ConnectionParams({"DATABASE=" + kFile}));
        filters.rgTipoRelatorio = 0;
        const StockQuery& linha = StockQueries::find("Q_Linha");
        StockQueries::prepare(linha, summary, filters);
        StockQueries::bindSummary(linha, summary, filters);
        summary.open();
        StockQueries::prepare(StockQueries::find("Q_LinhaAna"), detail, filters, &summary);
    }

    // Reopens the list for the next summary row, round and round, and reads it.
    template <typename Bind>
    void run(benchmark::State& state, Bind bind)
    {
        for (auto _ : state) {
            // The summary wraps round to its first row, so the number of iterations may exceed the
            // number of rows. It must have at least one row for bind to read.
            if (summary.eof())
                summary.first();
            detail.close();
            // Binding sits between close and open because the new values take effect at the next
            // open. Moving the summary on is timed too, equally in both variants.
            bind();
            detail.open();
            for (; !detail.eof(); detail.next())
                benchmark::DoNotOptimize(detail.field(0).value());
            summary.next();
        }
    }

    // Declared in order of dependence: the queries point to db, and detail was given a pointer to
    // summary. Members are destroyed in reverse, so each goes before what it points to.
    Database db;
    FilterState filters;
    Query summary{&db}, detail{&db};
};

void DetailReopenedByItsHandler(benchmark::State& state)
{
    LineReport report;
    // Nothing to bind here, as the detail's beforeOpen handler does it at each open.
    report.run(state, [] {});
}

// The same statements, switched once: only the row's two values are bound
// before each open.
void DetailReopenedPrepared(benchmark::State& state)
{
    LineReport report;
    // This first open runs the handler once, which leaves the blocks switched and the parameters
    // derived. Only then may it be removed: cleared earlier, the statement would never have been
    // set up.
    report.detail.open();
    report.detail.beforeOpen = nullptr;
    report.run(state, [&report] {
        // Does by hand what is left of the handler's work, from the row on which the summary now
        // stands.
        report.detail.paramByName("P_SEQUENCIAL_PRODUTO")
            .setAsFloat(report.summary.fieldByName("SEQUENCIAL_PRODUTO").asFloat());
        report.detail.paramByName("P_LINHA").setAsFloat(report.summary.fieldByName("SEQUENCIAL_LINHA").asFloat());
    });
}

// Both sides of a ratio need the same unit, because RatioReporter keeps times already adjusted to
// the unit of each benchmark.
BENCHMARK(TranslateLargestTemplateCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(TranslateLargestTemplateCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(DetailTranslated)->Unit(benchmark::kMicrosecond);
BENCHMARK(DetailHandWritten)->Unit(benchmark::kMicrosecond);
BENCHMARK(DetailReopenedByItsHandler)->Unit(benchmark::kMicrosecond);
BENCHMARK(DetailReopenedPrepared)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    hostdb::HostDatabase::installPackages();
    std::filesystem::remove(kFile);
    {
        // The plant is built over a native connection, closed again before the first benchmark
        // opens the file.
        Connection* admin = Engine::instance().openConnection(ConnectionParams({"DATABASE=" + kFile, "DIALECT=native"}));
        hostdb::HostDatabase::createSchema(*admin);
        hostdb::DemoOptions options;
        options.items = 100000;
        hostdb::DemoPlant::generate(*admin, options);
        Engine::instance().closeConnection(admin);
    }
    benchmark::Initialize(&argc, argv);
    // The names must match the registered functions exactly, since the reporter looks the times up
    // by name. A pair with one side left out by a benchmark filter is not printed.
    RatioReporter reporter({{"DetailTranslated", "DetailHandWritten"},
                            {"TranslateLargestTemplateCached", "TranslateLargestTemplateCold"},
                            {"DetailReopenedByItsHandler", "DetailReopenedPrepared"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove(kFile);
    return 0;
}
