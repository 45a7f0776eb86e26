#include "platform/variant/Variant.h"

#include <cmath>

#include "platform/variant/Conversions.h"
#include "platform/variant/FormatSettings.h"

namespace est03 {

Variant Variant::null() { return Variant(varNull, std::monostate{}); }
Variant Variant::smallint(std::int16_t v) { return Variant(varSmallint, std::int64_t{v}); }
Variant Variant::integer(std::int32_t v) { return Variant(varInteger, std::int64_t{v}); }
Variant Variant::single(float v) { return Variant(varSingle, double{v}); }
Variant Variant::real(double v) { return Variant(varDouble, v); }
// Held as a double rounded to four decimals, halves away from zero: 1.23456 becomes 12345.6, then
// 12346, then 1.2346.
Variant Variant::currency(double v) { return Variant(varCurrency, std::round(v * 10000.0) / 10000.0); }
Variant Variant::date(DateTime v) { return Variant(varDate, v.days()); }
Variant Variant::oleStr(std::string utf8) { return Variant(varOleStr, std::move(utf8)); }
Variant Variant::boolean(bool v) { return Variant(varBoolean, v); }
Variant Variant::shortInt(std::int8_t v) { return Variant(varShortInt, std::int64_t{v}); }
Variant Variant::byte(std::uint8_t v) { return Variant(varByte, std::int64_t{v}); }
Variant Variant::word(std::uint16_t v) { return Variant(varWord, std::int64_t{v}); }
Variant Variant::longWord(std::uint32_t v) { return Variant(varLongWord, std::int64_t{v}); }
Variant Variant::int64(std::int64_t v) { return Variant(varInt64, v); }
Variant Variant::uint64(std::uint64_t v) { return Variant(varUInt64, v); }
Variant Variant::string(std::string utf8) { return Variant(varString, std::move(utf8)); }
Variant Variant::ustring(std::string utf8) { return Variant(varUString, std::move(utf8)); }

Variant Variant::array(std::vector<Variant> items)
{
    // The type word is 0x200C, so kind() gives varVariant and only isArray() tells an array apart.
    // Copies of the variant share one constant vector.
    return Variant(varArray | varVariant, std::make_shared<const std::vector<Variant>>(std::move(items)));
}

bool Variant::isNumeric() const
{
    if (isArray())
        return false;
    switch (kind()) {
    case varSmallint: case varInteger: case varSingle: case varDouble: case varCurrency:
    case varShortInt: case varByte: case varWord: case varLongWord: case varInt64: case varUInt64:
        return true;
    default:
        return false;
    }
}

bool Variant::isText() const
{
    return !isArray() && (kind() == varString || kind() == varUString || kind() == varOleStr);
}

std::string Variant::toString() const { return toString(FormatSettings::library()); }
double Variant::toDouble() const { return toDouble(FormatSettings::library()); }
DateTime Variant::toDateTime() const { return toDateTime(FormatSettings::library()); }

std::string Variant::toString(const FormatSettings& fs) const
{
    if (isArray())
        throw ConversionError("Could not convert variant of type (Array) into type (String)");
    // The three text kinds must leave here: the switch has no case for them, and its default would
    // ask a string payload for an integer and throw std::bad_variant_access.
    if (const auto* s = std::get_if<std::string>(&m_payload))
        return *s;
    switch (kind()) {
    case varEmpty:
    case varNull:
        return {};
    case varBoolean:
        return std::get<bool>(m_payload) ? "True" : "False";
    case varDate:
        return dateTimeToStr(DateTime(std::get<double>(m_payload)), fs);
    case varCurrency:
        return currToStr(std::get<double>(m_payload), fs);
    case varSingle:
    case varDouble:
        return floatToStr(std::get<double>(m_payload), fs);
    case varUInt64:
        return std::to_string(std::get<std::uint64_t>(m_payload));
    default:
        return std::to_string(std::get<std::int64_t>(m_payload));
    }
}

double Variant::toDouble(const FormatSettings& fs) const
{
    if (isArray())
        throw ConversionError("Could not convert variant of type (Array) into type (Double)");
    if (const auto* s = std::get_if<std::string>(&m_payload))
        return strToFloat(*s, fs);
    if (const auto* d = std::get_if<double>(&m_payload))
        return *d;
    if (const auto* i = std::get_if<std::int64_t>(&m_payload))
        return static_cast<double>(*i);
    if (const auto* u = std::get_if<std::uint64_t>(&m_payload))
        return static_cast<double>(*u);
    // True counts as -1, so toInt64() of a true Boolean is -1 as well.
    if (const auto* b = std::get_if<bool>(&m_payload))
        return *b ? -1.0 : 0.0;
    // Only empty and null get this far.
    return 0.0;
}

std::int64_t Variant::toInt64() const
{
    if (const auto* i = std::get_if<std::int64_t>(&m_payload))
        return *i;
    if (const auto* s = std::get_if<std::string>(&m_payload)) {
        if (auto v = tryStrToInt64(*s))
            return *v;
        throw ConversionError("'" + *s + "' is not a valid integer value");
    }
    const double d = toDouble();
    // The limit lies just under 2^63, about 9.223e18, so llround() cannot overflow. NaN and
    // infinity are refused too. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
        throw ConversionError("Value out of range for an integer: " + floatToStr(d, FormatSettings::library()));
    return std::llround(d);
}

DateTime Variant::toDateTime(const FormatSettings& fs) const
{
    if (const auto* s = std::get_if<std::string>(&m_payload))
        return strToDateTime(*s, fs);
    // Any other value is taken as a day count, the form in which date() stores it, so null and
    // empty become day 0.
    return DateTime(toDouble(fs));
}

bool Variant::toBool() const
{
    if (const auto* b = std::get_if<bool>(&m_payload))
        return *b;
    if (const auto* s = std::get_if<std::string>(&m_payload)) {
        if (*s == "True" || *s == "true" || *s == "TRUE")
            return true;
        if (*s == "False" || *s == "false" || *s == "FALSE")
            return false;
    }
    // Text that is none of these words must be a number: "2" is true, "0" is false, and other
    // words raise ConversionError. Null and empty are false.
    return toDouble() != 0.0;
}

const std::vector<Variant>& Variant::items() const
{
    // Gives callers a valid reference to an empty list when the value is not an array.
    static const std::vector<Variant> none;
    if (const auto* a = std::get_if<std::shared_ptr<const std::vector<Variant>>>(&m_payload))
        return **a;
    return none;
}

bool Variant::operator==(const Variant& other) const
{
    // The whole type word must match, so smallint(1) differs from integer(1) even though their
    // payloads are equal.
    if (m_type != other.m_type)
        return false;
    // Comparing the payloads would compare the shared pointers, and two arrays with equal items in
    // separate vectors would differ.
    if (isArray())
        return items() == other.items();
    return m_payload == other.m_payload;
}

} // namespace est03
