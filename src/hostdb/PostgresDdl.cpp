/*
 * Converts the SQLite form of the schema into PostgreSQL statements by matching patterns, not by
 * parsing SQL. Comments are cut first, then the text is split at semicolons and each statement is
 * tried as a table, an index and a generated column, in that order. What is learnt on the way
 * steers later statements: schemas already created, session tables and generated columns.
 * Definitions must therefore come before the indexes that use them.
 */
#include "hostdb/PostgresDdl.h"

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace est03::hostdb {

namespace {

// PostgreSQL folds unquoted names to lower case; quoting keeps them as written. The name itself
// must hold no double quote.
std::string quoted(const std::string& name)
{
    return "\"" + name + "\"";
}

// "S.T" as "S"."T", creating the schema on the way.
std::string qualified(const std::string& dotted, std::set<std::string>& schemas, std::string& out)
{
    // Only the first dot separates: "KERVA.PKG.X" becomes "KERVA"."PKG.X". A name without a dot is
    // quoted alone and creates no schema.
    const size_t dot = dotted.find('.');
    if (dot == std::string::npos)
        return quoted(dotted);
    const std::string schema = dotted.substr(0, dot);
    // The insert succeeds once per schema, so its CREATE SCHEMA is written once. It goes into out
    // before the caller appends the statement that needs the schema.
    if (schemas.insert(schema).second)
        out += "CREATE SCHEMA IF NOT EXISTS " + quoted(schema) + ";\n";
    return quoted(schema) + "." + quoted(dotted.substr(dot + 1));
}

std::string types(std::string text)
{
    // The optional group keeps precision and scale: "NUMBER(10,2)" becomes "numeric(10,2)", and a
    // bare "NUMBER" becomes "numeric" because $1 is then empty.
    static const std::regex number(R"(\bNUMBER(\(\s*\d+(\s*,\s*\d+)?\s*\))?)", std::regex::icase);
    static const std::regex varchar(R"(\bVARCHAR2\b)", std::regex::icase);
    // Oracle's DATE holds a time of day to the second, which PostgreSQL's date would drop; hence
    // timestamp(0).
    static const std::regex date(R"(\bDATE\b)", std::regex::icase);
    static const std::regex blob(R"(\bBLOB\b)", std::regex::icase);
    text = std::regex_replace(text, number, "numeric$1");
    text = std::regex_replace(text, varchar, "varchar");
    text = std::regex_replace(text, date, "timestamp(0)");
    return std::regex_replace(text, blob, "bytea");
}

// The names of a column list "A, B", trimmed.
std::vector<std::string> columnNames(const std::string& list)
{
    std::vector<std::string> names;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        // Each name needs a character other than a space or tab: for a blank item b is npos and
        // substr throws std::out_of_range.
        const size_t b = item.find_first_not_of(" \t");
        const size_t e = item.find_last_not_of(" \t");
        names.push_back(item.substr(b, e - b + 1));
    }
    return names;
}

// "A, B" as "\"A\", \"B\"".
std::string quotedList(const std::string& list)
{
    std::string out;
    for (const std::string& name : columnNames(list))
        out += (out.empty() ? "" : ", ") + quoted(name);
    return out;
}

// Cuts each line at the first "--", even inside quotes, so no literal in the definitions may
// contain it. This has to run before the split at semicolons, or one inside a comment would end a
// statement early.
std::string withoutComments(std::string_view text)
{
    std::string out;
    std::stringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        const size_t comment = line.find("--");
        out += (comment == std::string::npos ? line : line.substr(0, comment)) + "\n";
    }
    return out;
}

// A partial index's condition: columns equal to whole numbers, joined by AND.
std::string partialCondition(const std::string& condition)
{
    // Example: "ATIVO = 1 AND TIPO = -2" becomes "ATIVO" = 1 AND "TIPO" = -2, with the column
    // names quoted. Anything else, such as a comparison with text, throws instead of being passed
    // on unconverted.
    static const std::regex term(R"(^\s*(\w+)\s*=\s*(-?\d+)\s*$)");
    static const std::regex conjunction(R"(\s+AND\s+)", std::regex::icase);
    std::string out;
    // The -1 makes the iterator return the pieces between the matches of AND, not the matches.
    // Each piece is stored in a named string because the match results point into it.
    for (std::sregex_token_iterator it(condition.begin(), condition.end(), conjunction, -1), end; it != end; ++it) {
        const std::string part = *it;
        std::smatch t;
        if (!std::regex_match(part, t, term))
            throw std::invalid_argument("Not a column = number condition of a partial index: " + part);
        out += (out.empty() ? "" : " AND ") + quoted(t[1].str()) + " = " + t[2].str();
    }
    return out;
}

// Whether a column list names any of the given columns.
bool namesAny(const std::string& columnList, const std::set<std::string>& columns)
{
    const std::vector<std::string> names = columnNames(columnList);
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return columns.count(n) > 0; });
}

} // namespace

std::string postgresDdl(std::string_view sqliteDdl)
{
    // Groups: 1 TEMP, 3 the quoted name or 4 the bare one, 5 the body up to the last closing
    // parenthesis.
    static const std::regex table(R"re(^\s*CREATE\s+(TEMP\s+)?TABLE\s+(IF\s+NOT\s+EXISTS\s+)?(?:"([^"]+)"|(\w+))\s*\(([\s\S]*)\)\s*$)re",
                                  std::regex::icase);
    // Groups: 1 UNIQUE with its trailing space, 2 the index name, 3 the table, 4 the columns, 5
    // the condition of a partial index. Both names must be in double quotes, or the statement is
    // refused below.
    static const std::regex index(R"re(^\s*CREATE\s+(UNIQUE\s+)?INDEX\s+(?:IF\s+NOT\s+EXISTS\s+)?(?:temp\.)?"([^"]+)"\s+ON\s+"([^"]+)"\s*\(([^)]*)\)\s*(?:WHERE\s+([\s\S]*\S))?\s*$)re",
                                  std::regex::icase);
    // Views, generated columns and the indexes over them are the embedded
    // stand-in's own: the server's are in its packages.
    static const std::regex standInOnly(R"(^\s*(CREATE\s+VIEW|ALTER\s+TABLE\b[\s\S]*\bGENERATED)\b)", std::regex::icase);
    static const std::regex generatedColumn(R"(\bADD\s+COLUMN\s+(\w+)\s[\s\S]*\bGENERATED\b)", std::regex::icase);
    // Filled by ALTER TABLE statements and read by the index branch, so a generated column has to
    // be added before its index is defined.
    std::set<std::string> generatedColumns;
    static const std::regex keyList(R"(^(PRIMARY\s+KEY|UNIQUE)\s*\(([^)]*)\)$)", std::regex::icase);
    std::set<std::string> schemas;
    std::set<std::string> sessionTables;
    std::string out;
    std::stringstream statements(withoutComments(sqliteDdl));
    std::string stmt;
    while (std::getline(statements, stmt, ';')) {
        if (stmt.find_first_not_of(" \t\r\n") == std::string::npos)
            continue;
        std::smatch m;
        if (std::regex_match(stmt, m, table)) {
            std::string columns;
            std::stringstream body(m[5].str());
            std::string line;
            // Column definitions are one per line; a key list is a line of its own.
            std::string all;
            // Newlines become spaces here, since the trimming below strips only spaces and tabs.
            while (std::getline(body, line))
                all += line + " ";
            std::vector<std::string> parts;
            int depth = 0;
            std::string part;
            for (char c : all) {
                // Only commas outside parentheses separate parts: "A NUMBER(10,2), B DATE" gives
                // two, because depth is 1 at the first comma.
                depth += c == '(' ? 1 : c == ')' ? -1 : 0;
                if (c == ',' && depth == 0) {
                    parts.push_back(part);
                    part.clear();
                } else {
                    part += c;
                }
            }
            // No comma follows the last definition, so it is added after the loop.
            parts.push_back(part);
            for (std::string p : parts) {
                p = p.substr(p.find_first_not_of(" \t"));
                p = p.substr(0, p.find_last_not_of(" \t") + 1);
                std::smatch k;
                if (std::regex_match(p, k, keyList)) {
                    columns += (columns.empty() ? "    " : ",\n    ") + k[1].str() + " (" + quotedList(k[2]) + ")";
                    continue;
                }
                // Only the text after the name goes through types(), so a column called DATE keeps
                // its name. A column without a type gets just its quoted name.
                const size_t space = p.find_first_of(" \t");
                columns += (columns.empty() ? "    " : ",\n    ") + quoted(p.substr(0, space))
                    + types(space == std::string::npos ? std::string() : p.substr(space));
            }
            const std::string dotted = m[3].matched ? m[3].str() : m[4].str();
            // A session's own table keeps the whole dotted name in the session's schema.
            if (m[1].matched) {
                // Remembered so that a later index on this table names it in the same undivided
                // form.
                sessionTables.insert(dotted);
                out += "CREATE TEMP TABLE IF NOT EXISTS " + quoted(dotted) + " (\n" + columns + "\n);\n";
            }
            else
                out += "CREATE TABLE IF NOT EXISTS " + qualified(dotted, schemas, out) + " (\n" + columns + "\n);\n";
        } else if (std::regex_match(stmt, m, index)) {
            if (namesAny(m[4].str(), generatedColumns))
                continue;
            std::string indexName = m[2].str();
            const bool session = sessionTables.count(m[3].str()) > 0;
            // PostgreSQL puts an index in its table's schema and accepts no schema in the index
            // name, so the prefix goes. Without a dot, npos + 1 is 0 and the name stays whole.
            if (!session)
                indexName = indexName.substr(indexName.find('.') + 1);
            // Worked out before the append below, since qualified() may itself write a CREATE
            // SCHEMA to out.
            const std::string on = session ? quoted(m[3].str()) : qualified(m[3].str(), schemas, out);
            out += "CREATE " + m[1].str() + "INDEX IF NOT EXISTS " + quoted(indexName) + " ON " + on + " ("
                + quotedList(m[4].str()) + ")" + (m[5].matched ? " WHERE " + partialCondition(m[5].str()) : "") + ";\n";
        } else if (std::regex_search(stmt, m, generatedColumn)) {
            generatedColumns.insert(m[1].str());
        } else if (!std::regex_search(stmt, standInOnly)) {
            throw std::invalid_argument("Not a table or index definition: " + stmt.substr(0, 80));
        }
    }
    return out;
}

} // namespace est03::hostdb
