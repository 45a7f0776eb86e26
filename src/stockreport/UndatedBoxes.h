#pragma once

namespace est03 {

namespace db {
class Connection;
}

// Boxes in stock whose production date cannot be read (none, or on SQLite a
// value that is no date: a text, a blob). The report's statements count a
// box by its days in stock, and such a box has none: it falls out of every
// total without a word. They are counted apart, on the backend's own SQL,
// for the run to say how many were left out.
class UndatedBoxes {
public:
    // Of the company's warehouses; company 0 for all.
    static long long count(db::Connection& connection, int company);
};

} // namespace est03
