/*
 * Turns the filters of a FilterState into the Portuguese sentences that state them. The entry
 * point walks the filter table's sentence rows in their stated order and calls each row's
 * function, and those functions come back to the wording helpers here. Empty text means there is
 * nothing to state and is dropped on the way out, so a helper must return empty text rather than a
 * bare caption.
 */
#include "stockreport/FilterSentences.h"

#include <QStringList>

#include "platform/variant/DisplayFormat.h"
#include "platform/variant/FormatSettings.h"
#include "stockreport/FilterState.h"
#include "stockreport/FilterTable.h"

namespace est03 {

std::vector<QString> FilterSentences::of(const FilterState& filters)
{
    std::vector<QString> out;
    for (const FilterTable::Row* row : FilterTable::sentences())
        if (const QString text = row->sentence(filters); !text.isEmpty())
            out.push_back(text);
    return out;
}

QString FilterSentences::day(DateTime d)
{
    return QString::fromStdString(formatDateTime("dd/mm/yyyy", d, FormatSettings::library()));
}

QString FilterSentences::outsideTotals(long long undated)
{
    if (undated <= 0)
        return {};
    return QStringLiteral("Fora dos totais: %1 %2 em estoque sem data de produção legível")
        .arg(QString::fromStdString(formatFloat("#,0", static_cast<double>(undated), FormatSettings::library())),
             undated == 1 ? QStringLiteral("caixa") : QStringLiteral("caixas"));
}

QString FilterSentences::code(const char* caption, const FilterState& f, FilterPanelModel::Field field)
{
    const FilterPanelModel::CodeFieldRow& row = FilterPanelModel::rowOf(field);
    const QString v = (f.*row.text).trimmed(), description = (f.*row.description).trimmed();
    // Only the exact text 0, once trimmed, counts as no restriction. A chamber of -1 does restrict
    // and gives "Câmara: -1", with its description after it.
    if (v.isEmpty() || v == QLatin1String("0"))
        return {};
    return QString::fromUtf8(caption) + QStringLiteral(": ") + v
        + (description.isEmpty() ? QString() : QStringLiteral(" - ") + description);
}

QString FilterSentences::list(const char* caption, const QString& lines)
{
    QStringList values;
    for (const QString& l : lines.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            values << l.trimmed();
    if (values.isEmpty())
        return {};
    constexpr int kShown = 20;
    const qsizetype all = values.size();
    // With 23 values the line holds the first 20 and then "… (23 valores)", the count being taken
    // before the cut. Exactly 20 are listed in full.
    if (all > kShown) {
        values = values.mid(0, kShown);
        values << QStringLiteral("… (%1 valores)").arg(all);
    }
    return QString::fromUtf8(caption) + QStringLiteral(": ") + values.join(QStringLiteral(", "));
}

QString FilterSentences::period(const char* caption, bool on, DateTime from, DateTime to)
{
    return on ? QString::fromUtf8(caption) + QStringLiteral(" de ") + day(from) + QStringLiteral(" a ") + day(to)
              : QString();
}

QString FilterSentences::productTypes(const FilterState& f)
{
    QStringList types;
    for (const FilterTable::ProductType& t : FilterTable::productTypes())
        if (f.*t.box)
            types << QString::fromUtf8(t.caption);
    // All types checked restrict nothing and stay silent; none checked still speaks, as "nenhum".
    if (types.size() == static_cast<qsizetype>(FilterTable::productTypes().size()))
        return {};
    return QStringLiteral("Somente os tipos de produto: ")
        + (types.isEmpty() ? QStringLiteral("nenhum") : types.join(QStringLiteral(", ")));
}


} // namespace est03
