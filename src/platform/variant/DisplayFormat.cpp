/*
 * Renders numbers, dates and variants by a format string, with formatValue() choosing the path
 * from the variant's kind. For a number, formatFloat() picks one of the sections for positive,
 * negative and zero, parses it into a NumberPattern, gets the rounded digits as text and has
 * renderNumber() put the parts together. Dates take their own path in formatDateTime(), which
 * walks the format one run of equal letters at a time. The separators come from FormatSettings,
 * and nothing is kept between calls.
 */
#include "platform/variant/DisplayFormat.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/variant/Conversions.h"
#include "platform/variant/Variant.h"

namespace est03 {

namespace {

// Cuts the format at each ';' outside quotes; a quote closes only with the character that opened
// it. There is at least one section, empty for an empty format. The sections are views, so the
// format text must outlive them.
std::vector<std::string_view> splitSections(std::string_view format)
{
    std::vector<std::string_view> sections;
    char quote = 0;
    size_t start = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

// What one number section asks for: digits, decimals, grouping and the
// literal text around the digits.
struct NumberPattern {
    // Number of '0' ahead of the point; a shorter integer part is filled up with zeros.
    int minIntDigits = 0;
    // Place of the last '0' behind the point; zeros at the end are kept up to here.
    int minDecimals = 0;
    // Number of '0' and '#' behind the point, and the place the value is rounded to.
    int maxDecimals = 0;
    bool thousands = false;
    // False for a section of plain text, which is then shown without the number.
    bool hasDigits = false;
    std::string prefix;
    std::string suffix;
};

NumberPattern parseNumberPattern(std::string_view section)
{
    NumberPattern p;
    bool afterPoint = false;
    char quote = 0;
    for (const char c : section) {
        // Chosen anew for each character: text goes to the prefix until the first '0', '#' or '.',
        // and to the suffix afterwards, even when it stands between two digit places.
        std::string& literal = p.hasDigits ? p.suffix : p.prefix;
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                literal += c;
            continue;
        }
        switch (c) {
        case '\'':
        case '"':
            quote = c;
            break;
        case '0':
        case '#':
            p.hasDigits = true;
            if (afterPoint) {
                // A '0' behind a '#' makes that earlier place fixed as well: "0.#0" ends with a
                // minimum and a maximum of 2.
                ++p.maxDecimals;
                if (c == '0')
                    p.minDecimals = p.maxDecimals;
            } else if (c == '0') {
                ++p.minIntDigits;
            }
            break;
        case '.':
            afterPoint = true;
            p.hasDigits = true;
            break;
        case ',':
            // A comma anywhere outside quotes turns grouping on; its position does not matter.
            p.thousands = true;
            break;
        default:
            literal += c;
        }
    }
    return p;
}

// The magnitude of v as decimal digits rounded half away from zero to
// `decimals` places: integer digits (no leading zeros) and exactly `decimals`
// fraction digits. Works on the shortest round-trip form, so 1.005 rounds as
// the decimal number it reads as.
void roundedDigits(double v, int decimals, std::string& intPart, std::string& fracPart)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    const size_t e = sci.find('e');
    std::string digits;
    for (const char c : sci.substr(0, e))
        if (c != '.')
            digits += c;
    int exponent = 0;
    // from_chars reads a '-' but not a '+', so the plus of the exponent is stepped over.
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
    const int pointPos = exponent + 1;   // digits ahead of the decimal point

    std::string all;   // integer digits followed by fraction digits
    int intLen;
    // 0.05 arrives as "5e-02": pointPos is -1, all becomes "005" and its first digit is the
    // integer part.
    if (pointPos <= 0) {
        all = "0" + std::string(static_cast<size_t>(-pointPos), '0') + digits;
        intLen = 1;
    } else {
        all = digits;
        // 1200 arrives as "1.2e+03", so the digits "12" are filled up to four places.
        if (static_cast<int>(all.size()) < pointPos)
            all.append(static_cast<size_t>(pointPos) - all.size(), '0');
        intLen = pointPos;
    }
    const size_t keep = static_cast<size_t>(intLen + decimals);
    if (all.size() < keep)
        all.append(keep - all.size(), '0');
    // The first dropped digit decides alone. For 1.005 at two places all is "1005" and keep is 3;
    // the '5' turns "100" into "101", which is 1.01.
    const bool roundUp = all.size() > keep && all[keep] >= '5';
    all.resize(keep);
    if (roundUp) {
        int i = static_cast<int>(keep) - 1;
        for (; i >= 0; --i) {
            if (all[static_cast<size_t>(i)] == '9') {
                all[static_cast<size_t>(i)] = '0';
            } else {
                ++all[static_cast<size_t>(i)];
                break;
            }
        }
        // The carry ran through every digit: 9.99 at one place goes from "99" to "00", then "100"
        // with two integer digits, giving 10.0.
        if (i < 0) {
            all.insert(all.begin(), '1');
            ++intLen;
        }
    }
    intPart = all.substr(0, static_cast<size_t>(intLen));
    fracPart = all.substr(static_cast<size_t>(intLen));
    // A value below 1 leaves the integer part empty, so "#.##" shows 0.5 without a leading zero,
    // while "0.##" gets one from the padding in renderNumber().
    const size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

// Also true for an empty string, which is how roundedDigits() returns an integer part of zero.
bool allZero(const std::string& s)
{
    return s.find_first_not_of('0') == std::string::npos;
}

std::string renderNumber(const NumberPattern& p, bool minus, const FormatSettings& fs, const std::string& intDigits,
                         const std::string& fracDigits)
{
    std::string intPart = intDigits;
    if (static_cast<int>(intPart.size()) < p.minIntDigits)
        intPart.insert(0, static_cast<size_t>(p.minIntDigits) - intPart.size(), '0');
    // Grouping follows the padding, so filled-in zeros are grouped too. The first group takes the
    // odd digits: 1234567 splits into 1, 234 and 567.
    if (p.thousands && intPart.size() > 3) {
        std::string grouped;
        const size_t first = intPart.size() % 3 == 0 ? 3 : intPart.size() % 3;
        grouped = intPart.substr(0, first);
        for (size_t i = first; i < intPart.size(); i += 3) {
            grouped += fs.thousandSeparator;
            grouped += intPart.substr(i, 3);
        }
        intPart = grouped;
    }
    std::string frac = fracDigits;
    // Optional places lose their zeros: 2.50 under "0.0#" becomes 2.5. When nothing is left, the
    // separator is dropped as well.
    while (static_cast<int>(frac.size()) > p.minDecimals && !frac.empty() && frac.back() == '0')
        frac.pop_back();
    std::string out;
    // The sign goes ahead of the literal text, so -5 under "$0" is "-$5".
    if (minus)
        out += '-';
    out += p.prefix;
    out += intPart;
    if (!frac.empty()) {
        out += fs.decimalSeparator;
        out += frac;
    }
    out += p.suffix;
    return out;
}

} // namespace

std::string formatFloat(std::string_view format, double value, const FormatSettings& fs)
{
    // Infinities and NaN have no digits to lay out, and an empty format asks for the general form.
    if (!std::isfinite(value) || format.empty())
        return floatToStr(value, fs);
    const std::vector<std::string_view> sections = splitSections(format);
    const bool negative = value < 0;

    std::string_view section = sections[0];
    bool useMinus = negative;
    // A negative section brings its own mark, so -5 under "0;(0)" is "(5)" with no minus. An empty
    // one falls back to the first section with a minus.
    if (negative && sections.size() > 1 && !sections[1].empty()) {
        section = sections[1];
        useMinus = false;
    }
    NumberPattern pattern = parseNumberPattern(section);
    std::string intDigits, fracDigits;
    roundedDigits(value, pattern.maxDecimals, intDigits, fracDigits);

    // Tested on the rounded digits and not on value, so -0.004 under "0.00" shows 0.00 without a
    // minus.
    if (allZero(intDigits) && allZero(fracDigits)) {
        // Zero after rounding: the zero section if there is one, else the first, unsigned.
        if (sections.size() > 2 && !sections[2].empty())
            section = sections[2];
        else
            section = sections[0];
        pattern = parseNumberPattern(section);
        // The digits are made again because the new section may have a different number of
        // decimals.
        roundedDigits(0.0, pattern.maxDecimals, intDigits, fracDigits);
        useMinus = false;
    }
    if (!pattern.hasDigits)
        return (useMinus ? "-" : "") + pattern.prefix + pattern.suffix;
    return renderNumber(pattern, useMinus, fs, intDigits, fracDigits);
}

std::string formatDateTime(std::string_view format, DateTime value, const FormatSettings& fs)
{
    const DateTime::Parts p = value.parts();
    std::string out;
    // Tells minutes from months: an 'm' run after an hour, with only colons or blanks between, is
    // minutes, as in "hh:mm". The next 'm' run is a month again.
    bool lastWasHour = false;
    auto two = [](int n) {
        std::string s = std::to_string(n);
        return s.size() < 2 ? "0" + s : s;
    };
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        size_t run = 1;
        while (i + run < format.size()
               && std::tolower(static_cast<unsigned char>(format[i + run])) == static_cast<unsigned char>(l))
            ++run;
        switch (l) {
        case '\'':
        case '"': {
            const size_t end = format.find(c, i + 1);
            // Quoted text is copied as it stands; without a closing quote it runs to the end of
            // the format. This case moves i itself and skips the common step below.
            const size_t stop = end == std::string_view::npos ? format.size() : end;
            out.append(format.substr(i + 1, stop - i - 1));
            i = end == std::string_view::npos ? format.size() : end + 1;
            continue;
        }
        case 'd':
            out += run >= 2 ? two(p.day) : std::to_string(p.day);
            break;
        case 'm':
            if (lastWasHour)
                out += run >= 2 ? two(p.minute) : std::to_string(p.minute);
            else
                out += run >= 2 ? two(p.month) : std::to_string(p.month);
            break;
        case 'y': {
            std::string y = std::to_string(p.year);
            // Up to two letters give the year within its century, 2005 as "05"; longer runs give
            // at least four digits, 987 as "0987".
            if (run <= 2)
                y = two(p.year % 100);
            else
                y.insert(0, y.size() < 4 ? 4 - y.size() : 0, '0');
            out += y;
            break;
        }
        case 'h':
            out += run >= 2 ? two(p.hour) : std::to_string(p.hour);
            break;
        case 'n':
            out += run >= 2 ? two(p.minute) : std::to_string(p.minute);
            break;
        case 's':
            out += run >= 2 ? two(p.second) : std::to_string(p.second);
            break;
        case 'z': {
            std::string ms = std::to_string(p.msec);
            // Three or more letters pad to three digits: 7 ms is "007" under "zzz" but "7" under
            // "z".
            if (run >= 3)
                ms.insert(0, 3 - ms.size(), '0');
            out += ms;
            break;
        }
        case '/':
            out.append(run, fs.dateSeparator);
            break;
        case ':':
            out.append(run, fs.timeSeparator);
            break;
        default:
            out.append(format.substr(i, run));
        }
        if (l == 'h')
            lastWasHour = true;
        else if (l != ':' && l != ' ')
            lastWasHour = false;
        i += run;
    }
    return out;
}

std::string formatValue(std::string_view format, const Variant& value, const FormatSettings& fs)
{
    if (value.isEmptyOrNull())
        return {};
    // Dates are settled ahead of the numeric test, so their format is read as a date format and
    // not as a number pattern.
    if (value.kind() == varDate) {
        const DateTime d = value.toDateTime(fs);
        return format.empty() ? dateTimeToStr(d, fs) : formatDateTime(format, d, fs);
    }
    if (value.isNumeric() && !format.empty())
        return formatFloat(format, value.toDouble(fs), fs);
    // Reached by values that are not numeric, whose format is ignored, and by numbers without a
    // format.
    return value.toString(fs);
}

} // namespace est03
