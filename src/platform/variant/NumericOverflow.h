#pragma once

#include <cmath>
#include <stdexcept>

namespace est03 {

// A number past the largest one a total can hold: the server's error for it,
// where a sum would otherwise go on as infinity and print as a total.
class NumericOverflow : public std::overflow_error {
public:
    NumericOverflow() : std::overflow_error("ORA-01426: numeric overflow") {}

    // The value, or NumericOverflow when it is no longer a finite number.
    static double checked(double value)
    {
        if (!std::isfinite(value))
            throw NumericOverflow();
        return value;
    }
};

} // namespace est03
