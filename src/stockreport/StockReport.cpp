/*
 * Builds one stock report from a layout and a grouping, then runs it to pages or to a text
 * description. The summary query drives the detail band. Under each summary row up to two detail
 * queries, analytic and addressed, are reopened so that their handlers bind to the row the summary
 * stands on. The filter state is kept by reference and consulted again at print time, so it and
 * the summary query must outlive the report. A read snapshot can be held for the run and is ended
 * once reading is over.
 */
#include "stockreport/StockReport.h"

#include "dbhelpers/QueryPipeline.h"
#include "dbhelpers/U_KERVA.h"
#include "platform/db/Query.h"
#include "platform/db/ReadSnapshot.h"
#include "platform/variant/FormatSettings.h"
#include "stockreport/FilterSentences.h"
#include "stockreport/FilterState.h"
#include "stockreport/StockGrouping.h"
#include "stockreport/StockQueries.h"
#include "stockreport/layouts/LayoutBuilder.h"
#include "stockreport/layouts/StockLayout.h"

namespace est03 {

namespace {

// A detail query of the grouping, bound from the filters and the summary's current row.
std::unique_ptr<db::Query> detailQuery(const char* name, const FilterState& filters, db::Query& summary)
{
    // A grouping without this list has a null name; the null result then stands for "no such list"
    // wherever the member is tested.
    if (!name)
        return nullptr;
    auto q = std::make_unique<db::Query>();
    q->setDatabaseName(kDataBase);
    StockQueries::prepare(StockQueries::find(name), *q, filters, &summary);
    return q;
}

// The analytic list's caption: all the row's boxes, or those not addressed when the addressed ones list apart.
QString analyticCaption(bool addressedApart)
{
    return addressedApart ? QStringLiteral("Não Endereçadas") : QStringLiteral("Etiquetas");
}

// An open query keeps the parameters of its last open, so it is closed first to make the
// BeforeOpen handler run again for the current summary row.
void reopen(db::Query& q)
{
    q.close();
    q.open();
}

} // namespace

std::function<DateTime()> StockReport::clock = [] { return DateTime::now(); };

StockReport::StockReport(const StockLayout& layout, const StockGrouping& grouping, db::Query& summary,
                         const FilterState& filters, HeaderFill::Sources sources)
    : m_layout(layout), m_filters(filters), m_model(StockModel::of(layout)), m_summary(summary)
{
    m_rows = std::make_unique<QueryPipeline>(summary);
    LayoutBuilder::Lists lists;
    // Layouts without a detail handler get no detail queries, so both members stay null and
    // labelLists() comes back empty.
    if (layout.detailHandler) {
        m_analytic = detailQuery(grouping.analytic, filters, summary);
        m_addressed = detailQuery(grouping.addressed, filters, summary);
        if (m_analytic) {
            m_analyticRows = std::make_unique<QueryPipeline>(*m_analytic);
            lists.analytic = m_analyticRows.get();
        }
        if (m_addressed) {
            m_addressedRows = std::make_unique<QueryPipeline>(*m_addressed);
            lists.addressed = m_addressedRows.get();
        }
    }
    LayoutBuilder::build(m_report, layout, m_model, m_rows.get(), lists);
    HeaderFill::install(m_report, layout, filters, std::move(sources));
    if (layout.detailHandler)
        m_report.detail.beforePrint = [this](report::Band& band, const report::PrintContext&) {
            detailBeforePrint(band);
        };
    m_report.afterRead = [this] { finishReading(); };
}

StockReport::~StockReport() = default;

// Ends any snapshot already held before taking ownership of the new one. A null argument simply
// leaves none held.
void StockReport::holdReading(std::unique_ptr<db::ReadSnapshot> snapshot)
{
    finishReading();
    m_reading = std::move(snapshot);
}

// The count is stored for describe() as well as written to the note, which may be absent from the
// layout. With 3 the note shows; with 0 it is hidden.
void StockReport::setUndatedBoxes(long long undated)
{
    m_undated = undated;
    if (report::Component* note = m_report.summary.find(QString::fromUtf8(LayoutBuilder::kOutsideTotals))) {
        note->text = FilterSentences::outsideTotals(undated);
        note->visible = undated > 0;
    }
}

// May run more than once: after the first call the pointer is null and nothing happens.
void StockReport::finishReading()
{
    if (m_reading)
        m_reading->end();
    m_reading.reset();
}

bool StockReport::analytic() const
{
    return m_filters.rgTipoRelatorio == 0;
}

// Needs all three: an analytic run, the grouping option switched on, and an addressed query. A
// true result therefore also guarantees that m_addressed can be dereferenced.
bool StockReport::listsAddressedApart() const
{
    return analytic() && m_filters.chkAgruparEnderecadas && m_addressed;
}

// The pointers handed out stay owned by this report and are valid only while it lives.
std::vector<StockReport::LabelList> StockReport::labelLists() const
{
    std::vector<LabelList> lists;
    if (!analytic() || !m_analytic)
        return lists;
    const bool apart = listsAddressedApart();
    lists.push_back({m_analytic.get(), analyticCaption(apart)});
    if (apart)
        lists.push_back({m_addressed.get(), QStringLiteral("Endereçadas")});
    return lists;
}

// Runs before each detail band prints, while the summary is on that band's row. Visibility and
// caption are set anew from the filters every time.
void StockReport::detailBeforePrint(report::Band& band)
{
    const bool addressed = listsAddressedApart();
    report::Component* analyticList = band.find(QString::fromUtf8(LayoutBuilder::kAnalyticList));
    if (analyticList) {
        analyticList->visible = analytic();
        if (analytic())
            reopen(*m_analytic);
        if (m_layout.analyticTitled && m_addressed)
            if (report::Component* caption =
                    analyticList->subReport->title.find(QString::fromUtf8(LayoutBuilder::kListCaption)))
                caption->text = analyticCaption(addressed);
    }
    if (report::Component* addressedList = band.find(QString::fromUtf8(LayoutBuilder::kAddressedList))) {
        addressedList->visible = addressed;
        if (addressed)
            reopen(*m_addressed);
    }
}

report::PageModel StockReport::pages(const report::Paginator::Progress& progress)
{
    report::Paginator paginator(m_report, FormatSettings::library(), DateTime::now());
    return paginator.run(progress);
}

// Moves the summary to its first row, so it must not be called in the middle of a run, where the
// detail queries depend on the current row.
HeaderFill::Description StockReport::describe()
{
    m_summary.first();
    HeaderFill::Description d = HeaderFill::describe(
        m_report,
        [this](const QString& field) {
            return QString::fromStdString(m_summary.fieldByName(field.toStdString()).asString());
        },
        clock());
    d.restrictions = FilterSentences::of(m_filters);
    d.outsideTotals = FilterSentences::outsideTotals(m_undated);
    return d;
}

} // namespace est03
