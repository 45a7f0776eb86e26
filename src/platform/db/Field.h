#pragma once

#include <cstdint>
#include <string>

#include "platform/db/FieldType.h"
#include "platform/variant/DateTime.h"
#include "platform/variant/Variant.h"
#include "platform/variant/Export.h"

namespace est03::db {

// A column of an open query with the value of the current row.
class EST03DB_EXPORT Field {
public:
    Field(std::string name, FieldType type) : m_name(std::move(name)), m_type(type) {}

    const std::string& fieldName() const { return m_name; }
    // The column's name as the statement wrote it; reports show it as the title.
    const std::string& displayName() const { return m_name; }
    FieldType dataType() const { return m_type; }

    const Variant& value() const { return m_value; }
    bool isNull() const { return m_value.isEmptyOrNull(); }
    // Text form of the value ("" for null, dates "dd/mm/yyyy[ hh:nn:ss]").
    std::string asString() const;
    // Null gives 0; text that is no number raises ConversionError.
    double asFloat() const;
    std::int64_t asInteger() const;
    DateTime asDateTime() const;

private:
    friend class Query;
    void setValue(Variant v) { m_value = std::move(v); }
    void setType(FieldType t) { m_type = t; }

    std::string m_name;
    FieldType m_type;
    Variant m_value;
};

} // namespace est03::db
