#pragma once

#include <stdexcept>

struct sqlite3;

namespace est03 {

// An SQLite file whose pages do not hold together.
class DamagedDatabase : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// SQLite keeps no checksums: a page overwritten on the disk is read as it is,
// and a report over it can count boxes wrongly or not at all. The quick check
// walks every page of every table and index (not the indexes against their
// tables) and checks each is well formed: a few tenths of a second for a plant
// of 200 000 items, worth it where a wrong total is worst, a report that goes
// out unattended.
class FileCheck {
public:
    // Throws DamagedDatabase, "the database file is damaged: " and what the
    // check found, when the file fails it.
    static void quickCheck(sqlite3* db);
};

} // namespace est03
