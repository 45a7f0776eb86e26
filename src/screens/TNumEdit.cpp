/*
 * Keeps a number as the edit's own text: no separate value is stored, and Value() parses the text
 * each time. A typed key passes OnKeyDown, then the character rules, then the width check before
 * it is inserted. Gaining the focus rewrites the text in plain form; without the focus the control
 * paints a grouped version and leaves the text alone. The range is checked only on leaving, and a
 * value outside it brings the focus back.
 */
#include "screens/TNumEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include "platform/variant/Conversions.h"
#include "platform/variant/DisplayFormat.h"
#include "platform/variant/FormatSettings.h"

namespace est03 {

namespace {

// Ctrl with a letter arrives as the ASCII control character of that letter's place in the
// alphabet: C is the 3rd (0x03), V the 22nd (0x16), X the 24th (0x18).
constexpr QChar kBackspace(0x08);
constexpr QChar kCtrlC(0x03);
constexpr QChar kCtrlV(0x16);
constexpr QChar kCtrlX(0x18);

// Two decimals grouped give "#,0.00"; none ungrouped give "0".
std::string decimalsPattern(int decimals, bool grouped)
{
    std::string p = grouped ? "#,0" : "0";
    if (decimals > 0)
        p += "." + std::string(static_cast<size_t>(decimals), '0');
    return p;
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent), beep([] { QApplication::beep(); })
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(plainText(0));
}

QChar TNumEdit::separator() const
{
    return QChar::fromLatin1(FormatSettings::library().decimalSeparator);
}

QString TNumEdit::plainText(double value) const
{
    return QString::fromStdString(formatFloat(decimalsPattern(m_decimals, false), value, FormatSettings::library()));
}

// Hides QLineEdit's non-virtual method of the same name, so a call through a QLineEdit pointer
// still gives the plain text.
QString TNumEdit::displayText() const
{
    return QString::fromStdString(formatFloat(decimalsPattern(m_decimals, m_showSeparator), Value(),
                                              FormatSettings::library()));
}

// With a comma as separator, "-1.234,5" collects "01234,5" and gives -1234.5. The leading 0 makes
// an empty text 0 and ",5" read as 0.5. A minus counts only as the first character.
double TNumEdit::Value() const
{
    // Digits and the first separator count; everything else is skipped.
    const QString t = text();
    QString acc = QStringLiteral("0");
    const QChar sep = separator();
    for (const QChar c : t) {
        if (c.isDigit() && c.unicode() < 128)
            acc += c;
        else if (c == sep && !acc.contains(sep))
            acc += sep;
    }
    FormatSettings fs = FormatSettings::library();
    double v = tryStrToFloat(acc.toStdString(), fs).value_or(0);
    if (acc != QLatin1String("0") && !t.isEmpty() && t.at(0) == '-')
        v = -v;
    return v;
}

// Does not check the range. Decimals beyond the set number are lost, as only the text is kept.
void TNumEdit::setValue(double value)
{
    setText(plainText(value));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals)
{
    // The value is read first and written back in the new pattern. Decimals cut here do not return
    // when the number is raised again.
    const double v = Value();
    m_decimals = std::clamp(decimals, 0, 255);
    setValue(v);
}

void TNumEdit::setAlignmentValue(Qt::Alignment a)
{
    if (a == alignment())
        return;
    setAlignment(a);
    if (hasFocus())
        selectAll();
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show != m_showSeparator) {
        m_showSeparator = show;
        update();
    }
}

bool TNumEdit::allSelected() const
{
    // An empty text has no selection and so counts as not selected.
    return hasSelectedText() && selectedText().size() == text().size();
}

// The text is made plain before entered() goes out, so its handlers see the plain number. A return
// forced by the range check does not emit entered() again.
void TNumEdit::focusInEvent(QFocusEvent* event)
{
    // A click brings the focus before its press arrives: the press selects all.
    m_selectOnPress = event->reason() == Qt::MouseFocusReason;
    setText(plainText(Value()));
    QLineEdit::focusInEvent(event);
    if (!m_refocusing)
        emit entered();
    m_refocusing = false;
    selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent* event)
{
    const double v = Value();
    // Both limits at 0 mean no range at all.
    const bool inRange = (m_max == 0 && m_min == 0) || (m_min <= v && v <= m_max);
    QLineEdit::focusOutEvent(event);
    if (!inRange) {
        if (OnOutOfRange)
            OnOutOfRange(*this);
        else
            beep();
        selectAll();
        // Take the focus back once the move that took it has finished.
        m_refocusing = true;
        // Setting the focus at once would interfere with the change still under way. The timer
        // belongs to this control and does not fire after its destruction.
        QTimer::singleShot(0, this, [this] {
            setFocus();
            selectAll();
        });
        return;
    }
    update();
    emit exited();
}

void TNumEdit::mousePressEvent(QMouseEvent* event)
{
    // The base class sets the caret and drops the selection, so selecting comes after it. Later
    // clicks place the caret as usual.
    QLineEdit::mousePressEvent(event);
    if (m_selectOnPress)
        selectAll();
    m_selectOnPress = false;
}

QChar TNumEdit::filterCharacter(QChar ch)
{
    const QChar sep = separator();
    // 1. Filter.
    if (ch == ',' || ch == '.')
        ch = sep;
    const bool accepted = ch == kBackspace || ch == kCtrlC || ch == kCtrlV || ch == kCtrlX || ch == sep || ch == '-'
        || (ch >= '0' && ch <= '9');
    // With the caret before a minus sign, a digit would land in front of it, so it is refused
    // unless a selection is being replaced.
    if (!accepted || (Value() < 0 && ch != '-' && cursorPosition() == 0 && !hasSelectedText())
        || (ch == sep && m_decimals == 0)) {
        beep();
        return {};
    }
    // 2. Minus: toggles the sign, the caret keeping its place among the digits.
    if (ch == '-') {
        if (allSelected())
            return ch;
        const double v = Value();
        const int caret = cursorPosition();
        const int before = static_cast<int>(text().size());
        if (v > 0)
            setText('-' + text());
        else if (v < 0)
            setText(text().mid(1));
        // The caret moves by the change in length: in "12,50" at 2, the sign makes it 3, still
        // behind the 2.
        setCursorPosition(std::max(0, caret + static_cast<int>(text().size()) - before));
        return {};
    }
    // 3. Separator: jump behind the one there is, or cut surplus decimals.
    if (ch == sep) {
        const int at = static_cast<int>(text().indexOf(sep));
        if (at >= 0 && !allSelected()) {
            setCursorPosition(at + 1);
            return {};
        }
        const int caret = cursorPosition();
        // With 2 decimals, "12345" and the caret behind the 1, the text is cut to "123", and the
        // separator then makes it "1,23".
        if (!allSelected() && text().size() - caret > m_decimals) {
            setText(text().left(caret + m_decimals));
            setCursorPosition(caret);
        }
        return ch;
    }
    // 4. Decimal limit.
    const int at = static_cast<int>(text().indexOf(sep));
    const int caret = cursorPosition();
    // When the decimals are full, a digit typed among them pushes out the last: "12,34" with the
    // caret behind the comma and a 5 gives "12,53". At the end of the text a digit is refused.
    if (at >= 0 && caret > at && !hasSelectedText() && text().size() - at - 1 >= m_decimals) {
        if (caret < text().size()) {
            setText(text().left(text().size() - 1));
            setCursorPosition(caret);
        } else if (ch != kBackspace) {
            beep();
            return {};
        }
    }
    return ch;
}

void TNumEdit::keyPressEvent(QKeyEvent* event)
{
    if (OnKeyDown && OnKeyDown(event))
        return;
    const QString typed = event->text();
    // Delete carries a character of its own as text, so it is named here to reach the base class
    // with the arrow keys.
    if (typed.size() != 1 || (event->key() == Qt::Key_Delete)) {
        QLineEdit::keyPressEvent(event);   // navigation and editing keys
        return;
    }
    const QChar ch = filterCharacter(typed.at(0));
    if (ch.isNull())
        return;
    if (ch == kBackspace || ch == kCtrlC || ch == kCtrlV || ch == kCtrlX)
        QLineEdit::keyPressEvent(event);
    else if (fitsAfterTyping(ch))
        insert(QString(ch));
    else
        beep();
}

// The edit does not scroll: a character is taken only when the text with it
// still fits into the visible width.
bool TNumEdit::fitsAfterTyping(QChar ch) const
{
    QString after = text();
    if (hasSelectedText())
        after.replace(selectionStart(), static_cast<int>(selectedText().size()), ch);
    else
        after.insert(cursorPosition(), ch);
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    const QMargins margins = textMargins();
    // From the contents width come off the text margins and 2 pixels on each side: 100 pixels
    // without margins leave 96.
    const int room = style()->subElementRect(QStyle::SE_LineEditContents, &frame, this).width() - margins.left()
        - margins.right() - 2 * kLineEditTextMargin;
    return fontMetrics().horizontalAdvance(after) <= room;
}

void TNumEdit::paintEvent(QPaintEvent* event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Unfocused: the frame of the edit, then the formatted number.
    QPainter painter(this);
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
    // The same 2 pixels at each side as QLineEdit leaves, so the number keeps its place when the
    // focus changes.
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &frame, this).adjusted(2, 0, -2, 0);
    painter.setPen(isEnabled() ? palette().color(QPalette::Text) : palette().color(QPalette::Disabled, QPalette::Text));
    painter.setClipRect(area);
    painter.drawText(area, static_cast<int>(alignment()), displayText());
}

} // namespace est03
