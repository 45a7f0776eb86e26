#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "hostdb/HostDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"
#include "platform/db/TestDatabase.h"
#include "platform/variant/FormatSettings.h"

using namespace est03;
using namespace est03::db;

namespace {

// The host database stand-in on each backend: the same statements, the same answers.
class HostDatabaseTest : public ::testing::TestWithParam<test::Backend> {
protected:
    // The schema has to exist before the password and the rows are written, as both go into its
    // tables. Many expected values below come from these rows, so a new company or item changes
    // the counts.
    void SetUp() override
    {
        // A skip here leaves out the test body, but TearDown still runs.
        if (GetParam() == test::Backend::Postgres && !test::postgresConninfo())
            GTEST_SKIP() << "no PostgreSQL test server";
        // The expected texts are Brazilian: a decimal comma as in 12,5 and dates as
        // day/month/year.
        FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
        hostdb::HostDatabase::installPackages();
        conn.emplace(GetParam());
        hostdb::HostDatabase::createSchema(**conn);
        hostdb::HostDatabase::setRolePassword(**conn, "KERVA_USER", "s3gr3d0-do-papel");
        database.attachHandle(conn->handle());
        // OPERADOR is tied to company 1, while KERVA has no such row. Item 100 has a chamber, an
        // order and a time of day; item 101 has no chamber and no order.
        for (const char* insert : {
                 "INSERT INTO KERVA_FIS.EMPRESA VALUES (1, 'FRIGORÍFICO UM', NULL)",
                 "INSERT INTO KERVA_FIS.EMPRESA VALUES (2, 'frigorífico dois', NULL)",
                 "INSERT INTO KERVA.USUARIO_EMPRESA VALUES ('OPERADOR', 1)",
                 "INSERT INTO KERVA_VEN.ORDEM_VENDA VALUES (7, 'CONTRATO SETE', 1, 'PED-77', 1)",
                 "INSERT INTO KERVA_PCP.PARAMETROS VALUES (1, 1, '###.###-##')",
                 "INSERT INTO KERVA_VEN.LINHA VALUES (1, 10, 'BOVINOS')",
                 "INSERT INTO KERVA_VEN.PRODUTO VALUES (5, '1001', 'PICANHA', 1, 2, NULL)",
                 "INSERT INTO KERVA_MAT.CAMARA (ID_CAMARA, CODIGO_CAMARA, DESCRICAO) VALUES (3, 103, 'Câmara 3')",
                 "INSERT INTO KERVA_PCP.LOTE_ENTRADA (ID, TIPO, TIPO_CLASSIFICACAO, SEQUENCIAL_PRODUTO, PESO, "
                 "QUANTIDADE, NUMERO_CAIXA, DATA_PRODUCAO, CODIGO_ALMOXARIFADO, ID_CAMARA, ID_ORDEM_VENDA, CODIGO_SIF) "
                 "VALUES (100, 'E', 'CSO', 5, 12.5, 3, 9001, TO_DATE('09/12/2025 06:00', 'DD/MM/YYYY HH24:MI'), 2, 3, "
                 "7, 1234)",
                 "INSERT INTO KERVA_PCP.LOTE_ENTRADA (ID, TIPO, TIPO_CLASSIFICACAO, SEQUENCIAL_PRODUTO, PESO, "
                 "QUANTIDADE, NUMERO_CAIXA, DATA_PRODUCAO, CODIGO_ALMOXARIFADO, CODIGO_SIF) "
                 "VALUES (101, 'G', 'CCO', 5, 110.25, 1, 9002, TO_DATE('10/12/2025', 'DD/MM/YYYY'), 2, 1234)",
             })
            exec(insert);
    }

    // The handle belongs to the test connection, so the database object only lets go of it. After
    // a skipped SetUp there is nothing attached.
    void TearDown() override
    {
        database.detachHandle();
    }

    // Parameters for a session of its own on the same database, unlike the fixture's object, which
    // shares the handle of conn.
    ConnectionParams params(const char* dialect, const char* user = "KERVA") const
    {
        ConnectionParams p;
        p.add("DATABASE", conn->database());
        p.add("DIALECT", dialect);
        p.add("USER NAME", user);
        return p;
    }

    // Gives the first column of the first row as text. The marker for an empty result keeps it
    // apart from a null field, which reads as an empty text. Without a second argument the
    // fixture's session is used.
    std::string value(const std::string& sql, Database* on = nullptr)
    {
        Query q(on ? on : &database);
        q.setSqlText(sql);
        q.open();
        return q.eof() ? "<no row>" : q.field(0).asString();
    }

    void exec(const std::string& sql, Database* on = nullptr)
    {
        Query q(on ? on : &database);
        q.setSqlText(sql);
        q.execSql();
    }

    // Gives the text of a database error, or a fixed text when the statement succeeds. Other kinds
    // of exception pass through and fail the test.
    std::string errorOf(const std::string& sql)
    {
        try {
            exec(sql);
        } catch (const DatabaseError& e) {
            return e.what();
        }
        return "no error";
    }

    // Members are destroyed in reverse order, so the database object goes before the connection
    // whose handle it uses.
    std::optional<test::TestConnection> conn;
    Database database;
};

} // namespace

// Each test runs once per backend, and the backend's name becomes part of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, HostDatabaseTest, ::testing::Values(test::Backend::Sqlite, test::Backend::Postgres),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

TEST_P(HostDatabaseTest, CompanyOfTheSession)
{
    // A session that has not chosen a company gets null, read here as an empty text.
    EXPECT_EQ(value("SELECT KERVA.PKG_KERVA.GET_EMPRESA EMPRESA FROM DUAL"), "");
    Query set(&database);
    set.setSqlText("BEGIN KERVA.PKG_KERVA.SET_EMPRESA(:empresa); END;");
    // The number is bound as a floating value but must come back as plain 2, without decimals.
    set.paramByName("empresa").setAsFloat(2);
    set.execSql();
    EXPECT_EQ(value("select KERVA.PKG_KERVA.Get_Empresa EMPRESA from dual"), "2");
    // Another session has its own company.
    Database other;
    other.setParams(params("oracle"));
    EXPECT_EQ(value("SELECT KERVA.PKG_KERVA.GET_EMPRESA FROM DUAL", &other), "");
}

TEST_P(HostDatabaseTest, RoleNeedsItsPassword)
{
    EXPECT_EQ(errorOf("SET ROLE KERVA_USER IDENTIFIED BY \"s3gr3d0-do-papel\""), "no error");
    // A wrong password and an unknown role give different errors. The unquoted word in the next
    // check is also refused, as it is not the stored password.
    EXPECT_NE(errorOf("SET ROLE KERVA_USER IDENTIFIED BY \"outra\"").find("ORA-01979"), std::string::npos);
    EXPECT_NE(errorOf("SET ROLE KERVA_USER IDENTIFIED BY S3GR3D0").find("ORA-01979"), std::string::npos);
    EXPECT_NE(errorOf("SET ROLE OUTRO_PAPEL IDENTIFIED BY \"x\"").find("ORA-01919"), std::string::npos);
}

TEST_P(HostDatabaseTest, RolePasswordIsNeverStoredInClear)
{
    // The row must exist first; otherwise finding no clear text in the next check would prove
    // nothing.
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.SERVER_SETTINGS WHERE NAME = 'ROLE_PASSWORD:KERVA_USER'"), "1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.SERVER_SETTINGS WHERE VALUE LIKE '%s3gr3d0%'"), "0");
    // Only SQLite keeps the whole database in one file that the test can read byte by byte.
    if (GetParam() != test::Backend::Sqlite)
        return;
    // Nor anywhere in the file.
    database.detachHandle();
    std::ifstream in(conn->database(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be read would give no bytes, and the search below would then pass
    // without having looked at anything.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("s3gr3d0-do-papel"), std::string::npos);
}

TEST_P(HostDatabaseTest, ErrorMessagesForTheUser)
{
    struct Case {
        const char* technical;
        const char* message;
    };
    // Messages are chosen by the kind of error, whatever details follow it, such as the value or
    // the position. A text that matches no kind comes back unchanged.
    const Case cases[] = {
        {"ORA-01722: invalid number ('x')", "Número inválido: um valor informado não é um número."},
        {"UNIQUE constraint failed: KERVA.X.ID", "Registro duplicado: já existe um registro com esta chave."},
        {"ORA-00942: table or view does not exist: KERVA.X at line 1, column 15",
         "Tabela ou visão inexistente no banco de dados."},
        {"Invalid database handle: the handle is not a connection", "Sem conexão com o banco de dados."},
        {"ORA-01979: missing or invalid password for role 'KERVA_USER'",
         "Acesso negado: a senha do papel do banco de dados não confere."},
        {"something nobody expected", "something nobody expected"},
    };
    for (const Case& c : cases) {
        Query q(&database);
        q.setSqlText("select kerva.pkg_erro.mensagem_erro(:1) mensagem from dual");
        // The placeholder :1 is addressed by name, and its name is the digit itself.
        q.paramByName("1").setAsString(c.technical);
        q.open();
        EXPECT_EQ(q.fieldByName("MENSAGEM").asString(), c.message);
    }
}

// A failed accounting call leaves its inconsistency with the session. One procedure then writes
// what is held into the table, and another empties what is held.
TEST_P(HostDatabaseTest, AccountingInconsistenciesOfTheSession)
{
    Query fail(&database);
    fail.setSqlText("BEGIN KERVA_FIS.PKG_CONTABILIZACAO.CONTABILIZA('NFE', '123', 'Conta sem plano'); END;");
    try {
        fail.execSql();
        // Reached only if the call did not throw; it ends the test at once, since the steps below
        // depend on that failure.
        FAIL() << "the accounting did not fail";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("CTB_ONLINE"), std::string::npos);
    }
    // The inconsistency must outlast the statement that failed, because it is written to the table
    // only by this later call.
    exec("BEGIN  KERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    EXPECT_EQ(value("select substr(i.descricao_erro, 1, 250) descricao from kerva_fis.inconsistencia_contabilizacao i"),
              "Conta sem plano");
    // Another session sees none of them.
    Database other;
    other.setParams(params("oracle"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA_FIS.INCONSISTENCIA_CONTABILIZACAO", &other), "0");
    // One block does two things: it clears what the session still holds and deletes the rows
    // already written.
    exec("BEGIN  KERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
         "KERVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), "0");
    // Writing again shows that the held inconsistencies are gone too; had only the table been
    // emptied, the row would return here.
    exec("BEGIN KERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), "0");
}

TEST_P(HostDatabaseTest, InListsArePrivateToTheSession)
{
    Query ins(&database);
    ins.setSqlText("INSERT INTO KERVA.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )");
    ins.paramByName("CHAVE").setAsInteger(2);
    // The number is bound as text with a decimal comma and must be stored as a number: 12.5
    // doubled gives the 25 expected below.
    ins.paramByName("DADOS").setAsString("12,5");
    ins.execSql();
    EXPECT_EQ(value("SELECT NUMERO * 2 FROM KERVA.CLAUSULA_IN WHERE CHAVE = 2"), "25");
    Database other;
    other.setParams(params("oracle"));
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.CLAUSULA_IN", &other), "0");
    exec("DELETE KERVA.CLAUSULA_IN WHERE CHAVE = 2");
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.CLAUSULA_IN"), "0");
}

TEST_P(HostDatabaseTest, HelperFunctions)
{
    // Everything but the digits is dropped, the decimal point included, so 10.2 and 3 run together
    // as 1023.
    EXPECT_EQ(value("SELECT KERVA.SO_NUMERO('AB-10.2x3') FROM DUAL"), "1023");
    EXPECT_EQ(value("SELECT KERVA_PCP.NUMERO_REFERENCIA_CLIENTE(7) FROM DUAL"), "PED-77");
    // The mask stored for company 1 takes the eight digits in turn, 123 then 456 then 78. Company
    // 2 has no parameter row, so its code stays as given.
    EXPECT_EQ(value("SELECT KERVA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(1, '12345678') FROM DUAL"),
              "123.456-78");
    EXPECT_EQ(value("SELECT KERVA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(2, '12345678') FROM DUAL"),
              "12345678");
    Query label(&database);
    label.setSqlText("SELECT KERVA_PCP.PKG_LOTE_SEPARACAO.ETIQUETA_LOTE(:D, '1001', 7, :F) FROM DUAL");
    label.paramByName("D").setAsDate(DateTime::fromDate(2026, 3, 9));
    // With an empty format the label is day, month and two-digit year, then the product code, then
    // the lot number padded to three digits.
    label.paramByName("F").setAsString("");
    label.open();
    EXPECT_EQ(label.field(0).asString(), "090326-1001-007");
    label.close();
    // The letters AAAA, MM and DD take the date and S the padded lot number. The format has no P,
    // so the product code is left out.
    label.paramByName("F").setAsString("AAAAMMDD/S");
    label.open();
    EXPECT_EQ(label.field(0).asString(), "20260309/007");
    EXPECT_EQ(value("SELECT USER FROM DUAL"), "KERVA");
}

TEST_P(HostDatabaseTest, CompanyPermissionByUser)
{
    // KERVA has no row in USUARIO_EMPRESA and may see both companies.
    EXPECT_EQ(value("select count(*) from kerva_fis.empresa where kerva.permissao_empresa(empresa.codigo_empresa) = 1"),
              "2");
    Database operador;
    // The user name is given in lower case and must still find the row stored for OPERADOR, which
    // allows company 1 alone.
    operador.setParams(params("oracle", "operador"));
    EXPECT_EQ(value("select codigo_empresa from kerva_fis.empresa where "
                    "kerva.permissao_empresa(empresa.codigo_empresa) = 1",
                    &operador),
              "1");
}

TEST_P(HostDatabaseTest, ServerClockRunsWithItsOffset)
{
    // The offset is in days, so 0.25 puts the server six hours ahead.
    hostdb::HostDatabase::setClockOffset(**conn, 0.25);
    Database later;
    later.setParams(params("oracle"));
    Query q(&later);
    q.setSqlText("SELECT SYSDATE \"Data\" FROM DUAL");
    q.open();
    const double server = q.fieldByName("Data").asDateTime().days();
    const double local = DateTime::now().days();
    // Two seconds, written as a fraction of a day, allow for the time between the two clock
    // readings.
    EXPECT_NEAR(server - local, 0.25, 2.0 / 86400);
    EXPECT_EQ(q.fieldByName("Data").dataType(), FieldType::DateTime);
}

// SYSDATE is the moment a statement starts, one value through all its rows;
// the same statement run again a second later takes the clock anew.
TEST_P(HostDatabaseTest, SysdateIsTheStatementsStartTakenAnewEachRun)
{
    Query q(&database);
    q.setSqlText("SELECT E.CODIGO_EMPRESA, SYSDATE \"Data\", TRUNC(SYSDATE) \"Dia\" FROM KERVA_FIS.EMPRESA E");
    q.open();
    const double first = q.fieldByName("Data").asDateTime().days();
    int rows = 0;
    for (; !q.eof(); q.next(), ++rows) {
        // Exact equality is right here, as each row must carry the same value and not a fresh
        // reading.
        EXPECT_EQ(q.fieldByName("Data").asDateTime().days(), first);
        // The whole part of the day number is midnight, which is what TRUNC gives.
        EXPECT_EQ(q.fieldByName("Dia").asDateTime().days(), std::floor(first));
    }
    EXPECT_EQ(rows, 2);
    q.close();
    // The pause is longer than a second, so the new value is later even if the clock counts whole
    // seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    q.open();
    EXPECT_GT(q.fieldByName("Data").asDateTime().days(), first);
}

TEST_P(HostDatabaseTest, StockViewShowsTheEntryLots)
{
    Query q(&database);
    // The (+) makes an outer join: item 101 has no chamber but must still appear, with a null
    // chamber description.
    q.setSqlText("SELECT V.ID, V.TIPO, V.CODIGO_PRODUTO, V.DESCRICAO_PRODUTO, V.SEQUENCIAL_LINHA, V.PESO, "
                 "V.ID_TIPO_CONSERVACAO, V.DATA_PRODUCAO, CA.DESCRICAO FROM KERVA.V_POSICAO_ETIQUETA V, "
                 "KERVA_MAT.CAMARA CA WHERE V.ID_CAMARA = CA.ID_CAMARA(+) ORDER BY V.ID");
    q.open();
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 100);
    EXPECT_EQ(q.fieldByName("CODIGO_PRODUTO").asString(), "1001");
    EXPECT_EQ(q.fieldByName("DESCRICAO_PRODUTO").asString(), "PICANHA");
    EXPECT_EQ(q.fieldByName("SEQUENCIAL_LINHA").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("ID_TIPO_CONSERVACAO").asInteger(), 2);
    EXPECT_EQ(q.fieldByName("DATA_PRODUCAO").dataType(), FieldType::DateTime);
    EXPECT_EQ(q.fieldByName("DATA_PRODUCAO").asString(), "09/12/2025");   // the day; the item keeps its time
    EXPECT_EQ(q.fieldByName("DESCRICAO").asString(), "Câmara 3");
    q.next();
    EXPECT_EQ(q.fieldByName("TIPO").asString(), "G");
    EXPECT_DOUBLE_EQ(q.fieldByName("PESO").asFloat(), 110.25);
    EXPECT_TRUE(q.fieldByName("DESCRICAO").isNull());
    q.next();
    EXPECT_TRUE(q.eof());
    // The view gives only the day of production; the table behind it must still hold 06:00.
    Query item(&database);
    item.setSqlText("SELECT DATA_PRODUCAO FROM KERVA_PCP.LOTE_ENTRADA WHERE ID = 100");
    item.open();
    EXPECT_EQ(item.fieldByName("DATA_PRODUCAO").asString(), "09/12/2025 06:00:00");
}
