/*
 * Checks that connection parameters are name=value lines kept in order and looked up without
 * regard to case.
 */
#include <gtest/gtest.h>

#include "platform/db/ConnectionParams.h"

using namespace est03::db;

TEST(ConnectionParams, FirstLineOfANameWins)
{
    // The repeated name stays in the text, but the lookup gives the first one; CRLF endings come
    // back as LF.
    const auto p = ConnectionParams::fromText("USER NAME=kerva\r\nLANGUAGE=2\nuser name=other\n");
    ASSERT_EQ(p.lines().size(), 3u);
    EXPECT_EQ(p.value("User Name").value(), "kerva");
    EXPECT_EQ(p.value("LANGUAGE").value(), "2");
    EXPECT_FALSE(p.value("PASSWORD").has_value());
    EXPECT_EQ(p.valueOr("PASSWORD", "none"), "none");
    EXPECT_EQ(p.text(), "USER NAME=kerva\nLANGUAGE=2\nuser name=other\n");
}

TEST(ConnectionParams, ValuesMayHoldEqualsSigns)
{
    ConnectionParams p;
    p.add("DATABASE", "file:x.db?mode=ro");
    EXPECT_EQ(p.value("database").value(), "file:x.db?mode=ro");
    EXPECT_TRUE(ConnectionParams::fromText("").empty());
}
