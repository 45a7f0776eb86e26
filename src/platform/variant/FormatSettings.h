#pragma once

#include <string>

#include "platform/variant/Export.h"

namespace est03 {

// The library's own formatting rules. They are a value handed to the conversions,
// never the process-wide locale, so the host's formatting is left alone.
class EST03DB_EXPORT FormatSettings {
public:
    char decimalSeparator = ',';
    char thousandSeparator = '.';
    char dateSeparator = '/';
    char timeSeparator = ':';
    std::string shortDateFormat = "dd/mm/yyyy";
    std::string longTimeFormat = "hh:nn:ss";
    // Two-digit years within this many years after the current year count as
    // this century, the others as the last one.
    int twoDigitYearWindow = 50;

    // Separators of a named locale ("pt_BR", "en_US", ...); dates stay dd/mm/yyyy.
    static FormatSettings forLocale(const std::string& name);
    // Separators of the user's locale.
    static FormatSettings system();

    // The library's settings, used wherever no settings are passed. They start
    // as system() and can be replaced, for instance by tests.
    static const FormatSettings& library();
    static void setLibrary(const FormatSettings& fs);
};

} // namespace est03
