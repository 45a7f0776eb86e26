/*
 * Checks how format strings and locale settings together turn numbers, dates and variant values
 * into display text. The numeric table runs its formats under both pt_BR and en_US, so a row shows
 * that the format text stays the same while the settings supply the separators. formatFloat and
 * formatDateTime are called directly; formatValue is checked for how it chooses a form by the kind
 * of value it is given.
 */
#include <gtest/gtest.h>

#include "platform/variant/DisplayFormat.h"
#include "platform/variant/Variant.h"

using namespace est03;

TEST(DisplayFormat, LocalesGiveSeparators)
{
    const FormatSettings br = FormatSettings::forLocale("pt_BR");
    EXPECT_EQ(br.decimalSeparator, ',');
    EXPECT_EQ(br.thousandSeparator, '.');
    const FormatSettings us = FormatSettings::forLocale("en_US");
    EXPECT_EQ(us.decimalSeparator, '.');
    EXPECT_EQ(us.thousandSeparator, ',');
    // The day comes first even for en_US, so month-first order must not be expected from this
    // locale.
    EXPECT_EQ(us.shortDateFormat, "dd/mm/yyyy");
}

TEST(DisplayFormat, NumbersInBothLocales)
{
    struct Case { double value; const char* format; const char* br; const char* us; };
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The double nearest 1.005 lies
    // slightly below it, yet 1,01 is expected, so rounding must follow the decimal reading. A
    // negative that rounds to zero, such as -0.4, loses its sign.
    const Case cases[] = {
        {1234567, "#,0;-#,0", "1.234.567", "1,234,567"},
        {-1234.4, "#,0;-#,0", "-1.234", "-1,234"},
        {-0.4, "#,0;-#,0", "0", "0"},
        {0, "#,0;-#,0", "0", "0"},
        {2.5, "#,0;-#,0", "3", "3"},
        {-2.5, "#,0;-#,0", "-3", "-3"},
        {999, "#,0;-#,0", "999", "999"},
        {1000, "#,0;-#,0", "1.000", "1,000"},
        {1234.5678, "#,0.000;-#,0.000", "1.234,568", "1,234.568"},
        {-12.3456, "#,0.000;-#,0.000", "-12,346", "-12.346"},
        {999.9996, "#,0.000;-#,0.000", "1.000,000", "1,000.000"},
        {0.0004, "#,0.000;-#,0.000", "0,000", "0.000"},
        {-0.0004, "#,0.000;-#,0.000", "0,000", "0.000"},
        {0.005, "#,0.00;-#,0.00", "0,01", "0.01"},
        {1.005, "#,0.00;-#,0.00", "1,01", "1.01"},
        {12.34, "#,0.0;-#,0.0", "12,3", "12.3"},
        {-12.35, "#,0.0;-#,0.0", "-12,4", "-12.4"},
        {5, "0.##", "5", "5"},
        {5.5, "0.##", "5,5", "5.5"},
        {7, "'Total: '#,0", "Total: 7", "Total: 7"},
        {1234, "#,0 kg", "1.234 kg", "1,234 kg"},
        {0, "#,0;-#,0;'zero'", "zero", "zero"},
        {-3, "#,0;(#,0)", "(3)", "(3)"},
        {42, "00000", "00042", "00042"},
        {1e15, "#,0", "1.000.000.000.000.000", "1,000,000,000,000,000"},
    };
    const FormatSettings br = FormatSettings::forLocale("pt_BR");
    const FormatSettings us = FormatSettings::forLocale("en_US");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.value));
        EXPECT_EQ(formatFloat(c.format, c.value, br), c.br);
        EXPECT_EQ(formatFloat(c.format, c.value, us), c.us);
    }
}

TEST(DisplayFormat, Dates)
{
    const FormatSettings fs = FormatSettings::forLocale("pt_BR");
    // Day 45658 is 01/01/2025, .75 of a day is 18:00, and 5/1440 adds five minutes.
    const DateTime dt(45658.75 + 5.0 / 1440);   // 01/01/2025 18:05
    struct Case { const char* format; const char* text; };
    // The meaning of mm depends on its place: the month between dd and yyyy, the minutes after hh.
    const Case cases[] = {
        {"dd/mm/yyyy", "01/01/2025"},
        {"dd/mm/yyyy hh:nn", "01/01/2025 18:05"},
        {"d/m/yy", "1/1/25"},
        {"hh:mm", "18:05"},
        {"'Emitido em' dd/mm/yyyy", "Emitido em 01/01/2025"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatDateTime(c.format, dt, fs), c.text);
}

TEST(DisplayFormat, ValuesByKind)
{
    const FormatSettings fs = FormatSettings::forLocale("pt_BR");
    EXPECT_EQ(formatValue("#,0.000;-#,0.000", Variant::real(1500.25), fs), "1.500,250");
    EXPECT_EQ(formatValue("dd/mm/yyyy", Variant::date(DateTime(45658.5)), fs), "01/01/2025");
    EXPECT_EQ(formatValue("#,0", Variant::null(), fs), "");
    // Text that is no number passes through a numeric format unchanged.
    EXPECT_EQ(formatValue("#,0", Variant::string("abc"), fs), "abc");
    EXPECT_EQ(formatValue("", Variant::real(1.5), fs), "1,5");
}
