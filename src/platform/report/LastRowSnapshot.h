#pragma once

#include <QString>
#include <map>
#include <optional>
#include <utility>

#include "platform/variant/Variant.h"

namespace est03::report {

class DataPipeline;
struct ReportDefinition;

// The values of the last row for the bands that print after it: group
// footers and the summary, and the page frame and group headers a footer's
// new page prints again. Only the fields those bands print are kept.
class LastRowSnapshot {
public:
    // The fields to keep, from the report's bands.
    void gather(const ReportDefinition& report);
    // Keeps the source's current row.
    void take(const DataPipeline& source);
    // The kept value of a field (any case); nothing when the field is not kept.
    std::optional<Variant> value(const QString& field) const;

private:
    std::map<QString, std::pair<QString, Variant>> m_fields;   // by upper-case name: field, value
};

} // namespace est03::report
