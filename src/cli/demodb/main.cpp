// est03-demo-db: creates the host database stand-in and fills it with a
// deterministic demo plant.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "export/OutputFile.h"
#include "export/PendingFiles.h"
#include "hostdb/DemoPlant.h"
#include "hostdb/HostDatabase.h"
#include "platform/db/BackendConnection.h"
#include "platform/db/Connection.h"
#include "platform/db/Engine.h"
#include "platform/variant/Conversions.h"

using namespace est03;

namespace {

// The caller chooses the stream: help that was asked for goes to standard output with exit code 0,
// while a run without --db gets the same text on standard error with exit code 2.
void usage(std::ostream& out)
{
    out << "usage: est03-demo-db --db FILE|postgresql://... [--items N] [--history N] [--seed S] [--force]\n"
                 "  --db FILE     the database file to create, or a PostgreSQL server database (URI)\n"
                 "  --items N     stock items to generate (default 100000)\n"
                 "  --history N   shipped and cancelled items besides, over the five years before\n"
                 "                (default 0); the same seed gives the same stock with or without them\n"
                 "  --seed S      seed of the generator (default 1); the same seed gives the same data\n"
                 "  --force       replace FILE when it exists\n"
                 "The role password is taken from EST03_ROLE_PASSWORD; without it one is generated\n"
                 "and written to FILE.secret (readable by the owner only). A server database needs\n"
                 "EST03_ROLE_PASSWORD.\n";
}

// Reads the value of --items, --history and --seed. Zero passes; a negative number such as "-5",
// or text that tryStrToInt64 does not take for a whole number, throws with the option's name, and
// main ends with exit code 1.
long long number(const std::string& option, const std::string& text)
{
    const auto v = tryStrToInt64(text);
    if (!v || *v < 0)
        throw std::runtime_error(option + " needs a non-negative whole number, not '" + text + "'");
    return *v;
}

// Draws 20 characters from 56 letters and digits; l, o, I, O, 0 and 1 are not among them. sizeof
// also counts the string's closing zero, so the 1 taken off keeps the index between 0 and 55.
std::string generatedPassword()
{
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device rd;
    std::string p;
    for (int i = 0; i < 20; ++i)
        p += alphabet[rd() % (sizeof alphabet - 1)];
    return p;
}

// The stand-in's schemas on a server are replaced only when asked to.
void dropServerSchemas(db::Connection& conn, bool force)
{
    // count(*) gives exactly one row, so a single step() is enough. On a database without such
    // schemas the function returns here, and --force is not needed.
    auto existing = conn.backend().prepare("SELECT count(*) FROM pg_namespace WHERE nspname LIKE 'KERVA%'");
    existing->step();
    if (existing->value(0, db::FieldType::Number).toDouble() == 0)
        return;
    if (!force)
        throw std::runtime_error("the server database already holds the KERVA schemas; use --force to replace them");
    // IF EXISTS lets a partly present set of schemas pass; CASCADE also drops the tables in them
    // and what depends on these. The names are quoted because PostgreSQL folds unquoted ones to
    // lower case.
    conn.executeScript("DROP SCHEMA IF EXISTS \"KERVA\", \"KERVA_FIS\", \"KERVA_MAT\", \"KERVA_VEN\", \"KERVA_PCP\", "
                       "\"KERVA_PEC\" CASCADE");
}

} // namespace

int main(int argc, char** argv)
{
    std::string file;
    hostdb::DemoOptions options;
    bool force = false;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            // Moves the loop's own index, so a value is not taken for an option on the next turn:
            // at "--items 500" i steps from "--items" to "500", and the loop goes on behind it.
            auto next = [&]() -> std::string {
                if (i + 1 >= argc)
                    throw std::runtime_error(a + " needs a value");
                return argv[++i];
            };
            if (a == "--db")
                file = next();
            else if (a == "--items")
                options.items = number(a, next());
            else if (a == "--history")
                options.history = number(a, next());
            else if (a == "--seed")
                options.seed = static_cast<std::uint64_t>(number(a, next()));
            else if (a == "--force")
                force = true;
            else if (a == "-h" || a == "--help") {
                usage(std::cout);
                return 0;
            } else if (a == "--version") {
                std::cout << "est03-demo-db " EST03_VERSION "\n";
                return 0;
            } else
                throw std::runtime_error("unknown option " + a);
        }
        if (file.empty()) {
            usage(std::cerr);
            return 2;
        }
        const bool server = db::Engine::isPostgresConnection(file);
        // symlink_status looks at the link itself and not at its target, so a link that points
        // nowhere also counts as existing and needs --force.
        if (!server && std::filesystem::exists(std::filesystem::symlink_status(file)) && !force)
            throw std::runtime_error(file + " exists; use --force to replace it");
        const char* givenPassword = std::getenv("EST03_ROLE_PASSWORD");
        // A variable that is set but empty counts as not given, here and where the password is
        // chosen below.
        if (server && !(givenPassword && *givenPassword))
            throw std::runtime_error("a server database takes its role password from EST03_ROLE_PASSWORD");
        // A file database is made beside its name and takes it complete, after
        // its secret: a failure or an interruption leaves neither, and an
        // existing database as it was.
        PendingFiles::removeOnSignals();
        // Stays empty for a server; the later steps test it to tell a file run from a server run.
        std::optional<OutputFile> database;
        if (!server)
            database.emplace(QString::fromStdString(file));
        std::optional<OutputFile> secret;
        db::ConnectionParams params;
        // The engine opens the temporary path, so the name the user gave is not touched while the
        // data is generated.
        params.add("DATABASE", database ? database->temporaryPath().toStdString() : file);
        params.add("DIALECT", "native");
        db::Engine& engine = db::Engine::instance();
        db::Connection* conn = engine.openConnection(params);
        // Must come before createSchema, which would otherwise meet the old schemas.
        if (server)
            dropServerSchemas(*conn, force);
        const auto start = std::chrono::steady_clock::now();
        hostdb::HostDatabase::createSchema(*conn);
        std::string password;
        if (givenPassword && *givenPassword) {
            password = givenPassword;
        } else {
            password = generatedPassword();
            // 0600 lets only the owner read and write the file. It is filled now but committed
            // only after the data is generated and the connection closed.
            secret.emplace(QString::fromStdString(file + ".secret"), 0600);
            secret->write("ROLE_PASSWORD=" + password + "\n");
        }
        hostdb::HostDatabase::setRolePassword(*conn, "KERVA_USER", password);
        // The carriage return redraws the same line each time; a run of fewer than 200000 items in
        // total shows no progress.
        options.progress = [](long long done, long long total) {
            if (total >= 200000)
                std::cerr << "\r  " << done << " / " << total << " items" << std::flush;
        };
        hostdb::DemoPlant::generate(*conn, options);
        // A write-ahead log lets the plant's writers commit while a report
        // reads one moment of the file; closing folds the log back in.
        if (database)
            conn->executeScript("PRAGMA journal_mode = WAL");
        // Must come before finish(): until the connection is closed, part of the data may still be
        // in the log and not in the file.
        engine.closeConnection(conn);
        if (database)
            database->finish();
        if (secret) {
            secret->commit();
            std::cerr << "role password written to " << file << ".secret\n";
        }
        // A companion that does not exist is no error for std::filesystem::remove, so a first run
        // passes through unchanged.
        if (database) {
            // The replaced database's journal and log, never to be replayed into this one.
            for (const char* companion : {"-journal", "-wal", "-shm"})
                std::filesystem::remove(file + companion);
            database->commit();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The same threshold as in the progress callback, whose line has no end of its own: with
        // 150000 items and 60000 of history the sum is 210000, and the message below starts on a
        // new line.
        if (options.items + options.history >= 200000)
            std::cerr << "\n";
        std::cerr << "created " << (server ? std::string("the server database") : file) << ": " << options.items
                  << " items";
        if (options.history > 0)
            std::cerr << " and " << options.history << " of history";
        std::cerr << " in " << seconds << " s";
        // The size can be read under the final name only after the commit above. The division is a
        // whole-number one, so a file below 1 MiB shows 0.
        if (!server)
            std::cerr << " (" << std::filesystem::file_size(file) / (1024 * 1024) << " MiB)";
        std::cerr << "\n";
    } catch (const std::exception& e) {
        // The pending files are declared inside the try block, so they are already destroyed when
        // the message is printed.
        std::cerr << "est03-demo-db: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
