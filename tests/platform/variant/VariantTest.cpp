/*
 * Pins down the variant's type codes, standard text, numeric conversions and equality. Tables pair
 * values built by the factory methods with the code or text they must give. The text forms use
 * pt_BR settings, so the decimal sign is a comma. Text that cannot be read as a number raises
 * ConversionError, while null reads as zero.
 */
#include <gtest/gtest.h>

#include "platform/variant/Conversions.h"
#include "platform/variant/FormatSettings.h"
#include "platform/variant/Variant.h"

using namespace est03;

namespace {

FormatSettings ptBR()
{
    return FormatSettings::forLocale("pt_BR");
}

} // namespace

TEST(Variant, TypeCodes)
{
    struct Case { Variant v; std::uint16_t code; };
    // The array's code joins the flag 0x2000 with 12, giving 0x200C, although its one element is
    // an integer with code 3.
    const Case cases[] = {
        {Variant(), 0}, {Variant::null(), 1}, {Variant::smallint(1), 2}, {Variant::integer(1), 3},
        {Variant::single(1), 4}, {Variant::real(1), 5}, {Variant::currency(1), 6},
        {Variant::date(DateTime(1)), 7}, {Variant::oleStr("a"), 8}, {Variant::boolean(true), 11},
        {Variant::shortInt(1), 16}, {Variant::byte(1), 17}, {Variant::word(1), 18}, {Variant::longWord(1), 19},
        {Variant::int64(1), 20}, {Variant::uint64(1), 21}, {Variant::string("a"), 256},
        {Variant::ustring("a"), 258}, {Variant::array({Variant::integer(1)}), 0x2000 | 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.v.type(), c.code);
}

TEST(Variant, StandardTextForm)
{
    struct Case { Variant v; const char* text; };
    // One third shows 15 significant digits, and very large or small reals switch to an exponent.
    // A date at midnight prints the day alone. The int64 case has the magnitude 2^53 + 1, which a
    // double cannot hold, so a detour through double would change its last digit.
    const Case cases[] = {
        {Variant(), ""},
        {Variant::null(), ""},
        {Variant::smallint(-5), "-5"},
        {Variant::integer(12), "12"},
        {Variant::single(1.5f), "1,5"},
        {Variant::real(12.0), "12"},
        {Variant::real(-12.5), "-12,5"},
        {Variant::real(1.0 / 3.0), "0,333333333333333"},
        {Variant::real(1e20), "1E20"},
        {Variant::real(0.00001), "1E-5"},
        {Variant::real(123456789012.25), "123456789012,25"},
        {Variant::currency(12.3456), "12,3456"},
        {Variant::currency(12.5), "12,5"},
        {Variant::date(DateTime(45658)), "01/01/2025"},
        {Variant::date(DateTime(45658.5)), "01/01/2025 12:00:00"},
        {Variant::boolean(true), "True"},
        {Variant::boolean(false), "False"},
        {Variant::byte(200), "200"},
        {Variant::int64(-9007199254740993LL), "-9007199254740993"},
        {Variant::uint64(18446744073709551615ULL), "18446744073709551615"},
        {Variant::string("abc"), "abc"},
        {Variant::ustring("ação"), "ação"},
    };
    const FormatSettings fs = ptBR();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.v.toString(fs), c.text);
    }
}

TEST(Variant, NumbersFromText)
{
    const FormatSettings fs = ptBR();
    EXPECT_DOUBLE_EQ(Variant::string("12,5").toDouble(fs), 12.5);
    EXPECT_THROW(Variant::string("12.5.1").toDouble(fs), ConversionError);
    EXPECT_THROW(Variant::string("abc").toInt64(), ConversionError);
    EXPECT_THROW(Variant::array({}).toString(fs), ConversionError);
    // The conversion rounds: 2.6 gives 3, where a plain cast would give 2.
    EXPECT_EQ(Variant::real(2.6).toInt64(), 3);
    EXPECT_DOUBLE_EQ(Variant::null().toDouble(fs), 0.0);
}

TEST(Variant, Equality)
{
    EXPECT_EQ(Variant::integer(3), Variant::integer(3));
    // Equality covers the type as well as the value.
    EXPECT_FALSE(Variant::integer(3) == Variant::real(3));
    EXPECT_EQ(Variant::array({Variant::string("a")}), Variant::array({Variant::string("a")}));
}
