#pragma once

#include <exception>
#include <functional>

namespace est03::ui {

// Ends an action after the user has been told why (a message box was shown);
// no handler reports it again.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "silent abort"; }
};

// Where escaped errors go: the library's error dialog once it is installed,
// a plain error box before.
using ExceptionHook = std::function<void(std::exception_ptr)>;
void setExceptionHook(ExceptionHook hook);
void reportException(std::exception_ptr error);

// Runs an action so that no exception crosses the event loop or the library's
// boundary: SilentAbort is swallowed, anything else is reported.
void guarded(const std::function<void()>& action);

} // namespace est03::ui
