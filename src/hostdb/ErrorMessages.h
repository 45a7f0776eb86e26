#pragma once

#include <string>

namespace est03::hostdb {

// The message for the user (in Portuguese) that the error-translation function
// gives for a technical error text; a text it does not know comes back as it is.
std::string userMessageFor(const std::string& technical);

} // namespace est03::hostdb
