#pragma once

#include "platform/report/DataPipeline.h"

namespace est03::db {
class Query;
}

namespace est03 {

// The rows of a query as a report's data pipeline; the report moves the
// query's cursor and opens it when it is closed.
class QueryPipeline : public report::DataPipeline {
public:
    explicit QueryPipeline(db::Query& query) : m_query(query) {}
    void first() override;
    void next() override;
    bool eof() const override;
    Variant value(const QString& field) const override;

private:
    db::Query& m_query;
};

} // namespace est03
