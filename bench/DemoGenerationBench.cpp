// Generation of the demo plant: items per second and the size of the file, at
// the scale given as the first argument (default 100000).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "hostdb/DemoPlant.h"
#include "hostdb/HostDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Engine.h"

using namespace est03;

int main(int argc, char** argv)
{
    const long long items = argc > 1 ? std::atoll(argv[1]) : 100000;
    const std::string file = (std::filesystem::temp_directory_path() / "est03-bench-demo.db").string();
    std::filesystem::remove(file);
    db::ConnectionParams params;
    params.add("DATABASE", file);
    params.add("DIALECT", "native");
    db::Connection* conn = db::Engine::instance().openConnection(params);
    // The clock covers the schema, the generation and the closing of the connection, but not its
    // opening.
    const auto start = std::chrono::steady_clock::now();
    hostdb::HostDatabase::createSchema(*conn);
    hostdb::DemoOptions options;
    options.items = items;
    hostdb::DemoPlant::generate(*conn, options);
    // Closing comes before file_size, so the size is read once the connection has finished with
    // the file.
    db::Engine::instance().closeConnection(conn);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double mib = static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
    // For example, 100000 items in 2 s and a file of 50 MiB print as 50000 items/s and 524
    // bytes/item: 50 * 1048576 / 100000.
    std::printf("demo plant: %lld items in %.2f s = %.0f items/s, file %.1f MiB (%.0f bytes/item)\n", items, seconds,
                static_cast<double>(items) / seconds, mib, mib * 1024 * 1024 / static_cast<double>(items));
    std::filesystem::remove(file);
    return 0;
}
