// The engine's SQL functions as an SQLite loadable extension, so that the
// sqlite3 shell can run the statements the engine translated (they call the
// ora_* functions) against a database of the engine:
//
//   sqlite3 stock.db
//   sqlite> .load libest03db.so est03db_sqlite_init
//
// The functions take the conventions of a fresh session (pt_BR numbers, the
// default date format, user KERVA) and a clock fixed when they are loaded:
// SYSDATE is the same for everything the shell runs afterwards.
#include <sqlite3.h>

#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/db/sqlite/SqliteFunctions.h"
#include "platform/variant/Export.h"

extern "C" EST03DB_EXPORT int est03db_sqlite_init(sqlite3* db, char** error, const sqlite3_api_routines*)
{
    try {
        // The functions' context lives as long as the process: the shell may
        // call them until it exits.
        static auto* context = new est03::db::SqliteConnection(":memory:", "KERVA");
        context->beginStatement();
        est03::db::registerOracleFunctions(db, *context);
        return SQLITE_OK;
    } catch (const std::exception& e) {
        if (error)
            *error = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
}
