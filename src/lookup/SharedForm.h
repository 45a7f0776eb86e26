#pragma once

#include <stdexcept>
#include <string>

namespace est03 {

// A form the library shares between its screens: made when the library loads,
// released by LibExit. A screen the host left open after LibExit that reaches
// for it gets an error a user can read instead of a released object.
template <typename T>
T& sharedForm(T* form, const char* name)
{
    if (!form)
        throw std::logic_error(std::string(name) + ": the library was finished by LibExit and must be loaded again");
    return *form;
}

} // namespace est03
