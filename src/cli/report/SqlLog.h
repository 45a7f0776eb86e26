#pragma once

#include <string>

struct sqlite3;

namespace est03 {

class OutputFile;

// Writes every statement an SQLite database runs while it lives, with its
// parameter values in place, each ending in ';' (those a package function runs
// from inside another statement too), after the session's own tables: what a
// report ran, for a database administrator to explain or replay in the
// sqlite3 shell. The log goes into an output file its owner commits.
class SqlLog {
public:
    SqlLog(sqlite3* db, OutputFile& out);
    ~SqlLog();
    SqlLog(const SqlLog&) = delete;
    SqlLog& operator=(const SqlLog&) = delete;

    // Stops logging and finishes the file; throws when it could not be written whole.
    void finish();

private:
    void writeSessionTables();
    void write(const char* sql);
    static int traced(unsigned event, void* self, void* statement, void*);

    sqlite3* m_db;
    OutputFile& m_out;
    std::string m_failure;   // the first failed write's message, thrown by finish()
};

} // namespace est03
