#pragma once

#include <QString>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ReportMail.h"
#include "platform/variant/DateTime.h"
#include "stockreport/UsageError.h"

namespace est03 {

class FilterPanelModel;

// The command line of est03-report: the session, the filter panel's fields
// one flag each, and the output file.
struct ReportOptions {
    std::string db;
    int sessionCompany = 1;
    std::string user = "KERVA";
    std::optional<double> maxLag;   // on a standby, the oldest data the run accepts, in seconds
    bool quiet = false;
    bool verbose = false;   // the toolkit's own warnings on standard error too
    bool verify = false;    // the SQLite file's quick check before the report
    QString sqlLog;   // where to write the statements the run executed, when set
    QString output;
    std::optional<DateTime> emitted;   // the emission time the files state, when not now
    enum class Format { Pdf, Xlsx, Csv } format = Format::Pdf;
    std::map<std::string, std::string> filters;   // the flags the screen takes, by name
    std::optional<ReportMail::Settings> mail;      // where the written file goes, when asked

    // Reads the arguments; UsageError on anything it cannot take.
    static ReportOptions parse(const std::vector<std::string>& args);
    static std::string usage();

    // Sets the filter panel's fields from the filter flags, each followed by
    // the check the panel runs when the user leaves that field.
    void apply(FilterPanelModel& panel) const;
};

} // namespace est03
