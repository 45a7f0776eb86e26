/*
 * Turns command-line flag values into changes of the filter panel's state. Part of the flags are
 * built as closures by code(), memoList(), text(), period() and check(), which bind a field or a
 * state member; the rest are plain functions with the same three parameters. Where a panel rule
 * hangs on the value, the flag goes through leave() or a setter of the panel, so captions and
 * dependent fields follow. The order of flags matters, because leaving the company reloads the
 * warehouse and a product is looked up within the line and conservation type already set.
 */
#include "stockreport/FilterFlags.h"

#include <QStringList>

#include <algorithm>

#include "stockreport/FilterLookups.h"
#include "stockreport/FilterTable.h"
#include "stockreport/FlagValues.h"
#include "stockreport/UsageError.h"

namespace est03 {

namespace {

using Field = FilterPanelModel::Field;

// A comma list as one value a line, as the memos take them.
QString lines(const std::string& text)
{
    // Empty entries are kept, so "1,,3" becomes three lines with a blank one in the middle; spaces
    // around an entry stay too.
    return QString::fromStdString(text).split(QLatin1Char(',')).join(QLatin1Char('\n'));
}

} // namespace

// A code field as the user fills it: the number, then the field's check as it is left.
FilterFlags::Apply FilterFlags::code(Field field)
{
    return [field](FilterPanelModel& panel, const std::string& flag, const std::string& value) {
        // Called only for its range check; the result is dropped and the text is stored as given.
        // It runs first so that a refused value leaves the panel untouched.
        FlagValues::integer(flag, value, -1, 999999999);
        panel.state().*FilterPanelModel::rowOf(field).text = QString::fromStdString(value);
        panel.leave(field);
    };
}

// A memo filled from a comma list.
FilterFlags::Apply FilterFlags::memoList(QString FilterState::*memo)
{
    return [memo](FilterPanelModel& panel, const std::string&, const std::string& value) {
        panel.state().*memo = lines(value);
    };
}

// A text set as given.
FilterFlags::Apply FilterFlags::text(QString FilterState::*member)
{
    return [member](FilterPanelModel& panel, const std::string&, const std::string& value) {
        panel.state().*member = QString::fromStdString(value);
    };
}

// A check box and its period of two dates.
FilterFlags::Apply FilterFlags::period(bool FilterState::*box, DateTime FilterState::*from, DateTime FilterState::*to)
{
    return [=](FilterPanelModel& panel, const std::string& flag, const std::string& value) {
        const auto [first, last] = FlagValues::range(flag, value);
        FilterState& s = panel.state();
        s.*box = true;
        s.*from = FlagValues::date(flag, first);
        s.*to = FlagValues::date(flag, last);
    };
}

// An empty value passes: leave() turns it into "0", which stands for all lines and skips the
// lookup below.
void FilterFlags::line(FilterPanelModel& panel, const std::string& flag, const std::string& value)
{
    FilterState& s = panel.state();
    s.edLinha = QString::fromStdString(value);
    panel.leave(Field::Line);
    // The panel takes a code that names no line and the run fails on it as
    // a number conversion, as the screen does; here the flag is what is wrong.
    if (s.edLinha != QStringLiteral("0") && FilterLookups::lineSequence(s.edLinha).isEmptyOrNull())
        throw UsageError(flag + ": " + value + " names no product line");
}

void FilterFlags::order(FilterPanelModel& panel, const std::string& flag, const std::string& value)
{
    if (value != "code" && value != "name")
        throw UsageError(flag + ": code or name");
    panel.state().rgOrdenacao = value == "code" ? 0 : 1;
}

void FilterFlags::mix(FilterPanelModel& panel, const std::string&, const std::string& value)
{
    // Must come before the code is stored: setMixChecked() clears the mix code, and leave()
    // ignores the mix while its box is unchecked.
    panel.setMixChecked(true);
    panel.state().edtMixProduto = QString::fromStdString(value);
    panel.leave(Field::Mix);
}

void FilterFlags::types(FilterPanelModel& panel, const std::string& flag, const std::string& value)
{
    const QStringList given = QString::fromStdString(value).split(QLatin1Char(','));
    // The whole list is checked before a box is written, so an unknown word changes nothing.
    for (const QString& t : given)
        if (std::none_of(FilterTable::productTypes().begin(), FilterTable::productTypes().end(),
                         [&t](const FilterTable::ProductType& type) { return t == QLatin1String(type.word); }))
            throw UsageError(flag + ": unknown type " + t.toStdString());
    // Sets the boxes both ways: a type missing from the list is unchecked, even if it was checked
    // before.
    for (const FilterTable::ProductType& t : FilterTable::productTypes())
        panel.state().*t.box = given.contains(QLatin1String(t.word));
}

void FilterFlags::days(FilterPanelModel& panel, const std::string& flag, const std::string& value)
{
    const auto [low, high] = FlagValues::range(flag, value);
    panel.state().EdtDiasEstoqueIni = QString::fromStdString(low);
    panel.state().EdtDiasEstoqueFim = QString::fromStdString(high);
}

void FilterFlags::baseDate(FilterPanelModel& panel, const std::string& flag, const std::string& value)
{
    // Also moves the blocked-production choice to 1, the "exclude" of blocked(). A blocked flag
    // applied earlier is therefore overwritten, while one applied later wins.
    panel.setBaseDate(true);
    panel.state().edtDataBase = FlagValues::date(flag, value);
}

void FilterFlags::blocked(FilterPanelModel& panel, const std::string& flag, const std::string& value)
{
    constexpr const char* kChoices[] = {"list", "exclude", "only"};
    const auto c = std::find(std::begin(kChoices), std::end(kChoices), value);
    if (c == std::end(kChoices))
        throw UsageError(flag + ": list, exclude or only");
    // The position in kChoices is the stored value: list is 0, exclude 1, only 2. Reordering the
    // words changes what is selected.
    panel.state().grpbxProducaoBloqueada = static_cast<int>(c - std::begin(kChoices));
}


FilterFlags::Apply FilterFlags::check(bool FilterState::*box)
{
    return [box](FilterPanelModel& panel, const std::string&, const std::string&) { panel.state().*box = true; };
}

void FilterFlags::grouping(FilterPanelModel& panel, const std::string& flag, const std::string& value)
{
    // Can put the address back to "0", when the grouping shows no address panel or the chamber has
    // a structure, so an address set earlier may be lost.
    panel.setGrouping(FlagValues::integer(flag, value, 0, 15));
}

void FilterFlags::analytic(FilterPanelModel& panel, const std::string&, const std::string&)
{
    panel.setReportKind(0);
}

} // namespace est03
