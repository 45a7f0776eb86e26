/*
 * Checks how a masked day/month/year field turns typed digits into a date and back, with an empty
 * field giving no date.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "platform/widgets/DateEdit.h"
#include "platform/variant/Conversions.h"

using namespace est03;

TEST(DateEdit, TypedThroughTheMask)
{
    ui::DateEdit edit;
    EXPECT_TRUE(edit.isEmpty());
    EXPECT_FALSE(edit.date().has_value());   // empty is allowed
    edit.setFocus();
    edit.setCursorPosition(0);
    // Just the eight digits are typed; the mask supplies the slashes.
    QTest::keyClicks(&edit, "09032026");
    EXPECT_EQ(edit.text(), "09/03/2026");
    ASSERT_TRUE(edit.date().has_value());
    EXPECT_EQ(*edit.date(), DateTime::fromDate(2026, 3, 9));
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, "ab");   // letters do not pass the mask
    EXPECT_EQ(edit.text(), "09/03/2026");
}

TEST(DateEdit, ImpossibleOrHalfTypedDatesAreConversionErrors)
{
    ui::DateEdit edit;
    // The shape fits the mask, but February has no 31st, so the error comes from reading the date.
    edit.setText("31/02/2026");
    EXPECT_THROW(edit.date(), ConversionError);
    edit.setText("12/0");
    EXPECT_THROW(edit.date(), ConversionError);
    edit.setDate(DateTime::fromDate(2025, 12, 31));
    EXPECT_EQ(edit.text(), "31/12/2025");
    edit.setDate(std::nullopt);
    EXPECT_TRUE(edit.isEmpty());
}
