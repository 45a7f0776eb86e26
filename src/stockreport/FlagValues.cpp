/*
 * Turns the text of a command flag's value into a bounded number, a pair of texts or a date, and
 * throws a UsageError that quotes the text when it cannot.
 */
#include "stockreport/FlagValues.h"

#include "platform/variant/Conversions.h"
#include "platform/variant/FormatSettings.h"
#include "stockreport/UsageError.h"

namespace est03 {

int FlagValues::integer(const std::string& flag, const std::string& text, int low, int high)
{
    const auto v = tryStrToInt64(text);
    if (!v || *v < low || *v > high)
        throw UsageError(flag + ": " + text + " is not a number from " + std::to_string(low) + " to "
                         + std::to_string(high));
    return static_cast<int>(*v);
}

std::pair<std::string, std::string> FlagValues::range(const std::string& flag, const std::string& text)
{
    // The first ".." splits: "1..2..3" gives "1" and "2..3". Either part may come back empty, as
    // in "..5"; checking the parts is left to the caller.
    const size_t dots = text.find("..");
    if (dots == std::string::npos)
        throw UsageError(flag + ": expected FROM..TO, got " + text);
    return {text.substr(0, dots), text.substr(dots + 2)};
}

DateTime FlagValues::date(const std::string& flag, const std::string& text)
{
    const auto d = tryStrToDateTime(text, FormatSettings::library());
    if (!d)
        throw UsageError(flag + ": " + text + " is not a date (DD/MM/YYYY)");
    return *d;
}

} // namespace est03
