#pragma once

#include <stdexcept>

namespace est03 {

// A command line that cannot be run; the text says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace est03
