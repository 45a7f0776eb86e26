#include "FileCheck.h"

#include <sqlite3.h>

#include <string>

namespace est03 {

namespace {

// The check's findings on one line, "; " between them; "ok" when it found nothing.
int collect(void* findings, int, char** values, char**)
{
    auto& text = *static_cast<std::string*>(findings);
    for (const char* c = values[0]; c && *c; ++c) {
        if (*c != '\n')
            text += *c;
        else
            text += "; ";
    }
    return 0;
}

} // namespace

void FileCheck::quickCheck(sqlite3* db)
{
    std::string findings;
    char* error = nullptr;
    // A page so damaged that the check cannot go on fails the statement itself.
    const int rc = sqlite3_exec(db, "PRAGMA quick_check", collect, &findings, &error);
    if (rc != SQLITE_OK) {
        findings = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
    }
    if (rc != SQLITE_OK || findings != "ok")
        throw DamagedDatabase("the database file is damaged: " + findings);
}

} // namespace est03
