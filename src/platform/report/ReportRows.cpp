#include "platform/report/ReportRows.h"

#include <algorithm>
#include <cmath>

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
    std::vector<const Band*> bands = {&r.pageHeader};
    for (const Group& g : r.groups)
        bands.push_back(&g.header);
    for (const Band* b : bands)
        for (const Component& head : b->components) {
            if (head.kind != Component::Kind::Label || head.name != name || head.text.isEmpty())
                continue;
            QString span;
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
    std::stable_sort(fields.begin(), fields.end(), [](auto* a, auto* b) { return a->rect.x() < b->rect.x(); });
    return fields;
}

} // namespace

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

std::vector<std::pair<ReportRows::Totals, QString>> ReportRows::totalsOf(const Band& band) const
{
    std::vector<std::pair<Totals, QString>> out(m_columns.size(), {Totals::None, QString()});
    // A total under a column: the component of the column's name, or a total of its field.
    for (size_t i = 0; i < m_columns.size(); ++i)
        for (const Component& c : band.components) {
            const bool totalOfField = c.kind == Component::Kind::Calc && c.field == m_columns[i].field;
            if (c.name != m_columns[i].name && !totalOfField)
                continue;
            if (c.kind == Component::Kind::Calc && c.calc == Component::CalcKind::Count)
                out[i] = {Totals::Count, c.field};
            else if (c.kind == Component::Kind::Calc && c.calc == Component::CalcKind::Sum)
                out[i] = {Totals::Sum, c.field};
            else if (c.kind == Component::Kind::DataText)
                out[i] = {Totals::Field, c.field};   // a total the query delivers
        }
    return out;
}

void ReportRows::run(const std::function<void(const Row&)>& out) const
{
    DataPipeline& data = *m_report.pipeline;
    const size_t levels = m_report.groups.size();
    // Per level (and one more for the grand total): how each column totals, and the running totals.
    std::vector<std::vector<std::pair<Totals, QString>>> how;
    for (const Group& g : m_report.groups)
        how.push_back(totalsOf(g.footer));
    how.push_back(totalsOf(m_report.summary));
    std::vector<std::vector<double>> sums(levels + 1, std::vector<double>(m_columns.size(), 0));
    std::vector<std::vector<Variant>> lastFields(levels + 1, std::vector<Variant>(m_columns.size()));
    std::vector<QString> labels(levels);
    std::vector<QString> previous;
    const FormatSettings& fs = FormatSettings::library();

    auto footer = [&](size_t level) {
        Row row;
        row.kind = level < levels ? Row::Kind::GroupFooter : Row::Kind::Total;
        row.level = level < levels ? static_cast<int>(level) : -1;
        row.label = level < levels ? labels[level] : QString();
        for (size_t i = 0; i < m_columns.size(); ++i) {
            switch (how[level][i].first) {
            case Totals::None: row.values.push_back(Variant::null()); break;
            case Totals::Count: row.values.push_back(Variant::integer(static_cast<int>(sums[level][i]))); break;
            case Totals::Sum: row.values.push_back(Variant::real(sums[level][i])); break;
            case Totals::Field: row.values.push_back(lastFields[level][i]); break;
            }
        }
        out(row);
        std::fill(sums[level].begin(), sums[level].end(), 0);
    };

    bool first = true;
    for (data.first(); !data.eof(); data.next()) {
        std::vector<QString> values;
        for (const Group& g : m_report.groups)
            values.push_back(QString::fromStdString(data.value(g.field).toString(fs)));
        size_t changed = levels;
        for (size_t i = 0; i < levels; ++i)
            if (first || values[i] != previous[i]) {
                changed = i;
                break;
            }
        if (!first)
            for (size_t level = levels; level-- > changed;)
                footer(level);
        for (size_t level = changed; level < levels; ++level) {
            const Group& g = m_report.groups[level];
            labels[level] = QString::fromStdString(
                data.value(g.outlineField.isEmpty() ? g.field : g.outlineField).toString(fs));
            out(Row{Row::Kind::GroupHeader, static_cast<int>(level), labels[level], {}});
        }
        Row detail;
        for (const Column& c : m_columns)
            detail.values.push_back(data.value(c.field));
        out(detail);
        for (size_t level = 0; level <= levels; ++level)
            for (size_t i = 0; i < m_columns.size(); ++i) {
                const auto& [kind, field] = how[level][i];
                if (kind == Totals::Count)
                    sums[level][i] += 1;
                else if (kind == Totals::Sum) {
                    const Variant v = data.value(field);
                    if (!v.isEmptyOrNull())
                        sums[level][i] += v.toDouble(fs);
                } else if (kind == Totals::Field) {
                    lastFields[level][i] = data.value(field);
                }
            }
        previous = std::move(values);
        first = false;
    }
    if (!first)
        for (size_t level = levels; level-- > 0;)
            footer(level);
    footer(levels);
}

} // namespace est03::report
