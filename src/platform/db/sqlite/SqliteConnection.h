#pragma once

#include <string>

#include "platform/db/BackendConnection.h"

struct sqlite3;

namespace est03::db {

// A connection to an SQLite database file.
class SqliteConnection : public BackendConnection {
public:
    explicit SqliteConnection(const std::string& file);
    ~SqliteConnection() override;

    std::string dialect() const override { return "sqlite"; }
    std::unique_ptr<BackendStatement> prepare(const std::string& sql) override;
    void executeScript(const std::string& sql) override;

    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

} // namespace est03::db
