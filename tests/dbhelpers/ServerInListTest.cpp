// The IN-list routines on the PostgreSQL server: the session holds the rows
// itself, so they work where every transaction is read-only (a hot standby),
// with the routines' behaviour and errors as on the embedded database.
#include <gtest/gtest.h>

#include "dbhelpers/U_KERVA.h"
#include "hostdb/ErrorMessages.h"
#include "hostdb/HostDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/db/TestDatabase.h"
#include "platform/variant/FormatSettings.h"

using namespace est03;

TEST(ServerInListTest, ListsLiveInTheSessionOfAReadOnlyServer)
{
    if (!test::postgresConninfo())
        GTEST_SKIP() << "no PostgreSQL test server";
    FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
    hostdb::HostDatabase::installPackages();
    test::TestConnection server(test::Backend::Postgres);
    hostdb::HostDatabase::createSchema(*server);
    server.exec("SET default_transaction_read_only = on");
    db::Database database("Data_Base");
    database.attachHandle(server.handle());
    auto value = [&database](const char* sql) {
        db::Query q(&database);
        q.setSqlText(sql);
        q.open();
        return q.field(0).asString();
    };
    auto errorOf = [&database](const char* sql) -> std::string {
        try {
            db::Query q(&database);
            q.setSqlText(sql);
            q.execSql();
        } catch (const db::DatabaseError& e) {
            return e.what();
        }
        return "no error";
    };

    LimpaClausulaIn(2);
    InsereClausulaIn(2, Variant::real(12));
    InsereClausulaIn(2, Variant::real(12.5));
    InsereClausulaIn(2, Variant::real(12));   // duplicates are kept
    InsereClausulaIn(4, Variant::string("O'Brien"));
    InsereClausulaIn(3, Variant::date(DateTime(46000.5)));
    EXPECT_EQ(value("SELECT COUNT(*) || '/' || SUM(NUMERO) FROM KERVA.CLAUSULA_IN WHERE CHAVE = 2"), "3/36,5");
    EXPECT_EQ(value("SELECT CARACTER FROM KERVA.CLAUSULA_IN WHERE CHAVE = 4"), "O'Brien");
    EXPECT_EQ(value("SELECT DATA FROM KERVA.CLAUSULA_IN WHERE CHAVE = 3"), "09/12/2025 12:00:00");
    EXPECT_EQ(value("SELECT COUNT(*) FROM DUAL WHERE 12.5 IN (SELECT NUMERO FROM KERVA.CLAUSULA_IN WHERE CHAVE = 2)"),
              "1");

    // A key's list goes whole; the other keys' stay.
    LimpaClausulaIn(2);
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.CLAUSULA_IN WHERE CHAVE = 2"), "0");
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.CLAUSULA_IN"), "2");

    // The server's conversion errors, and no row for a value it refuses.
    EXPECT_EQ(errorOf("INSERT INTO KERVA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( 2 , 'doze' )").rfind("ORA-01722", 0),
              0u);
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.CLAUSULA_IN WHERE CHAVE = 2"), "0");

    // A write the read-only session cannot make names the server and says it needs the primary.
    const std::string refused = errorOf("DELETE KERVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = -1");
    EXPECT_EQ(refused.rfind("ORA-16000", 0), 0u) << refused;
    EXPECT_NE(refused.find("on the server 127.0.0.1:"), std::string::npos) << refused;
    const std::string message = hostdb::userMessageFor(refused);
    EXPECT_EQ(message.rfind("Esta operação grava no banco de dados e precisa do servidor principal", 0), 0u) << message;

    // Each session holds its own lists.
    db::Connection* other = db::Engine::instance().openConnection(
        db::ConnectionParams({"DATABASE=" + server.database()}));
    db::Database second;
    second.attachHandle(db::Engine::handleOf(other));
    db::Query q(&second);
    q.setSqlText("SELECT COUNT(*) FROM KERVA.CLAUSULA_IN");
    q.open();
    EXPECT_EQ(q.field(0).asString(), "0");
    q.close();
    second.detachHandle();
    db::Engine::instance().closeConnection(other);
    database.detachHandle();
}
