/*
 * The setters store a type along with the value, so a null parameter can still be bound with a
 * type. Names are found by a linear scan that ignores ASCII case, and rebuild() uses the same scan
 * to carry types and values over to a new list.
 */
#include "platform/db/Params.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/NameCompare.h"

namespace est03::db {

void Param::setAsFloat(double v)
{
    m_type = ParamType::Real;
    m_value = Variant::real(v);
}

void Param::setAsInteger(std::int64_t v)
{
    m_type = ParamType::Integer;
    m_value = Variant::int64(v);
}

void Param::setAsDate(DateTime v)
{
    m_type = ParamType::Date;
    m_value = Variant::date(v.datePart());
}

void Param::setAsDateTime(DateTime v)
{
    m_type = ParamType::DateTime;
    m_value = Variant::date(v);
}

void Param::setAsString(std::string v)
{
    m_type = ParamType::Text;
    m_value = v.empty() ? Variant::null() : Variant::string(std::move(v));
}

void Param::clear()
{
    // isBound() looks at the type alone, so a parameter cleared before it was ever set needs one
    // to count as a bound null.
    if (m_type == ParamType::Unknown)
        m_type = ParamType::Text;
    m_value = Variant::null();
}

Param* Params::find(std::string_view name)
{
    for (Param& p : m_items)
        if (sameName(p.name(), name))
            return &p;
    return nullptr;
}

Param& Params::byName(std::string_view name)
{
    if (Param* p = find(name))
        return *p;
    throw DatabaseError("Parameter '" + std::string(name) + "' not found");
}

void Params::rebuild(const std::vector<std::string>& names)
{
    // Built aside because find() searches m_items, which must stay whole until the last name is
    // looked up. Pointers and references to the earlier Params are invalid afterwards.
    std::vector<Param> next;
    next.reserve(names.size());
    for (const std::string& n : names) {
        if (Param* old = find(n)) {
            next.push_back(*old);
        } else {
            next.emplace_back(n);
        }
    }
    m_items = std::move(next);
}

} // namespace est03::db
