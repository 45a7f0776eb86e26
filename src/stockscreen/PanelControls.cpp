/*
 * Carries filter values between a screen's widgets and a FilterState, driven by the rows of the
 * filter table. Both directions walk the same rows and find each widget by its object name; the
 * type of the state member then decides which kind of widget is expected. A missing name or a
 * widget of the wrong kind means table and screen disagree, and ends in std::logic_error. Dates
 * have helpers of their own, because reading a half-typed date can throw.
 */
#include "stockscreen/PanelControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <stdexcept>

#include "platform/variant/Conversions.h"
#include "platform/widgets/DateEdit.h"
#include "platform/widgets/RadioGroup.h"

namespace est03 {

namespace {

// Joins the lambdas' call operators into one overload set, so that std::visit picks the lambda by
// the member pointer's type. Overloaded{...} without a deduction guide needs C++20.
template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

// A date field's date; one that is no date was refused as the field was
// left, and reads as empty.
DateTime dateOf(const ui::DateEdit* d)
{
    try {
        return d->date().value_or(DateTime());
    } catch (const ConversionError&) {
        return DateTime();
    }
}

void setDate(ui::DateEdit* edit, DateTime date)
{
    // Zero days stands for no date in the state, so the field is emptied instead of showing day
    // zero.
    const std::optional<DateTime> value = date.days() == 0 ? std::nullopt : std::optional<DateTime>(date);
    try {
        if (edit->date() == value)
            return;
    } catch (const ConversionError&) {
        return;   // what the user typed stays for the field's own check
    }
    edit->setDate(value);
}

// The control as the kind its member needs; std::logic_error when it is another.
template <typename W>
W* as(QWidget* w)
{
    // w must not be null, since the error text reads its name; control() throws before it would
    // return null.
    if (auto* typed = qobject_cast<W*>(w))
        return typed;
    throw std::logic_error("filter panel: the control " + w->objectName().toStdString() + " is not a "
                           + W::staticMetaObject.className());
}

} // namespace

// findChild searches the whole tree below the screen, so a name has to be unique there.
QWidget* PanelControls::control(const char* name) const
{
    if (auto* w = m_screen->findChild<QWidget*>(QString::fromUtf8(name)))
        return w;
    throw std::logic_error(std::string("filter panel: no control ") + name);
}

void PanelControls::pull(FilterState& state) const
{
    for (const FilterTable::Row& row : FilterTable::rows())
        for (const FilterTable::Control& c : row.controls)
            read(c, state);
}

void PanelControls::push(const FilterState& state) const
{
    for (const FilterTable::Row& row : FilterTable::rows())
        for (const FilterTable::Control& c : row.controls) {
            write(c, state);
            // A control with an opener follows that flag of the state: a date is open while its
            // check box's member is true.
            if (c.enabledBy)
                control(c.name)->setEnabled(state.*c.enabledBy);
        }
}

void PanelControls::read(const FilterTable::Control& c, FilterState& state) const
{
    QWidget* w = control(c.name);
    std::visit(Overloaded{
                   [&](QString FilterState::*m) {
                       // The memo is tried with a plain cast, because as() would throw; whatever
                       // is not a memo must then be a line edit.
                       auto* memo = qobject_cast<QPlainTextEdit*>(w);
                       state.*m = memo ? memo->toPlainText() : as<QLineEdit>(w)->text();
                   },
                   [&](bool FilterState::*m) { state.*m = as<QCheckBox>(w)->isChecked(); },
                   [&](int FilterState::*m) {
                       auto* combo = qobject_cast<QComboBox*>(w);
                       state.*m = combo ? combo->currentIndex() : as<ui::RadioGroup>(w)->itemIndex();
                   },
                   [&](DateTime FilterState::*m) { state.*m = dateOf(as<ui::DateEdit>(w)); },
               },
               c.member);
}

void PanelControls::write(const FilterTable::Control& c, const FilterState& state) const
{
    QWidget* w = control(c.name);
    std::visit(Overloaded{
                   [&](QString FilterState::*m) {
                       if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
                           if (memo->toPlainText() != state.*m)
                               memo->setPlainText(state.*m);
                       } else if (auto* edit = as<QLineEdit>(w); edit->text() != state.*m) {
                           edit->setText(state.*m);
                       }
                   },
                   [&](bool FilterState::*m) { as<QCheckBox>(w)->setChecked(state.*m); },
                   [&](int FilterState::*m) {
                       // An int is the position in either a combo box or a radio group, again with
                       // the plain cast first.
                       if (auto* combo = qobject_cast<QComboBox*>(w)) {
                           if (combo->currentIndex() != state.*m)
                               combo->setCurrentIndex(state.*m);
                       } else if (auto* group = as<ui::RadioGroup>(w); group->itemIndex() != state.*m) {
                           group->setItemIndex(state.*m);
                       }
                   },
                   [&](DateTime FilterState::*m) { setDate(as<ui::DateEdit>(w), state.*m); },
               },
               c.member);
}

} // namespace est03
