#pragma once

#include <string>

namespace est03::db::oracle {

// How a host function's result type follows from its arguments.
enum class FunctionTyping {
    Number,
    Count,          // a number, whatever the arguments are
    Text,
    Date,
    DateOrNumber,   // a date of a date, else a number
    LikeFirst,      // the type of its first argument
    Common,         // the first typed argument's; the others follow it
    Decode,         // the first typed result's; each search compares with the subject
};

// How the emitter writes a call: by the backend's name, as a CASE (DECODE),
// or by the name of the variant for its first argument's type.
enum class FunctionEmission { ByName, Case, ByFirstArgument };

// One host function: its names on each backend (its own, or an ora_* function
// the backend registers or installs), its typing, what each argument is
// converted to, its number of arguments as the server checks it, whether it
// aggregates, and how it is written.
struct HostFunction {
    const char* host;
    const char* sqlite;
    const char* postgres;
    FunctionTyping typing;
    // One letter per argument, the last one repeating: N a number, T a text,
    // . as given. The server converts an argument of another type implicitly
    // (a date or a number in the session's format where a text is wanted).
    const char* parameters = ".";
    int minArguments = 0;   // fewer: ORA-00938
    int arguments = -1;     // another number: ORA-00909 (-1: any)
    bool aggregate = false;
    FunctionEmission emission = FunctionEmission::ByName;
    const char* dateVariant = nullptr;   // the name for a date as first argument (both backends)
};

// The row of a host function; null for a name the host's dialect does not have.
const HostFunction* hostFunction(const std::string& name);

} // namespace est03::db::oracle
