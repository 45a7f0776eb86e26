// The host database stand-in on the PostgreSQL server: the schema from the
// same definitions as on SQLite, the packages as server functions.
#include <gtest/gtest.h>

#include <optional>

#include "hostdb/HostDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/TestDatabase.h"
#include "platform/variant/FormatSettings.h"

using namespace est03;
using namespace est03::db;

namespace {

// Fixture for the PostgreSQL server alone: a fresh schema with one company and one stock item per
// test, reached through the handle of the test connection. Without a test server the tests are
// skipped.
class PostgresHostDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!test::postgresConninfo())
            GTEST_SKIP() << "no PostgreSQL test server";
        FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
        hostdb::HostDatabase::installPackages();
        server.emplace(test::Backend::Postgres);
        // The tables come first, since the role password and the rows below are stored in them.
        hostdb::HostDatabase::createSchema(**server);
        hostdb::HostDatabase::setRolePassword(**server, "KERVA_USER", "s3gr3d0-do-papel");
        database.attachHandle(server->handle());
        for (const char* insert : {
                 "INSERT INTO KERVA_FIS.EMPRESA VALUES (1, 'FRIGORÍFICO UM', NULL)",
                 "INSERT INTO KERVA.USUARIO_EMPRESA VALUES ('OPERADOR', 1)",
                 "INSERT INTO KERVA_VEN.ORDEM_VENDA VALUES (7, 'CONTRATO SETE', 1, 'PED-77', 1)",
                 "INSERT INTO KERVA_PCP.PARAMETROS VALUES (1, 1, '###.###-##')",
                 "INSERT INTO KERVA_VEN.LINHA VALUES (1, 10, 'BOVINOS')",
                 "INSERT INTO KERVA_VEN.PRODUTO VALUES (5, '1001', 'PICANHA', 1, 2, NULL)",
                 "INSERT INTO KERVA_PCP.LOTE_ENTRADA (ID, TIPO, TIPO_CLASSIFICACAO, SEQUENCIAL_PRODUTO, PESO, "
                 "QUANTIDADE, NUMERO_CAIXA, DATA_PRODUCAO, CODIGO_ALMOXARIFADO, ID_ORDEM_VENDA, CODIGO_SIF) "
                 "VALUES (100, 'E', 'CSO', 5, 12.5, 3, 9001, TO_DATE('09/12/2025', 'DD/MM/YYYY'), 2, 7, 1234)",
             })
            exec(insert);
    }

    // Also runs after a skip. The connection keeps ownership of the handle; the database object
    // only releases it.
    void TearDown() override
    {
        database.detachHandle();
    }

    // Opens the same database as a separate session, by default for the user KERVA.
    ConnectionParams params(const char* user = "KERVA") const
    {
        ConnectionParams p;
        p.add("DATABASE", server->database());
        p.add("USER NAME", user);
        return p;
    }

    // Tells an empty result apart from a null field, which reads as an empty text.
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

    // Turns a database error into its text so that a test can search it; success gives a fixed
    // text that no check mistakes for an error code.
    std::string errorOf(const std::string& sql)
    {
        try {
            exec(sql);
        } catch (const DatabaseError& e) {
            return e.what();
        }
        return "no error";
    }

    // Declared before the database object, so it is destroyed after it and the shared handle stays
    // valid until then.
    std::optional<test::TestConnection> server;
    Database database;
};

} // namespace

TEST_F(PostgresHostDatabaseTest, CompanyAndInListsBelongToTheSession)
{
    EXPECT_EQ(value("SELECT KERVA.PKG_KERVA.GET_EMPRESA EMPRESA FROM DUAL"), "");
    // The company and the list are set in one session and read back there first, so the empty
    // answers of the other session below cannot come from a failed write.
    exec("BEGIN KERVA.PKG_KERVA.SET_EMPRESA(2); END;");
    exec("INSERT INTO KERVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 42)");
    EXPECT_EQ(value("SELECT KERVA.PKG_KERVA.GET_EMPRESA FROM DUAL"), "2");
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.CLAUSULA_IN"), "1");
    Database other;
    other.setParams(params());
    EXPECT_EQ(value("SELECT KERVA.PKG_KERVA.GET_EMPRESA FROM DUAL", &other), "");
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.CLAUSULA_IN", &other), "0");
}

TEST_F(PostgresHostDatabaseTest, RoleNeedsItsPassword)
{
    EXPECT_EQ(errorOf("SET ROLE KERVA_USER IDENTIFIED BY \"s3gr3d0-do-papel\""), "no error");
    EXPECT_NE(errorOf("SET ROLE KERVA_USER IDENTIFIED BY \"outra\"").find("ORA-01979"), std::string::npos);
    EXPECT_NE(errorOf("SET ROLE OUTRO_PAPEL IDENTIFIED BY \"x\"").find("ORA-01919"), std::string::npos);
    // The password must not be readable in the settings table, not even as part of a longer value.
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.SERVER_SETTINGS WHERE VALUE LIKE '%s3gr3d0%'"), "0");
}

TEST_F(PostgresHostDatabaseTest, PackagesGiveWhatTheSqliteOnesGive)
{
    // The code 123 is too short for the mask of company 1 and comes back unchanged, while the full
    // eight digits become 123.456-78. In the label format P stands for the product code and S for
    // the lot number padded to three digits.
    const struct {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"SELECT kerva.pkg_erro.mensagem_erro('ORA-01722: invalid number') FROM DUAL",
         "Número inválido: um valor informado não é um número."},
        {"SELECT kerva.pkg_erro.mensagem_erro('texto desconhecido') FROM DUAL", "texto desconhecido"},
        {"SELECT KERVA.SO_NUMERO('a1-b2 3') FROM DUAL", "123"},
        {"SELECT KERVA_PCP.NUMERO_REFERENCIA_CLIENTE(7) FROM DUAL", "PED-77"},
        {"SELECT KERVA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(1, '12345678') FROM DUAL", "123.456-78"},
        {"SELECT KERVA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(1, '123') FROM DUAL", "123"},
        {"SELECT KERVA_PCP.PKG_LOTE_SEPARACAO.ETIQUETA_LOTE(TO_DATE('05/03/2026', 'DD/MM/YYYY'), 'P9', 7, "
         "'DD/MM/AAAA-P-S') FROM DUAL",
         "05/03/2026-P9-007"},
        {"SELECT KERVA.PERMISSAO_EMPRESA(3) FROM DUAL", "1"},   // KERVA has no rows: every company
        {"SELECT DESCRICAO_PRODUTO || '|' || PESO || '|' || DATA_PRODUCAO FROM KERVA.V_POSICAO_ETIQUETA",
         "PICANHA|12,5|09/12/2025"},
    };
    // The last case joins a number and a date into a text within the SQL, so the server and not
    // the client's field conversion has to produce the decimal comma and the day/month/year order.
    exec("BEGIN KERVA.SET_NLS_PARAMETERS; END;");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(value(c.sql), c.expected);
    }
    Database operador;
    operador.setParams(params("OPERADOR"));
    // Two answers joined as text, not the number ten: 1 for company 1, which OPERADOR has a row
    // for, and 0 for company 2.
    EXPECT_EQ(value("SELECT KERVA.PERMISSAO_EMPRESA(1) || KERVA.PERMISSAO_EMPRESA(2) FROM DUAL", &operador), "10");
}

TEST_F(PostgresHostDatabaseTest, ServerClockRunsWithItsOffset)
{
    // The offset is in days and is set before the new session asks for the time.
    hostdb::HostDatabase::setClockOffset(**server, 2);
    Database later;
    later.setParams(params());
    // This checks day arithmetic on truncated dates. The difference is two whole days whatever the
    // offset; the offset itself is measured below against the local clock.
    const double ahead = std::stod(value("SELECT TRUNC(SYSDATE) - TRUNC(SYSDATE - 2) FROM DUAL", &later));
    EXPECT_EQ(ahead, 2);
    Query now(&later);
    now.setSqlText("SELECT SYSDATE FROM DUAL");
    now.open();
    // The tolerance of 0.01 day is a little over 14 minutes.
    EXPECT_NEAR(now.field(0).asDateTime().days() - DateTime::now().days(), 2.0, 0.01);
}

// The failed statement's work is undone by the server, yet its inconsistency must remain with the
// session until it is recorded.
TEST_F(PostgresHostDatabaseTest, AccountingInconsistenciesOutliveTheFailedStatement)
{
    const std::string failure = errorOf("BEGIN KERVA_FIS.PKG_CONTABILIZACAO.CONTABILIZA('NF', '000123', 'Sem rateio'); END;");
    EXPECT_NE(failure.find("CTB_ONLINE"), std::string::npos);
    // The company is chosen only after the failure, and the recorded row still carries company 1.
    exec("BEGIN KERVA.PKG_KERVA.SET_EMPRESA(1); END;");
    exec("BEGIN  KERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    // The document number keeps its leading zeros, so it is held as text.
    EXPECT_EQ(value("SELECT DOCUMENTO || '|' || ESPECIE || '|' || CODIGO_EMPRESA || '|' || CHAVE "
                    "FROM KERVA_FIS.INCONSISTENCIA_CONTABILIZACAO"),
              "000123|NF|1|1");
    // Another session neither sees them nor records them.
    Database other;
    other.setParams(params());
    // Recording in a session that had no failure writes nothing.
    exec("BEGIN KERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;", &other);
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA_FIS.INCONSISTENCIA_CONTABILIZACAO", &other), "0");
    exec("BEGIN  KERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
         "KERVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), "0");
    // After clearing, recording again must add no row, which shows that the session's held
    // inconsistencies went along with the table's rows.
    exec("BEGIN KERVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), "0");
}
