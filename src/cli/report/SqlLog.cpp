#include "SqlLog.h"

#include <sqlite3.h>

#include <stdexcept>

#include "export/OutputFile.h"
#include "export/WriteError.h"

namespace est03 {

SqlLog::SqlLog(sqlite3* db, OutputFile& out) : m_db(db), m_out(out)
{
    writeSessionTables();
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &SqlLog::traced, this);
}

SqlLog::~SqlLog()
{
    sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
}

void SqlLog::finish()
{
    sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    if (!m_failure.empty())
        throw std::runtime_error(m_failure);
    m_out.finish();
}

void SqlLog::write(const char* sql)
{
    // Called from inside SQLite: a failure is kept for finish(), not thrown through it.
    if (!m_failure.empty())
        return;
    try {
        m_out.write(std::string(sql) + ";\n");
    } catch (const WriteError& e) {
        m_failure = e.what();
    }
}

void SqlLog::writeSessionTables()
{
    // The session's own tables (the IN-lists' rows among them) live in the
    // connection's temporary schema; the log opens with them so that it
    // replays in a fresh shell.
    sqlite3_stmt* tables = nullptr;
    sqlite3_prepare_v2(m_db, "SELECT type, sql FROM sqlite_temp_master WHERE sql IS NOT NULL ORDER BY type DESC", -1,
                       &tables, nullptr);
    while (tables && sqlite3_step(tables) == SQLITE_ROW) {
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
        std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(tables, 1));
        if (type == "table" && sql.rfind("CREATE TABLE ", 0) == 0)
            sql.replace(0, 13, "CREATE TEMP TABLE ");
        else if (type == "index" && sql.rfind("CREATE INDEX ", 0) == 0)
            sql.replace(0, 13, "CREATE INDEX temp.");
        write(sql.c_str());
    }
    sqlite3_finalize(tables);
}

int SqlLog::traced(unsigned, void* self, void* statement, void*)
{
    auto* log = static_cast<SqlLog*>(self);
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql) {
        log->write(sql);
        sqlite3_free(sql);
    }
    return 0;
}

} // namespace est03
