#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/variant/DateTime.h"
#include "platform/variant/FormatSettings.h"
#include "platform/variant/Export.h"

namespace est03 {

// A value that cannot be converted to the asked type.
class EST03DB_EXPORT ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text to number. Leading and trailing blanks are allowed, the decimal separator
// is the settings' one, an exponent is allowed; thousand separators are not.
EST03DB_EXPORT std::optional<double> tryStrToFloat(std::string_view text, const FormatSettings& fs);
EST03DB_EXPORT double strToFloat(std::string_view text, const FormatSettings& fs);
EST03DB_EXPORT std::optional<std::int64_t> tryStrToInt64(std::string_view text);
EST03DB_EXPORT std::int32_t strToInt(std::string_view text);

// Text to date: day, month and year in the order of the short date format,
// separated by the date separator; a two-digit year is windowed. strToDateTime
// also takes an optional time "hh:nn[:ss]" after a blank.
EST03DB_EXPORT std::optional<DateTime> tryStrToDateTime(std::string_view text, const FormatSettings& fs);
EST03DB_EXPORT DateTime strToDate(std::string_view text, const FormatSettings& fs);
EST03DB_EXPORT DateTime strToDateTime(std::string_view text, const FormatSettings& fs);

// General number form: up to 15 significant digits, no thousand separators,
// exponent form for very large or very small magnitudes ("1E20").
EST03DB_EXPORT std::string floatToStr(double v, const FormatSettings& fs);
// Currency: up to four decimals.
EST03DB_EXPORT std::string currToStr(double v, const FormatSettings& fs);
EST03DB_EXPORT std::string dateToStr(DateTime d, const FormatSettings& fs);
// The date, plus the long time when the time of day is not midnight.
EST03DB_EXPORT std::string dateTimeToStr(DateTime d, const FormatSettings& fs);

} // namespace est03
