/*
 * Drives the C-style calls a host uses to open a connection, run a statement and close it again,
 * on both backends. Success comes back as a handle or 1, failure as null or 0 with the reason in a
 * buffer the caller supplies. A handle counts as a connection of Engine until it is closed, and a
 * second close is refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "TestDatabase.h"
#include "platform/db/Engine.h"
#include "platform/db/EngineApi.h"
#include "platform/db/NameCompare.h"

using namespace est03;
using namespace est03::db;

namespace {

class EngineApiTest : public ::testing::TestWithParam<test::Backend> {};

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, EngineApiTest, ::testing::Values(test::Backend::Sqlite, test::Backend::Postgres),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

TEST_P(EngineApiTest, HostOpensUsesAndClosesAConnection)
{
    // TestConnection throws when there is no server to reach, so this has to come first.
    if (GetParam() == test::Backend::Postgres && !test::postgresConninfo())
        GTEST_SKIP() << "no PostgreSQL test server";
    test::TestConnection place(GetParam());   // a database of the test's own
    char error[256];
    // DIALECT=native: the statements are the backend's own (DDL is no part of the host's dialect here).
    const std::string params = "DATABASE=" + place.database() + "\nDIALECT=native\n";
    void* handle = est03db_open(params.c_str(), error, sizeof error);
    ASSERT_NE(handle, nullptr) << error;
    EXPECT_TRUE(Engine::instance().isConnection(reinterpret_cast<std::uintptr_t>(handle)));
    EXPECT_EQ(est03db_exec(handle, "CREATE TABLE T (X numeric)", error, sizeof error), 1) << error;
    EXPECT_EQ(est03db_exec(handle, "INSERT INTO NOPE VALUES (1)", error, sizeof error), 0);
    // PostgreSQL folds the unquoted name to lower case; upperName lets one check serve both
    // backends.
    EXPECT_NE(upperName(error).find("NOPE"), std::string::npos) << error;
    EXPECT_EQ(est03db_close(handle, error, sizeof error), 1);
    EXPECT_EQ(est03db_close(handle, error, sizeof error), 0);   // closed already
    EXPECT_NE(std::string(error).find("handle"), std::string::npos);
}

TEST(EngineApi, BadParametersGiveNoHandle)
{
    char error[8];   // a short buffer gets a cut, terminated text
    EXPECT_EQ(est03db_open("BACKEND=oracle", error, sizeof error), nullptr);
    EXPECT_EQ(std::string(error).size(), 7u);
    // With no buffer and a size of 0 there is nowhere to put a reason, so null is the whole
    // answer.
    EXPECT_EQ(est03db_open(nullptr, nullptr, 0), nullptr);
}
