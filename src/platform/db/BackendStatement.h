#pragma once

#include <string>

#include "platform/db/FieldType.h"
#include "platform/variant/Variant.h"

namespace est03::db {

// A statement prepared by a backend, reusable after reset(). Placeholders are
// numbered from 1; each one is bound once however often it occurs.
class BackendStatement {
public:
    virtual ~BackendStatement() = default;

    virtual int placeholderCount() const = 0;
    // Binds a value; null and empty text bind as SQL NULL.
    virtual void bind(int index, const Variant& value, ParamType type) = 0;
    // Runs to the next row; false when there is none. Raises DatabaseError.
    virtual bool step() = 0;
    // Back to before the first row, bindings kept.
    virtual void reset() = 0;
    virtual void clearBindings() = 0;

    virtual int columnCount() const = 0;
    virtual std::string columnName(int i) const = 0;
    // The column's type as declared by the table it comes from; Unknown for expressions.
    virtual FieldType declaredType(int i) const = 0;
    // The current row's value, converted to the asked type (Unknown: by its storage).
    virtual Variant value(int i, FieldType type) const = 0;
    virtual long long rowsAffected() const = 0;
};

} // namespace est03::db
