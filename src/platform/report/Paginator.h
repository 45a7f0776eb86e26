#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/report/LastRowSnapshot.h"
#include "platform/report/PageModel.h"
#include "platform/report/PageSink.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/RunningTotals.h"
#include "platform/variant/DateTime.h"
#include "platform/variant/FormatSettings.h"
#include "platform/variant/Variant.h"

namespace est03::report {

// Generation stopped by the user.
class GenerationCancelled : public std::runtime_error {
public:
    GenerationCancelled() : std::runtime_error("Geração do relatório cancelada.") {}
};

// Lays a report's bands out over its pipeline's rows into pages: page header
// and footer on every page, group headers and footers where a group's field
// changes, the detail band per row, the summary at the end. Page counts are
// filled in after the last page.
class Paginator {
public:
    // progress(pages so far) is asked now and then; false cancels.
    using Progress = std::function<bool(int pages)>;

    Paginator(ReportDefinition& report, const FormatSettings& format, DateTime printTime);
    // All pages in memory, counts filled in.
    PageModel run(const Progress& progress = {});
    // Each page to the sink as soon as it closes: memory stays flat however long the report.
    void run(PageSink& sink, const Progress& progress = {});

private:
    // A page number or count of the open page, filled in when it closes:
    // what to write, not a pointer into a band a callback may have changed since.
    struct Deferred {
        size_t item;
        Component::System system;
        QString pattern;
    };
    // Where a group that keeps together began on its page.
    struct KeepMark {
        size_t level;
        size_t page, item;   // page: its absolute number
        double y;
        size_t outline;
    };
    // A place on the open page: an item index and the height there.
    struct Cut {
        size_t item;
        double y;
    };
    // The page a kept group began on, closed but held back while the group runs
    // on the next page: if the group ends there and fits a page, it moves whole
    // to it; if it does not, it stays where it began.
    struct HeldPage {
        Page page;
        size_t contentEnd;      // its items before the page footer
        double contentTop;      // where its rows began, under its header
        double contentBottom;   // where its rows ended
    };

    void newPage();
    double contentTop() const;
    // The kept group has ended on the page after the held one: moves it there if it fits.
    void settleKeptGroup();
    // Where the kept group starts on the held page, with the headers of the groups
    // around it that started right above it; nothing when that is the page's top.
    std::optional<KeepMark> keptStart(const HeldPage& held) const;
    void closePage();
    void sendHeldPage();
    double bottomLimit() const;
    void placeBand(Band& band, bool forceOnPage = false, double xOffset = 0);
    // False when it printed nothing (no rows, and it prints nothing then).
    bool placeSubReport(SubReport& sub, double x, double y);
    // The height from the band's top that must fit on the page with it: down to
    // the first line of the first list it prints (ahead of its row: of the
    // first list it shows, rows or not).
    double leadIn(const Band& band, bool ahead = false) const;
    // A new page for a list that goes on: the line naming its row, then its heads.
    void continueList(SubReport& sub, DataPipeline* row, double x);
    void placeColumnHeaders(SubReport& sub, double x);
    // The band's height for the current row: stretching memos make it taller.
    double bandHeight(const Band& band) const;
    PrintContext contextOf(const Band& band) const;
    // How much taller than designed a stretching memo of the band is for the current row.
    double growthOf(const Band& band, const QString& memo) const;
    QString componentText(const Component& c) const;
    void put(const Band& band, const Component& c, double x, double y);
    Variant fieldValue(const QString& field) const;
    void startGroup(size_t level);
    // Prints again, under the page header, the headers of the open groups that ask for it.
    void reprintHeaders(size_t levels);
    void keepHeadersWithRow(size_t fromLevel);
    // Totals that do not fit under the page's last row take that row (and what
    // followed it) to the next page, so that a page never holds totals alone;
    // false when that would empty the page or not fit the next one.
    bool carryLastRow(double totalsHeight);
    bool isTotals(const Band& band) const;
    void endGroup(size_t level);
    std::vector<const Band*> reportBands();
    std::vector<const Band*> m_bands;      // the report's own bands, gathered once per run

    ReportDefinition& m_report;
    FormatSettings m_format;
    DateTime m_printTime;
    PageSink* m_sink = nullptr;
    Page m_page;                           // the open page
    size_t m_pageCount = 0;                // pages begun so far (the open one included)
    std::vector<OutlineNode> m_outline;
    size_t m_outlineClosed = 0;            // outline nodes handed over with their closed pages
    bool m_pageOpen = false;
    bool m_inFooter = false;      // laying out group footers or the summary: values of the last row
    double m_y = 0;
    int m_pageNumber = 0;
    std::vector<size_t> m_sectionStarts;   // page indexes (from 0) where numbering restarts
    std::vector<Deferred> m_deferred;
    std::optional<KeepMark> m_keep;
    std::optional<HeldPage> m_held;
    bool m_holdClosing = false;            // the page being closed is held, not sent
    // On the open page: under the page header and the headers reprinted for each
    // level (m_frameCuts[k]: those of levels below k), and where its own rows begin.
    std::vector<Cut> m_frameCuts;
    Cut m_bodyStart{0, 0};
    // Where the last report row began on its page: at its own band, and above
    // the headers of the groups it opened.
    struct RowStart {
        size_t page;
        Cut lead, row;
        size_t outline;   // the outline nodes from here on are its groups'
    };
    std::optional<RowStart> m_rowStart;
    std::optional<RowStart> m_groupsStart;   // set where groups start, before their headers
    std::optional<RowStart> m_detailTop;     // where the detail band began
    std::vector<bool> m_groupOpen;         // levels whose header is out and whose footer is not yet
    RunningTotals m_totals;
    LastRowSnapshot m_lastRow;             // the last row, for the footers
    double m_contentTop = 0;               // where the rows start on the current page, under its header
    DataPipeline* m_source = nullptr;      // the rows fields are read from now
};

} // namespace est03::report
