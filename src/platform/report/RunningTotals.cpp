/*
 * Keeps sums and counts for the total components of bands, in a map keyed by band address and
 * component name. The caller resets totals where a group starts, adds each source row, and reads
 * the results with value(). Averages and expressions are not stored but worked out from the stored
 * sums and counts on reading.
 */
#include "platform/report/RunningTotals.h"

#include <stdexcept>

#include "platform/report/DataPipeline.h"
#include "platform/variant/NumericOverflow.h"

namespace est03::report {

void RunningTotals::reset(const std::vector<const Band*>& bands, int fromGroup)
{
    // A higher resetGroup is further inside: with fromGroup 1, totals of groups 1 and 2 restart
    // while those of 0 and -1 run on.
    for (const Band* b : bands)
        for (const Component& c : b->components)
            if (c.kind == Component::Kind::Calc && c.resetGroup >= fromGroup)
                m_totals[{b, c.name}] = Total{};
}

void RunningTotals::add(const std::vector<const Band*>& bands, const DataPipeline& source, const FormatSettings& format)
{
    for (const Band* b : bands)
        for (const Component& c : b->components) {
            if (c.kind != Component::Kind::Calc || c.calc == Component::CalcKind::Expression)
                continue;
            // The name is half of the map key, so nameless totals of one band would run into one
            // another.
            if (c.name.isEmpty())
                throw std::logic_error("A report total needs a name");
            Total& total = m_totals[{b, c.name}];
            if (c.calc == Component::CalcKind::Count) {
                total.count += 1;
            } else {
                const Variant v = source.value(c.field);
                if (!v.isEmptyOrNull()) {
                    // The sum is checked before it is stored and counted, so an exception here
                    // leaves the total unchanged.
                    total.sum = NumericOverflow::checked(total.sum + v.toDouble(format));
                    total.count += 1;
                }
            }
        }
}

double RunningTotals::value(const Band& band, const Component& c)
{
    if (c.calc == Component::CalcKind::Expression) {
        if (!c.expression)
            return 0;
        return c.expression([this, &band](const QString& name) {
            const Component* other = nullptr;
            // Expressions are left out of the search, so one cannot refer to itself or another and
            // the recursion ends after one step.
            for (const Component& o : band.components)
                if (o.name == name && o.kind == Component::Kind::Calc && o.calc != Component::CalcKind::Expression)
                    other = &o;
            if (!other)
                throw std::logic_error("No total " + name.toStdString() + " in the band");
            return value(band, *other);
        });
    }
    // A total that no row has reached is created here as zero.
    const Total& t = m_totals[{&band, c.name}];
    switch (c.calc) {
    case Component::CalcKind::Count:
        return static_cast<double>(t.count);
    case Component::CalcKind::Average:
        // Nulls are not in the count: 10, null and 20 average 30 / 2 = 15.
        return t.count ? t.sum / static_cast<double>(t.count) : 0;
    case Component::CalcKind::Sum:
    case Component::CalcKind::Expression:
        break;
    }
    return t.sum;
}

} // namespace est03::report
