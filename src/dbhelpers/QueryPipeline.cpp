/*
 * Lets a report read a query row by row. next(), eof() and value() forward without opening it, so
 * first() must run before them unless the query is already active.
 */
#include "dbhelpers/QueryPipeline.h"

#include "platform/db/Query.h"

namespace est03 {

void QueryPipeline::first()
{
    if (!m_query.isActive())
        m_query.open();
    m_query.first();
}

void QueryPipeline::next()
{
    m_query.next();
}

bool QueryPipeline::eof() const
{
    return m_query.eof();
}

Variant QueryPipeline::value(const QString& field) const
{
    return m_query.fieldByName(field.toStdString()).value();
}

} // namespace est03
