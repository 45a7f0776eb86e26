// The IN-list routines on the PostgreSQL server: the session holds the rows
// itself, so they work where every transaction is read-only (a hot standby),
// with the routines' behaviour and errors as on the embedded database.
#include <gtest/gtest.h>

#include "dbhelpers/U_KERVA.h"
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
    try {
        db::Query q(&database);
        q.setSqlText("INSERT INTO KERVA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( 2 , 'doze' )");
        q.execSql();
        ADD_FAILURE() << "a text that is no number was taken";
    } catch (const db::DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-01722"), std::string::npos) << e.what();
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.CLAUSULA_IN WHERE CHAVE = 2"), "0");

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
