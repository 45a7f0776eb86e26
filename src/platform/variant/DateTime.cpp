/*
 * Converts between calendar fields and a day number whose fraction is the time of day. fromDate()
 * and now() both end in fromParts(), which checks the fields before computing; parts() goes the
 * other way. Both directions pass through days since 1970-01-01, shifted by kEpochOffset. As the
 * fraction counts forward from midnight even on negative days, the day number is split by
 * truncation and not by rounding down.
 */
#include "platform/variant/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/variant/Conversions.h"

namespace est03 {

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian), after H. Hinnant.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // January and February count as the end of the year before, which puts the leap day last and
    // keeps it out of the month arithmetic.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are moved down first to get the 400-year
    // era below them.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of a year that starts on 1 March. The term with 153 yields the days ahead of each month:
    // 0 for March, 31 for April, 61 for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of daysFromCivil(), with the same years from March: mp is 0 for March and 11 for
// February.
void civilFromDays(std::int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the year before, so they get their year back here.
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

// Day 0 of the day-number scale, 30/12/1899, counted from 1970-01-01.
const std::int64_t kEpochOffset = daysFromCivil(1899, 12, 30);
constexpr double kMsecPerDay = 86400000.0;

} // namespace

bool DateTime::isValidDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    static const int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= len[month - 1] + (month == 2 && leap ? 1 : 0);
}

DateTime DateTime::fromParts(const Parts& p)
{
    if (!isValidDate(p.year, p.month, p.day))
        throw ConversionError("Invalid date: " + std::to_string(p.day) + "/" + std::to_string(p.month) + "/"
                              + std::to_string(p.year));
    if (p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 || p.second < 0 || p.second > 59
        || p.msec < 0 || p.msec > 999)
        throw ConversionError("Invalid time: " + std::to_string(p.hour) + ":" + std::to_string(p.minute) + ":"
                              + std::to_string(p.second));
    const double day = static_cast<double>(daysFromCivil(p.year, p.month, p.day) - kEpochOffset);
    const double time = ((p.hour * 60.0 + p.minute) * 60.0 + p.second) * 1000.0 + p.msec;
    const double frac = time / kMsecPerDay;
    // The fraction moves away from zero on both sides. Day -1 at 06:00 must be -1.25; adding would
    // give -0.75, which reads as day 0 at 18:00.
    return DateTime(day >= 0 ? day + frac : day - frac);
}

DateTime DateTime::fromDate(int year, int month, int day)
{
    Parts p;
    p.year = year;
    p.month = month;
    p.day = day;
    return fromParts(p);
}

DateTime DateTime::now()
{
    const auto tp = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(tp);
    std::tm local{};
    localtime_r(&t, &local);
    // Taken from the same instant as the seconds, so the two cannot belong to different moments.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count() % 1000;
    Parts p;
    p.year = local.tm_year + 1900;
    p.month = local.tm_mon + 1;
    p.day = local.tm_mday;
    p.hour = local.tm_hour;
    p.minute = local.tm_min;
    p.second = local.tm_sec;
    p.msec = static_cast<int>(ms);
    return fromParts(p);
}

double DateTime::timeOfDay() const
{
    const double whole = std::trunc(m_days);
    return std::fabs(m_days - whole);
}

DateTime DateTime::datePart() const
{
    return DateTime(std::trunc(m_days));
}

DateTime::Parts DateTime::parts() const
{
    Parts p;
    // Round to the millisecond first so 0.9999999 of a day does not show 23:59:59.999...
    double whole = std::trunc(m_days);
    auto ms = static_cast<std::int64_t>(std::llround(timeOfDay() * kMsecPerDay));
    if (ms >= static_cast<std::int64_t>(kMsecPerDay)) {
        ms -= static_cast<std::int64_t>(kMsecPerDay);
        whole += m_days >= 0 ? 1 : -1;
    }
    civilFromDays(static_cast<std::int64_t>(whole) + kEpochOffset, p.year, p.month, p.day);
    // From here on the time is an integer, so the fields come off exactly, smallest first:
    // 21600000 ms leaves 0 ms, 0 s, 0 min and 6 hours.
    p.msec = static_cast<int>(ms % 1000);
    ms /= 1000;
    p.second = static_cast<int>(ms % 60);
    ms /= 60;
    p.minute = static_cast<int>(ms % 60);
    p.hour = static_cast<int>(ms / 60);
    return p;
}

} // namespace est03
