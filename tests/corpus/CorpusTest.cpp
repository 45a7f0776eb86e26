#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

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

namespace {

std::string readCorpus(const std::string& name)
{
    std::ifstream in(std::string(EST03_CORPUS_DIR) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The value each parameter name gets, with the type the plug-in binds it with.
void bindAll(Query& q)
{
    const double today = std::floor(DateTime::now().days());
    static const std::map<std::string, double> numbers = {
        {"EMPRESA", 1}, {"P_CODIGO_EMPRESA", 1}, {"P_LINHA", 1}, {"P_CONTRATO", 1}, {"P_CAMARA", 101},
        {"P_ALMOXARIFADO", 2}, {"P_ID_TIPO_CONSERVACAO", 1}, {"P_CODIGO_PRODUTO", 0}, {"P_SEQUENCIAL_PRODUTO", 1},
        {"P_TENDAL", 1}, {"P_DESOSSA", 1}, {"P_MIUDO", 1}, {"P_SUBPRODUTO", 1}, {"FILTRA_DATA_BASE", 0},
        {"FILTRA_SIF", 0}, {"FILTRA_PROD_BLOQ", 0}, {"P_DIA_ESTOQUE_INI", 0}, {"P_DIA_ESTOQUE_FIM", 9999},
        {"TIPO_RELATORIO", 0}, {"ID_TIPO_CONSERVACAO", 0}, {"CODIGO_PRODUTO", 1007}, {"CODIGO_EMPRESA", 1},
        {"CODIGO_CAMARA", 101}, {"CODIGO_ENDERECO", 3}, {"ID_PRODUTO_MIX", 1}, {"CHAVE", 2},
    };
    static const std::map<std::string, std::string> texts = {
        {"1", "10"}, {"DADOS", "12"}, {"CODIGO_LINHA", "10"}, {"CODIGO_ALMOXARIFADO", "2"},
        {"ID_ENDERECO_ALMOXARIFADO", "5"}, {"P_PESQUISA_CAMARA_RUA", " r1 "}, {"P_PESQUISA_CAMARA_COLUNA", "03"},
        {"P_PESQUISA_CAMARA_NIVEL", "2"}, {"P_PESQUISA_CAMARA_APTO", "01"},
    };
    static const std::map<std::string, double> daysAgo = {
        {"P_DATA_INICIAL", 60}, {"P_DATA_FINAL", 0}, {"DATA_BASE", 0}, {"P_DATA_EMBALAGEM_INI", 60},
        {"P_DATA_EMBALAGEM_FIM", 0},
    };
    for (int i = 0; i < q.params().count(); ++i) {
        Param& p = q.params().at(i);
        const std::string name = upperName(p.name());
        if (auto n = numbers.find(name); n != numbers.end())
            p.setAsFloat(n->second);
        else if (auto t = texts.find(name); t != texts.end())
            p.setAsString(t->second);
        else if (auto d = daysAgo.find(name); d != daysAgo.end())
            p.setAsDate(DateTime(today - d->second));
        else
            ADD_FAILURE() << "no value for parameter " << name;
    }
}

bool isQuery(const std::string& sql)
{
    const size_t b = sql.find_first_not_of(" \n");
    return sameName(sql.substr(b, 6), "SELECT");
}

class CorpusTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
        hostdb::HostDatabase::installPackages();
        s_file = (std::filesystem::temp_directory_path() / ("est03-corpus-" + std::to_string(::getpid()) + ".db"))
                     .string();
        std::filesystem::remove(s_file);
        Connection* admin = Engine::instance().openConnection(ConnectionParams({"DATABASE=" + s_file, "DIALECT=native"}));
        hostdb::HostDatabase::createSchema(*admin);
        hostdb::DemoOptions options;
        options.items = 6000;
        options.seed = 7;
        hostdb::DemoPlant::generate(*admin, options);
        Engine::instance().closeConnection(admin);
    }
    static void TearDownTestSuite() { std::filesystem::remove(s_file); }

    void SetUp() override { database.setParams(ConnectionParams({"DATABASE=" + s_file})); }

    // Runs a statement (its parameters bound); returns the rows read.
    int run(Query& q, const std::string& sql)
    {
        if (!isQuery(sql)) {
            q.execSql();
            return 0;
        }
        q.open();
        int rows = 0;
        for (; !q.eof(); q.next())
            ++rows;
        q.close();
        return rows;
    }

    static std::string s_file;
    Database database;
};

std::string CorpusTest::s_file;

const std::vector<std::string> kSummaryBlocks = {
    "P_LINHA", "P_CONTRATO", "SEM_CONTRATO", "P_CAMARA", "P_SEM_CAMARA", "P_DATA", "P_CODIGO_EMPRESA",
    "P_ALMOXARIFADO", "P_LOTE_ABATE", "P_ESPECIE_MOVIMENTO", "P_MIX_PRODUTO", "P_DATA_BASE",
    "P_ID_TIPO_CONSERVACAO", "P_DISPONIVEL_VENDA", "P_ORDER_CODIGO", "P_ORDER_DESCRICAO", "P_DATA_EMBALAGEM"};

std::vector<std::string> withBlocks(std::vector<std::string> names, std::vector<std::string> more)
{
    names.insert(names.end(), more.begin(), more.end());
    return names;
}

} // namespace

TEST_F(CorpusTest, EveryShortStatementRuns)
{
    const std::vector<std::string> statements = cli::splitSqlScript(readCorpus("statements.sql"));
    ASSERT_GE(statements.size(), 30u);
    for (const std::string& sql : statements) {
        SCOPED_TRACE(sql);
        Query q(&database);
        q.setSqlText(sql);
        try {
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

TEST_F(CorpusTest, TemplatesRunWithEveryBlockOffAndEachOn)
{
    struct Template {
        const char* file;
        std::vector<std::string> blocks;
        const char* order;   // the ordering block left on, if any
    };
    const Template templates[] = {
        {"Q_Linha.sql", kSummaryBlocks, "P_ORDER_CODIGO"},
        {"Q_ContratoAna.sql", withBlocks(kSummaryBlocks, {"P_QUEBRA_ENDERECAMENTO"}), nullptr},
        {"Q_CamaraEndereco.sql",
         withBlocks(kSummaryBlocks, {"P_ENDERECO_ALMOXARIFADO", "P_PESQUISA_CAMARA_RUA", "P_PESQUISA_CAMARA_COLUNA",
                                     "P_PESQUISA_CAMARA_NIVEL", "P_PESQUISA_CAMARA_APTO"}),
         nullptr},
    };
    for (const Template& t : templates) {
        const std::string text = readCorpus(t.file);
        Query q(&database);
        q.setSqlText(text);
        HabilitaBlocoSQL(q, t.blocks, false);
        try {
            SCOPED_TRACE(std::string(t.file) + " with every block off");
            bindAll(q);
            EXPECT_GT(run(q, text), 0);
        } catch (const DatabaseError& e) {
            ADD_FAILURE() << t.file << " all off: " << e.what();
        }
        std::vector<std::string> allOn;
        for (const std::string& block : t.blocks)
            if (block.rfind("P_ORDER_", 0) != 0 || (t.order && block == t.order))
                allOn.push_back(block);
        {
            SCOPED_TRACE(std::string(t.file) + " with every filter block on");
            HabilitaBlocoSQL(q, allOn, true);
            bindAll(q);
            try {
                run(q, text);
            } catch (const DatabaseError& e) {
                ADD_FAILURE() << e.what();
            }
        }
        for (const std::string& block : allOn) {
            SCOPED_TRACE(std::string(t.file) + " with " + block);
            HabilitaBlocoSQL(q, t.blocks, false);
            HabilitaBlocoSQL(q, {block}, true);
            try {
                bindAll(q);
                run(q, text);
            } catch (const DatabaseError& e) {
                ADD_FAILURE() << e.what();
            }
        }
    }
}

TEST_F(CorpusTest, LineSummaryTotalsMatchTheItems)
{
    const std::string text = readCorpus("Q_Linha.sql");
    Query q(&database);
    q.setSqlText(text);
    HabilitaBlocoSQL(q, kSummaryBlocks, false);
    HabilitaBlocoSQL(q, {"P_ORDER_CODIGO"}, true);
    bindAll(q);
    q.paramByName("P_CODIGO_EMPRESA").setAsFloat(0);
    q.open();
    long long boxes = 0, addressed = 0;
    double weight = 0;
    for (; !q.eof(); q.next()) {
        boxes += q.fieldByName("CAIXAS").asInteger();
        addressed += q.fieldByName("CAIXAS_END").asInteger();
        weight += q.fieldByName("PESO").asFloat();
        EXPECT_EQ(q.fieldByName("CAIXAS").asInteger(),
                  q.fieldByName("CAIXAS_END").asInteger() + q.fieldByName("CAIXAS_NAO_END").asInteger());
        EXPECT_EQ(q.fieldByName("P_EMPRESA").asString(), "(0) - Todas ");
    }
    q.close();

    // The same count written directly against the entry lots, in SQLite's own dialect.
    Connection* native = Engine::instance().openConnection(ConnectionParams({"DATABASE=" + s_file, "DIALECT=native"}));
    Database direct;
    direct.attachHandle(Engine::handleOf(native));
    Query e(&direct);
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
    EXPECT_NEAR(weight, e.fieldByName("W").asFloat(), 1e-6);
    e.close();
    direct.detachHandle();
    Engine::instance().closeConnection(native);
}
