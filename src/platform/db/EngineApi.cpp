/*
 * Wraps the engine in C functions, each running its work inside guardedCall so that a failure
 * becomes a return value and a text. Handles are checked against the engine's registry before use.
 */
#include "platform/db/EngineApi.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"

using namespace est03::db;

namespace {

void writeError(char* error, size_t errorSize, const char* text)
{
    if (!error || errorSize == 0)
        return;
    // strncpy adds no terminator when the text fills the space: with errorSize 4, "error" is
    // copied as "err" and the fourth byte is set below.
    std::strncpy(error, text, errorSize - 1);
    error[errorSize - 1] = '\0';
}

// Exceptions must not cross the C boundary, so they end here as 0. Success writes an empty text,
// clearing an older message from the buffer.
template <typename F>
int guardedCall(char* error, size_t errorSize, F&& f)
{
    try {
        f();
        writeError(error, errorSize, "");
        return 1;
    } catch (const std::exception& e) {
        writeError(error, errorSize, e.what());
    } catch (...) {
        writeError(error, errorSize, "unknown error");
    }
    return 0;
}

} // namespace

extern "C" void* est03db_open(const char* params, char* error, size_t errorSize)
{
    // Stays null when opening throws, which is how the caller sees the failure.
    Connection* conn = nullptr;
    guardedCall(error, errorSize,
                [&] { conn = Engine::instance().openConnection(ConnectionParams::fromText(params ? params : "")); });
    return conn;
}

extern "C" int est03db_close(void* handle, char* error, size_t errorSize)
{
    return guardedCall(error, errorSize, [&] {
        Engine& engine = Engine::instance();
        engine.closeConnection(&engine.connectionFromHandle(reinterpret_cast<std::uintptr_t>(handle)));
    });
}

extern "C" int est03db_exec(void* handle, const char* sql, char* error, size_t errorSize)
{
    return guardedCall(error, errorSize, [&] {
        // This Database only borrows the connection, so its destructor lets the handle go and the
        // host's connection stays open.
        Database db;
        db.attachHandle(reinterpret_cast<std::uintptr_t>(handle));
        Query q(&db);
        q.setSqlText(sql ? sql : "");
        q.execSql();
    });
}
