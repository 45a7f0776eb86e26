/*
 * Fills a database with a generated demo plant and checks that it is varied enough to exercise the
 * stock queries, that its dates agree with each other, and that it can be repeated. The fixture's
 * database is generated once per setup with a fixed size and seed. The repeat test builds a second
 * database from the same options and compares totals read through the same view.
 */
#include "support/HostDbFixture.h"
#include "hostdb/DemoPlant.h"

using namespace est03;
using namespace est03::db;

namespace {

class DemoPlantTest : public test::HostDbFixture {
protected:
    // The size and seed are repeated in SameSeedSameData, and the size again in the first count
    // below; change them together or those comparisons fail.
    void prepare(Connection& admin) override
    {
        hostdb::DemoOptions options;
        options.items = 3000;
        options.seed = 42;
        hostdb::DemoPlant::generate(admin, options);
    }
};

} // namespace

TEST_F(DemoPlantTest, PlantHasEveryKindOfStockItem)
{
    // The view must give one row per generated item; a join that dropped or multiplied items would
    // change this count.
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.V_POSICAO_ETIQUETA"), "3000");
    EXPECT_EQ(value("SELECT COUNT(DISTINCT TIPO_CLASSIFICACAO) FROM KERVA.V_POSICAO_ETIQUETA WHERE TIPO = 'E'"), "4");
    struct Check {
        const char* what;
        const char* sql;
    };
    // Each query counts one special situation that the plant must contain. Only zero fails, so the
    // generator may change its proportions but may not lose a case.
    const Check nonEmpty[] = {
        {"type G items", "SELECT COUNT(*) FROM KERVA.V_POSICAO_ETIQUETA WHERE TIPO = 'G'"},
        {"items without chamber", "SELECT COUNT(*) FROM KERVA.V_POSICAO_ETIQUETA WHERE ID_CAMARA IS NULL"},
        {"items in a chamber without address",
         "SELECT COUNT(*) FROM KERVA.V_POSICAO_ETIQUETA WHERE ID_CAMARA IS NOT NULL AND ID_ENDERECO_ALMOXARIFADO IS NULL"},
        {"blocked items", "SELECT COUNT(*) FROM KERVA.V_POSICAO_ETIQUETA WHERE BLOQUEADO = 1"},
        {"shipped items", "SELECT COUNT(*) FROM KERVA.V_POSICAO_ETIQUETA WHERE EXPEDIDO = 1"},
        {"cancelled items", "SELECT COUNT(*) FROM KERVA.V_POSICAO_ETIQUETA WHERE CANCELADO = 1"},
        {"items of order 0", "SELECT COUNT(*) FROM KERVA.V_POSICAO_ETIQUETA WHERE ID_ORDEM_VENDA = 0"},
        {"items without order", "SELECT COUNT(*) FROM KERVA.V_POSICAO_ETIQUETA WHERE ID_ORDEM_VENDA IS NULL"},
        {"quartered carcasses", "SELECT COUNT(*) FROM KERVA_PCP.QUARTEIO"},
        {"items from separation lots", "SELECT COUNT(*) FROM KERVA_PCP.PRODUCAO_AUTOMATICA"},
        {"structured chambers", "SELECT COUNT(*) FROM KERVA_MAT.CAMARA WHERE POSICAO_RUA IS NOT NULL"},
        {"chambers not for sale", "SELECT COUNT(*) FROM KERVA_MAT.CAMARA WHERE NAO_DISPONIVEL_VENDA = 1"},
        {"inactive warehouses", "SELECT COUNT(*) FROM KERVA_MAT.ALMOXARIFADO WHERE ATIVO = 0"},
        {"shipped or cancelled without exit date (base-date refusal)",
         "select count(*) from kerva_pcp.lote_entrada l where nvl(l.expedido,0)+nvl(l.cancelado,0) > 0 "
         "and l.data_movimentacao_saida is null and l.data_producao >= sysdate-100"},
    };
    for (const Check& c : nonEmpty) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(value(c.sql), "0");
    }
    // Expiry and packing follow production; production lies in the last ~120 days.
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.V_POSICAO_ETIQUETA WHERE DATA_VALIDADE < DATA_PRODUCAO "
                    "OR DATA_ETIQUETA < DATA_PRODUCAO OR DATA_PRODUCAO < SYSDATE - 122 OR DATA_PRODUCAO > SYSDATE"),
              "0");
}

TEST_F(DemoPlantTest, SameSeedSameData)
{
    // Both sums are joined into one text, so a single comparison covers weight and quantity.
    const std::string total = value("SELECT SUM(PESO) || '/' || SUM(QUANTIDADE) FROM KERVA.V_POSICAO_ETIQUETA");
    Connection* again = Engine::instance().openConnection([&] {
        ConnectionParams p;
        p.add("DATABASE", file + ".2");
        p.add("DIALECT", "native");
        return p;
    }());
    // The second database starts empty, so it needs its schema before the generator can insert
    // anything.
    hostdb::HostDatabase::createSchema(*again);
    hostdb::DemoOptions options;
    options.items = 3000;
    options.seed = 42;
    hostdb::DemoPlant::generate(*again, options);
    // This connection is closed first, so the totals below are read back from the file through a
    // new one.
    Engine::instance().closeConnection(again);
    {
        // The inner scope ends this database object before its file is removed.
        Database second;
        second.setParams(ConnectionParams({"DATABASE=" + file + ".2"}));
        EXPECT_EQ(value("SELECT SUM(PESO) || '/' || SUM(QUANTIDADE) FROM KERVA.V_POSICAO_ETIQUETA", &second), total);
    }
    std::filesystem::remove(file + ".2");
}
