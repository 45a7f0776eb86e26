/*
 * Checks how marked blocks in a SQL text are switched off and on, and the text replacement beside
 * it. A block that is on stands between its (I) and (F) markers. Switched off, it becomes one SQL
 * comment between two (R) markers with its colons doubled. Most cases go through a helper that
 * loads a text into a query, switches it and reads the text back; the others look at the query's
 * parameters, which follow the text.
 */
#include <gtest/gtest.h>

#include "dbhelpers/U_KERVA.h"
#include "platform/db/Query.h"

using namespace est03;
using est03::db::Query;

namespace {

std::string switched(const std::string& text, const std::vector<std::string>& names, bool on)
{
    Query q;
    q.setSqlText(text);
    HabilitaBlocoSQL(q, names, on);
    return q.sqlText();
}

} // namespace

TEST(SubstituiTexto, ReplacesLeftToRightWithoutRescanning)
{
    // The two inserted colons are not searched again; a rescan would find a match in its own
    // output without end.
    EXPECT_EQ(SubstituiTexto("a:b:c", ":", "::"), "a::b::c");
    // Four colons are two pairs, each giving one colon. Rescanning the result would shrink it to a
    // single colon.
    EXPECT_EQ(SubstituiTexto("::::", "::", ":"), "::");
    EXPECT_EQ(SubstituiTexto("aaa", "a", "aa"), "aaaaaa");
    // An empty search text matches nowhere, so the text comes back as it was.
    EXPECT_EQ(SubstituiTexto("abc", "", "x"), "abc");
    EXPECT_EQ(SubstituiTexto("abc", "z", "x"), "abc");
}

TEST(HabilitaBlocoSQL, WorkedExample)
{
    const std::string stored = "/*P_LINHA(I)*/ AND V.SEQUENCIAL_LINHA         = :P_LINHA /*P_LINHA(F)*/";
    const std::string off = "/*P_LINHA(R) AND V.SEQUENCIAL_LINHA         = ::P_LINHA P_LINHA(R)*/";
    EXPECT_EQ(switched(stored, {"P_LINHA"}, false), off);
    EXPECT_EQ(switched(off, {"P_LINHA"}, true), stored);
    Query q;
    q.setSqlText(stored);
    // The parameter count follows the switch: :P_LINHA is a parameter while the block is on and is
    // gone once it is commented out, so nothing has to be bound for it.
    ASSERT_EQ(q.params().count(), 1);
    HabilitaBlocoSQL(q, {"P_LINHA"}, false);
    EXPECT_EQ(q.params().count(), 0);
}

TEST(HabilitaBlocoSQL, EdgeCases)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> names;
        bool on;
        const char* expected;
    };
    // A name counts only together with the parenthesis of its marker, so P_DATA leaves P_DATA_BASE
    // and P_DATA_EMBALAGEM alone. A block without a proper start and end, or one already in the
    // wanted state, keeps its text; doubling the colons a second time would spoil the way back.
    const Case cases[] = {
        {"two blocks of one name switch together",
         "/*P_CODIGO_EMPRESA(I)*/ A = :P_CODIGO_EMPRESA /*P_CODIGO_EMPRESA(F)*/ x "
         "/*P_CODIGO_EMPRESA(I)*/ B = :P_CODIGO_EMPRESA /*P_CODIGO_EMPRESA(F)*/",
         {"P_CODIGO_EMPRESA"}, false,
         "/*P_CODIGO_EMPRESA(R) A = ::P_CODIGO_EMPRESA P_CODIGO_EMPRESA(R)*/ x "
         "/*P_CODIGO_EMPRESA(R) B = ::P_CODIGO_EMPRESA P_CODIGO_EMPRESA(R)*/"},
        {"names that begin alike",
         "/*P_DATA(I)*/ :P_DATA_INICIAL /*P_DATA(F)*/ /*P_DATA_BASE(I)*/ :DATA_BASE /*P_DATA_BASE(F)*/",
         {"P_DATA"}, false,
         "/*P_DATA(R) ::P_DATA_INICIAL P_DATA(R)*/ /*P_DATA_BASE(I)*/ :DATA_BASE /*P_DATA_BASE(F)*/"},
        {"names that begin alike, switched on: the packing period stays off",
         "/*P_DATA(R) ::P_DATA_INICIAL P_DATA(R)*/ "
         "/*P_DATA_EMBALAGEM(R) ::P_DATA_EMBALAGEM_INI P_DATA_EMBALAGEM(R)*/",
         {"P_DATA"}, true,
         "/*P_DATA(I)*/ :P_DATA_INICIAL /*P_DATA(F)*/ "
         "/*P_DATA_EMBALAGEM(R) ::P_DATA_EMBALAGEM_INI P_DATA_EMBALAGEM(R)*/"},
        {"names that begin alike, switched off: the period stays on",
         "/*P_DATA_EMBALAGEM(I)*/ :P_DATA_EMBALAGEM_INI /*P_DATA_EMBALAGEM(F)*/ "
         "/*P_DATA(I)*/ :P_DATA_INICIAL /*P_DATA(F)*/",
         {"P_DATA_EMBALAGEM"}, false,
         "/*P_DATA_EMBALAGEM(R) ::P_DATA_EMBALAGEM_INI P_DATA_EMBALAGEM(R)*/ "
         "/*P_DATA(I)*/ :P_DATA_INICIAL /*P_DATA(F)*/"},
        {"switching on an already-on block changes nothing", "/*A(I)*/ :A 'hh:mi' /*A(F)*/", {"A"}, true,
         "/*A(I)*/ :A 'hh:mi' /*A(F)*/"},
        {"outside text never changes", "a := :X /*B(I)*/ 'hh:mi' /*B(F)*/ :Y", {"B"}, false,
         "a := :X /*B(R) 'hh::mi' B(R)*/ :Y"},
        {"unknown name", "/*A(I)*/ :A /*A(F)*/", {"Z"}, false, "/*A(I)*/ :A /*A(F)*/"},
        {"start without end", "/*A(I)*/ :A", {"A"}, false, "/*A(I)*/ :A"},
        {"switching off twice", "/*A(R) ::A A(R)*/", {"A"}, false, "/*A(R) ::A A(R)*/"},
        {"malformed: end before start ends", "/*A(F)*/ x /*A(I)*/", {"A"}, false, "/*A(F)*/ x /*A(I)*/"},
        {"a stray end marker ahead leaves the block after it switchable", "/*A(F)*/ x /*A(I)*/ :A /*A(F)*/", {"A"},
         false, "/*A(F)*/ x /*A(R) ::A A(R)*/"},
        {"several names, each in turn", "/*A(I)*/ :A /*A(F)*/ /*B(I)*/ :B /*B(F)*/", {"A", "B"}, false,
         "/*A(R) ::A A(R)*/ /*B(R) ::B B(R)*/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(switched(c.text, c.names, c.on), c.expected);
    }
}

TEST(HabilitaBlocoSQL, OffAndOnAgainRestoresTheText)
{
    // ":=", colons in quoted time formats and a stored "::" all come back.
    const std::string stored = "SELECT 1 FROM DUAL WHERE 1 = 1\n"
                               "/*P_X(I)*/ AND TO_CHAR(D, 'hh24:mi') = :P_X AND Y ::= 2 /*P_X(F)*/";
    const std::string off = switched(stored, {"P_X"}, false);
    // The stored text has two colons before the equals sign; each is doubled, giving four, and
    // switching on halves them to two again.
    EXPECT_NE(off.find("::::="), std::string::npos);
    EXPECT_EQ(switched(off, {"P_X"}, true), stored);
}

TEST(HabilitaBlocoSQL, KeepsValuesBoundBeforeTheSwitch)
{
    Query q;
    q.setSqlText("SELECT :ALWAYS FROM DUAL /*P_A(I)*/ WHERE :P_A = 1 /*P_A(F)*/");
    // ALWAYS stands outside the block, so its value must survive both rewrites of the text. P_A
    // disappears with the first switch and returns unbound with the second.
    q.paramByName("ALWAYS").setAsFloat(7);
    HabilitaBlocoSQL(q, {"P_A"}, false);
    HabilitaBlocoSQL(q, {"P_A"}, true);
    EXPECT_EQ(q.paramByName("always").value().toDouble(), 7);
    EXPECT_FALSE(q.paramByName("P_A").isBound());
}
