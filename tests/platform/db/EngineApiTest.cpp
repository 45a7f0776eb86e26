#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/db/Engine.h"
#include "platform/db/EngineApi.h"

using namespace est03::db;

TEST(EngineApi, HostOpensUsesAndClosesAConnection)
{
    char error[256];
    // DIALECT=native: the statements are SQLite's own (DDL is no part of the host's dialect here).
    void* handle = est03db_open("BACKEND=sqlite\nDATABASE=:memory:\nDIALECT=native\n", error, sizeof error);
    ASSERT_NE(handle, nullptr) << error;
    EXPECT_TRUE(Engine::instance().isConnection(reinterpret_cast<std::uintptr_t>(handle)));
    EXPECT_EQ(est03db_exec(handle, "CREATE TABLE T (X NUMBER)", error, sizeof error), 1) << error;
    EXPECT_EQ(est03db_exec(handle, "INSERT INTO NOPE VALUES (1)", error, sizeof error), 0);
    EXPECT_NE(std::string(error).find("NOPE"), std::string::npos);
    EXPECT_EQ(est03db_close(handle, error, sizeof error), 1);
    EXPECT_EQ(est03db_close(handle, error, sizeof error), 0);   // closed already
    EXPECT_NE(std::string(error).find("handle"), std::string::npos);
}

TEST(EngineApi, BadParametersGiveNoHandle)
{
    char error[8];   // a short buffer gets a cut, terminated text
    EXPECT_EQ(est03db_open("BACKEND=oracle", error, sizeof error), nullptr);
    EXPECT_EQ(std::string(error).size(), 7u);
    EXPECT_EQ(est03db_open(nullptr, nullptr, 0), nullptr);
}
