/*
 * Adds doubles by rounding each to a whole number of 1e-9 units in a 128-bit integer, so adding
 * and later removing the same value cancels exactly. Values too large for that go to a long double
 * side sum, and value() joins the two parts.
 */
#include "platform/db/sqlite/ExactSum.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace est03::db {

namespace {
constexpr long double kScale = 1e9L;
constexpr long double kLimit = 1e28L;   // |v| * 1e9 stays far inside 128 bits
}

void ExactSum::step(double v, int sign)
{
    m_count += sign;
    const long double scaled = static_cast<long double>(v) * kScale;
    // NaN fails this comparison as well, so it lands in m_overflow and makes value() non-finite.
    if (std::fabs(scaled) < kLimit)
        m_units += sign * static_cast<__int128>(std::round(scaled));
    else
        m_overflow += sign * static_cast<long double>(v);
}

double ExactSum::value() const
{
    // Write the exact decimal and read it back: the nearest double, rounded once.
    __int128 u = m_units;
    const bool negative = u < 0;
    if (negative)
        u = -u;
    const auto whole = static_cast<unsigned __int128>(u) / 1000000000u;
    const auto frac = static_cast<unsigned long long>(static_cast<unsigned __int128>(u) % 1000000000u);
    char digits[64];
    int n = 0;
    unsigned __int128 w = whole;
    do {
        digits[n++] = static_cast<char>('0' + static_cast<int>(w % 10));
        w /= 10;
    } while (w);
    std::string text = negative ? "-" : "";
    while (n)
        text += digits[--n];
    // The zero padding matters: 50000000 units must give ".050000000", or 0.05 would read back as
    // 0.5.
    char fracText[16];
    std::snprintf(fracText, sizeof fracText, ".%09llu", frac);
    text += fracText;
    double result = 0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result + static_cast<double>(m_overflow);
}

} // namespace est03::db
