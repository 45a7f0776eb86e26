#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "hostdb/PostgresDdl.h"
#include "platform/db/BackendConnection.h"
#include "platform/db/Connection.h"
#include "platform/db/SqliteServer.h"
#include "platform/db/Engine.h"

namespace est03::test {

enum class Backend { Sqlite, Postgres };

inline const char* backendName(Backend b)
{
    return b == Backend::Sqlite ? "sqlite" : "postgres";
}

// How to reach the test cluster's server (scripts/pg-cluster writes it where
// the build expects it; EST03_PG_CONNINFO_FILE points elsewhere), or nothing
// when there is none.
inline std::optional<std::string> postgresConninfo()
{
    if (const char* direct = std::getenv("EST03_PG_CONNINFO"); direct && *direct)
        return std::string(direct);
    const char* file = std::getenv("EST03_PG_CONNINFO_FILE");
#ifdef EST03_PG_CONNINFO_DEFAULT
    if (!file)
        file = EST03_PG_CONNINFO_DEFAULT;
#endif
    if (!file)
        return std::nullopt;
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line) || line.empty())
        return std::nullopt;
    return line;
}

// A private connection of the engine, closed at the end of the test: an
// SQLite file of its own, or a database of its own on the test server, both
// removed at the end, so tests running side by side never meet and further
// sessions can open the same database.
class TestConnection {
public:
    explicit TestConnection(Backend backend = Backend::Sqlite) : m_backend(backend)
    {
        db::ConnectionParams params;
        params.add("USER NAME", "KERVA");
        static std::atomic<int> counter{0};
        if (backend == Backend::Sqlite) {
            m_file = (std::filesystem::temp_directory_path()
                      / ("est03-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".db"))
                         .string();
            std::filesystem::remove(m_file);
            params.add("BACKEND", "sqlite");
            params.add("DATABASE", m_file);
        } else {
            const auto server = postgresConninfo();
            if (!server)
                throw std::runtime_error("no PostgreSQL test server (EST03_PG_CONNINFO_FILE)");
            m_server = *server;
            m_name = "est03_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
            admin("DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE); CREATE DATABASE " + m_name);
            params.add("BACKEND", "postgres");
            params.add("DATABASE", m_server + " dbname=" + m_name);
        }
        m_conn = db::Engine::instance().openConnection(params);
    }
    ~TestConnection()
    {
        if (m_conn)
            db::Engine::instance().closeConnection(m_conn);
        if (!m_name.empty())
            admin("DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)");
        if (!m_file.empty())
            std::filesystem::remove(m_file);
    }
    // The DATABASE parameter of further sessions on the same database.
    std::string database() const { return m_backend == Backend::Sqlite ? m_file : m_server + " dbname=" + m_name; }
    db::Connection& operator*() const { return *m_conn; }
    db::Connection* get() const { return m_conn; }
    std::uintptr_t handle() const { return db::Engine::handleOf(m_conn); }
    // Native statements of the backend.
    void exec(const std::string& sql) { m_conn->executeScript(sql); }
    // Tables and indexes written in SQLite's form, created on either backend.
    void createTables(const std::string& sqliteDdl)
    {
        exec(m_backend == Backend::Sqlite ? sqliteDdl : hostdb::postgresDdl(sqliteDdl));
    }
    // The session's date format, as the host's ALTER SESSION would set it.
    void setDateFormat(const std::string& format)
    {
        if (m_backend == Backend::Sqlite)
            m_conn->backend().sqliteServer()->setNlsParameters(',', '.', format);
        else
            exec("SELECT set_config('est03.nls_date_format', '" + format + "', false)");
    }
    void close()
    {
        db::Engine::instance().closeConnection(m_conn);
        m_conn = nullptr;
    }

private:
    void admin(const std::string& sql)
    {
        db::ConnectionParams params;
        params.add("BACKEND", "postgres");
        params.add("DATABASE", m_server);
        params.add("DIALECT", "native");
        db::Connection* c = db::Engine::instance().openConnection(params);
        try {
            for (size_t from = 0; from < sql.size();) {
                // CREATE / DROP DATABASE cannot share a command with anything else.
                size_t end = sql.find("; ", from);
                if (end == std::string::npos)
                    end = sql.size();
                c->executeScript(sql.substr(from, end - from));
                from = end + 2;
            }
        } catch (...) {
            db::Engine::instance().closeConnection(c);
            throw;
        }
        db::Engine::instance().closeConnection(c);
    }

    Backend m_backend;
    db::Connection* m_conn = nullptr;
    std::string m_file;     // SQLite
    std::string m_server;   // PostgreSQL: the server and the database's name
    std::string m_name;
};

} // namespace est03::test
