/*
 * Turns text into numbers and dates and back, with separators and date order taken from
 * FormatSettings. The try functions return an empty optional on bad text; the throwing ones wrap
 * the same parsers and raise ConversionError with the text quoted. The date parsers share one
 * position that each step moves past what it has read, so a caller can tell whether anything is
 * left over. Currency and date output is handed to formatFloat() and formatDateTime().
 */
#include "platform/variant/Conversions.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/variant/DisplayFormat.h"

namespace est03 {

namespace {

// Strips spaces and tabs only; a line break stays in the text and makes the parsers refuse it. The
// result is a view into the caller's buffer.
std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads an unsigned run of digits at pos; returns false when there is none.
bool readNumber(std::string_view s, size_t& pos, int& value, int maxDigits = 9)
{
    const size_t start = pos;
    value = 0;
    // The cap keeps value within an int. A longer run is cut there, not refused: the remaining
    // digits stay at pos for the caller to deal with.
    while (pos < s.size() && isDigit(s[pos]) && pos - start < static_cast<size_t>(maxDigits))
        value = value * 10 + (s[pos++] - '0');
    return pos > start;
}

int currentYear()
{
    return DateTime::now().parts().year;
}

// Puts a two-digit year into the hundred years that end at this year plus the window. With 2024 as
// this year and a window of 50, 30 becomes 2030, while 80 gives 2080, which is past 2074 and so
// becomes 1980.
int windowYear(int twoDigits, const FormatSettings& fs)
{
    const int now = currentYear();
    int year = now / 100 * 100 + twoDigits;
    if (year > now + fs.twoDigitYearWindow)
        year -= 100;
    else if (year <= now + fs.twoDigitYearWindow - 100)
        year += 100;
    return year;
}

// The order of day, month and year in a short date format, as "dmy", "mdy", "ymd".
std::string dateOrder(const std::string& format)
{
    // Only the first appearance of each letter counts, so "yyyy-mm-dd" gives "ymd". A format that
    // lacks one of the three falls back to "dmy".
    std::string order;
    for (char c : format) {
        const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if ((l == 'd' || l == 'm' || l == 'y') && order.find(l) == std::string::npos)
            order += l;
    }
    return order.size() == 3 ? order : "dmy";
}

// Reads two or three numbers and leaves pos behind the last one. It checks the date itself, so a
// true result means the date fields of p are valid.
bool parseDate(std::string_view s, size_t& pos, const FormatSettings& fs, DateTime::Parts& p)
{
    int n[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int count = 0;
    while (count < 3) {
        const size_t start = pos;
        if (!readNumber(s, pos, n[count], 4))
            return false;
        digits[count] = static_cast<int>(pos - start);
        ++count;
        // A separator is consumed only when another number may follow, so "1/2/" fails on the
        // missing third number, and a separator after the third is left for the caller to refuse.
        if (pos < s.size() && s[pos] == fs.dateSeparator && count < 3)
            ++pos;
        else
            break;
    }
    if (count < 2)
        return false;
    const std::string order = dateOrder(fs.shortDateFormat);
    int year = currentYear();
    int yearDigits = 4;
    int values[3];
    if (count == 3) {
        for (int i = 0; i < 3; ++i)
            values[i] = n[i];
    } else {
        // Two numbers: day and month in the format's order, this year.
        int k = 0;
        // With the order "mdy", "3/15" fills values with 3, 15 and the current year; k moves on
        // only for the positions that are not the year.
        for (int i = 0; i < 3; ++i)
            values[i] = order[i] == 'y' ? year : n[k++];
    }
    for (int i = 0; i < 3; ++i) {
        switch (order[i]) {
        case 'd': p.day = values[i]; break;
        case 'm': p.month = values[i]; break;
        default:
            year = values[i];
            yearDigits = count == 3 ? digits[i] : 4;
        }
    }
    // The count of typed digits decides, not the value: "24" is windowed, "0024" stays the year
    // 24.
    p.year = yearDigits <= 2 ? windowYear(year, fs) : year;
    return DateTime::isValidDate(p.year, p.month, p.day);
}

// Needs hours and minutes; seconds and their fraction are optional. A failure can leave p partly
// filled, so p must not be used then.
bool parseTime(std::string_view s, size_t& pos, const FormatSettings& fs, DateTime::Parts& p)
{
    if (!readNumber(s, pos, p.hour, 2) || pos >= s.size() || s[pos] != fs.timeSeparator)
        return false;
    ++pos;
    if (!readNumber(s, pos, p.minute, 2))
        return false;
    if (pos < s.size() && s[pos] == fs.timeSeparator) {
        ++pos;
        if (!readNumber(s, pos, p.second, 2))
            return false;
        if (pos < s.size() && (s[pos] == '.' || s[pos] == fs.decimalSeparator)) {
            ++pos;
            int ms = 0;
            const size_t start = pos;
            if (!readNumber(s, pos, ms, 3))
                return false;
            // Scales a short fraction to milliseconds: ".5" is multiplied by ten twice and gives
            // 500, ".25" once and gives 250. A fourth digit stays unread and makes parseDateTime()
            // fail.
            for (size_t i = pos - start; i < 3; ++i)
                ms *= 10;
            p.msec = ms;
        }
    }
    // No lower bounds are needed, as readNumber() takes no sign.
    return p.hour <= 23 && p.minute <= 59 && p.second <= 59;
}

std::optional<DateTime> parseDateTime(std::string_view text, const FormatSettings& fs, bool allowTime)
{
    const std::string_view s = trimBlanks(text);
    size_t pos = 0;
    DateTime::Parts p;
    if (!parseDate(s, pos, fs, p))
        return std::nullopt;
    // Whatever follows the date must be at least one space and then a time that reaches the end of
    // the text. A tab in between is refused.
    if (pos < s.size()) {
        if (!allowTime || s[pos] != ' ')
            return std::nullopt;
        while (pos < s.size() && s[pos] == ' ')
            ++pos;
        if (!parseTime(s, pos, fs, p) || pos != s.size())
            return std::nullopt;
    }
    // Every field has been range-checked by now, so fromParts() does not throw and bad text stays
    // an empty result.
    return DateTime::fromParts(p);
}

std::string quoted(std::string_view text)
{
    return "'" + std::string(text) + "'";
}

} // namespace

std::optional<double> tryStrToFloat(std::string_view text, const FormatSettings& fs)
{
    const std::string_view s = trimBlanks(text);
    // The number is rebuilt for std::from_chars, which takes no leading '+' and knows only '.' as
    // the decimal point, whatever the settings say.
    std::string buf;
    buf.reserve(s.size());
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-')
            buf += '-';
        ++i;
    }
    bool mantissaDigits = false;
    while (i < s.size() && isDigit(s[i])) {
        buf += s[i++];
        mantissaDigits = true;
    }
    if (i < s.size() && s[i] == fs.decimalSeparator) {
        buf += '.';
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            buf += s[i++];
            mantissaDigits = true;
        }
    }
    // One digit on either side of the separator is enough: "5." and ".5" pass, a lone sign or
    // separator does not.
    if (!mantissaDigits)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        buf += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            buf += s[i++];
        // Without this test "1e" would pass, since from_chars reads the 1 and simply stops ahead
        // of the incomplete exponent.
        if (i >= s.size() || !isDigit(s[i]))
            return std::nullopt;
        while (i < s.size() && isDigit(s[i]))
            buf += s[i++];
    }
    if (i != s.size())
        return std::nullopt;
    double value = 0;
    const auto res = std::from_chars(buf.data(), buf.data() + buf.size(), value);
    // Catches magnitudes a double cannot hold, such as 1e400.
    if (res.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double strToFloat(std::string_view text, const FormatSettings& fs)
{
    if (auto v = tryStrToFloat(text, fs))
        return *v;
    throw ConversionError(quoted(text) + " is not a valid floating point value");
}

std::optional<std::int64_t> tryStrToInt64(std::string_view text)
{
    const std::string_view s = trimBlanks(text);
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    if (i >= s.size())
        return std::nullopt;
    // Read as unsigned because the magnitude of INT64_MIN is one more than INT64_MAX. from_chars
    // takes no sign for an unsigned type, so "--5" is refused.
    std::uint64_t magnitude = 0;
    const auto res = std::from_chars(s.data() + i, s.data() + s.size(), magnitude);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size())
        return std::nullopt;
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + (negative ? 1u : 0u))
        return std::nullopt;
    // Negating in unsigned arithmetic lets a magnitude of 2^63 become INT64_MIN without signed
    // overflow.
    return negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
}

std::int32_t strToInt(std::string_view text)
{
    const auto v = tryStrToInt64(text);
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
        throw ConversionError(quoted(text) + " is not a valid integer value");
    return static_cast<std::int32_t>(*v);
}

std::optional<DateTime> tryStrToDateTime(std::string_view text, const FormatSettings& fs)
{
    return parseDateTime(text, fs, true);
}

DateTime strToDate(std::string_view text, const FormatSettings& fs)
{
    if (auto d = parseDateTime(text, fs, false))
        return *d;
    throw ConversionError(quoted(text) + " is not a valid date");
}

DateTime strToDateTime(std::string_view text, const FormatSettings& fs)
{
    if (auto d = parseDateTime(text, fs, true))
        return *d;
    throw ConversionError(quoted(text) + " is not a valid date and time");
}

std::string floatToStr(double v, const FormatSettings& fs)
{
    if (std::isnan(v))
        return "NAN";
    if (std::isinf(v))
        return v > 0 ? "INF" : "-INF";
    // Covers negative zero too, which would otherwise come out as "-0".
    if (v == 0)
        return "0";
    char buf[64];
    // Fifteen digits hide the binary rounding noise: 0.1 + 0.2 is written as 0.3.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    std::string raw(buf, res.ptr);
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '.') {
            out += fs.decimalSeparator;
        } else if (c == 'e') {
            // "1e+20" -> "1E20", "1e-05" -> "1E-5"
            out += 'E';
            size_t j = i + 1;
            if (raw[j] == '-')
                out += '-';
            if (raw[j] == '+' || raw[j] == '-')
                ++j;
            // Stops ahead of the last digit, so the exponent never ends up empty.
            while (j + 1 < raw.size() && raw[j] == '0')
                ++j;
            out.append(raw, j, std::string::npos);
            break;
        } else {
            out += c;
        }
    }
    return out;
}

std::string currToStr(double v, const FormatSettings& fs)
{
    // Rounds half away from zero on the decimal digits, so 2.00005 gives 2.0001; a whole amount
    // shows no separator.
    return formatFloat("0.####", v, fs);
}

std::string dateToStr(DateTime d, const FormatSettings& fs)
{
    return formatDateTime(fs.shortDateFormat, d, fs);
}

std::string dateTimeToStr(DateTime d, const FormatSettings& fs)
{
    std::string s = dateToStr(d, fs);
    if (d.hasTime())
        s += " " + formatDateTime(fs.longTimeFormat, d, fs);
    return s;
}

} // namespace est03
