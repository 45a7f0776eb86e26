// The same demo plant on SQLite and on the PostgreSQL server, every statement
// of the corpus on both: the rows must be the same, value for value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "Corpus.h"
#include "cli/sql/SqlScript.h"
#include "dbhelpers/U_KERVA.h"
#include "hostdb/DemoPlant.h"
#include "hostdb/HostDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Engine.h"
#include "platform/db/TestDatabase.h"
#include "platform/variant/FormatSettings.h"

using namespace est03;
using namespace est03::db;

namespace {

class DifferentialTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!test::postgresConninfo())
            return;
        FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
        hostdb::HostDatabase::installPackages();
        s_file = (std::filesystem::temp_directory_path() / ("est03-diff-" + std::to_string(::getpid()) + ".db"))
                     .string();
        std::filesystem::remove(s_file);
        s_server.emplace(test::Backend::Postgres);
        Connection* sqlite = Engine::instance().openConnection(ConnectionParams({"DATABASE=" + s_file, "DIALECT=native"}));
        hostdb::DemoOptions options;
        options.items = 3000;
        options.seed = 11;
        options.now = DateTime::now();   // both plants dated from the same moment
        for (Connection* c : {sqlite, s_server->get()}) {
            hostdb::HostDatabase::createSchema(*c);
            hostdb::DemoPlant::generate(*c, options);
        }
        Engine::instance().closeConnection(sqlite);
    }
    static void TearDownTestSuite()
    {
        s_server.reset();
        if (!s_file.empty())
            std::filesystem::remove(s_file);
    }

    void SetUp() override
    {
        if (!s_server)
            GTEST_SKIP() << "no PostgreSQL test server";
        sqlite.setParams(ConnectionParams({"DATABASE=" + s_file}));
        server.setParams(ConnectionParams({"DATABASE=" + s_server->database()}));
    }

    // The rows of a statement as text ("rows affected" for the others); the
    // error's code when it fails.
    // Numbers to 12 significant digits: the two servers may round the last
    // binary digit of a quotient differently. Rows of an unordered result are
    // sorted, since no order is promised.
    static std::string outcome(Database& db, const std::string& text, bool ordered,
                               const std::vector<std::string>& blocks = {}, const std::vector<std::string>& on = {})
    {
        Query q(&db);
        q.setSqlText(text);
        try {
            HabilitaBlocoSQL(q, blocks, false);
            HabilitaBlocoSQL(q, on, true);
            test::bindAll(q);
            if (text.find("DATA )") != std::string::npos)
                q.paramByName("DADOS").setAsString("12/03/2026");
            if (!test::isQuery(text)) {
                q.execSql();
                return "affected " + std::to_string(q.rowsAffected());
            }
            std::vector<std::string> rows;
            for (q.open(); !q.eof(); q.next()) {
                std::string row;
                for (int i = 0; i < q.fieldCount(); ++i) {
                    const Field& f = q.field(i);
                    char number[32];
                    if (f.dataType() == FieldType::Number && !f.isNull())
                        std::snprintf(number, sizeof number, "%.12g", f.asFloat());
                    row += (i ? "|" : "") + (f.dataType() == FieldType::Number && !f.isNull() ? number : f.asString());
                }
                rows.push_back(row);
            }
            if (!ordered)
                std::sort(rows.begin(), rows.end());
            std::string out;
            for (const std::string& r : rows)
                out += r + '\n';
            return out;
        } catch (const DatabaseError& e) {
            return std::string("error ") + e.what();
        }
    }

    static std::string s_file;
    static std::optional<test::TestConnection> s_server;
    Database sqlite, server;
};

std::string DifferentialTest::s_file;
std::optional<test::TestConnection> DifferentialTest::s_server;

} // namespace

// The first line where two outcomes part, or "" when they agree.
std::string firstDifference(const std::string& expected, const std::string& actual)
{
    if (expected == actual)
        return {};
    size_t line = 0, at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        line += expected[at++] == '\n';
    auto lineAt = [&](const std::string& s) {
        size_t b = s.rfind('\n', at ? at - 1 : 0);
        b = b == std::string::npos || at == 0 ? 0 : b + 1;
        return s.substr(b, s.find('\n', b) - b);
    };
    return "row " + std::to_string(line + 1) + "\n  SQLite:     " + lineAt(expected) + "\n  PostgreSQL: " + lineAt(actual);
}

TEST_F(DifferentialTest, ShortStatementsGiveTheSameRows)
{
    for (const std::string& sql : cli::splitSqlScript(test::readCorpus("statements.sql"))) {
        // The clock moves between the two runs.
        if (sql.find("SELECT SYSDATE") == 0)
            continue;
        SCOPED_TRACE(sql);
        const bool ordered = sql.find("ORDER BY") != std::string::npos;
        EXPECT_EQ(firstDifference(outcome(sqlite, sql, ordered), outcome(server, sql, ordered)), "");
    }
}

class DifferentialTemplateTest : public DifferentialTest, public ::testing::WithParamInterface<std::string> {};

INSTANTIATE_TEST_SUITE_P(StockQueries, DifferentialTemplateTest, ::testing::ValuesIn(test::templateNames()),
                         [](const auto& info) { return info.param; });

TEST_P(DifferentialTemplateTest, GivesTheSameRowsWithEveryBlockChoice)
{
    for (const test::TemplateCase& c : test::templateCases(GetParam())) {
        SCOPED_TRACE(c.label);
        const std::string& text = c.text;
        // As sorted rows: an ordering block need not order the ties alike on both servers.
        const bool ordered = false;
        const std::string expected = outcome(sqlite, text, ordered, c.blocks, c.on);
        EXPECT_FALSE(expected.rfind("error", 0) == 0) << expected;
        EXPECT_EQ(firstDifference(expected, outcome(server, text, ordered, c.blocks, c.on)), "");
    }
}
