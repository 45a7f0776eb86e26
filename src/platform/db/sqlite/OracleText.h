#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace est03::db {

// The session's conventions for implicit conversions between text and numbers
// or dates (the server's NLS settings).
struct NlsSettings {
    char decimalSeparator = ',';
    char groupSeparator = '.';
    std::string dateFormat = "DD/MM/YYYY";
};

// Text of a number as the server writes it without a format: up to 15
// significant digits, no trailing zeros, no leading zero before the decimal
// separator (0.5 -> ",5"), no exponent for ordinary magnitudes.
std::string oracleNumberText(double v, const NlsSettings& nls);

// A number from text by the session's conventions; nullopt when it is none.
std::optional<double> oracleParseNumber(std::string_view text, const NlsSettings& nls);

// TO_CHAR(n, format) for the number formats 9, 0, '.', 'D', ',', 'G' and the
// FM prefix; a sign position leads ("09" of 5 is " 05"). nullopt for a format
// it does not know.
std::optional<std::string> oracleFormatNumber(double v, std::string_view format, const NlsSettings& nls);

// Dates as day numbers, with formats of DD, MM, YYYY, YY, RR, HH24, HH, MI, SS
// and literal separators.
std::optional<std::string> oracleFormatDate(double days, std::string_view format);
// Without a format: the session's date format, a time after a blank allowed.
std::optional<double> oracleParseDate(std::string_view text, std::string_view format);

} // namespace est03::db
