// The same stock statements on SQLite and on the PostgreSQL server: the
// summary statement and the per-row detail statement of two groupings, on the
// same demo plant (10^5 items by default). Prints milliseconds per statement
// (median of several runs) on each backend and their ratio.
//   bench_backends CONNINFO [items]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CorpusText.h"
#include "dbhelpers/U_KERVA.h"
#include "hostdb/DemoPlant.h"
#include "hostdb/HostDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"
#include "platform/variant/FormatSettings.h"

using namespace est03;
using namespace est03::db;

namespace {

// The optional blocks that prepare() switches off before it turns on those of a Case, so that a
// statement's shape depends on its Case. A block missing from this list keeps whatever state the
// template gives it.
const std::vector<std::string> kBlocks = {
    "P_LINHA", "P_CONTRATO", "SEM_CONTRATO", "P_CAMARA", "P_SEM_CAMARA", "P_DATA", "P_CODIGO_EMPRESA",
    "P_ALMOXARIFADO", "P_QUEBRA_ENDERECAMENTO", "P_LOTE_ABATE", "P_ESPECIE_MOVIMENTO", "P_MIX_PRODUTO",
    "P_DATA_BASE", "P_ID_TIPO_CONSERVACAO", "P_DISPONIVEL_VENDA", "P_DATA_EMBALAGEM", "P_ENDERECO_ALMOXARIFADO",
    "P_PESQUISA_CAMARA_RUA", "P_PESQUISA_CAMARA_COLUNA", "P_PESQUISA_CAMARA_NIVEL", "P_PESQUISA_CAMARA_APTO",
    "P_ORDER_CODIGO", "P_ORDER_DESCRICAO"};

// A statement of the corpus with the given blocks on and the run's fixed parameters bound.
void prepare(Query& q, const char* file, const std::vector<std::string>& on, double product)
{
    q.setSqlText(stockTemplate(file));
    // Off first, then on: P_ORDER_CODIGO stands in this list and in the summaries' own, so the
    // reverse order would leave them without their ordering.
    HabilitaBlocoSQL(q, kBlocks, false);
    HabilitaBlocoSQL(q, on, true);
    // Parameters are walked by index because the templates don't share one set of names. A name
    // without a branch below gets 0.
    for (int i = 0; i < q.params().count(); ++i) {
        Param& p = q.params().at(i);
        const std::string name = p.name();
        if (name == "P_DIA_ESTOQUE_FIM")
            p.setAsFloat(9999);
        else if (name == "P_TENDAL" || name == "P_DESOSSA" || name == "P_MIUDO" || name == "P_SUBPRODUTO")
            p.setAsFloat(1);
        else if (name == "P_SEQUENCIAL_PRODUTO")
            p.setAsFloat(product);
        else
            p.setAsFloat(0);
    }
}

// Median milliseconds of `runs` executions reading every row.
double timeOf(Query& q, int runs, const std::function<void(int)>& before = {})
{
    // The median keeps a slow first run or a stray pause out of the result, which a mean would
    // not. Needs at least one run, as the middle element is read without a check.
    std::vector<double> ms;
    for (int r = 0; r < runs; ++r) {
        // Closing and rebinding happen before the clock starts, so the time covers the open and
        // the reading of the rows.
        q.close();
        if (before)
            before(r);
        const auto start = std::chrono::steady_clock::now();
        for (q.open(); !q.eof(); q.next()) {
        }
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    // With an odd count this is the true middle: index 3 of 7 runs, index 20 of 41.
    return ms[ms.size() / 2];
}

struct Case {
    const char* label;
    const char* file;
    std::vector<std::string> on;
    bool perProduct;   // a detail statement, reopened for each summary row's product
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_backends CONNINFO [items]\n");
        return 2;
    }
    const std::string server = argv[1];
    const long long items = argc > 2 ? std::atoll(argv[2]) : 100000;
    FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
    hostdb::HostDatabase::installPackages();
    const std::string file = (std::filesystem::temp_directory_path() / "est03-bench-backends.db").string();
    // A file left by an interrupted run would already hold the tables that createSchema is about
    // to make. Removing a file that isn't there does no harm.
    std::filesystem::remove(file);

    // A database of its own on the server.
    Connection* admin = Engine::instance().openConnection(ConnectionParams({"DATABASE=" + server, "DIALECT=native"}));
    // Clears the database of an earlier run; FORCE ends sessions still connected to it, which
    // would block the drop. The two statements are sent apart because PostgreSQL refuses both
    // inside a transaction block.
    admin->executeScript("DROP DATABASE IF EXISTS est03_bench WITH (FORCE)");
    admin->executeScript("CREATE DATABASE est03_bench");
    Engine::instance().closeConnection(admin);
    // CONNINFO has to be in keyword=value form, since the database name is appended as one more
    // keyword.
    const std::string pgDatabase = server + " dbname=est03_bench";

    hostdb::DemoOptions options;
    options.items = items;
    // The moment is taken once, outside the loop, so both plants are generated from the same
    // options and the same reference time.
    options.now = DateTime::now();
    for (const std::string& target : {file, pgDatabase}) {
        Connection* c = Engine::instance().openConnection(ConnectionParams({"DATABASE=" + target, "DIALECT=native"}));
        const auto start = std::chrono::steady_clock::now();
        hostdb::HostDatabase::createSchema(*c);
        hostdb::DemoPlant::generate(*c, options);
        // Freshly loaded tables have no planner statistics until they are analysed, and the plans
        // measured below depend on them. This falls within the loading time printed for
        // PostgreSQL.
        if (target == pgDatabase)
            c->executeScript("VACUUM ANALYZE");
        std::printf("plant of %lld items on %s: %.1f s\n", items, target == file ? "SQLite" : "PostgreSQL",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        Engine::instance().closeConnection(c);
    }

    const Case cases[] = {
        {"by line: summary (Q_Linha)", "Q_Linha", {"P_ORDER_CODIGO"}, false},
        {"by line: detail per product (Q_ContratoAna)", "Q_ContratoAna", {}, true},
        {"by chamber and address: summary (Q_CamaraEndereco)", "Q_CamaraEndereco", {"P_ORDER_CODIGO"}, false},
        {"by chamber and address: detail per product (Q_ContratoAna, addressed)", "Q_ContratoAna",
         {"P_QUEBRA_ENDERECAMENTO"}, true},
    };
    Database sqlite, postgres;
    // No DIALECT=native here, unlike the connections that built the plants: the templates are run
    // as the library holds them.
    sqlite.setParams(ConnectionParams({"DATABASE=" + file}));
    postgres.setParams(ConnectionParams({"DATABASE=" + pgDatabase}));
    std::printf("%-72s %12s %12s %8s\n", "statement", "SQLite ms", "PG ms", "PG/SQLite");
    for (const Case& c : cases) {
        double ms[2];
        int i = 0;
        // The order of this list fixes the meaning of ms: SQLite goes to ms[0], PostgreSQL to
        // ms[1]. A ratio above 1 means PostgreSQL took longer.
        for (Database* db : {&sqlite, &postgres}) {
            Query q(db);
            prepare(q, c.file, c.on, 1);
            // Each detail run takes another product, so its median is one over products: runs 0 to
            // 35 read products 1 to 36, runs 36 to 40 read 1 to 5 again.
            const int runs = c.perProduct ? 41 : 7;
            ms[i++] = timeOf(q, runs, [&](int r) {
                if (c.perProduct)
                    q.paramByName("P_SEQUENCIAL_PRODUTO").setAsFloat(r % 36 + 1);
            });
        }
        std::printf("%-72s %12.2f %12.2f %8.2f\n", c.label, ms[0], ms[1], ms[1] / ms[0]);
    }
    std::filesystem::remove(file);
    return 0;
}
