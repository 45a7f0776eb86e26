/*
 * Checks scanParameters on a table of SQL texts, comparing the rewritten text and the list of
 * names it returns. Numbers follow first appearance and names match without regard to case,
 * keeping their first spelling.
 */
#include <gtest/gtest.h>

#include "platform/db/SqlParameterScanner.h"

using namespace est03::db;

TEST(SqlParameterScanner, ParameterConvention)
{
    struct Case {
        const char* sql;
        const char* server;
        std::vector<std::string> names;
    };
    // For example, :a + :A + :b gives ?1 + ?1 + ?2 with the names a and b. Quoted text is skipped
    // but comments are scanned, and of doubled colons each pair leaves one.
    const Case cases[] = {
        {"select * from t where a = :A", "select * from t where a = ?1", {"A"}},
        {":a + :A + :b", "?1 + ?1 + ?2", {"a", "b"}},
        {"x := 1", "x := 1", {}},
        {"AND V.SEQUENCIAL_LINHA = ::P_LINHA", "AND V.SEQUENCIAL_LINHA = :P_LINHA", {}},
        {"a ::::b", "a ::b", {}},
        {"to_char(d, 'hh24:mi:ss') = :H", "to_char(d, 'hh24:mi:ss') = ?1", {"H"}},
        {"select 1 \"Hora:Min\" from dual", "select 1 \"Hora:Min\" from dual", {}},
        {"'it''s :x' || :y", "'it''s :x' || ?1", {"y"}},
        {"/* :P_LINHA */ 1", "/* ?1 */ 1", {"P_LINHA"}},
        {"-- :P_X\n1", "-- ?1\n1", {"P_X"}},
        {":P_DATA and :P_DATA_BASE and :P_DATA_EMBALAGEM_INI", "?1 and ?2 and ?3",
         {"P_DATA", "P_DATA_BASE", "P_DATA_EMBALAGEM_INI"}},
        {"where x = :1", "where x = ?1", {"1"}},
        {": x", ": x", {}},
        {"ends with :", "ends with :", {}},
        {"p_sequencial_produto :p_x :P_X", "p_sequencial_produto ?1 ?1", {"p_x"}},
    };
    for (const Case& c : cases) {
        // Names the SQL in a failure, since the cases share the same two checks.
        SCOPED_TRACE(c.sql);
        const ScannedSql s = scanParameters(c.sql);
        EXPECT_EQ(s.text, c.server);
        EXPECT_EQ(s.names, c.names);
    }
}
