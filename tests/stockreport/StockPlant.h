/*
 * Builds a fresh database for each test and fills it with a fixed set of rows. The items are kept
 * as plain structs, each turned into one INSERT statement, while the master data they point to is
 * written out as SQL. The fixture opens the connection for the backend under test, creates the
 * schema, attaches its database object and only then sends the rows through it. Tests compare
 * against counts worked out from these rows, so changing an item or a master row changes the
 * numbers they expect.
 */
#pragma once

// A plant small enough to count by hand, on either backend: two companies,
// two warehouses, two chambers (the second not available for sale), two
// product lines, four products, one contract, a product mix, two slaughter
// lots, a separation lot, and twelve labelled items of which eight are in
// stock. Dates are days before the server's today, so the plant never ages.
#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hostdb/HostDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/TestDatabase.h"
#include "platform/variant/FormatSettings.h"
#include "stockreport/FilterState.h"

namespace est03::test {

// One labelled item. Days are counted back from today; a production day gets
// 06:00 as its time, the label is printed two hours later.
struct PlantItem {
    // The table below fills these fields by position, so their order is part of its meaning: a
    // field added in the middle would shift the values of every row.
    int id;
    // 'E' marks a box and 'G' a carcass.
    const char* tipo;
    const char* classification;
    int product;
    double weight;
    int pieces;
    // Need not be unique: items 7 and 8 both carry 7, so id is what tells them apart.
    int box;
    int daysAgo;
    int warehouse;
    // Empty is stored as NULL, an item that lies in no chamber; the same holds for order and an
    // item without a contract.
    std::optional<int> chamber;
    std::optional<int> order;
    int sif;
    // From here on a row may stop early and take the defaults, which describe an item in stock:
    // not blocked, cancelled or shipped, released in and not out.
    const char* species = "PRD";
    int blocked = 0, cancelled = 0, shipped = 0, releasedIn = 1, releasedOut = 0;
    // Set for items 10 and 11, the cancelled and the shipped box; the base date filter is refused
    // when such a box has none.
    std::optional<int> exitDaysAgo = std::nullopt;
};

// In stock without any filter: items 1 to 8; 7 and 8 are two carcasses alike
// in everything but their id.
inline const std::vector<PlantItem>& plantItems()
{
    // Items 1 to 8 add up to 269 kg and 14 pieces: 69 kg in six boxes and 200 kg in two carcasses.
    // Each of the others is out for one reason: 9 was not released in, 10 is cancelled, 11 is
    // shipped and 12 is released out. Item 4 is blocked and still counts as stock.
    static const std::vector<PlantItem> items = {
        {1, "E", "CCO", 1, 10.0, 2, 1, 5, 10, 1, 7, 1234},
        {2, "E", "CCO", 1, 12.0, 2, 2, 5, 10, std::nullopt, 7, 1234},
        {3, "E", "CSO", 2, 15.0, 3, 3, 10, 10, 2, std::nullopt, 1234},
        {4, "E", "CSO", 2, 20.0, 3, 4, 40, 10, 1, std::nullopt, 2468, "TRF", 1},
        {5, "E", "MIU", 3, 5.0, 1, 5, 3, 20, std::nullopt, 7, 2468},
        {6, "E", "SUB", 3, 7.0, 1, 6, 3, 20, std::nullopt, std::nullopt, 2468},
        {7, "G", "CCO", 4, 100.0, 1, 7, 2, 10, 1, std::nullopt, 1234},
        {8, "G", "CCO", 4, 100.0, 1, 7, 2, 10, 1, std::nullopt, 1234},
        {9, "G", "CCO", 4, 110.0, 1, 9, 2, 10, 1, std::nullopt, 1234, "PRD", 0, 0, 0, 0},
        {10, "E", "CCO", 1, 9.0, 2, 10, 6, 10, 1, 7, 1234, "PRD", 0, 1, 0, 1, 0, 4},
        {11, "E", "CCO", 1, 11.0, 2, 11, 6, 10, 1, 7, 1234, "PRD", 0, 0, 1, 1, 0, 1},
        {12, "G", "CCO", 4, 105.0, 1, 12, 8, 10, 1, std::nullopt, 1234, "PRD", 0, 0, 0, 1, 1},
    };
    return items;
}

inline std::string orNull(const std::optional<int>& v)
{
    // The word goes into the statement unquoted, as SQL's null and not as a string.
    return v ? std::to_string(*v) : std::string("NULL");
}

inline std::string insertOf(const PlantItem& i)
{
    // Worked out by the server from its own date. With daysAgo 5 the text is TRUNC(SYSDATE) - 5 +
    // 0.25.
    const std::string produced = "TRUNC(SYSDATE) - " + std::to_string(i.daysAgo) + " + 0.25";
    // A whole day without a time, unlike the production date.
    const std::string exit = i.exitDaysAgo ? "TRUNC(SYSDATE) - " + std::to_string(*i.exitDaysAgo) : "NULL";
    // The values are joined in the order of this column list, so both must change together. Texts
    // are quoted but not escaped and must hold no apostrophe. QString::number writes the weight
    // with a decimal point whatever the locale. The product number also serves as
    // ID_ITEM_TABELA_PCP, which works because items 1 to 4 of that table belong to products 1 to
    // 4.
    return "INSERT INTO KERVA_PCP.LOTE_ENTRADA (ID, TIPO, TIPO_CLASSIFICACAO, CANCELADO, EXPEDIDO, "
           "LIBERADO_ENTRADA, LIBERADO_SAIDA, BLOQUEADO, SEQUENCIAL_PRODUTO, PESO, QUANTIDADE, NUMERO_CAIXA, "
           "DATA_PRODUCAO, DATA_ETIQUETA, DATA_VALIDADE, DATA_MOVIMENTACAO_SAIDA, CODIGO_ALMOXARIFADO, ID_CAMARA, "
           "ID_ORDEM_VENDA, CODIGO_SIF, ESPECIE_MOVIMENTO, ID_ITEM_TABELA_PCP, ID_TABELA_PCP) VALUES ("
        + std::to_string(i.id) + ", '" + i.tipo + "', '" + i.classification + "', " + std::to_string(i.cancelled)
        + ", " + std::to_string(i.shipped) + ", " + std::to_string(i.releasedIn) + ", "
        + std::to_string(i.releasedOut) + ", " + std::to_string(i.blocked) + ", " + std::to_string(i.product)
        + ", " + QString::number(i.weight, 'g', 15).toStdString() + ", " + std::to_string(i.pieces) + ", " + std::to_string(i.box) + ", "
        + produced + ", " + produced + " + 0.08, TRUNC(SYSDATE) + 30, " + exit + ", "
        + std::to_string(i.warehouse) + ", " + orNull(i.chamber) + ", " + orNull(i.order) + ", "
        + std::to_string(i.sif) + ", '" + i.species + "', " + std::to_string(i.product) + ", 1)";
}

// The plant's rows, in the host's dialect, through any statement runner.
inline void fillPlant(const std::function<void(const std::string&)>& exec)
{
    // Except for CAMARA these statements name no columns, so their values must follow the column
    // order of the schema, and a column added there breaks them.
    for (const char* sql : {
             "INSERT INTO KERVA_FIS.EMPRESA VALUES (1, 'FRIGO UM', NULL)",
             "INSERT INTO KERVA_FIS.EMPRESA VALUES (2, 'FRIGO DOIS', NULL)",
             "INSERT INTO KERVA_MAT.ALMOXARIFADO VALUES (10, 1, 'EXPEDICAO', 1)",
             "INSERT INTO KERVA_MAT.ALMOXARIFADO VALUES (20, 2, 'FILIAL', 1)",
             "INSERT INTO KERVA_MAT.CAMARA (ID_CAMARA, CODIGO_CAMARA, NUMERO_CAMARA, DESCRICAO, "
             "NAO_DISPONIVEL_VENDA, CODIGO_ALMOXARIFADO) VALUES (1, 101, 1, 'CAMARA UM', 0, 10)",
             "INSERT INTO KERVA_MAT.CAMARA (ID_CAMARA, CODIGO_CAMARA, NUMERO_CAMARA, DESCRICAO, "
             "NAO_DISPONIVEL_VENDA, CODIGO_ALMOXARIFADO) VALUES (2, 102, 2, 'CAMARA DOIS', 1, 10)",
             "INSERT INTO KERVA_VEN.LINHA VALUES (1, 10, 'BOVINOS')",
             "INSERT INTO KERVA_VEN.LINHA VALUES (2, 20, 'MIUDOS')",
             "INSERT INTO KERVA_MAT.FAMILIA VALUES (1, 'CARNES')",
             "INSERT INTO KERVA_MAT.GRUPO VALUES (1, 1, 'CORTES')",
             "INSERT INTO KERVA_MAT.MATERIAL VALUES (100, 1, 1, 'CORTES BOVINOS')",
             "INSERT INTO KERVA_VEN.TIPO_CONSERVACAO VALUES (1, 'RESFRIADO')",
             "INSERT INTO KERVA_VEN.TIPO_CONSERVACAO VALUES (2, 'CONGELADO')",
             "INSERT INTO KERVA_VEN.PRODUTO VALUES (1, '1001', 'PICANHA', 1, 1, 100)",
             "INSERT INTO KERVA_VEN.PRODUTO VALUES (2, '1002', 'ALCATRA', 1, 2, 100)",
             "INSERT INTO KERVA_VEN.PRODUTO VALUES (3, '2001', 'FIGADO', 2, 2, 100)",
             "INSERT INTO KERVA_VEN.PRODUTO VALUES (4, '1003', 'CARCACA', 1, 1, 100)",
             "INSERT INTO KERVA_VEN.PRODUTO_MIX VALUES (1, 'PICANHA E FIGADO')",
             "INSERT INTO KERVA_VEN.PRODUTO_MIX_ITEM VALUES (1, 1)",
             "INSERT INTO KERVA_VEN.PRODUTO_MIX_ITEM VALUES (1, 3)",
             "INSERT INTO KERVA_PEC.DESTINO_ABATE VALUES (1, 'MERCADO INTERNO', 'DDMMAA-SSS')",
             "INSERT INTO KERVA_VEN.ORDEM_VENDA VALUES (7, 'CONTRATO SETE', 1, 'PED-77', 1)",
             "INSERT INTO KERVA_PCP.PARAMETROS VALUES (1, 0, NULL)",
             "INSERT INTO KERVA_PCP.TABELA_PCP VALUES (1, TRUNC(SYSDATE) - 5, 1)",
             "INSERT INTO KERVA_PCP.ITEM_TABELA_PCP VALUES (1, 1, 1, 1, 'R-PIC', 7)",
             "INSERT INTO KERVA_PCP.ITEM_TABELA_PCP VALUES (2, 1, 2, 1, 'R-ALC', 7)",
             "INSERT INTO KERVA_PCP.ITEM_TABELA_PCP VALUES (3, 1, 3, 1, NULL, 7)",
             "INSERT INTO KERVA_PCP.ITEM_TABELA_PCP VALUES (4, 1, 4, 1, 'R-CAR', 7)",
             "INSERT INTO KERVA_PEC.LOTE_ABATE VALUES (1, 501, TRUNC(SYSDATE) - 6, 1, NULL)",
             "INSERT INTO KERVA_PEC.LOTE_ABATE VALUES (2, 502, TRUNC(SYSDATE) - 6, 2, NULL)",
             "INSERT INTO KERVA_PEC.REGISTRO_ABATE VALUES (1, 1, NULL, NULL, NULL, NULL)",
             "INSERT INTO KERVA_PEC.REGISTRO_ABATE VALUES (2, 2, NULL, NULL, NULL, NULL)",
             "INSERT INTO KERVA_PCP.QUARTEIO VALUES (1, 1, 1, 1)",
             "INSERT INTO KERVA_PCP.QUARTEIO VALUES (2, 2, 2, 1)",
             "INSERT INTO KERVA_PCP.LOTE_SEPARACAO VALUES (1, TRUNC(SYSDATE) - 5, 1)",
             "INSERT INTO KERVA_PCP.PRE_ETIQUETA VALUES (1, 1, 1, 1)",
             "INSERT INTO KERVA_PCP.PRODUCAO_AUTOMATICA VALUES (1, 1, 1)",
         })
        exec(sql);
    // The items come last, after the warehouses, chambers, products and contract whose numbers
    // they carry.
    for (const PlantItem& i : plantItems())
        exec(insertOf(i));
}

// Base fixture, run once per backend. A derived class that overrides SetUp or TearDown must call
// the one here, or it has no rows or leaves the handle attached.
class StockPlant : public ::testing::TestWithParam<Backend> {
protected:
    StockPlant() : database("Data_Base") {}

    void SetUp() override
    {
        // The skip returns before conn is made, which is why TearDown has to test it.
        if (GetParam() == Backend::Postgres && !postgresConninfo())
            GTEST_SKIP() << "no PostgreSQL test server";
        FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
        hostdb::HostDatabase::installPackages();
        conn.emplace(GetParam());
        hostdb::HostDatabase::createSchema(**conn);
        // Must come before the rows are filled in, since exec() sends its statements through
        // database.
        database.attachHandle(conn->handle());
        fillPlant([this](const std::string& sql) { exec(sql); });
    }

    void TearDown() override
    {
        // The handle belongs to conn, so database lets go of it while the connection is still
        // open.
        if (conn)
            database.detachHandle();
    }

    void exec(const std::string& sql)
    {
        db::Query q(&database);
        q.setSqlText(sql);
        q.execSql();
    }

    // Optional because the backend is known only in SetUp, and stays empty when the test is
    // skipped.
    std::optional<TestConnection> conn;
    db::Database database;
};

} // namespace est03::test
