/*
 * Turns est03-report's command line into a ReportOptions and later fills the filter panel from it.
 * parse() reads the arguments once, keeping session, output and mail flags apart from the filter
 * flags, which it stores as text under their names. It then makes the checks that need the whole
 * set: required flags, the format, paths that clash and the mail settings. apply() hands the
 * stored filters to the panel. FilterTable drives the flag lookup, the help and apply(), so the
 * three agree on the names. What is refused ends in a UsageError.
 */
#include "ReportOptions.h"

#include <QDateTime>

#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <set>

#include "export/OutputFile.h"
#include "platform/db/Engine.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/FormatSettings.h"
#include "stockreport/FilterTable.h"
#include "stockreport/FlagValues.h"
#include "stockreport/StockGrouping.h"
#include "stockreport/StockQueries.h"

namespace est03 {

namespace {

using FilterRow = FilterTable::Row;

// The filter flag of that name, or null.
const FilterTable::Flag* filterFlag(const std::string& name)
{
    // A plain search through the rows by exact name. Null is how parse() learns that a flag is
    // unknown.
    for (const FilterRow& row : FilterTable::rows())
        for (const FilterTable::Flag& flag : row.flags)
            if (name == flag.name)
                return &flag;
    return nullptr;
}

// The help's lines for the rows of a section: each row's flags, then its text in the help's column.
std::string flagHelp(FilterTable::Section section)
{
    // The width that flags and padding share after the two leading spaces, so the text starts 27
    // characters in, as in the sections usage() writes out by hand.
    constexpr size_t kColumn = 25;
    std::string text;
    for (const FilterRow& row : FilterTable::rows()) {
        // A row without flags cannot be set from the command line, so it has no line in the help.
        if (row.section != section || row.flags.empty())
            continue;
        std::string flags;
        // A flag with a null value is a switch and is shown by its name alone.
        for (const FilterTable::Flag& flag : row.flags)
            flags += (flags.empty() ? "" : ", ") + std::string(flag.name) + (flag.value ? std::string(" ") + flag.value : "");
        // At least two spaces part the flags from the text: 10 characters of flags get 15 spaces,
        // 23 get 2, and 24 or more also get 2, which pushes the text to the right.
        text += "  " + flags + std::string(flags.size() + 2 <= kColumn ? kColumn - flags.size() : 2, ' ') + row.help + "\n";
    }
    return text;
}

// The mail flags, by their place in the list parse() reads them into.
const std::map<std::string, int> kMailFlags = {
    {"--mail-to", 0}, {"--mail-subject", 1}, {"--mail-from", 2}, {"--smtp", 3}};

// A file name as the system takes it: names are UTF-8 here, and one that is
// not would be written under another name.
// "2026-12-17 08:30:00" (or with a T), a local time.
DateTime emissionTime(const std::string& text)
{
    // Both spellings are brought to one, so a single format serves: "2026-12-17T08:30:00" is read
    // as "2026-12-17 08:30:00".
    const QString t = QString::fromStdString(text).replace(QLatin1Char('T'), QLatin1Char(' '));
    const QDateTime d = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A text in another shape, such as one without seconds, and a day that does not exist, such as
    // 30 February, are both invalid.
    if (!d.isValid())
        throw UsageError("--emitted " + text + ": not a time as YYYY-MM-DD HH:MM:SS");
    return DateTime::fromParts({d.date().year(), d.date().month(), d.date().day(), d.time().hour(),
                                d.time().minute(), d.time().second(), 0});
}

// Bytes that are not UTF-8 decode to a replacement character, so encoding the name again gives
// other bytes. A lone E3 comes back as EF BF BD and the name is refused.
QString fileName(const std::string& flag, const std::string& bytes)
{
    const QString name = QString::fromStdString(bytes);
    if (name.toStdString() != bytes)
        throw UsageError(flag + ": the file name is not valid UTF-8");
    return name;
}

} // namespace

// The fixed text has to be kept in step with parse() by hand: a flag added to its chain needs a
// line here. The report flags, the filters and the groupings are drawn from their tables.
std::string ReportOptions::usage()
{
    std::string text =
        "usage: est03-report --db DB --grouping 0..15 [filters] --output FILE.pdf|FILE.xlsx|FILE.csv\n"
        "                    [--analytic [--addressed]] [--order code|name] [--quiet] [--verbose] [--verify]\n"
        "                    [--sql-log FILE]\n"
        "\n"
        "The EST03 stock report without a screen: each filter flag fills one field of the EST03\n"
        "screen, which checks it as it does when a user leaves the field; fields not given keep\n"
        "the screen's defaults (0: all).\n"
        "\n"
        "Session:\n"
        "  --db DB                  the plant's database: an SQLite file, or a PostgreSQL server as libpq\n"
        "                           takes it: postgresql://USER@HOST[:PORT][,HOST[:PORT]..]/DB[?PARAMS].\n"
        "                           With several hosts, target_session_attrs=prefer-standby reads from a\n"
        "                           standby when one is up and from the primary otherwise (standby: a\n"
        "                           standby only; primary, any). A report writes nothing on the server.\n"
        "  --max-lag SECONDS        read from a standby, refuse data older than this (exit 4, no file)\n"
        "  --session-company N      the session's company (default 1)\n"
        "  --user NAME              the database user (default KERVA)\n"
        "  --verify                 check that every page of the SQLite file is well formed before\n"
        "                           the report (SQLite keeps no checksums: a damaged page would be\n"
        "                           read as it is); a damaged file ends the run in exit 1\n"
        "\n"
        "Report:\n";
    text += flagHelp(FilterTable::Section::Report);
    text += "\n"
            "Filters (the screen's field in brackets):\n";
    text += flagHelp(FilterTable::Section::Filters);
    text +=
        "\n"
        "Output:\n"
        "  --output FILE            FILE.pdf to print; FILE.xlsx for people (a spreadsheet in any\n"
        "                           language); FILE.csv for programs (decimal point, ISO dates: in a\n"
        "                           Brazilian Portuguese spreadsheet open the .xlsx instead). FILE is\n"
        "                           replaced whole once the run succeeds (a link there is replaced, not\n"
        "                           followed); a device, a pipe or a read-only file there is refused\n"
        "  --quiet                  no progress on standard error\n"
        "  --verbose                also the toolkit's own warnings on standard error\n"
        "  --sql-log FILE           on an SQLite database, also write the statements the run executed,\n"
        "                           with their values, to FILE (for the sqlite3 shell: .load\n"
        "                           libest03db.so est03db_sqlite_init gives it the functions they call)\n"
        "  --emitted 'YYYY-MM-DD HH:MM:SS'\n"
        "                           the emission time the files state (default: now), to make a\n"
        "                           report again as it was made\n"
        "\n"
        "E-mail (the written file as an attachment, once it is complete):\n"
        "  --mail-to ADDR[,ADDR..]  send the report to these addresses\n"
        "  --mail-subject TEXT      the subject (default: the report's title and date)\n"
        "  --mail-from ADDR         the sender (default: EST03_SMTP_USER when it is an address,\n"
        "                           else est03@ this host)\n"
        "  --smtp URL               smtp://host[:port] (STARTTLS when offered) or smtps://host[:port];\n"
        "                           default EST03_SMTP_URL\n"
        "  The login comes from EST03_SMTP_USER and the first line of the file EST03_SMTP_PASSWORD_FILE\n"
        "  names (readable by its owner only): never from the command line.\n"
        "\n"
        "Groupings:\n";
    for (const StockGrouping& g : StockQueries::groupings()) {
        // With a two-digit index the buffer has room for a caption of 88 bytes, beside six
        // characters before it, the newline and the terminating zero; snprintf cuts a longer one.
        char line[96];
        std::snprintf(line, sizeof line, "  %2d  %s\n", g.index, g.caption);
        text += line;
    }
    text +=
        "\n"
        "Exit status:\n"
        "  0 written (one JSON line on standard output with the rows, boxes, kilos, pages, boxes left\n"
        "  out for want of a readable production date, and file; those boxes, and a filter code\n"
        "  that matches nothing, also as a warning on standard error);\n"
        "  2 bad flags or a run the screen refuses (its message on standard error); 1 a database or\n"
        "  write failure; 3 written but not delivered by e-mail (the server's reason on standard\n"
        "  error; the file stays); 4 the standby lags more than --max-lag. Read from a standby, the JSON\n"
        "  line also says which (\"standby\"), when its data stood (\"data_time\") and its lag. A failed\n"
        "  run leaves no file, and an existing one as it was.\n"
        "\n"
        "Examples:\n"
        "  The shift's PDF, every box listed:\n"
        "    est03-report --db /srv/kerva/kerva.db --grouping 0 --analytic --output estoque.pdf --quiet\n"
        "\n"
        "  The sales team's workbook by family and group, by e-mail (the server in EST03_SMTP_URL):\n"
        "    est03-report --db /srv/kerva/kerva.db --grouping 9 --output estoque.xlsx --mail-to vendas@planta.example\n"
        "\n"
        "  From the plants' standby when it is up and at most 5 minutes behind, else from the primary:\n"
        "    est03-report --db 'postgresql://kerva@replica:5432,central:5432/kerva?target_session_attrs=prefer-standby' \\\n"
        "      --max-lag 300 --grouping 0 --output estoque.pdf\n";
    return text;
}

// The loop judges each flag by itself. What depends on several of them waits until after it, as
// flags may come in any order.
ReportOptions ReportOptions::parse(const std::vector<std::string>& args)
{
    ReportOptions o;
    // Indexed by kMailFlags. An empty text stands for a flag that was not given.
    std::string mail[4];   // to, subject, from, server
    std::set<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // A flag's value is the next argument, unless that is a flag: a value left out.
        auto value = [&]() -> const std::string& {
            // Only two dashes mark a flag, so "-5" gets through as a value and is left to the
            // flag's own check. A file name that begins with two dashes has to be written with
            // "./" in front.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                throw UsageError(flag + " needs a value");
            // Moves the loop's own index on, so that the value is not read as the next flag. It
            // must therefore be called once at most for each flag.
            return args[++i];
        };
        // insert() reports false for a name already there. Switches count too: a second --quiet is
        // refused as a second --db is.
        if (flag.rfind("--", 0) == 0 && !given.insert(flag).second)
            throw UsageError(flag + " is given twice");
        // value() is called only in the branches that take one, so a switch leaves the next
        // argument alone. The filter table is asked after the fixed names, which would hide a
        // filter flag of the same name. A filter switch is stored with an empty text: its presence
        // in the map is what tells that it was given. --max-lag goes up to 31 days, 2678400
        // seconds.
        if (flag == "--db")
            o.db = value();
        else if (flag == "--session-company")
            o.sessionCompany = FlagValues::integer(flag, value(), 1, 999999);
        else if (flag == "--user")
            o.user = value();
        else if (flag == "--max-lag")
            o.maxLag = FlagValues::integer(flag, value(), 0, 31 * 24 * 3600);
        else if (flag == "--quiet")
            o.quiet = true;
        else if (flag == "--verbose")
            o.verbose = true;
        else if (flag == "--verify")
            o.verify = true;
        else if (flag == "--sql-log")
            o.sqlLog = fileName(flag, value());
        else if (flag == "--output")
            o.output = fileName(flag, value());
        else if (flag == "--emitted")
            o.emitted = emissionTime(value());
        else if (const auto m = kMailFlags.find(flag); m != kMailFlags.end())
            mail[m->second] = value();
        else if (const FilterTable::Flag* f = filterFlag(flag))
            o.filters[flag] = f->value ? value() : std::string();
        else
            throw UsageError("unknown option " + flag);
    }
    if (o.db.empty())
        throw UsageError("--db is required");
    // Has to come before the lookup below, since operator[] would add an empty entry for a missing
    // flag.
    if (!o.filters.count("--grouping"))
        throw UsageError("--grouping is required");
    // Called for its check alone: the number is dropped, and apply() passes on the text.
    FlagValues::integer("--grouping", o.filters["--grouping"], 0, 15);
    // Lowered for the comparison only, so "Estoque.PDF" is taken and keeps its spelling. A missing
    // --output leaves the name empty and ends in the last branch.
    const QString lower = o.output.toLower();
    if (lower.endsWith(QStringLiteral(".pdf")))
        o.format = Format::Pdf;
    else if (lower.endsWith(QStringLiteral(".xlsx")))
        o.format = Format::Xlsx;
    else if (lower.endsWith(QStringLiteral(".csv")))
        o.format = Format::Csv;
    else
        throw UsageError("--output must name a .pdf, .xlsx or .csv file");
    // No output replaces the database or the other output.
    const QString database = db::Engine::isPostgresConnection(o.db) ? QString() : QString::fromStdString(o.db);
    // For a PostgreSQL connection database is empty and nothing is compared, as there is no file
    // to protect. A --sql-log that was not given is passed over too.
    for (const auto& [flag, path] : {std::pair{"--output", o.output}, std::pair{"--sql-log", o.sqlLog}})
        if (!path.isEmpty() && !database.isEmpty() && OutputFile::sameFile(path, database))
            throw UsageError(std::string(flag) + " names the database " + o.db);
    // --db is known not to be empty here, so an empty database name can only mean a PostgreSQL
    // connection.
    if (o.verify && database.isEmpty())
        throw UsageError("--verify checks SQLite files; the PostgreSQL server checks its own");
    // The output name is not empty by now, since it has passed the extension check.
    if (!o.sqlLog.isEmpty() && OutputFile::sameFile(o.sqlLog, o.output))
        throw UsageError("--sql-log and --output name the same file");
    // One mail flag is enough to ask for mail: --smtp without --mail-to is refused for want of an
    // address, not ignored. With none of the four, the SMTP variables of the environment are not
    // read.
    if (!mail[0].empty() || std::any_of(mail + 1, mail + 4, [](const std::string& m) { return !m.empty(); })) {
        try {
            // Reads the password file as well, so a bad login setup is reported while the flags
            // are parsed and not after the report is written.
            o.mail = ReportMail::settings(mail[0], mail[1], mail[2], mail[3]);
        } catch (const std::invalid_argument& e) {
            // Passed on as a UsageError, so that callers meet bad mail flags as they do other bad
            // flags.
            throw UsageError(e.what());
        }
    }
    return o;
}

// Filters go to the panel in the table's order, whatever order they were typed in, as each table
// flag is looked up in the map. The lot check has to follow the loop: it needs both the company
// and the lot list in place. By then the panel has been changed, so a throw leaves it filled.
void ReportOptions::apply(FilterPanelModel& panel) const
{
    for (const FilterRow& row : FilterTable::rows())
        for (const FilterTable::Flag& flag : row.flags)
            if (const auto given = filters.find(flag.name); given != filters.end())
                flag.apply(panel, given->first, given->second);
    // The screen hides the lot list for a company that prints no lots, and a
    // list nobody sees does not apply: refused rather than dropped unsaid.
    if (!panel.view().lotPanel && !panel.state().memoLoteAbate.trimmed().isEmpty()) {
        // For all companies the panel follows the session's company.
        const std::string company = panel.state().edt_empresa.trimmed().toStdString();
        // Company "0" stands for all of them and names no single one, so the message speaks of the
        // session's company instead.
        throw UsageError("--lots: " + (company == "0" ? std::string("the session's company") : "company " + company)
                         + " prints no slaughter lots (the screen hides its Lote Abate list)");
    }
}

} // namespace est03
