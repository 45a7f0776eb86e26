#pragma once

#include <cstdio>
#include <string>

struct sqlite3;

namespace est03 {

// Writes every statement an SQLite database runs while it lives, with its
// parameter values in place, each ending in ';' (those a package function runs
// from inside another statement too), after the session's own tables: what a
// report ran, for a database administrator to explain or replay in the
// sqlite3 shell.
class SqlLog {
public:
    SqlLog(sqlite3* db, const std::string& path);
    ~SqlLog();
    SqlLog(const SqlLog&) = delete;
    SqlLog& operator=(const SqlLog&) = delete;

    // Closes the file; a DatabaseError when it could not be written whole.
    void finish();

private:
    void writeSessionTables();
    static int traced(unsigned event, void* self, void* statement, void*);

    sqlite3* m_db;
    std::string m_path;
    std::FILE* m_file;
};

} // namespace est03
