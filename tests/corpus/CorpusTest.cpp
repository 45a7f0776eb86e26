/*
 * Runs the plug-in's SQL corpus on a generated demo plant in SQLite, checking that the statements
 * execute and that one summary adds up. The plant is built once per test suite over a native
 * connection; each test then points its own Database at the same file without that option, so the
 * statements pass through the front-end's translation. Short statements and report templates take
 * their parameters from bindAll and go through run, which reads a result to its end. The totals
 * test compares a template's sums with a count written in SQLite's own SQL.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "Corpus.h"
#include "cli/sql/SqlScript.h"
#include "dbhelpers/U_KERVA.h"
#include "hostdb/DemoPlant.h"
#include "hostdb/HostDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Engine.h"
#include "platform/db/NameCompare.h"
#include "platform/db/Query.h"
#include "platform/variant/FormatSettings.h"

using namespace est03;
using namespace est03::db;
using namespace est03::test;

namespace {

class CorpusTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
        hostdb::HostDatabase::installPackages();
        // The process id in the name keeps test processes that run side by side from sharing a
        // file.
        s_file = (std::filesystem::temp_directory_path() / ("est03-corpus-" + std::to_string(::getpid()) + ".db"))
                     .string();
        // A file left under the same name would already hold a schema and rows, so it goes before
        // the schema is created.
        std::filesystem::remove(s_file);
        Connection* admin = Engine::instance().openConnection(ConnectionParams({"DATABASE=" + s_file, "DIALECT=native"}));
        hostdb::HostDatabase::createSchema(*admin);
        hostdb::DemoOptions options;
        options.items = 6000;
        // The seed is fixed so that a repeated run makes the same random choices.
        options.seed = 7;
        hostdb::DemoPlant::generate(*admin, options);
        Engine::instance().closeConnection(admin);
    }
    static void TearDownTestSuite() { std::filesystem::remove(s_file); }

    void SetUp() override { database.setParams(ConnectionParams({"DATABASE=" + s_file})); }

    // Runs a statement (its parameters bound); returns the rows read.
    int run(Query& q, const std::string& sql)
    {
        // A statement other than a SELECT has no rows to read, so 0 here says nothing about what
        // it changed.
        if (!isQuery(sql)) {
            q.execSql();
            return 0;
        }
        q.open();
        int rows = 0;
        // Reading to the end matters even where the count is ignored: an error raised while a
        // later row is evaluated would otherwise go unseen.
        for (; !q.eof(); q.next())
            ++rows;
        q.close();
        return rows;
    }

    static std::string s_file;
    Database database;
};

std::string CorpusTest::s_file;

} // namespace

TEST_F(CorpusTest, EveryShortStatementRuns)
{
    const std::vector<std::string> statements = cli::splitSqlScript(readCorpus("statements.sql"));
    // readCorpus gives an empty text when the file cannot be opened, and the loop below would then
    // pass without running anything.
    ASSERT_GE(statements.size(), 30u);
    for (const std::string& sql : statements) {
        SCOPED_TRACE(sql);
        Query q(&database);
        q.setSqlText(sql);
        // The catch sits inside the loop and the failure is not fatal, so one broken statement
        // does not hide those after it.
        try {
            // Comes before the date override, since it gives DADOS the text "12" and would
            // overwrite the date.
            bindAll(q);
            // The IN-list insert of a date takes the date's text.
            if (sql.find("DATA )") != std::string::npos)
                q.paramByName("DADOS").setAsString("12/03/2026");
            run(q, sql);
        } catch (const DatabaseError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// Inherits the suite set-up as well, which GoogleTest runs for this suite separately, so the
// templates get a freshly built plant.
class CorpusTemplateTest : public CorpusTest, public ::testing::WithParamInterface<std::string> {};

// The template's name becomes the end of the test's name, so it must be unique and hold just
// letters, digits and underscores, as Q_Linha does.
INSTANTIATE_TEST_SUITE_P(StockQueries, CorpusTemplateTest, ::testing::ValuesIn(test::templateNames()),
                         [](const auto& info) { return info.param; });

TEST_P(CorpusTemplateTest, RunsWithEveryBlockOffAndEachOn)
{
    for (const test::TemplateCase& c : test::templateCases(GetParam())) {
        SCOPED_TRACE(c.label);
        const std::string& text = c.text;
        Query q(&database);
        q.setSqlText(text);
        // Everything goes off first, then the blocks of this case go on, so the case does not
        // depend on how the template starts out. Binding follows once the choice is made.
        HabilitaBlocoSQL(q, c.blocks, false);
        HabilitaBlocoSQL(q, c.on, true);
        try {
            test::bindAll(q);
            // The template text passed here merely tells run that this is a SELECT; what executes
            // is the statement held by q.
            const int rows = run(q, text);
            // A filter may rightly leave nothing, and a detail template may be empty too, so rows
            // are demanded just of a summary with its blocks off.
            if (c.allOff) {
                EXPECT_GT(rows, 0);
            }
        } catch (const DatabaseError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST_F(CorpusTest, LineSummaryTotalsMatchTheItems)
{
    const std::string text = StockQueries::templateText(StockQueries::find("Q_Linha"));
    Query q(&database);
    q.setSqlText(text);
    HabilitaBlocoSQL(q, test::blocksOf(text), false);
    // With ordering as the one block on, no filter block narrows the sums.
    HabilitaBlocoSQL(q, {"P_ORDER_CODIGO"}, true);
    bindAll(q);
    // Replaces the company 1 that bindAll set. Zero stands for all companies, matching the direct
    // count below, which has no company condition.
    q.paramByName("P_CODIGO_EMPRESA").setAsFloat(0);
    q.open();
    long long boxes = 0, addressed = 0;
    double weight = 0;
    for (; !q.eof(); q.next()) {
        boxes += q.fieldByName("CAIXAS").asInteger();
        addressed += q.fieldByName("CAIXAS_END").asInteger();
        weight += q.fieldByName("PESO").asFloat();
        // Within each line, boxes with an address and boxes without one must make up the whole.
        EXPECT_EQ(q.fieldByName("CAIXAS").asInteger(),
                  q.fieldByName("CAIXAS_END").asInteger() + q.fieldByName("CAIXAS_NAO_END").asInteger());
        EXPECT_EQ(q.fieldByName("P_EMPRESA").asString(), "(0) - Todas ");
    }
    q.close();

    // The same count written directly against the entry lots, in SQLite's own dialect.
    Connection* native = Engine::instance().openConnection(ConnectionParams({"DATABASE=" + s_file, "DIALECT=native"}));
    // Borrows the native connection's handle, which is detached again before the engine closes
    // that connection.
    Database direct;
    direct.attachHandle(Engine::handleOf(native));
    Query e(&direct);
    // Subtracting 2415018.5 turns a Julian day into days since 30 December 1899: 2000-01-01 is
    // 2451544.5, giving 36526. The cast drops the time, so G takes production dates up to today. G
    // is DISTINCT, so lots alike in all its listed columns count once, while E counts each joined
    // row. TOTAL gives 0 for no rows where SUM would give null and spoil the addition.
    e.setSqlText(R"(
WITH NOW(T) AS (SELECT julianday('now', 'localtime') - 2415018.5),
     E AS (SELECT L.PESO, L.ID_CAMARA FROM "KERVA_PCP.LOTE_ENTRADA" L
             JOIN "KERVA_VEN.PRODUTO" P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO
             JOIN "KERVA_VEN.LINHA" LI ON LI.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA
             JOIN "KERVA_MAT.ALMOXARIFADO" A ON A.CODIGO_ALMOXARIFADO = L.CODIGO_ALMOXARIFADO
            WHERE L.TIPO = 'E' AND L.CANCELADO = 0 AND L.EXPEDIDO = 0),
     G AS (SELECT DISTINCT L.ID_CAMARA, P.SEQUENCIAL_LINHA, L.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO,
                  L.PESO, LI.CODIGO_LINHA, LI.DESCRICAO, L.QUANTIDADE
             FROM "KERVA_PCP.LOTE_ENTRADA" L
             JOIN "KERVA_VEN.PRODUTO" P ON P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO
             JOIN "KERVA_VEN.LINHA" LI ON LI.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA
             JOIN "KERVA_MAT.ALMOXARIFADO" A ON A.CODIGO_ALMOXARIFADO = L.CODIGO_ALMOXARIFADO, NOW
            WHERE L.TIPO = 'G' AND L.CANCELADO = 0 AND L.EXPEDIDO = 0 AND L.LIBERADO_ENTRADA = 1
              AND L.LIBERADO_SAIDA = 0 AND L.DATA_PRODUCAO <= CAST(NOW.T AS INTEGER))
SELECT (SELECT COUNT(*) FROM E) + (SELECT COUNT(*) FROM G) N,
       (SELECT COUNT(*) FROM E WHERE ID_CAMARA IS NOT NULL) + (SELECT COUNT(*) FROM G WHERE ID_CAMARA IS NOT NULL) NE,
       (SELECT TOTAL(PESO) FROM E) + (SELECT TOTAL(PESO) FROM G) W)");
    e.open();
    EXPECT_EQ(boxes, e.fieldByName("N").asInteger());
    EXPECT_EQ(addressed, e.fieldByName("NE").asInteger());
    // The weights are floating-point sums added up in different orders, so they may part in the
    // last digits; the counts must match exactly.
    EXPECT_NEAR(weight, e.fieldByName("W").asFloat(), 1e-6);
    e.close();
    direct.detachHandle();
    Engine::instance().closeConnection(native);
}
