// est03-sql: runs statements of the host's SQL dialect against a database of the
// engine and prints the rows as tab-separated text.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/sql/SqlScript.h"
#include "hostdb/HostDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/NameCompare.h"
#include "platform/db/Query.h"
#include "platform/db/SqlParameterScanner.h"
#include "platform/variant/FormatSettings.h"

using namespace est03;
using namespace est03::db;

namespace {

// The stream is a parameter because requested help goes to standard output with exit code 0, while
// a wrong call prints it to standard error with code 2.
void usage(std::ostream& out)
{
    out << "usage: est03-sql --db FILE|URI [--params FILE] [--explain] [--param NAME=VALUE ...]\n"
                 "                     (-f SCRIPT | STATEMENT ...)\n"
                 "  --db FILE|URI  an existing SQLite database file, or a PostgreSQL URI (postgresql://...)\n"
                 "  --params FILE  connection parameters as NAME=value lines (instead of --db)\n"
                 "  --explain      print the statement the backend receives instead of running it\n"
                 "  --param N=V    bind parameter :N to the text V\n"
                 "  -f SCRIPT      run the statements of a file (';' at line end, or '/' alone on a line)\n";
}

std::string readFile(const std::string& path)
{
    // Binary mode keeps the bytes as they are. Carriage returns from CRLF files do no harm to the
    // splitter, which trims them as blanks before it tests a line's end.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool startsWithSelect(const std::string& sql)
{
    // Leading blanks and opening parentheses are skipped, so "(SELECT ..." counts as a query too.
    // The answer decides in main whether a statement is opened and printed or just executed.
    const size_t b = sql.find_first_not_of(" \t\r\n(");
    return b != std::string::npos && sameName(std::string_view(sql).substr(b, 6), "SELECT");
}

// Expects an open query standing on its first row. The heading line is printed even when there are
// no rows, and the tab goes before each field but the first, so no line ends in a stray separator.
void printRows(Query& q)
{
    for (int i = 0; i < q.fieldCount(); ++i)
        std::cout << (i ? "\t" : "") << q.field(i).displayName();
    std::cout << '\n';
    for (; !q.eof(); q.next()) {
        for (int i = 0; i < q.fieldCount(); ++i)
            std::cout << (i ? "\t" : "") << q.field(i).asString();
        std::cout << '\n';
    }
}

} // namespace

// Works in two phases: the arguments are all read first, then the statements run in the order they
// were given, with those of a -f script placed where the option stood. Options may therefore
// follow the statements they affect. Exit codes are 0 for success, 1 for any exception and 2 for a
// missing connection or statement.
int main(int argc, char** argv)
{
    ConnectionParams params;
    bool explain = false;
    std::vector<std::pair<std::string, std::string>> binds;
    std::vector<std::string> statements;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            // Captures i by reference, so taking the value also moves the argument loop past it. A
            // missing value throws and ends the program with code 1.
            auto next = [&]() -> std::string {
                if (i + 1 >= argc)
                    throw std::runtime_error(a + " needs a value");
                return argv[++i];
            };
            if (a == "--db") {
                params.add("BACKEND", "sqlite");
                params.add("DATABASE", next());
            } else if (a == "--params") {
                // The assignment replaces the whole set, including what an earlier --db added.
                params = ConnectionParams::fromText(readFile(next()));
            } else if (a == "--explain") {
                explain = true;
            } else if (a == "--param") {
                const std::string nv = next();
                // Splits at the first '=', so "F=a=b" binds "a=b" to F, and "F=" binds an empty
                // text.
                const size_t eq = nv.find('=');
                if (eq == std::string::npos)
                    throw std::runtime_error("--param needs NAME=VALUE");
                binds.emplace_back(nv.substr(0, eq), nv.substr(eq + 1));
            } else if (a == "-f") {
                for (auto& s : cli::splitSqlScript(readFile(next())))
                    statements.push_back(std::move(s));
            } else if (a == "-h" || a == "--help") {
                usage(std::cout);
                return 0;
            } else if (a == "--version") {
                std::cout << "est03-sql " EST03_VERSION "\n";
                return 0;
            } else {
                // An argument taken as a statement is not split: it stays whole, with any
                // semicolons it holds.
                statements.push_back(a);
            }
        }
        if (params.empty() || statements.empty()) {
            usage(std::cerr);
            return 2;
        }
        FormatSettings::setLibrary(FormatSettings::system());
        // Parameters read with --params may lack DATABASE; the check is then skipped.
        if (const auto file = params.value("DATABASE"))
            hostdb::HostDatabase::requireExisting(*file);
        hostdb::HostDatabase::installPackages();
        Database db("Data_Base");
        db.setParams(params);
        // The first statement that fails throws to the catch below, so the ones after it are not
        // run.
        for (const std::string& sql : statements) {
            if (explain) {
                const ScannedSql scanned = scanParameters(sql);
                std::vector<ParamType> types;
                // Builds one type per scanned name, in the same order, because translate receives
                // names and types as parallel lists. With --param A=1, a statement using :A and :B
                // gives Text, Unknown.
                for (const std::string& name : scanned.names) {
                    const bool given = std::any_of(binds.begin(), binds.end(),
                                                   [&](const auto& b) { return sameName(b.first, name); });
                    types.push_back(given ? ParamType::Text : ParamType::Unknown);
                }
                // One source statement may translate into several; each is printed with its own
                // ';'.
                for (const std::string& s : db.connection().translate({scanned.text, scanned.names, types}).statements)
                    std::cout << s << ";\n";
                continue;
            }
            Query q(&db);
            q.setSqlText(sql);
            // A --param that this statement does not use is passed over, so one set of values can
            // serve a whole script. If a name is given twice, the later value is set last.
            for (const auto& [name, value] : binds)
                if (Param* p = q.params().find(name))
                    p->setAsString(value);
            if (startsWithSelect(sql)) {
                q.open();
                printRows(q);
            } else {
                q.execSql();
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "est03-sql: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
