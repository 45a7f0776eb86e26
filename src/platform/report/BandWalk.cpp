/*
 * Feeds a report's rows to a consumer in one forward pass, comparing each row's group texts with
 * those of the row before to find the outermost level that changed.
 */
#include "platform/report/BandWalk.h"

#include <QString>
#include <vector>

#include "platform/report/DataPipeline.h"
#include "platform/report/ReportDefinition.h"

namespace est03::report {

BandWalk::BandWalk(const ReportDefinition& report, const FormatSettings& format) : m_report(report), m_format(format)
{
}

void BandWalk::run(Consumer& consumer) const
{
    DataPipeline& data = *m_report.pipeline;
    const size_t levels = m_report.groups.size();
    std::vector<QString> previous, values(levels);
    bool first = true;
    for (data.first(); !data.eof(); data.next()) {
        for (size_t i = 0; i < levels; ++i)
            values[i] = QString::fromStdString(data.value(m_report.groups[i].field).toString(m_format));
        size_t changed = levels;
        for (size_t i = 0; i < levels; ++i)
            if (first || values[i] != previous[i]) {
                changed = i;
                break;
            }
        // With three levels and a change at level 1, groups 2 and 1 end, then 1 and 2 start; level
        // 0 stays open.
        if (!first)
            for (size_t level = levels; level-- > changed;)
                consumer.groupEnd(level);
        consumer.groupsStarting(changed);
        for (size_t level = changed; level < levels; ++level)
            consumer.groupStart(level);
        consumer.row();
        std::swap(previous, values);
        // previous begins empty, so the first swap leaves values without elements to write into.
        values.resize(levels);
        first = false;
    }
    // Without rows no group was opened, so none is closed.
    if (!first)
        for (size_t level = levels; level-- > 0;)
            consumer.groupEnd(level);
}

} // namespace est03::report
