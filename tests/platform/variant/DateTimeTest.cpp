/*
 * Checks DateTime as a count of days from 30 December 1899 whose fraction is the time of day.
 * Calendar dates are turned into day numbers and split back into parts, including dates before day
 * 0. Impossible dates must raise ConversionError.
 */
#include <gtest/gtest.h>

#include "platform/variant/Conversions.h"
#include "platform/variant/DateTime.h"

using namespace est03;

TEST(DateTime, DayNumbersOfKnownDates)
{
    struct Case { double days; int y, m, d; };
    const Case cases[] = {
        {0, 1899, 12, 30}, {1, 1899, 12, 31}, {2, 1900, 1, 1}, {36526, 2000, 1, 1},
        {45658, 2025, 1, 1}, {45716, 2025, 2, 28}, {46100, 2026, 3, 19}, {-1, 1899, 12, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        EXPECT_DOUBLE_EQ(DateTime::fromDate(c.y, c.m, c.d).days(), c.days);
        const auto p = DateTime(c.days).parts();
        EXPECT_EQ(p.year, c.y);
        EXPECT_EQ(p.month, c.m);
        EXPECT_EQ(p.day, c.d);
    }
}

TEST(DateTime, FractionIsTimeOfDay)
{
    DateTime::Parts in;
    in.year = 2025; in.month = 1; in.day = 1; in.hour = 18; in.minute = 30; in.second = 15;
    const DateTime dt = DateTime::fromParts(in);
    EXPECT_NEAR(dt.days(), 45658 + (18 * 3600 + 30 * 60 + 15) / 86400.0, 1e-9);
    const auto p = dt.parts();
    EXPECT_EQ(p.hour, 18);
    EXPECT_EQ(p.minute, 30);
    EXPECT_EQ(p.second, 15);
    EXPECT_DOUBLE_EQ(dt.datePart().days(), 45658);
    // Negative day numbers keep the time of day as a positive fraction.
    const auto neg = DateTime(-1.25).parts();
    // -1.25 is not 18:00 on the 30th: the whole part -1 gives the 29th, and 0.25 of a day adds six
    // hours.
    EXPECT_EQ(neg.day, 29);
    EXPECT_EQ(neg.hour, 6);
}

TEST(DateTime, AlmostMidnightRoundsToTheNextDay)
{
    // This is about a microsecond before midnight; rounding has to carry into the date, giving 2
    // January at 0 hours.
    const auto p = DateTime(45658.99999999999).parts();
    EXPECT_EQ(p.day, 2);
    EXPECT_EQ(p.hour, 0);
}

TEST(DateTime, InvalidPartsAreConversionErrors)
{
    EXPECT_THROW(DateTime::fromDate(2025, 2, 29), ConversionError);
    EXPECT_THROW(DateTime::fromDate(2025, 13, 1), ConversionError);
    EXPECT_NO_THROW(DateTime::fromDate(2024, 2, 29));
}
