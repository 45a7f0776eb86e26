/*
 * Checks how `Database` and `Query` share a connection, on both backends. A database either
 * borrows a connection that the host opened, through `attachHandle`, and leaves it open, or opens
 * its own from parameters. When the host's connection or the database goes away, the open queries
 * on it are closed.
 */
#include <gtest/gtest.h>

#include <optional>

#include "TestDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

using namespace est03;
using namespace est03::db;

namespace {

// Counts through a database of its own attached to the connection, so the result does not depend
// on the one under test; that database is gone on return and the connection stays open.
long long countRows(Connection& conn, const char* table)
{
    Database db;
    db.attachHandle(Engine::handleOf(&conn));
    Query q(&db);
    q.setSqlText(std::string("SELECT COUNT(*) N FROM ") + table);
    q.open();
    return q.fieldByName("N").asInteger();
}

// Every case on both backends: a connection of the test's own, and the
// parameters of further sessions on its database.
class DatabaseTest : public ::testing::TestWithParam<test::Backend> {
protected:
    void SetUp() override
    {
        // The skip returns from SetUp before a connection is made, and the test body does not run,
        // so the tests may use `conn` without checking it.
        if (GetParam() == test::Backend::Postgres && !test::postgresConninfo())
            GTEST_SKIP() << "no PostgreSQL test server";
        conn.emplace(GetParam());
    }

    ConnectionParams sameDatabase() const
    {
        ConnectionParams p;
        p.add("DATABASE", conn->database());
        return p;
    }

    std::optional<test::TestConnection> conn;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, DatabaseTest, ::testing::Values(test::Backend::Sqlite, test::Backend::Postgres),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

TEST_P(DatabaseTest, ForeignConnectionOutlivesDetachAndDestruction)
{
    conn->createTables("CREATE TABLE T (X NUMBER);");
    {
        Database db("Data_Base_Foreign");
        db.attachHandle(conn->handle());
        EXPECT_TRUE(db.isAttached());
        EXPECT_EQ(db.handle(), conn->handle());
        Query q(&db);
        for (const char* insert : {"INSERT INTO T VALUES (1)", "INSERT INTO T VALUES (2)"}) {
            q.setSqlText(insert);
            q.execSql();
        }
        db.detachHandle();
        EXPECT_FALSE(db.isConnected());
        EXPECT_EQ(countRows(**conn, "T"), 2);   // still open after detach
        // Attached again so that the end of the block destroys a database that still holds the
        // handle; this way out must leave the connection open too.
        db.attachHandle(conn->handle());
    }
    EXPECT_TRUE(Engine::instance().isConnection(conn->handle()));
    EXPECT_EQ(countRows(**conn, "T"), 2);       // still open after the database is gone
}

TEST_P(DatabaseTest, RefusesHandlesThatAreNotEngineConnections)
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
    // Read before closing, so the number is one that did name a live connection; after the close
    // it is refused as well.
    const auto handle = conn->handle();
    conn->close();
    EXPECT_THROW(db.attachHandle(handle), DatabaseError);
    EXPECT_FALSE(db.isConnected());
}

TEST_P(DatabaseTest, OwnConnectionRunsAfterConnectOnce)
{
    conn->createTables("CREATE TABLE T (X NUMBER);");
    Database db("Data_Base_Own");
    db.setParams(sameDatabase());
    int connects = 0;
    db.afterConnect = [&](Database&) { ++connects; };
    Query q(&db);
    q.setSqlText("SELECT COUNT(*) N FROM T");
    q.open();   // connects on first use
    EXPECT_EQ(q.fieldByName("N").asInteger(), 0);
    q.close();
    q.open();
    // The database stays connected while its query closes and opens again, so the hook ran a
    // single time.
    EXPECT_EQ(connects, 1);
    EXPECT_FALSE(db.isAttached());
    db.close();
    EXPECT_FALSE(q.isActive());
    EXPECT_FALSE(db.isConnected());
}

TEST_P(DatabaseTest, FailingAfterConnectFailsTheOpen)
{
    Database db;
    db.setParams(sameDatabase());
    // The hook counts as part of opening: its exception reaches the caller of `Query::open`, and
    // the new connection is not kept.
    db.afterConnect = [](Database&) { throw DatabaseError("ORA-01924: role not granted"); };
    Query q(&db);
    q.setSqlText("SELECT 1 X FROM DUAL");
    EXPECT_THROW(q.open(), DatabaseError);
    EXPECT_FALSE(db.isConnected());
    db.setParams(ConnectionParams());
    // With the hook gone, the exception below can only come from the missing parameter.
    db.afterConnect = nullptr;
    EXPECT_THROW(db.open(), DatabaseError);   // no DATABASE parameter
}

TEST_P(DatabaseTest, CloseDataSetsAndReattachCloseOpenQueries)
{
    Database db("Data_Base_Sets");
    db.attachHandle(conn->handle());
    Query a(&db), b;
    // `a` is tied to the database by pointer, `b` by its name; closing has to reach both.
    b.setDatabaseName("Data_Base_Sets");
    for (Query* q : {&a, &b}) {
        q->setSqlText("SELECT 1 X FROM DUAL");
        q->open();
    }
    db.closeDataSets();
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(b.isActive());
    a.open();
    // Attaching the very same handle again still closes the open queries.
    db.attachHandle(conn->handle());
    EXPECT_FALSE(a.isActive());
}

TEST_P(DatabaseTest, HostClosingItsConnectionLetsTheDatabaseGo)
{
    Database db;
    db.attachHandle(conn->handle());
    Query q(&db);
    q.setSqlText("SELECT 1 X FROM DUAL");
    q.open();
    conn->close();
    EXPECT_FALSE(q.isActive());
    EXPECT_FALSE(db.isConnected());
}

TEST_P(DatabaseTest, QueryOutlivingItsDatabaseFailsCleanly)
{
    Query q;
    {
        Database db;
        db.attachHandle(conn->handle());
        q.setDatabase(&db);
        q.setSqlText("SELECT 1 X FROM DUAL");
        q.open();
    }
    // The end of the block has closed `q`; with its database gone, opening it again throws until
    // it is given another one.
    EXPECT_FALSE(q.isActive());
    EXPECT_THROW(q.open(), DatabaseError);
}
