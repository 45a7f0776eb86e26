#pragma once

#include <QString>

#include <functional>
#include <string>

#include "platform/variant/DateTime.h"
#include "stockreport/FilterPanelModel.h"
#include "stockreport/FilterState.h"

namespace est03 {

// How est03-report's filter flags set the panel: each fills its fields as the
// user does, then runs the check the panel runs as the field is left. A value
// the flag cannot take is a UsageError naming the flag.
class FilterFlags {
public:
    using Apply = std::function<void(FilterPanelModel& panel, const std::string& flag, const std::string& value)>;

    static Apply code(FilterPanelModel::Field field);   // a code, -1 to 999999999
    static Apply memoList(QString FilterState::*memo);  // a comma list, one value a line
    static Apply text(QString FilterState::*member);    // a text as given
    static Apply check(bool FilterState::*box);         // a flag without value checks its box
    static Apply period(bool FilterState::*box, DateTime FilterState::*from, DateTime FilterState::*to);

    static void grouping(FilterPanelModel& panel, const std::string& flag, const std::string& value);
    static void analytic(FilterPanelModel& panel, const std::string& flag, const std::string& value);
    static void line(FilterPanelModel& panel, const std::string& flag, const std::string& value);
    static void order(FilterPanelModel& panel, const std::string& flag, const std::string& value);
    static void mix(FilterPanelModel& panel, const std::string& flag, const std::string& value);
    static void types(FilterPanelModel& panel, const std::string& flag, const std::string& value);
    static void days(FilterPanelModel& panel, const std::string& flag, const std::string& value);
    static void baseDate(FilterPanelModel& panel, const std::string& flag, const std::string& value);
    static void blocked(FilterPanelModel& panel, const std::string& flag, const std::string& value);
};

} // namespace est03
