/*
 * Turns a report definition into typed rows for a callback. The constructor reads the layout once:
 * data components of the detail band become the columns, those of the group headers the group
 * columns, both titled from labels placed near them. run() then gives a local walker to BandWalk,
 * which calls it back for group starts, data rows and group ends. The walker keeps running totals
 * per level, using totalsOf() to learn how each footer totals each column, so the values of detail
 * and footer rows line up with columns() by index.
 */
#include "platform/report/ReportRows.h"

#include <algorithm>
#include <cmath>

#include "platform/report/BandWalk.h"
#include "platform/report/DataPipeline.h"
#include "platform/variant/FormatSettings.h"

namespace est03::report {

namespace {

bool isData(const Component& c)
{
    return c.kind == Component::Kind::DataText || c.kind == Component::Kind::DataMemo;
}

// The head printed for a column, a label of the same name in the page header
// or a group header, and the head spanning it from just above, if any.
std::pair<QString, QString> headOf(const ReportDefinition& r, const QString& name)
{
    // The page header is searched first, then the group headers from the outer group inwards; the
    // first label with the name and a text wins.
    std::vector<const Band*> bands = {&r.pageHeader};
    for (const Group& g : r.groups)
        bands.push_back(&g.header);
    for (const Band* b : bands)
        for (const Component& head : b->components) {
            if (head.kind != Component::Kind::Label || head.name != name || head.text.isEmpty())
                continue;
            QString span;
            // A spanning head ends at most 1.5 above or 0.5 below the top of this head and covers
            // its horizontal centre: for a top at 10, a bottom edge from 8.5 to 10.5 qualifies. Of
            // several, the last in the band is taken.
            for (const Component& c : b->components)
                if (c.kind == Component::Kind::Label && &c != &head && !c.text.isEmpty()
                    && c.rect.bottom() <= head.rect.top() + 0.5 && c.rect.bottom() >= head.rect.top() - 1.5
                    && c.rect.left() <= head.rect.center().x() && c.rect.right() >= head.rect.center().x())
                    span = c.text;
            return {head.text, span};
        }
    return {};
}

// The caption printed left of a field on its line, if any.
QString captionLeftOf(const Band& band, const Component& field)
{
    const Component* nearest = nullptr;
    // A caption may reach up to 1 into the field, and its vertical centre must lie less than half
    // the field's height from the field's own. The candidate reaching furthest right wins, which
    // is the one next to the field.
    for (const Component& c : band.components)
        if (c.kind == Component::Kind::Label && !c.text.trimmed().isEmpty() && c.rect.right() <= field.rect.left() + 1
            && std::abs(c.rect.center().y() - field.rect.center().y()) < field.rect.height() / 2
            && (!nearest || c.rect.right() > nearest->rect.right()))
            nearest = &c;
    return nearest ? nearest->text.trimmed().remove(QLatin1Char(':')) : QString();
}

std::vector<const Component*> dataByPosition(const Band& band)
{
    std::vector<const Component*> fields;
    for (const Component& c : band.components)
        if (isData(c))
            fields.push_back(&c);
    // Sorting by the left edge gives the columns their printed order; a stable sort keeps fields
    // at the same x in the order of the definition. The pointers lead into the band, so its
    // components must not change while they are used.
    std::stable_sort(fields.begin(), fields.end(), [](auto* a, auto* b) { return a->rect.x() < b->rect.x(); });
    return fields;
}

} // namespace

// The report is kept by reference and must outlive this object, since run() reads its groups,
// bands and pipeline again.
ReportRows::ReportRows(const ReportDefinition& report) : m_report(report)
{
    for (const Component* c : dataByPosition(report.detail)) {
        const auto [head, span] = headOf(report, c->name);
        m_columns.push_back({c->name, c->field, head.isEmpty() ? c->field : head, c->displayFormat, span});
    }
    for (const Group& g : report.groups)
        for (const Component* c : dataByPosition(g.header)) {
            const QString caption = captionLeftOf(g.header, *c);
            m_groupColumns.push_back({c->name, c->field, caption.isEmpty() ? c->field : caption, c->displayFormat, {}});
        }
}

std::vector<std::pair<ColumnTotal, QString>> ReportRows::totalsOf(const Band& band) const
{
    std::vector<std::pair<ColumnTotal, QString>> out(m_columns.size(), {ColumnTotal::None, QString()});
    // A total under a column: the component of the column's name, or a total of its field.
    for (size_t i = 0; i < m_columns.size(); ++i)
        for (const Component& c : band.components) {
            const bool totalOfField = c.kind == Component::Kind::Calc && c.field == m_columns[i].field;
            if (c.name != m_columns[i].name && !totalOfField)
                continue;
            // Each match overwrites the entry, so the last one decides. A matching component of
            // another sort, such as an average, leaves the entry as it was.
            if (c.kind == Component::Kind::Calc && c.calc == Component::CalcKind::Count)
                out[i] = {ColumnTotal::Count, c.field};
            else if (c.kind == Component::Kind::Calc && c.calc == Component::CalcKind::Sum)
                out[i] = {ColumnTotal::Sum, c.field};
            else if (c.kind == Component::Kind::DataText)
                out[i] = {ColumnTotal::Field, c.field};   // a total the query delivers
        }
    return out;
}

void ReportRows::run(const std::function<void(const Row&)>& out) const
{
    // Per level (and one more for the grand total): how each column totals, and the running totals.
    struct Walk : BandWalk::Consumer {
        const ReportRows& rows;
        const std::function<void(const Row&)>& out;
        // These initialisers read rows, and the constructor sizes its vectors from levels and
        // columns, so the order of declaration matters.
        const ReportDefinition& report = rows.m_report;
        const size_t levels = report.groups.size();
        const size_t columns = rows.m_columns.size();
        const FormatSettings& fs = FormatSettings::library();
        std::vector<std::vector<std::pair<ColumnTotal, QString>>> how;
        std::vector<std::vector<double>> sums;
        std::vector<std::vector<Variant>> lastFields;
        std::vector<QString> labels;

        Walk(const ReportRows& rows, const std::function<void(const Row&)>& out)
            : rows(rows), out(out), sums(levels + 1, std::vector<double>(columns, 0)),
              lastFields(levels + 1, std::vector<Variant>(columns)), labels(levels)
        {
            for (const Group& g : report.groups)
                how.push_back(rows.totalsOf(g.footer));
            how.push_back(rows.totalsOf(report.summary));
        }
        void footer(size_t level)
        {
            Row row;
            row.kind = level < levels ? Row::Kind::GroupFooter : Row::Kind::Total;
            row.level = level < levels ? static_cast<int>(level) : -1;
            row.label = level < levels ? labels[level] : QString();
            for (size_t i = 0; i < columns; ++i) {
                switch (how[level][i].first) {
                case ColumnTotal::None: row.values.push_back(Variant::null()); break;
                case ColumnTotal::Count: row.values.push_back(Variant::integer(static_cast<int>(sums[level][i]))); break;
                case ColumnTotal::Sum: row.values.push_back(Variant::real(sums[level][i])); break;
                case ColumnTotal::Field: row.values.push_back(lastFields[level][i]); break;
                }
            }
            // The row lives only for this call; a receiver that wants to keep it must copy it.
            out(row);
            // Only this level starts again, the outer ones go on: with 5 and 7 in one group and 4
            // in the next, the group footers give 12 and 4 and the grand total 16.
            std::fill(sums[level].begin(), sums[level].end(), 0);
        }
        void groupEnd(size_t level) override { footer(level); }
        void groupStart(size_t level) override
        {
            const Group& g = report.groups[level];
            // Stored per level because footer() puts the same label on the group's closing row.
            labels[level] = QString::fromStdString(
                report.pipeline->value(g.outlineField.isEmpty() ? g.field : g.outlineField).toString(fs));
            out(Row{Row::Kind::GroupHeader, static_cast<int>(level), labels[level], {}});
        }
        void row() override
        {
            const DataPipeline& data = *report.pipeline;
            Row detail;
            for (const Column& c : rows.m_columns)
                detail.values.push_back(data.value(c.field));
            out(detail);
            // Every level adds the row for itself instead of taking over the sums of the level
            // inside it: with two groups, a value of 5 goes into levels 0, 1 and 2. Each footer
            // can then clear its own sums freely.
            for (size_t level = 0; level <= levels; ++level)
                for (size_t i = 0; i < columns; ++i) {
                    const auto& [kind, field] = how[level][i];
                    if (kind == ColumnTotal::Count) {
                        // Counts the row even when the field is null, whereas a sum passes empty
                        // and null values over.
                        sums[level][i] += 1;
                    } else if (kind == ColumnTotal::Sum) {
                        const Variant v = data.value(field);
                        if (!v.isEmptyOrNull())
                            sums[level][i] += v.toDouble(fs);
                    } else if (kind == ColumnTotal::Field) {
                        // Overwritten by each row, so the footer shows the value of the last row
                        // walked.
                        lastFields[level][i] = data.value(field);
                    }
                }
        }
    } walk(*this, out);
    BandWalk(m_report, FormatSettings::library()).run(walk);
    // The level past the last group stands for the grand total. It is sent after the walk, so a
    // report without rows still gets it, with counts and sums of 0.
    walk.footer(walk.levels);
}

} // namespace est03::report
