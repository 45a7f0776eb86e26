#pragma once

#include <string>
#include <string_view>

#include "platform/variant/DateTime.h"
#include "platform/variant/FormatSettings.h"
#include "platform/variant/Export.h"

namespace est03 {

class Variant;

// Number display formats: up to three sections "positive;negative;zero". In a
// section '0' is a digit always shown, '#' a digit shown when significant, '.'
// the decimal point, ',' anywhere in the integer part turns on thousand groups;
// text in quotes and any other character are copied as they stand. A value that
// rounds to zero uses the zero section, or the first one (never "-0").
EST03DB_EXPORT std::string formatFloat(std::string_view format, double value, const FormatSettings& fs);

// Date display formats: d dd m mm yy yyyy h hh n nn s ss, "/" and ":" as the
// settings' separators, "mm" right after an hour means minutes; quoted text and
// other characters are copied.
EST03DB_EXPORT std::string formatDateTime(std::string_view format, DateTime value, const FormatSettings& fs);

// A value shown with a display format: numbers through formatFloat, dates
// through formatDateTime, text as it stands, null and empty as "". An empty
// format gives the standard text form.
EST03DB_EXPORT std::string formatValue(std::string_view format, const Variant& value, const FormatSettings& fs);

} // namespace est03
