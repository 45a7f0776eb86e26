// libFuzzer target: the display-number formatter. Any format text and any
// number must format without fault; for the report's own formats the text
// reads back as the number rounded to the format's decimals.
#include <cmath>
#include <cstring>

#include "FuzzInput.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/DisplayFormat.h"
#include "platform/variant/FormatSettings.h"

using namespace est03;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < sizeof(double))
        return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const std::string format(reinterpret_cast<const char*>(data) + sizeof value, size - sizeof value);
    static const FormatSettings fs = FormatSettings::forLocale("pt_BR");
    (void)formatFloat(format, value, fs);

    struct Known {
        const char* format;
        int decimals;
    };
    static const Known known[] = {{"#,0.000", 3}, {"#,0.00", 2}, {"#,0", 0}, {"0.00", 2}, {"#,0.000;-#,0.000", 3}};
    // Up to 10^10 with three decimals a double holds every digit shown, so
    // the reference rounding below is exact enough to judge by.
    if (!std::isfinite(value) || std::fabs(value) >= 1e10)
        return 0;
    for (const Known& k : known) {
        const std::string text = formatFloat(k.format, value, fs);
        // Conversions take no group separators, as a user's typing would not.
        std::string plain;
        for (char c : text)
            if (c != fs.thousandSeparator)
                plain += c;
        const auto back = tryStrToFloat(plain, fs);
        const double scale = std::pow(10.0, k.decimals);
        const double rounded = std::round(value * scale) / scale;
        // Halves may round either way in binary (the reference's value * scale
        // too); a difference of one unit in the last place shown, plus the
        // doubles' own spacing at this size, is the most allowed.
        if (!back || std::fabs(*back - rounded) > 1.0 / scale + std::fabs(value) * 1e-15)
            propertyFailed("a formatted number does not read back", std::string(k.format) + " -> " + text);
    }
    return 0;
}
