#pragma once

#include <cstddef>

namespace est03 {
class FormatSettings;
}

namespace est03::report {

struct ReportDefinition;

// Walks a report's rows in print order and says where its groups break: a
// group breaks where its field's text changes, and every group inside it
// breaks with it. The paginator and the typed rows of the exports follow the
// same walk, so a page and a workbook group the same rows.
class BandWalk {
public:
    class Consumer {
    public:
        virtual ~Consumer() = default;
        // The group of this level ends (innermost first), before the row that breaks it.
        virtual void groupEnd(size_t level) = 0;
        // Groups from this level on start with the current row (called once,
        // before their starts; the number of levels when none does).
        virtual void groupsStarting(size_t /*fromLevel*/) {}
        virtual void groupStart(size_t level) = 0;
        // The current row of the data.
        virtual void row() = 0;
    };

    BandWalk(const ReportDefinition& report, const FormatSettings& format);
    // From the data's first row to its end; every open group ends after the last row.
    void run(Consumer& consumer) const;

private:
    const ReportDefinition& m_report;
    const FormatSettings& m_format;
};

} // namespace est03::report
