#pragma once

namespace est03::db {

// How the engine reads an SQLite file.
//
// The file is mapped: a page a report reads is the system's page cache itself,
// without a system call and a copy per page missed from SQLite's own cache.
// On a plant of 10^6 boxes this halves the synthetic report's time. Mapped
// pages count in the process's resident set but are not its own memory: they
// are the kernel's clean copies of the file, given back under pressure, and
// the memory the report owns (its anonymous pages) is the same either way.
// Files larger than the map are read past it as before. SQLite's own cache
// stays small: with the file mapped a larger one made no read faster.
//
// SQLite keeps no checksums. Checking every page's cells as it is read
// (cell_size_check) is not done: with the file mapped a page is checked again
// each time a box is looked up on it, which cost 40 % of the synthetic report
// at 10^6 boxes, and it catches only part of what a damaged page can do.
// est03-report --verify runs SQLite's quick check over the whole file instead.
inline constexpr char kSqliteReadingPragmas[] = "PRAGMA mmap_size = 4294967296; PRAGMA cache_size = -8192";

} // namespace est03::db
