#pragma once

#include <QString>
#include <map>
#include <vector>

#include "platform/report/DataPipeline.h"

namespace est03::test {

// Report rows held in memory: a list of field -> value maps.
class TablePipeline : public report::DataPipeline {
public:
    using Row = std::map<QString, Variant>;
    explicit TablePipeline(std::vector<Row> rows) : m_rows(std::move(rows)) {}
    std::vector<Row>& rows() { return m_rows; }

    void first() override { m_at = 0; }
    void next() override { ++m_at; }
    bool eof() const override { return m_at >= m_rows.size(); }
    Variant value(const QString& field) const override
    {
        if (eof())
            return Variant::null();
        const auto it = m_rows[m_at].find(field);
        return it == m_rows[m_at].end() ? Variant::null() : it->second;
    }

private:
    std::vector<Row> m_rows;
    size_t m_at = 0;
};

// Rows of one numbered box each: the field holds first, first + 1, ...
inline std::vector<TablePipeline::Row> boxRows(int count, const QString& field = QStringLiteral("CAIXA"), int first = 1)
{
    std::vector<TablePipeline::Row> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({{field, Variant::integer(first + i)}});
    return rows;
}

} // namespace est03::test
