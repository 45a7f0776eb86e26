#pragma once

#include <string>
#include <vector>

namespace est03::hostdb {

// The message for the user (in Portuguese) that the error-translation function
// gives for a technical error text; a text it does not know comes back as it is.
std::string userMessageFor(const std::string& technical);

// The rules behind it, in order: a text found anywhere in the technical
// message, and the message for the user. (The server's own copy of the
// function is generated from them.)
struct ErrorRule {
    const char* needle;
    const char* message;
};
const std::vector<ErrorRule>& errorRules();

} // namespace est03::hostdb
