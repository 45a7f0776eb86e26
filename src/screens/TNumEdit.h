#pragma once

#include <QLineEdit>
#include <functional>

namespace est03 {

// A single-line edit for one decimal number. Focused, it holds the number as
// plain text with a fixed number of decimals and filters every typed
// character; unfocused, it paints the number with thousand separators. It can
// keep the focus until the value lies in a range.
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    Qt::Alignment Alignment() const { return alignment(); }
    void setAlignmentValue(Qt::Alignment a);
    int Decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    double MaxValue() const { return m_max; }
    void setMaxValue(double v) { m_max = v; }
    double MinValue() const { return m_min; }
    void setMinValue(double v) { m_min = v; }
    bool ShowSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);

    double Value() const;
    void setValue(double value);

    // Called instead of the beep when leaving with a value out of range.
    std::function<void(TNumEdit&)> OnOutOfRange;
    // Runs first on every key; returning true handles the key completely.
    std::function<bool(QKeyEvent*)> OnKeyDown;
    // How the control signals a refused key or range (the system beep).
    std::function<void()> beep;

    // The separator of the library's number format.
    QChar separator() const;
    // The value as the unfocused control paints it.
    QString displayText() const;

signals:
    void entered();   // OnEnter: after the text became the plain number
    void exited();    // OnExit: only when the range check passed

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool fitsAfterTyping(QChar ch) const;
    void paintEvent(QPaintEvent* event) override;

private:
    QString plainText(double value) const;
    bool allSelected() const;
    // The typed-character rules; returns the character left standing (null: swallowed).
    QChar filterCharacter(QChar ch);

    int m_decimals = 2;
    double m_max = 0;
    double m_min = 0;
    bool m_showSeparator = true;
    bool m_refocusing = false;
    bool m_selectOnPress = false;
    // The blank QLineEdit keeps on each side of its text.
    static constexpr int kLineEditTextMargin = 2;
};

} // namespace est03
