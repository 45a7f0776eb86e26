#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/FieldType.h"
#include "platform/variant/DateTime.h"
#include "platform/variant/Variant.h"
#include "platform/variant/Export.h"

namespace est03::db {

// One named parameter of a query: the type it is bound with and its value.
class EST03DB_EXPORT Param {
public:
    explicit Param(std::string name) : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    ParamType dataType() const { return m_type; }
    const Variant& value() const { return m_value; }
    bool isNull() const { return m_value.isEmptyOrNull(); }
    // Bound at all: a type was given (a cleared parameter is bound as null).
    bool isBound() const { return m_type != ParamType::Unknown; }

    void setAsFloat(double v);
    void setAsInteger(std::int64_t v);
    void setAsDate(DateTime v);        // the time of day is dropped
    void setAsDateTime(DateTime v);
    void setAsString(std::string v);   // an empty text is bound as null
    // Null, keeping the type it had (text when it had none).
    void clear();

private:
    std::string m_name;
    ParamType m_type = ParamType::Unknown;
    Variant m_value;
};

// The parameters of a query, in order of first occurrence in its text.
class EST03DB_EXPORT Params {
public:
    int count() const { return static_cast<int>(m_items.size()); }
    Param& at(int i) { return m_items.at(static_cast<size_t>(i)); }
    const Param& at(int i) const { return m_items.at(static_cast<size_t>(i)); }
    Param* find(std::string_view name);
    // The parameter of that name (any case), or DatabaseError naming it.
    Param& byName(std::string_view name);

    // A new list with these names; parameters whose names survive keep their
    // type and value.
    void rebuild(const std::vector<std::string>& names);

private:
    std::vector<Param> m_items;
};

} // namespace est03::db
