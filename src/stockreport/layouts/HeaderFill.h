#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "platform/report/ReportDefinition.h"
#include "platform/variant/DateTime.h"
#include "stockreport/layouts/StockLayout.h"

namespace est03 {

struct FilterState;

// The page-header handlers of the stock reports: at every page they copy the
// filter values into the frame's labels, show or hide the optional rows, set
// the logo and the title, and (the product report) place its columns for the
// grouping. Every element is set both ways on every page, so nothing of an
// earlier run shows through.
class HeaderFill {
public:
    // Where the logo and the database user come from (read once per page).
    struct Sources {
        std::function<QImage()> logo;
        std::function<QString()> user;
    };

    // The report's title and its filters as the page header shows them, each
    // caption with its value (check boxes as "Sim" or "Não").
    struct Description {
        QString title;
        std::vector<std::pair<QString, QString>> filters;
        DateTime emitted;   // when the report was made, as its files state
        std::vector<QString> restrictions;   // each filter that narrows the report, in words
        QString outsideTotals;               // the boxes no total holds, in words (empty: none)
    };
    // Fills the header for the data's current row and reads it back: the
    // same texts for the printed page, the workbook and the mail. fieldText
    // gives a data field's text; the header's clock reads the emission time.
    static Description describe(report::ReportDefinition& report,
                                const std::function<QString(const QString& field)>& fieldText, DateTime emitted);

    // Installs the layout's handler on the report's page header. The filter
    // state is read at every page, so it must outlive the report.
    static void install(report::ReportDefinition& report, const StockLayout& layout, const FilterState& filters,
                        Sources sources);

    // exibe_producao_bloqueada: the blocked-production box and its caption by the panel's choice.
    static void exibe_producao_bloqueada(report::Component& box, report::Component& label, int choice);

    // The structured address as the address reports print it.
    static QString structuredAddress(const FilterState& filters);

private:
    static void fill(report::ReportDefinition& report, const StockLayout& layout, const FilterState& f,
                     const Sources& sources);
    static void placeProductColumns(report::ReportDefinition& report, const FilterState& f);
};

} // namespace est03
