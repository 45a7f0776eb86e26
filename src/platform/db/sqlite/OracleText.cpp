/*
 * Turns doubles and day numbers into text and back under a session's separators and a format
 * string. Number output is first built with '.' as the decimal point, and the session's character
 * is put in near the end. Both date functions walk the element list that dateElements makes, so
 * they split a format in the same way. A format or text that does not fit gives nullopt, and the
 * caller decides which error to raise.
 */
#include "platform/db/sqlite/OracleText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/variant/Conversions.h"
#include "platform/variant/DateTime.h"
#include "platform/variant/DisplayFormat.h"

namespace est03::db {

namespace {

// Changes ASCII letters only and keeps the length, so dateElements can use one index for both the
// upper-cased copy and the original format.
std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

FormatSettings formatOf(const NlsSettings& nls)
{
    FormatSettings fs;
    fs.decimalSeparator = nls.decimalSeparator;
    fs.thousandSeparator = nls.groupSeparator;
    return fs;
}

// Splits a date format into its elements: the longest known element at each
// position, anything else a literal.
std::vector<std::string> dateElements(std::string_view format)
{
    // The order matters: HH24 and HH12 stand before HH, and YYYY before YY, because the first
    // match wins. With HH first, "HH24" would split into HH and the literals "2" and "4".
    static const char* known[] = {"HH24", "YYYY", "HH12", "DD", "MM", "YY", "RR", "HH", "MI", "SS"};
    std::vector<std::string> out;
    const std::string f = upper(format);
    size_t i = 0;
    while (i < f.size()) {
        bool matched = false;
        for (const char* k : known) {
            const std::string_view ks(k);
            if (f.compare(i, ks.size(), ks) == 0) {
                out.emplace_back(ks);
                i += ks.size();
                matched = true;
                break;
            }
        }
        // The literal comes from the original format, not the upper-cased copy, so it keeps its
        // case.
        if (!matched)
            out.emplace_back(1, format[i++]);
    }
    return out;
}

// Literals are stored one character at a time and the known elements have at least two, so the
// length tells them apart.
bool isElement(const std::string& e)
{
    return e.size() > 1;
}

} // namespace

std::string oracleNumberText(double v, const NlsSettings& nls)
{
    // Negative zero also compares equal to 0 and so does not print as "-0".
    if (v == 0)
        return "0";
    // In C's notation whatever the process's locale; the session's decimal character comes later.
    char buf[512];
    // The buffer must also hold the fixed form below: at most a sign, 309 integer digits, a point
    // and 15 decimals.
    std::string s(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15).ptr);
    if (s.find('e') != std::string::npos) {
        // Large or tiny magnitudes: write them out in full, as the server does up to 38 digits.
        s.assign(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 15).ptr);
        if (s.find('.') != std::string::npos) {
            // Stops at the point at the latest, so the zeros of the integer part survive: 1e20
            // ends as "100000000000000000000".
            while (s.back() == '0')
                s.pop_back();
            if (s.back() == '.')
                s.pop_back();
        }
    }
    // "0.5" -> ".5", "-0.5" -> "-.5"
    if (s.rfind("0.", 0) == 0)
        s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0)
        s.erase(1, 1);
    // Comes last because the zero trimming and the leading-zero tests above look for '.'.
    for (char& c : s)
        if (c == '.')
            c = nls.decimalSeparator;
    return s;
}

std::optional<double> oracleParseNumber(std::string_view text, const NlsSettings& nls)
{
    return tryStrToFloat(text, formatOf(nls));
}

// Reads the format into digit counts first, then has formatFloat round the magnitude and lays the
// digits out by those counts. With ',' as the decimal separator, 5 under "9990.00" becomes "5,00",
// gets a blank for the sign and is padded to 7 + 1 = 8 characters.
std::optional<std::string> oracleFormatNumber(double v, std::string_view format, const NlsSettings& nls)
{
    std::string f = upper(format);
    bool fillMode = false;
    // The prefix is cut off before the scan, which would reject its letters, and so it does not
    // count in the length of the '#' run below.
    if (f.rfind("FM", 0) == 0) {
        fillMode = true;
        f.erase(0, 2);
    }
    int intDigits = 0, zeroFrom = -1, decimals = 0;
    bool point = false, group = false;
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (c == '9' || c == '0') {
            if (point) {
                ++decimals;
            } else {
                if (c == '0' && zeroFrom < 0)
                    zeroFrom = intDigits;
                ++intDigits;
            }
        } else if ((c == '.' || c == 'D') && !point) {
            point = true;
        } else if ((c == ',' || c == 'G') && !point) {
            // Only the presence of a group mark is kept; the digits are later grouped in threes
            // wherever the mark stood.
            group = true;
        } else {
            // A second point, or a group mark after the point, ends here too.
            return std::nullopt;
        }
    }
    // From the first 0 on, each integer position must print: "9099" has zeroFrom 1 and intDigits
    // 4, so at least 3 digits appear and 7 gives "007".
    const int minIntDigits = zeroFrom < 0 ? 0 : intDigits - zeroFrom;
    // Rounded digits of the magnitude.
    std::string pattern = std::string(static_cast<size_t>(std::max(minIntDigits, 1)), '0');
    if (decimals)
        pattern += "." + std::string(static_cast<size_t>(decimals), '0');
    FormatSettings fs;
    fs.decimalSeparator = '.';
    std::string digits = formatFloat(pattern, std::fabs(v), fs);
    std::string intPart = digits.substr(0, digits.find('.'));
    const std::string fracPart = decimals ? digits.substr(digits.find('.') + 1) : std::string();
    // Without a 0 in the integer part, a lone zero disappears before decimals: 0.5 under "9.99"
    // has the body ",50". A format without decimals keeps the "0", or nothing would be left to
    // show.
    if (intPart == "0" && minIntDigits == 0)
        intPart = decimals ? "" : "0";
    // Tested after rounding, which can add a digit: 9.996 under "9.99" becomes "10.00", needs two
    // integer digits where one is allowed, and gives five '#'.
    if (static_cast<int>(intPart.size()) > intDigits)
        return std::string(f.size() + 1, '#');
    if (group && intPart.size() > 3) {
        std::string g;
        // The first group takes the digits left over: "1234567" has 7 % 3 = 1, so it splits into
        // "1", "234" and "567".
        const size_t first = intPart.size() % 3 == 0 ? 3 : intPart.size() % 3;
        g = intPart.substr(0, first);
        for (size_t i = first; i < intPart.size(); i += 3)
            g += std::string(1, nls.groupSeparator) + intPart.substr(i, 3);
        intPart = g;
    }
    std::string body = intPart;
    if (decimals)
        body += std::string(1, nls.decimalSeparator) + fracPart;
    // The sign is judged on the rounded text: -0.004 under "9.99" has the body ",00" and gets no
    // minus.
    const bool negative = v < 0 && body.find_first_not_of("0,.") != std::string::npos;
    body.insert(0, negative ? "-" : (fillMode ? "" : " "));
    if (!fillMode) {
        // Right-aligned in the width of the format plus the sign position.
        const size_t width = f.size() + 1;
        if (body.size() < width)
            body.insert(0, width - body.size(), ' ');
    }
    return body;
}

// For the 12-hour elements, midnight and noon both print as 12, and hour 13 prints as 01.
std::optional<std::string> oracleFormatDate(double days, std::string_view format)
{
    const DateTime::Parts p = DateTime(days).parts();
    auto two = [](int n) {
        char b[8];
        std::snprintf(b, sizeof b, "%02d", n);
        return std::string(b);
    };
    std::string out;
    for (const std::string& e : dateElements(format)) {
        if (e == "DD")
            out += two(p.day);
        else if (e == "MM")
            out += two(p.month);
        else if (e == "YYYY") {
            char b[8];
            std::snprintf(b, sizeof b, "%04d", p.year);
            out += b;
        } else if (e == "YY" || e == "RR")
            out += two(p.year % 100);
        else if (e == "HH24")
            out += two(p.hour);
        else if (e == "HH" || e == "HH12")
            out += two(p.hour % 12 == 0 ? 12 : p.hour % 12);
        else if (e == "MI")
            out += two(p.minute);
        else if (e == "SS")
            out += two(p.second);
        else if (isElement(e))
            return std::nullopt;
        else
            out += e;
    }
    return out;
}

// A single cursor, pos, moves through the text as the format elements consume it. Digit counts are
// upper limits, so "5/3/2024" fits "DD/MM/YYYY" as well as "05/03/2024" does.
std::optional<double> oracleParseDate(std::string_view text, std::string_view format)
{
    DateTime::Parts p;
    p.year = 0;
    size_t pos = 0;
    // Needs at least one digit and stops at maxDigits, which lets "DDMM" split "0503" into 5 and 3
    // without a separator.
    auto number = [&](size_t maxDigits, int& out) {
        const size_t start = pos;
        out = 0;
        while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9')
            out = out * 10 + (text[pos++] - '0');
        return pos > start;
    };
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    std::vector<std::string> elements = dateElements(format);
    for (const std::string& e : elements) {
        bool ok = true;
        if (e == "DD")
            ok = number(2, p.day);
        else if (e == "MM")
            ok = number(2, p.month);
        else if (e == "YYYY")
            ok = number(4, p.year);
        else if (e == "YY" || e == "RR") {
            // The number of digits read decides whether a century is added, not the value: "49"
            // becomes 2049 and "50" becomes 1950, but "0049" stays 49.
            const size_t start = pos;
            ok = number(4, p.year);
            if (ok && pos - start <= 2)
                p.year += p.year < 50 ? 2000 : 1900;
        } else if (e == "HH24" || e == "HH" || e == "HH12")
            ok = number(2, p.hour);
        else if (e == "MI")
            ok = number(2, p.minute);
        else if (e == "SS")
            ok = number(2, p.second);
        else if (isElement(e))
            return std::nullopt;
        else if (pos < text.size() && text[pos] == e[0])
            ++pos;
        else
            ok = false;
        if (!ok)
            return std::nullopt;
    }
    // The session format has no time; an optional " hh:mi[:ss]" may follow.
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    if (pos < text.size()) {
        // An hour alone is refused; a colon and minutes must follow it.
        if (!number(2, p.hour) || pos >= text.size() || text[pos] != ':')
            return std::nullopt;
        ++pos;
        if (!number(2, p.minute))
            return std::nullopt;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!number(2, p.second))
                return std::nullopt;
        }
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        if (pos != text.size())
            return std::nullopt;
    }
    // Ranges are checked only here, as number() limits just the count of digits: an hour of 25
    // gets this far.
    if (!DateTime::isValidDate(p.year, p.month, p.day) || p.hour > 23 || p.minute > 59 || p.second > 59)
        return std::nullopt;
    return DateTime::fromParts(p).days();
}

} // namespace est03::db
