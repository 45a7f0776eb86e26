#pragma once

#include <string>

namespace est03::hostdb {

// Role passwords are kept as "salt$hash" (hex), the hash an iterated salted
// SHA-256, so the database file never holds a password in clear.
std::string makeStoredPassword(const std::string& password);
bool verifyStoredPassword(const std::string& password, const std::string& stored);

} // namespace est03::hostdb
