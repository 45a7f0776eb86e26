#pragma once

#include <QString>

#include "platform/variant/Variant.h"

namespace est03::report {

// The rows a report prints.
class DataPipeline {
public:
    virtual ~DataPipeline() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual Variant value(const QString& field) const = 0;
};

} // namespace est03::report
