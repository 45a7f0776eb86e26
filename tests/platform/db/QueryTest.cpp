/*
 * Runs Query against a real database on both backends: a text with :names is set, values are given
 * through paramByName, and the query is either executed or opened and walked with next until eof.
 * The fixture attaches a Database to a private TestConnection and inserts three STOCK rows through
 * Query itself, so the tests rest on binding that already worked. The rows hold a null weight, a
 * null date and an empty name, which later tests read back as nulls.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <QString>
#include <optional>

#include "TestDatabase.h"
#include "support/VectorState.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/variant/FormatSettings.h"

using namespace est03;
using namespace est03::db;

namespace {

// Every case runs on both backends.
class QueryTest : public ::testing::TestWithParam<test::Backend> {
protected:
    // The connection must exist before its tables, and db must be attached before the inserts run
    // through it. A skip in here also keeps the test body from running, but TearDown still runs.
    void SetUp() override
    {
        FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
        if (GetParam() == test::Backend::Postgres && !test::postgresConninfo())
            GTEST_SKIP() << "no PostgreSQL test server";
        conn.emplace(GetParam());
        conn->createTables("CREATE TABLE STOCK (ID NUMBER PRIMARY KEY, NAME VARCHAR2(40), PRODUCED DATE, "
                           "WEIGHT NUMBER);");
        db.attachHandle(conn->handle());
        Query q(&db);
        q.setSqlText("INSERT INTO STOCK VALUES (:ID, :NAME, :PRODUCED, :WEIGHT)");
        // A negative date or weight stands for null and is bound with clear(). 45658.25 is
        // 01/01/2025 06:00, the fraction being a quarter of a day.
        const struct {
            int id;
            const char* name;
            double produced, weight;
        } rows[] = {{1, "Picanha", 45658.25, 12.5}, {2, "Fraldinha", 45659, -1}, {3, "", -1, 7}};
        for (const auto& r : rows) {
            q.paramByName("ID").setAsInteger(r.id);
            q.paramByName("NAME").setAsString(r.name);
            r.produced < 0 ? q.paramByName("PRODUCED").clear() : q.paramByName("PRODUCED").setAsDateTime(DateTime(r.produced));
            r.weight < 0 ? q.paramByName("WEIGHT").clear() : q.paramByName("WEIGHT").setAsFloat(r.weight);
            q.execSql();
        }
    }

    // Lets go of the handle while conn still holds the connection open.
    void TearDown() override
    {
        db.detachHandle();
    }

    // Gives the message of a DatabaseError, or "no error" when f returns, so a search for an
    // expected word fails if nothing was thrown. Exceptions of other types pass through and fail
    // the test.
    std::string errorOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const DatabaseError& e) {
            return e.what();
        }
        return "no error";
    }

    // Declared before db, so it is destroyed after it and the connection outlives the Database.
    std::optional<test::TestConnection> conn;
    // BindsToADatabaseByName finds this object by its name, written in lower case.
    Database db{"Data_Base_QueryTest"};
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, QueryTest, ::testing::Values(test::Backend::Sqlite, test::Backend::Postgres),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

TEST_P(QueryTest, OpensAndWalksRowsWithTypedFields)
{
    Query q(&db);
    q.setSqlText("SELECT ID, NAME, PRODUCED, WEIGHT\nFROM STOCK ORDER BY ID");
    q.open();
    ASSERT_TRUE(q.isActive());
    ASSERT_EQ(q.fieldCount(), 4);
    // Field lookup ignores case, while the heading below comes back in upper case.
    EXPECT_EQ(q.fieldByName("produced").dataType(), FieldType::DateTime);
    EXPECT_EQ(q.fieldByName("Name").dataType(), FieldType::Text);
    EXPECT_EQ(q.fieldByName("weight").dataType(), FieldType::Number);
    EXPECT_EQ(q.field(1).displayName(), "NAME");

    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName("NAME").asString(), "Picanha");
    EXPECT_EQ(q.fieldByName("PRODUCED").asString(), "01/01/2025 06:00:00");
    EXPECT_DOUBLE_EQ(q.fieldByName("WEIGHT").asFloat(), 12.5);
    q.next();
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 2);
    EXPECT_TRUE(q.fieldByName("WEIGHT").isNull());
    // A null number reads as empty text, not as 0.
    EXPECT_EQ(q.fieldByName("WEIGHT").asString(), "");
    q.next();
    EXPECT_TRUE(q.fieldByName("NAME").isNull());
    q.next();
    EXPECT_TRUE(q.eof());
    // Going back to the first row must work even after the walk has passed the end.
    q.first();
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 1);
    EXPECT_NE(errorOf([&] { q.fieldByName("MISSING"); }).find("MISSING"), std::string::npos);
}

// A hash of a long text (Qt's, on processors with VAES) leaves the vector
// registers' upper halves in use; the database's own code then runs slower
// until they are cleared. Each row is fetched with them clear.
TEST_P(QueryTest, RowsAreFetchedWithTheVectorRegistersUpperHalvesClear)
{
    if (!test::canObserveVectorState())
        GTEST_SKIP() << "the processor does not report its vector register state";
    // Some processors (AMD EPYC among them) do not always show the state a
    // 256-bit instruction leaves: there the test cannot see what it checks.
    auto dirtied = [] {
        test::dirtyUpperHalves();
        return test::upperHalvesInUse();
    };
    const char* const unseen = "the processor does not show the upper halves a 256-bit instruction leaves in use";
    Query q(&db);
    q.setSqlText("SELECT ID, NAME FROM STOCK ORDER BY ID");
    QHash<QString, int> names;
    if (!dirtied())
        GTEST_SKIP() << unseen;
    // Hashes the long text right before the open, so the fetch of the first row follows real use
    // of the hash.
    names.insert(QStringLiteral("a caption longer than thirty-two bytes"), 1);
    q.open();
    EXPECT_FALSE(test::upperHalvesInUse()) << "after the first row";
    // Starts at 1 because open has already fetched the first row. The third next reaches eof and
    // breaks before the increment, which leaves 3.
    int rows = 1;
    for (;; ++rows) {
        if (!dirtied())
            GTEST_SKIP() << unseen;
        q.next();
        EXPECT_FALSE(test::upperHalvesInUse()) << "after row " << rows + 1;
        if (q.eof())
            break;
    }
    EXPECT_EQ(rows, 3);
}

TEST_P(QueryTest, EmptyResultIsEofAtOnce)
{
    Query q(&db);
    q.setSqlText("SELECT ID FROM STOCK WHERE ID < 0");
    q.open();
    EXPECT_TRUE(q.eof());
    // Without a current row a field reads as null; it does not fail.
    EXPECT_TRUE(q.fieldByName("ID").isNull());
}

TEST_P(QueryTest, BindsEveryParameterType)
{
    Query q(&db);
    q.setSqlText("INSERT INTO STOCK (ID, NAME, PRODUCED, WEIGHT) VALUES (:id, :name, :produced, :weight)");
    q.paramByName("ID").setAsInteger(10);
    q.paramByName("NAME").setAsString("Cupim");
    q.paramByName("PRODUCED").setAsDate(DateTime(45700.75));
    q.paramByName("WEIGHT").setAsFloat(3.25);
    q.execSql();
    EXPECT_EQ(q.rowsAffected(), 1);

    // The same text is executed again with new values, without setting it a second time.
    q.paramByName("ID").setAsInteger(11);
    q.paramByName("NAME").setAsString("");   // empty text is null
    q.paramByName("PRODUCED").setAsDateTime(DateTime(45700.75));
    q.paramByName("WEIGHT").clear();
    q.execSql();

    Query r(&db);
    r.setSqlText("SELECT NAME, PRODUCED, WEIGHT FROM STOCK WHERE ID = :ID");
    // The lookup ignores case, and a float 10 finds the ID that was bound as an integer.
    r.paramByName("id").setAsFloat(10);
    r.open();
    EXPECT_EQ(r.fieldByName("NAME").asString(), "Cupim");
    EXPECT_DOUBLE_EQ(r.fieldByName("PRODUCED").asDateTime().days(), 45700);   // date drops the time
    EXPECT_DOUBLE_EQ(r.fieldByName("WEIGHT").asFloat(), 3.25);
    r.close();
    r.paramByName("id").setAsFloat(11);
    r.open();
    EXPECT_TRUE(r.fieldByName("NAME").isNull());
    EXPECT_DOUBLE_EQ(r.fieldByName("PRODUCED").asDateTime().days(), 45700.75);
    EXPECT_TRUE(r.fieldByName("WEIGHT").isNull());
}

TEST_P(QueryTest, OneNameWrittenSeveralTimesIsOneParameter)
{
    Query q(&db);
    // The three spellings differ only in case and make one parameter. Bound to 1, the conditions
    // ask for IDs 1, 2 and 3, hence the count of 3.
    q.setSqlText("SELECT COUNT(*) N FROM STOCK WHERE ID = :P_ID OR ID = :p_id + 1 OR ID = :P_Id + 2");
    ASSERT_EQ(q.params().count(), 1);
    q.paramByName("p_ID").setAsInteger(1);
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 3);
}

TEST_P(QueryTest, TextChangeRebuildsParametersKeepingSurvivors)
{
    Query q(&db);
    q.setSqlText("SELECT ID FROM STOCK WHERE ID >= :A AND ID <= :B");
    q.paramByName("A").setAsInteger(1);
    q.paramByName("B").setAsInteger(2);
    q.open();
    // A disappears, b takes over the value of B, and C is new. Once C is 2 the range runs from 2
    // to 2, which leaves a single row.
    q.setSqlText("SELECT ID FROM STOCK WHERE ID <= :b AND ID >= :C ORDER BY ID");
    EXPECT_FALSE(q.isActive());   // a text change closes the query
    ASSERT_EQ(q.params().count(), 2);
    EXPECT_NE(errorOf([&] { q.paramByName("A"); }).find("'A'"), std::string::npos);
    // A parameter that was never given a value stops the open; it is not sent as null.
    EXPECT_NE(errorOf([&] { q.open(); }).find("'C'"), std::string::npos);   // C has no value yet
    q.paramByName("C").setAsInteger(2);
    q.open();
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 2);   // B kept the value 2
    q.next();
    EXPECT_TRUE(q.eof());
}

TEST_P(QueryTest, EscapedColonReachesTheServerAsOne)
{
    Query q(&db);
    // Colons inside a text literal stay as written, and the doubled colon in the block comment
    // makes no parameter, so X is the only one. The pieces a, ::, b and : join to a::b:.
    q.setSqlText("SELECT 'a' || '::' || :X || ':' T /* ::P_LINHA */ FROM STOCK WHERE ID = 1");
    ASSERT_EQ(q.params().count(), 1);
    q.paramByName("X").setAsString("b");
    q.open();
    EXPECT_EQ(q.fieldByName("T").asString(), "a::b:");
}

TEST_P(QueryTest, BeforeOpenRunsFirstAndAnExceptionAbortsTheOpen)
{
    Query q(&db);
    q.setSqlText("SELECT NAME FROM STOCK WHERE ID = :ID");
    int calls = 0;
    // The hook may replace the text and bind values while open is under way. ID has no value
    // before it runs, so open can check parameters only afterwards. One call shows that changing
    // the text inside the hook does not start it again.
    q.beforeOpen = [&](Query& self) {
        ++calls;
        self.setSqlText("SELECT NAME FROM STOCK WHERE ID = :ID AND 1 = 1");
        self.paramByName("ID").setAsInteger(2);
    };
    q.open();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(q.fieldByName("NAME").asString(), "Fraldinha");

    q.close();
    // The hook's own exception leaves open unchanged in type, and the query stays inactive.
    q.beforeOpen = [](Query&) { throw std::runtime_error("stop"); };
    EXPECT_THROW(q.open(), std::runtime_error);
    EXPECT_FALSE(q.isActive());
}

TEST_P(QueryTest, ReopeningWithNewValuesGivesFreshRows)
{
    Query q(&db);
    q.setSqlText("SELECT NAME FROM STOCK WHERE ID = :ID");
    // The third name was inserted as empty text, is stored as null and reads back as empty text.
    const char* expected[] = {"Picanha", "Fraldinha", ""};
    // The second round asks for each ID again after the others, so rows kept from an earlier open
    // would show up as a wrong name.
    for (int round = 0; round < 2; ++round) {
        for (int id = 1; id <= 3; ++id) {
            q.close();
            q.paramByName("ID").setAsInteger(id);
            q.open();
            EXPECT_EQ(q.fieldByName("NAME").asString(), expected[id - 1]);
        }
    }
    // Two cursors over the same text at once do not share a statement.
    Query a(&db), b(&db);
    for (Query* x : {&a, &b})
        x->setSqlText("SELECT ID FROM STOCK ORDER BY ID");
    a.open();
    b.open();
    // Moves b alone; a must still stand on its first row.
    b.next();
    EXPECT_EQ(a.fieldByName("ID").asInteger(), 1);
    EXPECT_EQ(b.fieldByName("ID").asInteger(), 2);
    a.next();
    EXPECT_EQ(a.fieldByName("ID").asInteger(), 2);
}

TEST_P(QueryTest, BackendRefusalsAreDatabaseErrors)
{
    Query q(&db);
    q.setSqlText("SELEC ID FROM STOCK");
    EXPECT_THROW(q.open(), DatabaseError);
    EXPECT_FALSE(q.isActive());
    // SetUp already stored ID 1. Both backends must report the duplicate key under the same ORA
    // code.
    q.setSqlText("INSERT INTO STOCK (ID) VALUES (1)");
    EXPECT_NE(errorOf([&] { q.execSql(); }).find("ORA-00001"), std::string::npos);
    // One query takes one statement; a second one after the semicolon makes the open fail.
    q.setSqlText("SELECT 1 FROM STOCK; SELECT 2 FROM STOCK");
    EXPECT_THROW(q.open(), DatabaseError);
    // A text that is no number in a numeric column fails instead of reading as 0
    // (SQLite stores it; the server refuses it already).
    if (GetParam() != test::Backend::Sqlite)
        return;
    // Goes straight to the backend, past the host's dialect, which would refuse the text on
    // insert.
    conn->exec("INSERT INTO STOCK (ID, WEIGHT) VALUES (20, 'abc')");
    q.setSqlText("SELECT WEIGHT FROM STOCK WHERE ID = 20");
    // The bad value already fails the open, because open fetches the first row.
    EXPECT_NE(errorOf([&] { q.open(); }).find("invalid number"), std::string::npos);
}

TEST_P(QueryTest, BindsToADatabaseByName)
{
    Query q;
    q.setDatabaseName("data_base_querytest");
    q.setSqlText("SELECT COUNT(*) N FROM STOCK");
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 3);
    Query lost;
    // An unknown name is accepted when it is set and reported only when the query is opened.
    lost.setDatabaseName("NoSuchDatabase");
    lost.setSqlText("SELECT 1");
    EXPECT_NE(errorOf([&] { lost.open(); }).find("NoSuchDatabase"), std::string::npos);
}
