/*
 * Writes a prepared stock report as a PDF, a CSV or a workbook, and sums its rows, boxes and
 * weight on the same pass. For the PDF, a pipeline wrapped round the report's own counts each row
 * as it is read; the CSV loops over the summary query itself; the workbook calls back at each
 * detail row. Each writer takes the header description before its pass over the rows, and lets the
 * held reading go on leaving, whether by return or by exception.
 */
#include "stockreport/StockReportFiles.h"

#include <algorithm>
#include <cstddef>

#include "export/CsvFile.h"
#include "export/ReportPdf.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/report/DataPipeline.h"
#include "platform/variant/NumericOverflow.h"
#include "stockreport/StockReport.h"
#include "stockreport/StockRows.h"
#include "stockreport/StockWorkbook.h"

namespace est03 {

void StockReportFiles::Totals::add(const db::Field* boxesField, const db::Field* weightField)
{
    // The row counts even when both fields are missing or null: rows with 5, null and 3 boxes give
    // 3 rows and 8 boxes.
    ++rows;
    if (boxesField && !boxesField->isNull())
        boxes += boxesField->asInteger();
    if (weightField && !weightField->isNull())
        weight = NumericOverflow::checked(weight + weightField->asFloat());
}

namespace {

// Adds each summary row to the totals as the report reads it.
class TotallingPipeline : public report::DataPipeline {
public:
    // Holds references only, so the wrapped pipeline, the query and the totals must outlive this
    // object.
    TotallingPipeline(report::DataPipeline& rows, db::Query& summary, StockReportFiles::Totals& totals)
        : m_rows(rows), m_summary(summary), m_totals(totals)
    {
    }
    void first() override
    {
        // A pass that begins again begins from zero, so calling first() twice does not count rows
        // twice.
        m_totals = {};
        m_rows.first();
        m_boxes = m_summary.findField("CAIXAS");
        m_weight = m_summary.findField("PESO");
        // first() already stands on a row, so that row is counted here and next() counts the later
        // ones. With three rows, first() counts one, two calls of next() count the others, and the
        // third reaches the end and adds nothing.
        count();
    }
    void next() override
    {
        m_rows.next();
        count();
    }
    bool eof() const override { return m_rows.eof(); }
    Variant value(const QString& field) const override { return m_rows.value(field); }

private:
    void count()
    {
        if (!m_rows.eof())
            m_totals.add(m_boxes, m_weight);
    }

    report::DataPipeline& m_rows;
    db::Query& m_summary;
    StockReportFiles::Totals& m_totals;
    db::Field* m_boxes = nullptr;
    db::Field* m_weight = nullptr;
};

// Lets the run's moment of the database go however the writing ends.
struct ReadingDone {
    StockReport& report;
    ~ReadingDone() { report.finishReading(); }
};

// A CSV head: the fields in lower case.
QStringList csvHead(const std::vector<QString>& fields)
{
    QStringList head;
    for (const QString& f : fields)
        head << f.toLower();
    return head;
}

} // namespace

StockReportFiles::Written StockReportFiles::pdf(StockReport& report, OutputFile& out,
                                                const report::Paginator::Progress& progress)
{
    // Declared first so that it is destroyed last, after the pipeline is restored, and so that it
    // also acts if describe() throws.
    const ReadingDone done{report};
    // The document's title is the report's, as its header writes it.
    const Description description = report.describe();
    report::ReportDefinition& definition = report.definition();
    Written written;
    TotallingPipeline rows(*definition.pipeline, report.summary(), written.totals);
    report::DataPipeline* own = definition.pipeline;
    definition.pipeline = &rows;
    // The definition outlives this call and serves later runs, so it must get its own pipeline
    // back even when writing throws. Being declared after rows, this guard runs before rows is
    // destroyed, and the definition is never left pointing at a dead wrapper.
    struct Restore {
        report::ReportDefinition& d;
        report::DataPipeline* p;
        ~Restore() { d.pipeline = p; }
    } restore{definition, own};
    written.pages = ReportPdf::write(definition, out, description.title, progress, description.emitted);
    written.description = description;
    return written;
}

StockReportFiles::Written StockReportFiles::csv(StockReport& report, OutputFile& out)
{
    const ReadingDone done{report};
    Written written;
    written.description = report.describe();
    db::Query& summary = report.summary();
    const db::Field* boxes = summary.findField("CAIXAS");
    const db::Field* weight = summary.findField("PESO");
    const StockRows rows(report);
    CsvFile file(out);
    std::vector<QString> head;
    for (const StockModel::HeaderField& k : rows.keys())
        head.push_back(k.field);
    std::vector<Variant> line;
    if (!report.labelLists().empty()) {
        // One line per box, under its row's keys.
        head.push_back(QStringLiteral("LISTA"));
        for (const StockModel::Column& c : rows.boxColumns())
            head.push_back(c.field);
        file.writeRow(csvHead(head));
        for (summary.first(); !summary.eof(); summary.next()) {
            written.totals.add(boxes, weight);
            // The keys are read once per summary row and repeated on each of its box lines. A row
            // without boxes writes no line, yet is still in the totals.
            const std::vector<Variant> keys = rows.keyValues();
            rows.rowBoxes([&](const QString& list, const std::vector<Variant>& box) {
                line = keys;
                line.push_back(Variant::string(list.toStdString()));
                line.insert(line.end(), box.begin(), box.end());
                file.writeRow(line);
            });
        }
    } else {
        // One line per row: its keys and its figures.
        const size_t keys = head.size();
        // Text and date columns are already among the keys, so only the other columns are added.
        // The search stops at the count of keys taken above, so two figure columns on the same
        // field both stay.
        std::vector<const StockModel::Column*> figures;
        for (const StockModel::Column* c : rows.columns())
            if (std::none_of(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(keys),
                             [c](const QString& k) { return k == c->field; })) {
                figures.push_back(c);
                head.push_back(c->field);
            }
        file.writeRow(csvHead(head));
        for (summary.first(); !summary.eof(); summary.next()) {
            written.totals.add(boxes, weight);
            line = rows.keyValues();
            for (const StockModel::Column* c : figures)
                line.push_back(StockRows::printed(summary.fieldByName(c->field.toStdString()).value(), c->format));
            file.writeRow(line);
        }
    }
    file.finish();
    return written;
}

StockReportFiles::Written StockReportFiles::xlsx(StockReport& report, OutputFile& out, bool labels)
{
    const ReadingDone done{report};
    Written written;
    // Read at the summary's first row, as the page header shows them.
    written.description = report.describe();
    // The fields are looked up once; the callback reads their values while the summary's cursor is
    // on the detail row just written.
    const db::Field* boxes = report.summary().findField("CAIXAS");
    const db::Field* weight = report.summary().findField("PESO");
    StockWorkbook::write(report, out, labels, written.description,
                         [&] { written.totals.add(boxes, weight); });
    return written;
}

} // namespace est03
