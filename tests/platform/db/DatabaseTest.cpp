#include <gtest/gtest.h>

#include <filesystem>

#include "TestDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

using namespace est03;
using namespace est03::db;

namespace {

long long countRows(Connection& conn, const char* table)
{
    Database db;
    db.attachHandle(Engine::handleOf(&conn));
    Query q(&db);
    q.setSqlText(std::string("SELECT COUNT(*) N FROM ") + table);
    q.open();
    return q.fieldByName("N").asInteger();
}

ConnectionParams fileParams(const std::filesystem::path& file)
{
    ConnectionParams p;
    p.add("BACKEND", "sqlite");
    p.add("DATABASE", file.string());
    return p;
}

std::filesystem::path tempFile(const char* name)
{
    auto path = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    return path;
}

} // namespace

TEST(Database, ForeignConnectionOutlivesDetachAndDestruction)
{
    test::TestConnection conn;
    conn.exec("CREATE TABLE T (X NUMBER); INSERT INTO T VALUES (1);");
    {
        Database db("Data_Base_Foreign");
        db.attachHandle(conn.handle());
        EXPECT_TRUE(db.isAttached());
        EXPECT_EQ(db.handle(), conn.handle());
        Query q(&db);
        q.setSqlText("INSERT INTO T VALUES (2)");
        q.execSql();
        db.detachHandle();
        EXPECT_FALSE(db.isConnected());
        EXPECT_EQ(countRows(*conn, "T"), 2);   // still open after detach
        db.attachHandle(conn.handle());
    }
    EXPECT_TRUE(Engine::instance().isConnection(conn.handle()));
    EXPECT_EQ(countRows(*conn, "T"), 2);       // still open after the database is gone
}

TEST(Database, RefusesHandlesThatAreNotEngineConnections)
{
    Database db;
    int notAConnection = 0;
    try {
        db.attachHandle(reinterpret_cast<std::uintptr_t>(&notAConnection));
        FAIL() << "a foreign pointer was accepted";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("another engine session"), std::string::npos);
    }
    EXPECT_THROW(db.attachHandle(0), DatabaseError);
    test::TestConnection gone;
    const auto handle = gone.handle();
    gone.close();
    EXPECT_THROW(db.attachHandle(handle), DatabaseError);
    EXPECT_FALSE(db.isConnected());
}

TEST(Database, OwnConnectionRunsAfterConnectOnce)
{
    const auto file = tempFile("est03-own");
    Database db("Data_Base_Own");
    db.setParams(fileParams(file));
    int connects = 0;
    db.afterConnect = [&](Database& self) {
        ++connects;
        self.connection().executeScript("CREATE TABLE IF NOT EXISTS T (X NUMBER)");
    };
    Query q(&db);
    q.setSqlText("SELECT COUNT(*) N FROM T");
    q.open();   // connects on first use
    EXPECT_EQ(q.fieldByName("N").asInteger(), 0);
    q.close();
    q.open();
    EXPECT_EQ(connects, 1);
    EXPECT_FALSE(db.isAttached());
    db.close();
    EXPECT_FALSE(q.isActive());
    EXPECT_FALSE(db.isConnected());
    std::filesystem::remove(file);
}

TEST(Database, FailingAfterConnectFailsTheOpen)
{
    const auto file = tempFile("est03-fail");
    Database db;
    db.setParams(fileParams(file));
    db.afterConnect = [](Database&) { throw DatabaseError("ORA-01924: role not granted"); };
    Query q(&db);
    q.setSqlText("SELECT 1 X");
    EXPECT_THROW(q.open(), DatabaseError);
    EXPECT_FALSE(db.isConnected());
    db.setParams(ConnectionParams());
    db.afterConnect = nullptr;
    EXPECT_THROW(db.open(), DatabaseError);   // no DATABASE parameter
    std::filesystem::remove(file);
}

TEST(Database, CloseDataSetsAndReattachCloseOpenQueries)
{
    test::TestConnection conn;
    Database db("Data_Base_Sets");
    db.attachHandle(conn.handle());
    Query a(&db), b;
    b.setDatabaseName("Data_Base_Sets");
    for (Query* q : {&a, &b}) {
        q->setSqlText("SELECT 1 X");
        q->open();
    }
    db.closeDataSets();
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(b.isActive());
    a.open();
    db.attachHandle(conn.handle());
    EXPECT_FALSE(a.isActive());
}

TEST(Database, HostClosingItsConnectionLetsTheDatabaseGo)
{
    test::TestConnection conn;
    Database db;
    db.attachHandle(conn.handle());
    Query q(&db);
    q.setSqlText("SELECT 1 X");
    q.open();
    conn.close();
    EXPECT_FALSE(q.isActive());
    EXPECT_FALSE(db.isConnected());
}

TEST(Database, QueryOutlivingItsDatabaseFailsCleanly)
{
    test::TestConnection conn;
    Query q;
    {
        Database db;
        db.attachHandle(conn.handle());
        q.setDatabase(&db);
        q.setSqlText("SELECT 1 X");
        q.open();
    }
    EXPECT_FALSE(q.isActive());
    EXPECT_THROW(q.open(), DatabaseError);
}
