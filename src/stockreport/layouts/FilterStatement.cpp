/*
 * Shortens a filter's list by measuring how it wraps in its box. A binary search finds how many
 * leading values can stay beside the count.
 */
#include "stockreport/layouts/FilterStatement.h"

#include <QStringList>

#include "platform/report/TextMeasurer.h"
#include "platform/variant/DisplayFormat.h"
#include "platform/variant/FormatSettings.h"

namespace est03 {

using report::TextMeasurer;

QString FilterStatement::fitted(const QString& list, const report::FontSpec& font, double widthMm)
{
    // One line is measured on a lone "0"; the 1e-6 keeps rounding from refusing exactly four
    // lines.
    const double limit = kMaxLines * TextMeasurer::wrappedHeight(QStringLiteral("0"), font, widthMm) + 1e-6;
    auto fits = [&](const QString& text) { return TextMeasurer::wrappedHeight(text, font, widthMm) <= limit; };
    if (fits(list))
        return list;
    const QStringList values = list.split(QStringLiteral(", "));
    const QString count = QStringLiteral("… (%1 valores)")
                              .arg(QString::fromStdString(
                                  formatFloat("#,0", static_cast<double>(values.size()), FormatSettings::library())));
    auto cut = [&](qsizetype shown) {
        return shown == 0 ? count : QStringList(values.mid(0, shown)).join(QStringLiteral(", ")) + QStringLiteral(", ") + count;
    };
    // The most values that fit: at least none, fewer than all.
    qsizetype low = 0, high = values.size();
    // The cut at low fits, or low is still 0, which is never measured. Ten values try 5 first,
    // then 7 or 2.
    while (high - low > 1) {
        const qsizetype middle = (low + high) / 2;
        (fits(cut(middle)) ? low : high) = middle;
    }
    return cut(low);
}

} // namespace est03
