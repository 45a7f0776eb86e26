/*
 * A masked line edit that turns its text into an optional date and back. Reading and writing both
 * fix the day-first order and the '/' of the mask, whatever the library's settings say.
 */
#include "platform/widgets/DateEdit.h"

#include "platform/variant/Conversions.h"
#include "platform/variant/FormatSettings.h"

namespace est03::ui {

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
}

bool DateEdit::isEmpty() const
{
    // The mask's slashes stay in text() even when nothing is typed, so they must go before the
    // test.
    QString digits = text();
    digits.remove('/');
    return digits.trimmed().isEmpty();
}

std::optional<DateTime> DateEdit::date() const
{
    if (isEmpty())
        return std::nullopt;
    FormatSettings fs = FormatSettings::library();
    fs.shortDateFormat = "dd/mm/yyyy";
    fs.dateSeparator = '/';
    return strToDate(text().toStdString(), fs);
}

void DateEdit::setDate(std::optional<DateTime> date)
{
    if (!date) {
        clear();
        return;
    }
    FormatSettings fs;
    fs.dateSeparator = '/';
    setText(QString::fromStdString(dateToStr(*date, fs)));
}

} // namespace est03::ui
