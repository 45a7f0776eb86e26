#pragma once

// How every floor and replay of the benchmarks reads an SQLite file: the
// fastest reading SQLite offers, whatever the engine chose. Measured on a
// plant of 10^6 items with the synthetic floor (bench/floor/synthetic-line.sql,
// sqlite3 shell, three runs each): unmapped with an 8 MiB cache 4.5-5.6 s,
// unmapped with 256 MiB 2.7-2.9 s, mapped with 8 MiB 1.9-2.0 s, mapped with
// 256 MiB 1.9-2.0 s. Mapped it is; a larger cache adds nothing.
inline constexpr char kFloorReadingPragmas[] = "PRAGMA mmap_size = 4294967296; PRAGMA cache_size = -8192";
