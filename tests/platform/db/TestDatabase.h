#pragma once

#include <cstdint>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Engine.h"

namespace est03::test {

// A private in-memory SQLite connection of the engine, closed at the end of the test.
class TestConnection {
public:
    TestConnection()
    {
        db::ConnectionParams params;
        params.add("BACKEND", "sqlite");
        params.add("DATABASE", ":memory:");
        m_conn = db::Engine::instance().openConnection(params);
    }
    ~TestConnection()
    {
        if (m_conn)
            db::Engine::instance().closeConnection(m_conn);
    }
    db::Connection& operator*() const { return *m_conn; }
    db::Connection* get() const { return m_conn; }
    std::uintptr_t handle() const { return db::Engine::handleOf(m_conn); }
    void exec(const std::string& sql) { m_conn->executeScript(sql); }
    void close()
    {
        db::Engine::instance().closeConnection(m_conn);
        m_conn = nullptr;
    }

private:
    db::Connection* m_conn = nullptr;
};

} // namespace est03::test
