// What the front-end accepts, the backend accepts: the corpus's queries and
// the stock templates, mutated the way hand-edited SQL goes wrong (a stray
// outer-join marker, a token lost or doubled, a name swapped for another), go
// through the front-end; each it translates must prepare on SQLite. A refusal
// by the front-end (an ORA- error) is fine, and so is the backend's refusal of
// a name the statement itself gives that the schema lacks (the server's
// ORA-00904 / ORA-00942, which the front-end leaves to the backend); any other
// refusal of a translated statement is the fault this looks for: SQL the
// translation broke.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <regex>

#include "Corpus.h"
#include "cli/sql/SqlScript.h"
#include "dbhelpers/U_KERVA.h"
#include "hostdb/HostDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Engine.h"
#include "platform/db/SqlParameterScanner.h"
#include "platform/variant/FormatSettings.h"

using namespace est03;
using namespace est03::db;

namespace {

// The tokens of a statement, as spans of its text: names (with their dots),
// numbers, quoted texts, parameters and single symbols.
std::vector<std::pair<size_t, size_t>> tokens(const std::string& sql)
{
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#'; };
    std::vector<std::pair<size_t, size_t>> out;
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        size_t end = i + 1;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '\'' || c == '"') {
            end = sql.find(c, i + 1);
            end = end == std::string::npos ? sql.size() : end + 1;
        } else if (c == ':' || word(c)) {
            while (end < sql.size() && (word(sql[end]) || (c != ':' && sql[end] == '.')))
                ++end;
        }
        out.emplace_back(i, end - i);
        i = end;
    }
    return out;
}

bool isName(const std::string& t)
{
    return !t.empty() && (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_');
}

// One mutation of the statement, chosen by the generator.
std::string mutate(const std::string& sql, std::mt19937& random)
{
    const auto spans = tokens(sql);
    if (spans.empty())
        return sql;
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    const auto [at, length] = spans[pick(spans.size())];
    const std::string token = sql.substr(at, length);
    std::string out = sql;
    switch (pick(4)) {
    case 0:   // an outer-join marker after a name
        if (isName(token))
            out.insert(at + length, "(+)");
        break;
    case 1:   // a token lost
        out.erase(at, length);
        break;
    case 2:   // a token doubled
        out.insert(at, token + " ");
        break;
    default: {   // a name swapped for another name of the statement
        std::vector<std::string> names;
        for (const auto& [a, l] : spans)
            if (isName(sql.substr(a, l)))
                names.push_back(sql.substr(a, l));
        if (isName(token) && !names.empty())
            out.replace(at, length, names[pick(names.size())]);
    }
    }
    return out;
}

// Whether the backend's error is about a column or table the statement names
// that does not exist, as the server's would be.
bool unknownNameOf(const std::string& error, const std::string& sql)
{
    static const std::regex unknown(R"(no such (?:column|table): (?:[\w$#]+\.)*([\w$#]+))");
    std::smatch m;
    if (!std::regex_search(error, m, unknown))
        return false;
    return std::regex_search(sql, std::regex("\\b" + m[1].str() + "\\b", std::regex::icase));
}

class AcceptedStatementsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
        hostdb::HostDatabase::installPackages();
        s_file = (std::filesystem::temp_directory_path() / ("est03-accepted-" + std::to_string(::getpid()) + ".db"))
                     .string();
        std::filesystem::remove(s_file);
        Connection* admin = Engine::instance().openConnection(ConnectionParams({"DATABASE=" + s_file, "DIALECT=native"}));
        hostdb::HostDatabase::createSchema(*admin);
        Engine::instance().closeConnection(admin);
    }
    static void TearDownTestSuite() { std::filesystem::remove(s_file); }

    void SetUp() override { database.setParams(ConnectionParams({"DATABASE=" + s_file})); }

    // The seeds: every query of the corpus, every template with its blocks on.
    static std::vector<std::string> seeds()
    {
        std::vector<std::string> out;
        for (const std::string& sql : cli::splitSqlScript(test::readCorpus("statements.sql")))
            if (test::isQuery(sql))
                out.push_back(sql);
        for (const StockQuery& q : StockQueries::handlers())
            out.push_back(StockQueries::templateText(q));
        return out;
    }

    // The backend's error for a statement the front-end translated; empty when
    // the front-end refused it, the backend prepared it, or the backend refused
    // a name the statement gives.
    std::string backendRefusal(const std::string& sql)
    {
        const ScannedSql scanned = scanParameters(sql);
        const std::vector<ParamType> types(scanned.names.size(), ParamType::Real);
        Connection& connection = database.connection();
        TranslatedStatement translated;
        try {
            translated = connection.frontEnd().translate({scanned.text, scanned.names, types});
        } catch (const DatabaseError&) {
            return {};
        }
        for (const std::string& statement : translated.statements) {
            try {
                connection.backend().prepare(statement);
            } catch (const DatabaseError& e) {
                if (!unknownNameOf(e.what(), sql))
                    return std::string(e.what()) + "\n  backend SQL: " + statement;
            }
        }
        return {};
    }

    static std::string s_file;
    Database database;
};

std::string AcceptedStatementsTest::s_file;

} // namespace

TEST_F(AcceptedStatementsTest, TheSeedsThemselvesPrepare)
{
    for (const std::string& sql : seeds())
        EXPECT_EQ(backendRefusal(sql), "") << sql;
}

TEST_F(AcceptedStatementsTest, MutantsTheFrontEndAcceptsPrepareOnTheBackend)
{
    std::mt19937 random(20261215);
    const std::vector<std::string> base = seeds();
    int failures = 0;
    for (int i = 0; i < 4000 && failures < 10; ++i) {
        std::string sql = base[static_cast<size_t>(i) % base.size()];
        const int steps = 1 + static_cast<int>(random() % 3);
        for (int s = 0; s < steps; ++s)
            sql = mutate(sql, random);
        const std::string refusal = backendRefusal(sql);
        if (!refusal.empty()) {
            ++failures;
            ADD_FAILURE() << "accepted by the front-end, refused by SQLite: " << refusal << "\n  statement: " << sql;
        }
    }
}

TEST_F(AcceptedStatementsTest, APackageFunctionTakesItsOwnNumberOfArguments)
{
    const char* const wrong[] = {"SELECT KERVA.PKG_ERRO.MENSAGEM_ERRO() FROM DUAL",
                                 "SELECT KERVA.PKG_ERRO.MENSAGEM_ERRO(1, 2) FROM DUAL",
                                 "BEGIN KERVA.PKG_KERVA.SET_EMPRESA; END;"};
    for (const char* sql : wrong) {
        SCOPED_TRACE(sql);
        Query q(&database);
        q.setSqlText(sql);
        try {
            if (test::isQuery(sql))
                q.open();
            else
                q.execSql();
            ADD_FAILURE() << "ran with the wrong number of arguments";
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("PLS-00306"), std::string::npos) << e.what();
        }
    }
    Query right(&database);
    right.setSqlText("SELECT KERVA.PKG_ERRO.MENSAGEM_ERRO(1) M FROM DUAL");
    EXPECT_NO_THROW(right.open());
}
