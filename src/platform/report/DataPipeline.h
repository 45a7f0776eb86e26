#pragma once

#include <QString>

#include "platform/variant/Variant.h"

namespace est03::db {
class Query;
}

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

// The rows of an open query; the report moves its cursor.
class QueryPipeline : public DataPipeline {
public:
    explicit QueryPipeline(db::Query& query) : m_query(query) {}
    void first() override;
    void next() override;
    bool eof() const override;
    Variant value(const QString& field) const override;

private:
    db::Query& m_query;
};

} // namespace est03::report
