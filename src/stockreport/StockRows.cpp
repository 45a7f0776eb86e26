/*
 * Turns the summary query into the rows a file shows, without laying out pages. The constructor
 * settles the columns, the keys and the box columns; run() then lets the band walker drive a
 * consumer that emits headers, details and totals while it accumulates the sums. keyValues() and
 * rowBoxes() work on the row under the summary's cursor, so they are meant to be called while a
 * detail is being handed out or inside the caller's own loop. Values pass through printed(), which
 * makes them match the page.
 */
#include "stockreport/StockRows.h"

#include <algorithm>

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/report/BandWalk.h"
#include "platform/report/DataPipeline.h"
#include "platform/variant/DisplayFormat.h"
#include "platform/variant/FormatSettings.h"
#include "platform/variant/NumericOverflow.h"
#include "stockreport/StockReport.h"

namespace est03 {

namespace {

using Total = report::ColumnTotal;

// A column of figures a sheet totals or prints apart from a row's texts.
bool isFigure(const StockModel::Column& c)
{
    return c.total != Total::None || c.quantity != StockModel::Quantity::None;
}

} // namespace

StockRows::StockRows(StockReport& report)
    : m_report(report), m_model(report.model()), m_columns(m_model.shown(report.filters()))
{
    // The first entry for a field wins, so a field both in a group and among the columns keeps its
    // place and head from the group.
    auto add = [this](const StockModel::HeaderField& k) {
        if (std::none_of(m_keys.begin(), m_keys.end(), [&k](const auto& o) { return o.field == k.field; }))
            m_keys.push_back(k);
    };
    for (const StockModel::Level& level : m_model.levels) {
        for (const StockModel::HeaderField& f : level.fields)
            add(f);
        // Only levels that print add depth: with three levels of which the first does not print,
        // m_depth is 2.
        m_depth += level.prints() ? 1 : 0;
    }
    for (const StockModel::Column* c : m_columns)
        if (!isFigure(*c))
            add({c->head, c->field});
    for (const StockModel::Column& c : StockModel::boxColumns())
        if (std::none_of(m_keys.begin(), m_keys.end(), [&c](const auto& k) { return k.field == c.field; }))
            m_boxColumns.push_back(c);
}

Variant StockRows::printed(const Variant& value, const QString& format)
{
    if (value.isNumeric()) {
        if (format.isEmpty())
            return value;
        const FormatSettings& fs = FormatSettings::library();
        QString text = QString::fromStdString(formatFloat(format.toStdString(), value.toDouble(), fs));
        // The thousands separator must go before the decimal one is replaced. Where '.' marks
        // thousands and ',' decimals, 1234.567 shown with two decimals is "1.234,57", then
        // "1234,57", then "1234.57"; in the other order both marks would be dots.
        text.remove(QLatin1Char(fs.thousandSeparator)).replace(QLatin1Char(fs.decimalSeparator), QLatin1Char('.'));
        return Variant::real(text.toDouble());
    }
    if (value.type() == varDate || value.isEmptyOrNull())
        return value;
    const QString text = QString::fromStdString(value.toString()).trimmed();
    // A text of blanks only becomes null, so it leaves an empty cell.
    return text.isEmpty() ? Variant::null() : Variant::string(text.toStdString());
}

std::vector<Variant> StockRows::keyValues() const
{
    db::Query& summary = m_report.summary();
    std::vector<Variant> values;
    // The empty format leaves numeric keys unrounded; texts are still trimmed.
    for (const StockModel::HeaderField& k : m_keys)
        values.push_back(printed(summary.fieldByName(k.field.toStdString()).value(), {}));
    return values;
}

void StockRows::run(const std::function<void(const Row&)>& out) const
{
    struct Walk : report::BandWalk::Consumer {
        const StockRows& rows;
        const std::function<void(const Row&)>& out;
        const report::DataPipeline& data;
        const size_t levels;
        // levels and columns must stay declared above sums and last, which are sized from them:
        // members are initialised in declaration order.
        const size_t columns = rows.m_columns.size();
        std::vector<int> depth;                       // per level
        std::vector<std::vector<double>> sums;        // per level and the grand total, per column
        std::vector<std::vector<Variant>> last;       // the Field totals at each level's last row
        const FormatSettings& fs = FormatSettings::library();

        Walk(const StockRows& rows, const std::function<void(const Row&)>& out, const report::DataPipeline& data)
            : rows(rows), out(out), data(data), levels(rows.m_model.levels.size()),
              sums(levels + 1, std::vector<double>(columns, 0)), last(levels + 1, std::vector<Variant>(columns))
        {
            int d = 0;
            for (const StockModel::Level& l : rows.m_model.levels) {
                // The depth is taken before the level adds its own, so it counts the printing
                // levels outside it: if only the second of three levels prints, the depths are 0,
                // 0 and 1.
                depth.push_back(d);
                d += l.prints() ? 1 : 0;
            }
        }
        void total(size_t level)
        {
            // The index one past the last level stands for the grand total, which has no entry in
            // the model's levels.
            const bool grand = level == levels;
            if (grand || !rows.m_model.levels[level].totalCaption.isEmpty()) {
                Row row{grand ? Row::Kind::GrandTotal : Row::Kind::GroupTotal, grand ? 0 : depth[level],
                        grand ? rows.m_model.grandTotal : rows.m_model.levels[level].totalCaption, {}};
                for (size_t i = 0; i < columns; ++i) {
                    const StockModel::Column& c = *rows.m_columns[i];
                    Variant v = c.total == Total::Count ? Variant::real(sums[level][i])
                        : c.total == Total::Sum         ? Variant::real(sums[level][i])
                        : c.total == Total::Field       ? last[level][i]
                                                        : Variant::null();
                    row.values.push_back(printed(v, c.totalFormat()));
                }
                out(row);
            }
            // Cleared even when no total row went out, since a level without a caption still
            // accumulates. Only this level is cleared; the outer ones go on adding.
            std::fill(sums[level].begin(), sums[level].end(), 0);
        }
        void groupEnd(size_t level) override { total(level); }
        void groupStart(size_t level) override
        {
            const StockModel::Level& l = rows.m_model.levels[level];
            // A level without fields has no header, and its group is not touched.
            if (l.fields.empty())
                return;
            QStringList pieces;
            for (const HeaderPiece& p : l.group->header) {
                const QString text = p.caption
                    ? QString::fromUtf8(p.caption)
                    : QString::fromStdString(data.value(QString::fromUtf8(p.field)).toString(fs));
                if (!text.trimmed().isEmpty())
                    pieces << text.trimmed();
            }
            out(Row{Row::Kind::GroupHeader, depth[level], pieces.join(QLatin1Char(' ')), {}});
        }
        void row() override
        {
            Row detail{Row::Kind::Detail, rows.m_depth, {}, {}};
            for (const StockModel::Column* c : rows.m_columns)
                detail.values.push_back(printed(data.value(c->field), c->format));
            out(detail);
            // Each row is added to every level directly, not carried up when a group ends. With
            // boxes of 5 and 3 in one inner group and 4 in the next, the inner totals are 8 and 4
            // and the outer 12.
            for (size_t level = 0; level <= levels; ++level)
                for (size_t i = 0; i < columns; ++i) {
                    const StockModel::Column& c = *rows.m_columns[i];
                    if (c.total == Total::Count) {
                        sums[level][i] += 1;
                    } else if (c.total == Total::Sum) {
                        // The sum takes the raw value, not the rounded one emitted above: two
                        // weights of 0.4 shown without decimals print as 0 and 0, but their total
                        // of 0.8 prints as 1.
                        const Variant v = data.value(c.field);
                        if (!v.isEmptyOrNull())
                            sums[level][i] = NumericOverflow::checked(sums[level][i] + v.toDouble(fs));
                    } else if (c.total == Total::Field) {
                        // Overwritten at each row, so when a group ends it holds the value from
                        // the group's last row, and total() need not read the pipeline again.
                        last[level][i] = data.value(level == levels ? c.grandField : c.footerField);
                    }
                }
        }
    };
    const report::ReportDefinition& definition = m_report.definition();
    Walk walk(*this, out, *definition.pipeline);
    report::BandWalk(definition, FormatSettings::library()).run(walk);
    // The grand total belongs to no group, so it is emitted here after the walk; with no rows its
    // counts and sums are 0.
    walk.total(walk.levels);
}

void StockRows::rowBoxes(const std::function<void(const QString& list, const std::vector<Variant>& box)>& out) const
{
    std::vector<Variant> box;
    for (const StockReport::LabelList& list : m_report.labelLists()) {
        db::Query& q = *list.query;
        // Reopening runs the list's query again for the current summary row; without it the boxes
        // would still be those of an earlier row.
        q.close();
        q.open();
        for (; !q.eof(); q.next()) {
            box.clear();
            for (const StockModel::Column& c : m_boxColumns) {
                const db::Field* f = q.findField(c.field.toStdString());
                // The null keeps the later values under their own heads. The vector is reused for
                // the next box, so the callback must copy what it keeps.
                box.push_back(f ? printed(f->value(), c.format) : Variant::null());   // a list without it
            }
            out(list.caption, box);
        }
    }
}

} // namespace est03
