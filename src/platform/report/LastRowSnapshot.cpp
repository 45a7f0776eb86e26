#include "platform/report/LastRowSnapshot.h"

#include "platform/report/DataPipeline.h"
#include "platform/report/ReportDefinition.h"

namespace est03::report {

void LastRowSnapshot::gather(const ReportDefinition& report)
{
    m_fields.clear();
    auto keep = [this](const Band& b) {
        for (const Component& c : b.components)
            if (!c.field.isEmpty() && c.kind != Component::Kind::Calc)   // texts, memos, check boxes, images
                m_fields.try_emplace(c.field.toUpper(), c.field, Variant::null());
    };
    keep(report.pageHeader);   // a footer that opens a page prints the frame again
    keep(report.pageFooter);
    for (const Group& g : report.groups) {
        keep(g.header);   // reprinted over a page break inside the footers
        keep(g.footer);
    }
    keep(report.summary);
}

void LastRowSnapshot::take(const DataPipeline& source)
{
    for (auto& [key, last] : m_fields)
        last.second = source.value(last.first);
}

std::optional<Variant> LastRowSnapshot::value(const QString& field) const
{
    const auto it = m_fields.find(field.toUpper());
    if (it == m_fields.end())
        return std::nullopt;
    return it->second.second;
}

} // namespace est03::report
