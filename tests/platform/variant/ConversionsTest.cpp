/*
 * Pins down how text becomes numbers and dates, and how dates become text again, under explicit
 * FormatSettings. Input that does not fit in full must raise ConversionError rather than yield a
 * partial value. Dates are compared as day numbers, with the time of day as the fraction.
 */
#include <gtest/gtest.h>

#include "platform/variant/Conversions.h"

using namespace est03;

namespace {

// The thousand separator is the opposite character, so the two never coincide; everything else,
// the date format included, keeps its default.
FormatSettings withDecimal(char dec)
{
    FormatSettings fs;
    fs.decimalSeparator = dec;
    fs.thousandSeparator = dec == ',' ? '.' : ',';
    return fs;
}

} // namespace

TEST(Conversions, TextToNumber)
{
    const FormatSettings br = withDecimal(',');
    EXPECT_DOUBLE_EQ(strToFloat("  12,75 ", br), 12.75);
    EXPECT_DOUBLE_EQ(strToFloat("-0,5", br), -0.5);
    EXPECT_DOUBLE_EQ(strToFloat("1,5E3", br), 1500);
    EXPECT_DOUBLE_EQ(strToFloat(",5", br), 0.5);
    // With a decimal comma the dot is refused even as a thousand separator, so both 12.75 and
    // 1.234,5 fail.
    for (const char* bad : {"", " ", "12.75", "1.234,5", "abc", "1e", "--1", "1,2,3", "nan", "inf"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(strToFloat(bad, br), ConversionError);
    }
    EXPECT_DOUBLE_EQ(strToFloat("12.75", withDecimal('.')), 12.75);
    try {
        strToFloat("abc", br);
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
}

TEST(Conversions, TextToInteger)
{
    EXPECT_EQ(strToInt(" 42"), 42);
    EXPECT_EQ(strToInt("-7"), -7);
    EXPECT_EQ(strToInt("2147483647"), 2147483647);
    // 2147483648 is one above the largest 32-bit int and must fail, not wrap; a sign without
    // digits is no number either.
    for (const char* bad : {"", "4.2", "2147483648", "x1", "1x", "+", "-"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(strToInt(bad), ConversionError);
    }
}

TEST(Conversions, TextToDate)
{
    const FormatSettings fs = withDecimal(',');
    EXPECT_DOUBLE_EQ(strToDate("01/01/2025", fs).days(), 45658);
    EXPECT_DOUBLE_EQ(strToDate("1/1/2025", fs).days(), 45658);
    // A two-digit year lands in the current century: 25 is read as 2025.
    EXPECT_DOUBLE_EQ(strToDate("31/12/25", fs).days(), DateTime::fromDate(2025, 12, 31).days());
    EXPECT_NEAR(strToDateTime("01/01/2025 18:30", fs).days(), 45658 + 18.5 / 24, 1e-9);
    EXPECT_NEAR(strToDateTime("01/01/2025 06:00:30", fs).days(), 45658 + (6 * 3600 + 30) / 86400.0, 1e-9);
    EXPECT_DOUBLE_EQ(strToDateTime("01/01/2025", fs).days(), 45658);
    for (const char* bad : {"", "32/01/2025", "29/02/2025", "01-01-2025", "01/01/2025x", "aa/bb/cccc", "01/13/2025"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(strToDate(bad, fs), ConversionError);
    }
    // strToDate refuses a time after the date, whereas strToDateTime accepts a date without one.
    EXPECT_THROW(strToDate("01/01/2025 10:00", fs), ConversionError);
    EXPECT_THROW(strToDateTime("01/01/2025 25:00", fs), ConversionError);
}

TEST(Conversions, DateToText)
{
    const FormatSettings fs = withDecimal(',');
    EXPECT_EQ(dateToStr(DateTime(45658.75), fs), "01/01/2025");
    // A time of exactly midnight is left out of the text.
    EXPECT_EQ(dateTimeToStr(DateTime(45658), fs), "01/01/2025");
    EXPECT_EQ(dateTimeToStr(DateTime(45658.75), fs), "01/01/2025 18:00:00");
}
