#pragma once

namespace est03::db {

// How the engine reads an SQLite file; the benchmarks read it the same way.
//
// The file is not mapped: a mapped file counts in the process's memory for
// every page a report touches (300 MB for the analytic report of a plant with
// 10^6 boxes), where read through the system's cache it costs a system call
// per page missed, about 10 % of that report's time. The page cache keeps
// what a report reads again and again (the indexes' upper levels, the detail
// list's pages), and sorts of up to its size stay in memory.
//
// SQLite keeps no checksums; each page it reads is checked for cells that run
// past the page (a damaged page fails as "database disk image is malformed"
// instead of being read as rows), which costs next to nothing.
inline constexpr char kSqliteReadingPragmas[] =
    "PRAGMA mmap_size = 0; PRAGMA cache_size = -8192; PRAGMA cell_size_check = ON";

} // namespace est03::db
