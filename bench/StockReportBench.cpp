// The stock report by product line at plant scale, each figure beside what
// bounds it, measured in the same run:
//  - the synthetic report end to end (est03-report: the run, the layout and
//    the PDF) against its bare summary statement run by the sqlite3 shell;
//  - the analytic report end to end against the bare summary and every detail
//    statement it opened, in the shell; its pages per second and peak memory;
//  - one detail statement in process: its execution, and the share of it
//    spent switching the template's blocks and translating the text; the
//    largest one against a hand-written indexed read of the same rows;
//  - the same reports on a PostgreSQL server against SQLite.
// The bare statements are those the report ran, with their values, as
// est03-report --sql-log writes them; the shell loads the engine's functions.
//
//  - the synthetic report on the small plant with a history of shipped and
//    cancelled boxes beside it against the same stock without history, on
//    SQLite and on the server;
//  - the synthetic report against a hand-written floor: the fastest plain
//    SQL for the same totals (bench/floor/), in the shell.
//
//   bench_stock_report [--small N] [--large N] [--history N] [--server CONNINFO]
//   (defaults 100000, 1000000 and 1000000 items; the server's part only with --server)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <stdexcept>
#include <vector>

#include <sqlite3.h>

#include "ChildProcess.h"
#include "FloorSettings.h"
#include "dbhelpers/U_KERVA.h"
#include "hostdb/HostDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"
#include "platform/db/SqliteSettings.h"
#include "platform/db/SqlParameterScanner.h"
#include "platform/variant/FormatSettings.h"
#include "stockreport/FilterState.h"
#include "stockreport/StockQueries.h"

using namespace est03;

namespace {

using Clock = std::chrono::steady_clock;

long long jsonNumber(const std::string& json, const std::string& name)
{
    const size_t at = json.find("\"" + name + "\":");
    return at == std::string::npos ? -1 : std::atoll(json.c_str() + at + name.size() + 3);
}

// The fastest of n runs of each command, taken in turns: on a shared machine
// whose speed drifts, each of the figures set side by side meets the same
// slow and fast moments. The bench stops at the first failure.
std::vector<ChildRun> bestOfEach(int n, const std::vector<std::vector<std::string>>& commands)
{
    std::vector<ChildRun> fastest(commands.size());
    for (int i = 0; i < n; ++i)
        for (size_t c = 0; c < commands.size(); ++c) {
            ChildRun r = runChild(commands[c]);
            if (!r.ok()) {
                std::fprintf(stderr, "bench_stock_report: %s failed (exit %d)\n", commands[c][0].c_str(),
                             r.exitCode);
                std::exit(1);
            }
            if (i == 0 || r.seconds < fastest[c].seconds)
                fastest[c] = std::move(r);
        }
    return fastest;
}

ChildRun best(int n, const std::vector<std::string>& argv)
{
    return bestOfEach(n, {argv}).front();
}

std::vector<std::string> report(const std::string& db, const std::string& output, bool analytic,
                                const std::string& grouping = "0")
{
    std::vector<std::string> args = {EST03_REPORT_COMMAND, "--db", db, "--grouping", grouping, "--company", "0",
                                     "--warehouse", "0", "--quiet", "--output", output};
    if (analytic)
        args.push_back("--analytic");
    return args;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A script for the sqlite3 shell: the engine's functions, the session's
// tables (the log opens with them), and the statements of the report's run
// that read the stock.
struct BareSql {
    std::string script;
    int statements = 0;
};

BareSql bareSql(const std::string& db, bool analytic)
{
    const std::string log = "/tmp/est03-bench-run.sql";
    best(1, [&] {
        std::vector<std::string> args = report(db, "/tmp/est03-bench-log.pdf", analytic);
        args.insert(args.end(), {"--sql-log", log});
        return args;
    }());
    BareSql bare;
    bare.script = "/tmp/est03-bench-bare.sql";
    std::ofstream out(bare.script);
    out << ".load " << EST03_ENGINE_LIBRARY << " est03db_sqlite_init\n";
    // The fastest reading SQLite offers, whatever the engine's own settings.
    out << kFloorReadingPragmas << ";\nPRAGMA case_sensitive_like = ON;\n";
    const std::string text = readFile(log);
    for (size_t start = 0, end; (end = text.find(";\n", start)) != std::string::npos; start = end + 2) {
        const std::string statement = text.substr(start, end - start);
        if (statement.rfind("CREATE TEMP TABLE", 0) == 0 || statement.rfind("CREATE INDEX temp.", 0) == 0)
            out << statement << ";\n";
        else if (statement.rfind("SELECT", 0) == 0 && statement.find("V_POSICAO_ETIQUETA") != std::string::npos
            && statement.find("pragma_table_info") == std::string::npos) {
            out << statement << ";\n";
            ++bare.statements;
        }
    }
    std::remove(log.c_str());
    std::remove("/tmp/est03-bench-log.pdf");
    return bare;
}

std::vector<std::string> shell(const std::string& db, const BareSql& bare)
{
    return {"sqlite3", db, ".read " + bare.script};
}

struct Figure {
    std::string name;
    double value;
    std::string unit;
    std::string goal;
    bool met;
};
std::vector<Figure> figures;

void figure(std::string name, double value, std::string unit, std::string goal, bool met)
{
    std::printf("  %-62s %12.3f %-8s goal %-10s %s\n", name.c_str(), value, unit.c_str(), goal.c_str(),
                met ? "met" : "NOT met");
    figures.push_back({std::move(name), value, std::move(unit), std::move(goal), met});
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The hand-written label list of one product (bench/floor/detail-line.sql),
// read whole in process on its own connection, read as fast as SQLite reads:
// the median of five reads, in milliseconds. Stops the bench when it does
// not return the rows the report listed.
double floorRead(const std::string& file, double product, long long rows)
{
    std::ifstream in(EST03_BENCH_FLOOR_DIR "/detail-line.sql");
    std::stringstream text;
    text << in.rdbuf();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("floor: cannot open " + file);
    sqlite3_exec(db, kFloorReadingPragmas, nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, text.str().c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("floor: ") + sqlite3_errmsg(db));
    std::vector<double> times;
    long long read = 0;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = Clock::now();
        sqlite3_reset(statement);
        sqlite3_bind_double(statement, sqlite3_bind_parameter_index(statement, ":product"), product);
        read = 0;
        double sink = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            sink += sqlite3_column_double(statement, 1) + static_cast<double>(sqlite3_column_int64(statement, 0));
            ++read;
        }
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count() + (sink < 0 ? 1 : 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (read != rows)
        throw std::runtime_error("floor: " + std::to_string(read) + " rows where the report listed " + std::to_string(rows));
    return median(times);
}

// The analytic line report's detail statement, in process, reopened for each
// product of the summary as the report does.
void detailStatement(const std::string& file)
{
    FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
    hostdb::HostDatabase::installPackages();
    db::Database database(kDataBase);
    database.setParams(db::ConnectionParams({"DATABASE=" + file}));
    FilterState filters;
    filters.rgTipoRelatorio = 0;
    const StockGrouping& grouping = *StockQueries::grouping(0);
    const StockQuery& summaryQuery = StockQueries::find(grouping.summary);
    const StockQuery& detailQuery = StockQueries::find(grouping.analytic);
    db::Query summary(&database);
    StockQueries::prepare(summaryQuery, summary, filters);
    StockQueries::bindSummary(summaryQuery, summary, filters);
    db::Query detail(&database);
    StockQueries::prepare(detailQuery, detail, filters, &summary);

    std::vector<double> run, switching, translation, perRow;
    long long rows = 0, largestRows = -1;
    double largestProduct = 0;
    for (summary.open(); !summary.eof(); summary.next()) {
        auto t0 = Clock::now();
        detail.close();
        long long n = 0;
        for (detail.open(); !detail.eof(); detail.next())
            ++n;
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        run.push_back(ms);
        perRow.push_back(n ? ms * 1000.0 / static_cast<double>(n) : 0);
        rows += n;
        if (n > largestRows) {
            largestRows = n;
            largestProduct = detail.paramByName("P_SEQUENCIAL_PRODUTO").value().toDouble();
        }

        // What each reopening does before the statement runs, apart: the
        // handler switches the blocks and binds; the front-end translates the
        // text (uncached here, cached in the report).
        t0 = Clock::now();
        StockQueries::beforeOpen(detailQuery, detail, filters, &summary);
        switching.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        t0 = Clock::now();
        const db::ScannedSql scanned = db::scanParameters(detail.sqlText());
        std::vector<db::ParamType> types;
        for (const std::string& name : scanned.names)
            types.push_back(detail.paramByName(name).dataType());
        database.connection().frontEnd().translate({scanned.text, scanned.names, types});
        translation.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const double execution = median(run);
    std::printf("  detail statement: %zu openings, %lld rows, %.0f rows an opening\n", run.size(), rows,
                run.empty() ? 0.0 : static_cast<double>(rows) / static_cast<double>(run.size()));
    figure("one detail statement: execution, median ms", execution, "ms", "<= 2", execution <= 2);
    figure("  the same per row returned, median us", median(perRow), "us", "-", true);
    const double share = 100.0 * (median(switching) + median(translation)) / execution;
    figure("  switching + translation (uncached), % of execution", share, "%", "<= 5", share <= 5);

    // The largest list again, as the report opens it for its row, against the
    // fastest plain read of the same boxes in the same order (bench/floor/).
    for (summary.first(); !summary.eof() && summary.fieldByName("SEQUENCIAL_PRODUTO").asFloat() != largestProduct;)
        summary.next();
    std::vector<double> ours;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = Clock::now();
        detail.close();
        for (detail.open(); !detail.eof(); detail.next())
            (void)detail.field(0).asFloat();
        ours.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const double floorMs = floorRead(file, largestProduct, largestRows);
    const double ratio = median(ours) / floorMs;
    std::printf("  largest list: %lld rows, %.2f ms; hand-written indexed read %.2f ms\n", largestRows, median(ours),
                floorMs);
    figure("largest detail statement / hand-written indexed read", ratio, "x", "<= 1.25", ratio <= 1.25);
}

void remove(const std::string& db)
{
    std::remove(db.c_str());
    std::remove((db + ".secret").c_str());
}

std::string makePlant(const std::string& db, const std::string& items, const std::string& history = "0")
{
    if (!runChild({EST03_DEMO_DB_COMMAND, "--db", db, "--items", items, "--history", history, "--force"}).ok()) {
        std::fprintf(stderr, "bench_stock_report: the plant of %s items could not be made on %s\n", items.c_str(),
                     db.c_str());
        std::exit(1);
    }
    return db;
}

// The analytic reports whose lists are one row's boxes (by line, contract,
// product and day, trace code): their time per page as the plant grows from
// `small` to `large` items. A list that read more than its own row's boxes
// costs more per page the larger the plant, and shows here.
void timePerPage(const std::string& small, const std::string& large, const std::string& pdf)
{
    const long long base = std::stoll(small);
    const std::vector<long long> sizes = {base, 2 * base, 5 * base, std::stoll(large)};
    const std::vector<std::string> groupings = {"0", "1", "4", "6"};
    std::vector<std::vector<double>> msPerPage(groupings.size());
    std::printf("analytic time per page as the plant grows, SQLite\n");
    for (const long long items : sizes) {
        const std::string db = makePlant("/tmp/est03-bench-per-page.db", std::to_string(items));
        std::printf("  %lld items:", items);
        for (size_t g = 0; g < groupings.size(); ++g) {
            const ChildRun run = best(1, report(db, pdf, true, groupings[g]));
            const long long pages = jsonNumber(run.out, "pages");
            msPerPage[g].push_back(1000.0 * run.seconds / static_cast<double>(std::max(pages, 1LL)));
            std::printf("  grouping %s %lld pages %.2f s", groupings[g].c_str(), pages, run.seconds);
        }
        std::printf("\n");
        remove(db);
    }
    for (size_t g = 0; g < groupings.size(); ++g) {
        const auto [least, most] = std::minmax_element(msPerPage[g].begin(), msPerPage[g].end());
        figure("analytic grouping " + groupings[g] + ", time per page: most / least of 4 sizes", *most / *least, "x",
               "<= 1.3", *most / *least <= 1.3);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::string small = "100000", large = "1000000", history = "1000000", server;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        (flag == "--small" ? small : flag == "--large" ? large : flag == "--history" ? history : server) = argv[i + 1];
    }
    const std::string pdf = "/tmp/est03-bench-stock.pdf";
    std::printf("stock report by product line (all companies and warehouses), est03-report to PDF\n");
    std::printf("the report reads SQLite with: %s\nfloors and replays read with: %s\n", db::kSqliteReadingPragmas,
                kFloorReadingPragmas);

    if (large != "0") {
        std::printf("%s items, SQLite\n", large.c_str());
        const std::string largeDb = makePlant("/tmp/est03-bench-stock-large.db", large);
        {
            const std::vector<ChildRun> runs = bestOfEach(
                3, {report(largeDb, pdf, false), shell(largeDb, bareSql(largeDb, false)),
                    {"sqlite3", largeDb, kFloorReadingPragmas, ".read " EST03_BENCH_FLOOR_DIR "/synthetic-line.sql"}});
            const ChildRun &ours = runs[0], &bare = runs[1], &floor = runs[2];
            std::printf("  synthetic: %.2f s end to end, %.2f s its summary statement in the shell\n", ours.seconds,
                        bare.seconds);
            const double ratio = ours.seconds / bare.seconds;
            figure("synthetic, end to end / its statements replayed (shell)", ratio, "x", "<= 1.15", ratio <= 1.15);
            const double floorRatio = ours.seconds / floor.seconds;
            std::printf("  hand-written floor of the same totals: %.2f s\n", floor.seconds);
            figure("synthetic, end to end / hand-written floor SQL (shell)", floorRatio, "x", "<= 1.5", floorRatio <= 1.5);
            const ChildRun analytic = best(1, report(largeDb, pdf, true));
            std::printf("  analytic: %lld pages in %.2f s\n", jsonNumber(analytic.out, "pages"), analytic.seconds);
            figure("analytic listing to PDF, peak private memory", analytic.peakPrivateMiB, "MiB", "<= 100",
                   analytic.peakPrivateMiB <= 100);
            figure("  its peak resident set (mapped file pages included)", analytic.peakMiB, "MiB", "-", true);
            detailStatement(largeDb);
        }
        remove(largeDb);
        timePerPage(small, large, pdf);
    }

    std::printf("%s items, SQLite\n", small.c_str());
    const std::string smallDb = makePlant("/tmp/est03-bench-stock-small.db", small);
    const BareSql sql = bareSql(smallDb, true);
    const std::vector<ChildRun> smallRuns =
        bestOfEach(3, {report(smallDb, pdf, false), report(smallDb, pdf, true), shell(smallDb, sql)});
    const ChildRun &synthetic = smallRuns[0], &analytic = smallRuns[1];
    {
        const ChildRun& bare = smallRuns[2];
        const double pages = static_cast<double>(jsonNumber(analytic.out, "pages"));
        std::printf("  analytic: %.0f pages in %.2f s; its %d statements in the shell %.2f s\n", pages,
                    analytic.seconds, sql.statements, bare.seconds);
        const double ratio = analytic.seconds / bare.seconds;
        figure("analytic, end to end / its statements replayed (shell)", ratio, "x", "<= 1.5", ratio <= 1.5);
        figure("analytic, pages per second end to end", pages / analytic.seconds, "pages/s", ">= 2000",
               pages / analytic.seconds >= 2000);
        figure("  pages per second the bare SQL alone would allow", pages / bare.seconds, "pages/s", "-", true);
    }
    remove(smallDb);

    // Up to 10^6 boxes of history the report may cost 1.3 times what the stock
    // alone costs; a plant with 10^7 (many years) may wait twice as long.
    const double historyGoal = std::stod(history) > 1e6 ? 2.0 : 1.3;
    const std::string historyGoalText = historyGoal == 2.0 ? "<= 2" : "<= 1.3";
    std::printf("%s items in stock with %s of history against none, SQLite\n", small.c_str(), history.c_str());
    const std::string pastDb = makePlant("/tmp/est03-bench-stock-history.db", small, history);
    {
        const std::vector<ChildRun> runs = bestOfEach(
            3, {report(pastDb, pdf, false), report(makePlant("/tmp/est03-bench-stock-small.db", small), pdf, false)});
        const ChildRun &withHistory = runs[0], &without = runs[1];
        std::printf("  synthetic: %.2f s with history, %.2f s without\n", withHistory.seconds, without.seconds);
        const double ratio = withHistory.seconds / without.seconds;
        figure("synthetic, with history / without (SQLite)", ratio, "x", historyGoalText, ratio <= historyGoal);
    }
    remove(pastDb);
    remove("/tmp/est03-bench-stock-small.db");

    if (!server.empty()) {
        std::printf("%s items, PostgreSQL against SQLite\n", small.c_str());
        setenv("EST03_ROLE_PASSWORD", "bench", 0);
        makePlant(server, small);
        const ChildRun pgSynthetic = best(3, report(server, pdf, false));
        const ChildRun pgAnalytic = best(3, report(server, pdf, true));
        std::printf("  synthetic %.2f s against %.2f s; analytic %.2f s against %.2f s\n", pgSynthetic.seconds,
                    synthetic.seconds, pgAnalytic.seconds, analytic.seconds);
        figure("PostgreSQL / SQLite, synthetic", pgSynthetic.seconds / synthetic.seconds, "x", "<= 1.5",
               pgSynthetic.seconds / synthetic.seconds <= 1.5);
        figure("PostgreSQL / SQLite, analytic", pgAnalytic.seconds / analytic.seconds, "x", "<= 1.5",
               pgAnalytic.seconds / analytic.seconds <= 1.5);
        makePlant(server, small, history);
        const ChildRun pgHistory = best(3, report(server, pdf, false));
        std::printf("  synthetic with %s of history: %.2f s\n", history.c_str(), pgHistory.seconds);
        figure("synthetic, with history / without (PostgreSQL)", pgHistory.seconds / pgSynthetic.seconds, "x",
               historyGoalText, pgHistory.seconds / pgSynthetic.seconds <= historyGoal);
    }
    std::remove(pdf.c_str());

    std::printf("\n| figure | measured | goal | met |\n|---|---|---|---|\n");
    for (const Figure& f : figures)
        std::printf("| %s | %.3f %s | %s | %s |\n", f.name.c_str(), f.value, f.unit.c_str(), f.goal.c_str(),
                    f.goal == "-" ? "" : f.met ? "yes" : "no");
    return 0;
}
