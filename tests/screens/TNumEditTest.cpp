/*
 * Drives a TNumEdit with real key, mouse and focus events in a shown window and checks its text,
 * caret, value and beeps. A test begins with the edit focused, puts it into a known state through
 * state() or the setters, and then types or moves the focus. Refused input is observed through the
 * beep hook, which the fixture replaces by a counter; the counter runs on through a test, so a
 * later expectation includes the earlier beeps. The second field takes the focus away, which is
 * what sets off the range check and the exited signal.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/variant/FormatSettings.h"
#include "screens/TNumEdit.h"

using namespace est03;

namespace {

// A window with the edit and a second field to move the focus to.
class NumEditFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The expected texts rest on this format: in pt_BR the comma separates the decimals and
        // the full stop groups the thousands.
        FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
        auto* layout = new QVBoxLayout(&window);
        edit = new TNumEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        edit->beep = [this] { ++beeps; };
        window.show();
        QApplication::setActiveWindow(&window);
        // Focus events reach widgets of the active window, so the wait has to come before
        // setFocus().
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QApplication::processEvents();
    }

    // Sets the text and the caret, as the user left them.
    void state(const QString& text, int caret)
    {
        edit->setText(text);
        edit->setCursorPosition(caret);
    }

    QWidget window;
    TNumEdit* edit = nullptr;
    QLineEdit* other = nullptr;
    int beeps = 0;
};

} // namespace

TEST_F(NumEditFixture, ReadsTheTextAsANumber)
{
    struct Case {
        const char* text;
        double value;
    };
    // Characters that do not fit are skipped while reading: "12,3,4" loses its second comma and
    // gives 12.34, "abc7" gives 7. A lone minus and an empty text both read as 0.
    for (const Case& c : {Case{"-0,5", -0.5}, Case{"-", 0}, Case{"1.234,56", 1234.56}, Case{"12,3,4", 12.34},
                          Case{"", 0}, Case{"abc7", 7}}) {
        edit->setText(c.text);
        EXPECT_DOUBLE_EQ(edit->Value(), c.value) << c.text;
    }
}

TEST_F(NumEditFixture, FullStopBecomesTheDecimalComma)
{
    state("", 0);
    QTest::keyClicks(edit, "1.5");
    EXPECT_EQ(edit->text(), "1,5");
    EXPECT_EQ(beeps, 0);
}

TEST_F(NumEditFixture, DecimalLimit)
{
    state("12,34", 5);
    QTest::keyClicks(edit, "5");
    EXPECT_EQ(edit->text(), "12,34");
    EXPECT_EQ(beeps, 1);
    // Behind the comma there is still room to push: the 5 makes 12,534, which is cut to two
    // decimals, 12,53. At the end, as above, the digit itself would be cut, so the key is refused.
    state("12,34", 3);
    QTest::keyClicks(edit, "5");
    EXPECT_EQ(edit->text(), "12,53");
}

TEST_F(NumEditFixture, MinusTogglesTheSignKeepingTheCaret)
{
    state("123", 1);
    QTest::keyClicks(edit, "-");
    EXPECT_EQ(edit->text(), "-123");
    EXPECT_EQ(edit->cursorPosition(), 2);   // still before the "2"
    QTest::keyClicks(edit, "-");
    EXPECT_EQ(edit->text(), "123");
    EXPECT_EQ(edit->cursorPosition(), 1);
}

TEST_F(NumEditFixture, RefusedCharacters)
{
    state("12", 2);
    QTest::keyClicks(edit, "a");
    QTest::keyClick(edit, Qt::Key_Space);
    EXPECT_EQ(edit->text(), "12");
    EXPECT_EQ(beeps, 2);
    state("-12", 0);
    QTest::keyClicks(edit, "5");   // in front of the minus
    EXPECT_EQ(edit->text(), "-12");
    edit->setDecimals(0);
    state("12", 2);
    QTest::keyClicks(edit, ",");
    EXPECT_EQ(edit->text(), "12");
    // One beep each for the letter, the space, the digit in front of the minus, and the comma in
    // an edit without decimals.
    EXPECT_EQ(beeps, 4);
}

TEST_F(NumEditFixture, SeparatorJumpsBehindTheOneThereIs)
{
    state("12,34", 1);
    QTest::keyClicks(edit, ",");
    EXPECT_EQ(edit->text(), "12,34");
    EXPECT_EQ(edit->cursorPosition(), 3);
    state("12345", 1);
    QTest::keyClicks(edit, ",");   // more than two characters follow: cut to two
    EXPECT_EQ(edit->text(), "1,23");
}

TEST_F(NumEditFixture, RangeCheckOnLeaving)
{
    int exits = 0;
    QObject::connect(edit, &TNumEdit::exited, [&] { ++exits; });
    edit->setValue(0);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(exits, 1);   // no range: anything leaves
    EXPECT_EQ(beeps, 0);

    edit->setFocus();
    edit->setMinValue(1);
    edit->setMaxValue(10);
    edit->setValue(0);
    other->setFocus();
    QApplication::processEvents();
    QApplication::processEvents();
    // 0 lies below the range 1 to 10: one beep, no second exited signal, and the focus is back in
    // the edit.
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(edit->hasFocus());

    edit->setValue(5);
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(exits, 2);
    EXPECT_FALSE(edit->hasFocus());
}

TEST_F(NumEditFixture, UnfocusedShowsThousandSeparators)
{
    edit->setValue(1234567.891);
    EXPECT_EQ(edit->text(), "1234567,89");
    EXPECT_EQ(edit->displayText(), "1.234.567,89");
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->displayText(), "1234567,89");
    edit->setDecimals(0);
    // Changing the decimals rewrites the text at once, rounded and not cut: 1234567,89 becomes
    // 1234568.
    EXPECT_EQ(edit->text(), "1234568");
}

TEST_F(NumEditFixture, AClickIntoTheUnfocusedEditSelectsAllItsText)
{
    edit->setValue(3);
    other->setFocus();
    QApplication::processEvents();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() / 2, edit->height() / 2));
    EXPECT_TRUE(edit->hasFocus());
    // The 7 replaces the selected 3; without the selection both digits would remain.
    QTest::keyClicks(edit, "7");
    EXPECT_EQ(edit->text(), "7");
    // A second click into the focused edit places the caret instead.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 3, edit->height() / 2));
    EXPECT_FALSE(edit->hasSelectedText());
}

TEST_F(NumEditFixture, TakesNoMoreCharactersThanItsWidthShows)
{
    edit->setFixedWidth(34);   // the preview's page field
    edit->setDecimals(0);
    state("", 0);
    QTest::keyClicks(edit, "123456789012");
    EXPECT_GT(edit->text().size(), 0);
    EXPECT_LT(edit->text().size(), 12);
    EXPECT_GT(beeps, 0);
    QStyleOptionFrame frame;
    frame.initFrom(edit);
    // The style's contents rectangle is the room inside the frame, so the accepted digits are
    // measured against what can really be seen.
    const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit).width();
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), room);
}
