// libFuzzer target: the text conversions of numbers and dates. Any text must
// convert or be refused without fault; what converts must come back the same
// through its own text form.
#include <cmath>

#include "FuzzInput.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/FormatSettings.h"

using namespace est03;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const FormatSettings fs = FormatSettings::forLocale("pt_BR");

    if (const auto number = tryStrToFloat(text, fs); number && std::isfinite(*number)) {
        const std::string again = floatToStr(*number, fs);
        const auto back = tryStrToFloat(again, fs);
        if (!back || std::fabs(*back - *number) > std::fabs(*number) * 1e-14)
            propertyFailed("a number does not come back through its text", std::string(text) + " -> " + again);
    }
    if (const auto whole = tryStrToInt64(text)) {
        const auto back = tryStrToInt64(std::to_string(*whole));
        if (!back || *back != *whole)
            propertyFailed("an integer does not come back through its text", std::string(text));
    }
    if (const auto date = tryStrToDateTime(text, fs)) {
        const std::string again = dateTimeToStr(*date, fs);
        const auto back = tryStrToDateTime(again, fs);
        // The text form keeps whole seconds.
        if (!back || std::fabs(back->days() - date->days()) >= 1.0 / 86400.0)
            propertyFailed("a date does not come back through its text", std::string(text) + " -> " + again);
    }
    return 0;
}
