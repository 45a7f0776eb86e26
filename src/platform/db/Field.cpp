/*
 * Converts the current row's value on request; integer and date reads test for null or empty first
 * and return 0 or a default DateTime.
 */
#include "platform/db/Field.h"

namespace est03::db {

std::string Field::asString() const
{
    return m_value.toString();
}

double Field::asFloat() const
{
    return m_value.toDouble();
}

std::int64_t Field::asInteger() const
{
    return m_value.isEmptyOrNull() ? 0 : m_value.toInt64();
}

DateTime Field::asDateTime() const
{
    return m_value.isEmptyOrNull() ? DateTime() : m_value.toDateTime();
}

} // namespace est03::db
