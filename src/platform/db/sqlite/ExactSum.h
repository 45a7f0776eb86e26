#pragma once

#include <string>

namespace est03::db {

// A sum of decimal numbers kept exactly: each value is taken as a count of
// 1e-9 units (numbers with up to nine decimals, such as weights in kilograms,
// are exact), so 0.1 + 0.2 is 0.3 and the total of a million weights is the
// total the server's decimal NUMBER gives. Values beyond that range fall back
// to extended floating point.
class ExactSum {
public:
    void add(double v) { step(v, +1); }
    void remove(double v) { step(v, -1); }   // for moving windows
    long long count() const { return m_count; }
    double value() const;

private:
    void step(double v, int sign);

    __int128 m_units = 0;
    long double m_overflow = 0;
    long long m_count = 0;
};

} // namespace est03::db
