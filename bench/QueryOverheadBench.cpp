// Open and fetch of a small parameterised statement through Query, against the
// same statement through the bare SQLite API. Goal: Query costs at most 1.5 times
// the bare API with a statement it keeps prepared.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "RatioReporter.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"

using namespace est03::db;

namespace {

const std::string kFile = (std::filesystem::temp_directory_path() / "est03-bench-query.db").string();
// Rows get the IDs 0 to 999, so any counter taken modulo this number finds exactly one row.
constexpr int kRows = 1000;

void createDatabase()
{
    std::filesystem::remove(kFile);
    sqlite3* db = nullptr;
    sqlite3_open(kFile.c_str(), &db);
    // One transaction around the inserts; without it SQLite would commit, and sync to disk, for
    // each row.
    std::string sql = "CREATE TABLE T (ID NUMBER PRIMARY KEY, NAME VARCHAR2(40), WEIGHT NUMBER); BEGIN;";
    // Row 2, for example, becomes (2, 'item 2', 3.000000).
    for (int i = 0; i < kRows; ++i)
        sql += "INSERT INTO T VALUES (" + std::to_string(i) + ", 'item " + std::to_string(i) + "', " +
               std::to_string(i * 1.5) + ");";
    sql += "COMMIT;";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

const char* kSql = "SELECT NAME, WEIGHT FROM T WHERE ID = ?1";

// Binds the key and reads the row as an application would.
void fetch(sqlite3_stmt* stmt, int id)
{
    // Wraps the running counter: iteration 1000 looks up ID 0 again.
    sqlite3_bind_int64(stmt, 1, id % kRows);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text(stmt, 0));
        benchmark::DoNotOptimize(sqlite3_column_double(stmt, 1));
    }
}

void BareSqlitePrepared(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open(kFile.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, kSql, -1, &stmt, nullptr);
    int id = 0;
    for (auto _ : state) {
        // A statement that has been stepped must be reset before sqlite3_bind will accept a new
        // value. The compiled statement itself is kept, which is the point of this baseline.
        sqlite3_reset(stmt);
        fetch(stmt, id++);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// The other baseline: compiling is part of each iteration. The statement must be finalized in the
// loop as well, or sqlite3_close would refuse to close with statements outstanding.
void BareSqlitePrepareEachTime(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open(kFile.c_str(), &db);
    int id = 0;
    for (auto _ : state) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, kSql, -1, &stmt, nullptr);
        fetch(stmt, id++);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
}

void QueryOpenFetch(benchmark::State& state)
{
    ConnectionParams params;
    params.add("DATABASE", kFile);
    Connection* conn = Engine::instance().openConnection(params);
    {
        // The Database borrows the handle of a connection opened outside it. The inner scope ends
        // Query and Database before closeConnection takes that connection away.
        Database db;
        db.attachHandle(Engine::handleOf(conn));
        Query q(&db);
        q.setSqlText("SELECT NAME, WEIGHT FROM T WHERE ID = :ID");
        int id = 0;
        for (auto _ : state) {
            q.close();
            q.paramByName("ID").setAsInteger(id++ % kRows);
            q.open();
            while (!q.eof()) {
                // Columns are looked up by name for each row, so this cost counts against Query,
                // while the bare loops read by index.
                benchmark::DoNotOptimize(q.fieldByName("NAME").value());
                benchmark::DoNotOptimize(q.fieldByName("WEIGHT").asFloat());
                q.next();
            }
        }
    }
    Engine::instance().closeConnection(conn);
}

BENCHMARK(BareSqlitePrepared);
BENCHMARK(BareSqlitePrepareEachTime);
BENCHMARK(QueryOpenFetch);

} // namespace

int main(int argc, char** argv)
{
    createDatabase();
    benchmark::Initialize(&argc, argv);
    // The first ratio is the one the goal of 1.5 speaks of; the second sets Query against an
    // application that keeps no statement.
    RatioReporter reporter({{"QueryOpenFetch", "BareSqlitePrepared"}, {"QueryOpenFetch", "BareSqlitePrepareEachTime"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove(kFile);
    return 0;
}
