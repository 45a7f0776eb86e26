#pragma once

#include <stdexcept>
#include <string>

#include "platform/variant/Export.h"

namespace est03::db {

// Anything the database or the data-access layer refuses. The message is the
// technical text (Oracle-style code first where one applies), so the host's
// error-translation function can turn it into a message for the user.
class EST03DB_EXPORT DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& message, int code = 0)
        : std::runtime_error(message), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

} // namespace est03::db
