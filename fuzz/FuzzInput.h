#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// The fuzzers' input split into a first line (options, names) and the rest.
struct FuzzInput {
    std::string_view head, body;

    FuzzInput(const std::uint8_t* data, std::size_t size)
    {
        const std::string_view all(reinterpret_cast<const char*>(data), size);
        const size_t eol = all.find('\n');
        head = all.substr(0, eol);
        body = eol == std::string_view::npos ? std::string_view() : all.substr(eol + 1);
    }
};

// A property that did not hold: a finding, with what was seen.
[[noreturn]] inline void propertyFailed(const char* what, const std::string& seen)
{
    std::fprintf(stderr, "property failed: %s\n  %s\n", what, seen.c_str());
    std::abort();
}
