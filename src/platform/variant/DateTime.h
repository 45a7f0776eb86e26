#pragma once

#include <compare>
#include <cstdint>

#include "platform/variant/Export.h"

namespace est03 {

// A point in time as a day number: 1.0 is one day, day 0 is 30/12/1899 and the
// fraction is the time of day. Negative days count back from day 0; their
// fraction is still the time of day (so -1.25 is 29/12/1899 06:00).
class EST03DB_EXPORT DateTime {
public:
    struct Parts {
        int year = 1899, month = 12, day = 30;
        int hour = 0, minute = 0, second = 0, msec = 0;
    };

    constexpr DateTime() = default;
    constexpr explicit DateTime(double days) : m_days(days) {}

    // Throws ConversionError when a field is out of range.
    static DateTime fromParts(const Parts& p);
    static DateTime fromDate(int year, int month, int day);
    static DateTime now();   // local clock, whole milliseconds
    static bool isValidDate(int year, int month, int day);

    constexpr double days() const { return m_days; }
    Parts parts() const;
    DateTime datePart() const;   // midnight of the same day
    double timeOfDay() const;    // 0 <= t < 1
    bool hasTime() const { return timeOfDay() != 0.0; }

    friend constexpr bool operator==(DateTime a, DateTime b) { return a.m_days == b.m_days; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.m_days <=> b.m_days; }

private:
    double m_days = 0.0;
};

} // namespace est03
