// Statements of the host's dialect against a small fixture: the rows they
// return on SQLite must be the rows the server would return.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "../TestDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/variant/FormatSettings.h"

using namespace est03;
using namespace est03::db;

namespace {

using Binder = std::function<void(Query&)>;

// One statement and the text its rows must come back as. The whole text is compared, so a wrong
// order or an extra row fails just as a wrong value does. A null field adds nothing beside its
// separator: 2| is ID 2 with a null second field.
struct Case {
    const char* name;
    const char* sql;
    const char* expected;   // rows joined by '\n', fields by '|'
    // Gives the statement its parameter values before it is opened; it stays null when there are
    // none to give.
    Binder bind = nullptr;
};

// Every case runs on both backends: the same statement, the same rows.
class FrontEndTest : public ::testing::TestWithParam<test::Backend> {
protected:
    // The connection has to exist before the tables, and db has to be attached before the inserts,
    // which run through Query. A skip in here keeps the test body from running, while TearDown
    // still runs.
    void SetUp() override
    {
        FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
        if (GetParam() == test::Backend::Postgres && !test::postgresConninfo())
            GTEST_SKIP() << "no PostgreSQL test server";
        conn.emplace(GetParam());
        // Owner and table form one quoted name here, while the statements write them as
        // KERVA.PRODUTO without quotes. The rows below cover both ways an outer join finds no
        // partner: product 2 has a null ID_CAMARA, and product 4 points to chamber 3, which has no
        // row.
        conn->createTables(R"(
CREATE TABLE "KERVA.PRODUTO" (ID NUMBER, CODIGO VARCHAR2(10), NOME VARCHAR2(40), ID_CAMARA NUMBER,
                              PESO NUMBER, PRODUCAO DATE);
CREATE TABLE "KERVA_MAT.CAMARA" (ID_CAMARA NUMBER, CODIGO_CAMARA NUMBER, DESCRICAO VARCHAR2(40),
                                 NAO_DISPONIVEL_VENDA NUMBER);
CREATE TABLE "KERVA_MAT.ENDERECO" (ID_CAMARA NUMBER, ID_ENDERECO NUMBER, ATIVO NUMBER, RUA VARCHAR2(5));
)");
        db.attachHandle(conn->handle());
        // The rows go in through the host's dialect, so both backends store the same values.
        for (const char* insert : {
                 "INSERT INTO KERVA.PRODUTO VALUES (1, '10', 'Picanha', 1, 12.5, "
                 "TO_DATE('01/01/2025 06:00', 'DD/MM/YYYY HH24:MI'))",
                 "INSERT INTO KERVA.PRODUTO VALUES (2, '20', 'Fraldinha', NULL, 7, TO_DATE('02/01/2025', 'DD/MM/YYYY'))",
                 "INSERT INTO KERVA.PRODUTO VALUES (3, '5', 'Cupim', 2, NULL, "
                 "TO_DATE('31/12/2024 21:36', 'DD/MM/YYYY HH24:MI'))",
                 "INSERT INTO KERVA.PRODUTO VALUES (4, NULL, NULL, 3, 1, NULL)",
                 "INSERT INTO KERVA_MAT.CAMARA VALUES (1, 101, 'Camara 1', 0)",
                 "INSERT INTO KERVA_MAT.CAMARA VALUES (2, 102, 'Camara 2', 1)",
                 "INSERT INTO KERVA_MAT.ENDERECO VALUES (1, 11, 1, 'A')",
                 "INSERT INTO KERVA_MAT.ENDERECO VALUES (1, 12, 0, 'B')",
                 "INSERT INTO KERVA_MAT.ENDERECO VALUES (2, 21, 1, 'C')",
             }) {
            Query q(&db);
            q.setSqlText(insert);
            q.execSql();
        }
    }

    // Lets go of the handle while the connection is still open; db and then conn are destroyed
    // after this.
    void TearDown() override
    {
        db.detachHandle();
    }

    // Opens the statement and joins its rows into one text for comparison. An empty result and a
    // single null field both give the empty text, so several null tests count rows instead.
    std::string rows(const char* sql, const Binder& bind = nullptr)
    {
        Query q(&db);
        q.setSqlText(sql);
        if (bind)
            bind(q);
        // open already stands on the first row, so the loop reads before it moves on.
        q.open();
        std::string out;
        for (; !q.eof(); q.next()) {
            if (!out.empty())
                out += '\n';
            for (int i = 0; i < q.fieldCount(); ++i)
                out += (i ? "|" : "") + q.field(i).asString();
        }
        return out;
    }

    // Gives the message of the DatabaseError the statement raises, or "no error". Without exec the
    // statement is opened but not walked, so only errors raised by the time the first row is there
    // are seen.
    std::string errorOf(const char* sql, bool exec = false)
    {
        try {
            Query q(&db);
            q.setSqlText(sql);
            exec ? q.execSql() : q.open();
        } catch (const DatabaseError& e) {
            return e.what();
        }
        return "no error";
    }

    // A mismatch does not stop the loop, so one run reports all failing cases, each under its own
    // name.
    void check(const Case* cases, size_t n)
    {
        for (size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(cases[i].name);
            EXPECT_EQ(rows(cases[i].sql, cases[i].bind), cases[i].expected);
        }
    }

    // Declared before db so that the connection outlives the Database attached to it.
    std::optional<test::TestConnection> conn;
    Database db;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, FrontEndTest, ::testing::Values(test::Backend::Sqlite, test::Backend::Postgres),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

TEST_P(FrontEndTest, OuterJoins)
{
    // The marker (+) stands on the table that may be missing, so all four products stay. As part
    // of the join, NAO_DISPONIVEL_VENDA(+) = 0 only takes Camara 2 away from product 3, whose row
    // remains. Unmarked, NVL(C.NAO_DISPONIVEL_VENDA,0) = 0 runs after the join: it drops product
    // 3, whose flag is 1, and keeps 2 and 4, whose missing flag becomes 0. In the union each
    // branch returns four rows, hence 8.
    const Case cases[] = {
        {"marked on the right", "SELECT P.ID, C.DESCRICAO FROM KERVA.PRODUTO P, KERVA_MAT.CAMARA C "
                                "WHERE P.ID_CAMARA = C.ID_CAMARA(+) ORDER BY P.ID",
         "1|Camara 1\n2|\n3|Camara 2\n4|"},
        {"marked on the left, outer table listed first",
         "SELECT P.ID, C.DESCRICAO FROM KERVA_MAT.CAMARA C, KERVA.PRODUTO P "
         "WHERE C.ID_CAMARA (+) = P.ID_CAMARA ORDER BY P.ID",
         "1|Camara 1\n2|\n3|Camara 2\n4|"},
        {"constant on the outer table belongs to the join",
         "SELECT P.ID, C.DESCRICAO FROM KERVA.PRODUTO P, KERVA_MAT.CAMARA C "
         "WHERE P.ID_CAMARA = C.ID_CAMARA(+) AND C.NAO_DISPONIVEL_VENDA(+) = 0 ORDER BY P.ID",
         "1|Camara 1\n2|\n3|\n4|"},
        {"unmarked condition on the outer table filters",
         "SELECT P.ID FROM KERVA.PRODUTO P, KERVA_MAT.CAMARA C "
         "WHERE P.ID_CAMARA = C.ID_CAMARA(+) AND NVL(C.NAO_DISPONIVEL_VENDA,0) = 0 ORDER BY P.ID",
         "1\n2\n4"},
        {"expression against a marked column",
         "SELECT P.ID, C.CODIGO_CAMARA FROM KERVA.PRODUTO P, KERVA_MAT.CAMARA C "
         "WHERE NVL(P.ID_CAMARA, 1) = C.ID_CAMARA(+) ORDER BY P.ID",
         "1|101\n2|101\n3|102\n4|"},
        {"chained outer joins",
         "SELECT P.ID, E.RUA FROM KERVA_MAT.ENDERECO E, KERVA.PRODUTO P, KERVA_MAT.CAMARA C "
         "WHERE P.ID_CAMARA = C.ID_CAMARA(+) AND C.ID_CAMARA = E.ID_CAMARA(+) AND E.ATIVO(+) = 1 ORDER BY P.ID",
         "1|A\n2|\n3|C\n4|"},
        {"two outer tables off one inner table",
         "SELECT P.ID, C.CODIGO_CAMARA, E.RUA FROM KERVA.PRODUTO P, KERVA_MAT.CAMARA C, KERVA_MAT.ENDERECO E "
         "WHERE P.ID_CAMARA = C.ID_CAMARA(+) AND P.ID_CAMARA = E.ID_CAMARA(+) AND E.ATIVO(+) = 1 ORDER BY P.ID",
         "1|101|A\n2||\n3|102|C\n4||"},
        {"in each union branch and in an inline view",
         "SELECT COUNT(*) FROM (SELECT P.ID FROM KERVA.PRODUTO P, KERVA_MAT.CAMARA C "
         "WHERE P.ID_CAMARA = C.ID_CAMARA(+) UNION ALL SELECT P.ID FROM KERVA.PRODUTO P, KERVA_MAT.CAMARA C "
         "WHERE C.ID_CAMARA(+) = P.ID_CAMARA AND C.CODIGO_CAMARA(+) = 999)",
         "8"},
        {"on the only table: the marker is ignored, the condition filters",
         "SELECT C.CODIGO_CAMARA FROM KERVA_MAT.CAMARA C WHERE C.NAO_DISPONIVEL_VENDA(+) = 0 ORDER BY 1", "101"},
        {"on a table with no partner: a filter of a cross join",
         "SELECT COUNT(*) FROM KERVA.PRODUTO P, KERVA_MAT.CAMARA C WHERE C.NAO_DISPONIVEL_VENDA(+) = 0", "4"},
        {"on DUAL", "SELECT COUNT(*) FROM DUAL WHERE DUMMY(+) = 'X'", "1"},
        {"in a correlated subquery",
         "SELECT P.ID, (SELECT MAX(E.RUA) FROM KERVA_MAT.CAMARA C, KERVA_MAT.ENDERECO E "
         "WHERE C.ID_CAMARA = P.ID_CAMARA AND C.ID_CAMARA = E.ID_CAMARA(+)) R FROM KERVA.PRODUTO P ORDER BY 1",
         "1|B\n2|\n3|C\n4|"},
    };
    // In the chained case address 12 is not active, so product 1 gets street A alone; the
    // correlated subquery has no such condition and its MAX over A and B is B. Without a partner
    // to join to, the marked flag is a plain filter: four products times the one chamber with flag
    // 0 gives 4.
    check(cases, std::size(cases));
}

TEST_P(FrontEndTest, OuterJoinsTheServerRefuses)
{
    // A marked condition under OR could not be moved into the join without changing what the OR
    // means.
    EXPECT_NE(errorOf("SELECT 1 FROM KERVA.PRODUTO P, KERVA_MAT.CAMARA C "
                      "WHERE P.ID_CAMARA = C.ID_CAMARA(+) OR P.ID = 1")
                  .find("ORA-01719"),
              std::string::npos);
    // Both sides of one comparison are marked, so neither table is left as the one that keeps its
    // rows.
    EXPECT_NE(errorOf("SELECT 1 FROM KERVA.PRODUTO P, KERVA_MAT.CAMARA C, KERVA_MAT.ENDERECO E "
                      "WHERE P.ID = 1 AND C.ID_CAMARA(+) = E.ID_CAMARA(+)")
                  .find("ORA-01468"),
              std::string::npos);
    // C is outer to E and E is outer to C, a circle with no table to start the joins from.
    EXPECT_NE(errorOf("SELECT 1 FROM KERVA_MAT.CAMARA C, KERVA_MAT.ENDERECO E "
                      "WHERE C.ID_CAMARA(+) = E.ID_CAMARA AND E.ID_ENDERECO(+) = C.CODIGO_CAMARA")
                  .find("ORA-01416"),
              std::string::npos);
    // The marker on a column of the enclosing query's table, inside a subquery.
    EXPECT_NE(errorOf("SELECT P.ID FROM KERVA.PRODUTO P WHERE 1 IN (SELECT 1 FROM KERVA_MAT.CAMARA C "
                      "WHERE C.ID_CAMARA = P.ID_CAMARA(+))")
                  .find("ORA-00904"),
              std::string::npos);
}

TEST_P(FrontEndTest, NvlAndNullifTakeTwoArguments)
{
    // NVL is tried with too few and too many arguments, NULLIF with too few. The statement is
    // printed on failure because the three share one check.
    for (const char* sql : {"SELECT NVL(1) FROM DUAL", "SELECT NVL(1, 2, 3) FROM DUAL", "SELECT NULLIF(1) FROM DUAL"})
        EXPECT_NE(errorOf(sql).find("ORA-00909"), std::string::npos) << sql;
}

TEST_P(FrontEndTest, NullsDecodeAndConcatenation)
{
    // Empty text counts as null, so NOME = '' matches nothing, while || skips nulls and is null
    // only when all its parts are. DECODE, unlike =, matches null with null and stops at its first
    // match. With :C at 10 it falls through to its default, :C itself, and finds code 10, product
    // 1. With :C at 0 it returns P.CODIGO, so a row is compared with itself and the three coded
    // rows count; product 4's null code equals nothing.
    const Case cases[] = {
        {"NULL matches NULL", "SELECT DECODE(NULL, NULL, 'nulo', 'outro') FROM DUAL", "nulo"},
        {"first match wins", "SELECT DECODE(1, 1, 'a', 1, 'b') FROM DUAL", "a"},
        {"'' is NULL in DECODE", "SELECT DECODE('', NULL, 'vazio') FROM DUAL", "vazio"},
        {"no match, no default", "SELECT DECODE(2, 1, 'a') X FROM DUAL", ""},
        {"number bound into a text DECODE",
         "SELECT ID FROM KERVA.PRODUTO P WHERE P.CODIGO = DECODE(:C, 0, P.CODIGO, :C) ORDER BY ID", "1",
         [](Query& q) { q.paramByName("C").setAsFloat(10); }},
        {"DECODE 0 keeps every coded row",
         "SELECT COUNT(*) FROM KERVA.PRODUTO P WHERE P.CODIGO = DECODE(:C, 0, P.CODIGO, :C)", "3",
         [](Query& q) { q.paramByName("C").setAsFloat(0); }},
        {"x = '' is never true", "SELECT COUNT(*) FROM KERVA.PRODUTO WHERE NOME = ''", "0"},
        {"NVL of ''", "SELECT NVL('', 'x') FROM DUAL", "x"},
        {"bound empty text is NULL", "SELECT COUNT(*) FROM DUAL WHERE :T IS NULL", "1",
         [](Query& q) { q.paramByName("T").setAsString(""); }},
        {"NULL in || is empty", "SELECT 'a' || NULL || 'b' FROM DUAL", "ab"},
        {"all-NULL || is NULL", "SELECT COUNT(*) FROM DUAL WHERE NULL || '' IS NULL", "1"},
        {"numbers in || as the server writes them",
         "SELECT P.ID || '-' || P.PESO || '-' || (P.PESO / 25) FROM KERVA.PRODUTO P WHERE ID = 1", "1-12,5-,5"},
        {"CASE and DISTINCT", "SELECT DISTINCT CASE WHEN PESO > 5 THEN 'G' ELSE 'P' END FROM KERVA.PRODUTO "
                              "WHERE PESO IS NOT NULL ORDER BY 1",
         "G\nP"},
    };
    // Weight 12.5 divided by 25 is 0.5, which || writes as ,5 with a decimal comma and no leading
    // zero. The three weights 12.5, 7 and 1 fall into two groups, so DISTINCT leaves G and P.
    check(cases, std::size(cases));
}

TEST_P(FrontEndTest, DatesAndArithmetic)
{
    // Dates subtract to days: from 18:00 to 06:00 the next day is twelve hours, 0,5. Adding 1
    // keeps the time of day. Product 2 is at midnight on 02/01 and product 3 at 21:36 on 31/12;
    // cut to midnight they are 2 days apart, where the uncut values would give 1.1.
    const Case cases[] = {
        {"date - date across midnight",
         "SELECT TO_DATE('02/01/2025 06:00', 'DD/MM/YYYY HH24:MI') - TO_DATE('01/01/2025 18:00', "
         "'DD/MM/YYYY HH24:MI') FROM DUAL",
         "0,5"},
        {"date + n is a date", "SELECT PRODUCAO + 1 FROM KERVA.PRODUTO WHERE ID = 1", "02/01/2025 06:00:00"},
        {"TRUNC of a date is midnight", "SELECT TRUNC(PRODUCAO) FROM KERVA.PRODUTO WHERE ID = 1", "01/01/2025"},
        {"days between dates", "SELECT TRUNC(P.PRODUCAO) - TRUNC(Q.PRODUCAO) FROM KERVA.PRODUTO P, "
                               "KERVA.PRODUTO Q WHERE P.ID = 2 AND Q.ID = 3",
         "2"},
        {"integer division is not truncated", "SELECT 7/2 FROM DUAL", "3,5"},
        {"date bound and compared", "SELECT ID FROM KERVA.PRODUTO WHERE PRODUCAO BETWEEN :A AND :B ORDER BY ID",
         "1\n2\n3",
         [](Query& q) {
             // Both bounds are midnight. Product 3, at 21:36, lies after the lower one, and
             // product 2 sits exactly on the upper one, which BETWEEN includes. Product 4 has no
             // date and drops out.
             q.paramByName("A").setAsDate(DateTime::fromDate(2024, 12, 31));
             q.paramByName("B").setAsDate(DateTime::fromDate(2025, 1, 2));
         }},
        {"SYSDATE is a date of today", "SELECT COUNT(*) FROM DUAL WHERE TRUNC(SYSDATE) = :HOJE", "1",
         [](Query& q) { q.paramByName("HOJE").setAsDate(DateTime::now()); }},
    };
    // In the SYSDATE case setAsDate cuts the current time off, so midnight is compared with
    // midnight.
    check(cases, std::size(cases));
}

TEST_P(FrontEndTest, ConversionsAndTextFunctions)
{
    // The format '09' keeps a place for the sign: 5 becomes a blank and 05, -5 fills the place,
    // and 123 does not fit two digits and turns into ###. SUBSTR counts characters, so çã comes
    // back whole although each letter takes two bytes in UTF-8. Of the products with a chamber,
    // weights 12.5 and 1 add up to 13,5; product 3's partition holds only a null weight, and its
    // sum is null.
    const Case cases[] = {
        {"TO_NUMBER by the session's decimal comma", "SELECT TO_NUMBER('12,5') * 2 FROM DUAL", "25"},
        {"TO_CHAR keeps a sign position", "SELECT '[' || TO_CHAR(5, '09') || ']' FROM DUAL", "[ 05]"},
        {"TO_CHAR negative", "SELECT TO_CHAR(-5, '09') FROM DUAL", "-05"},
        {"TO_CHAR overflow", "SELECT TO_CHAR(123, '09') FROM DUAL", "###"},
        {"LPAD with a numeric pad", "SELECT LPAD(5, 10, 0) FROM DUAL", "0000000005"},
        {"SUBSTR position 0 is 1", "SELECT SUBSTR('abcdef', 0, 2) FROM DUAL", "ab"},
        {"SUBSTR counts characters", "SELECT SUBSTR('ação', 2, 2) FROM DUAL", "çã"},
        {"UPPER of accented text", "SELECT UPPER('ação') FROM DUAL", "AÇÃO"},
        {"TRIM to nothing is NULL", "SELECT COUNT(*) FROM DUAL WHERE TRIM('   ') IS NULL", "1"},
        {"text compared with a number", "SELECT ID FROM KERVA.PRODUTO WHERE CODIGO = 10", "1"},
        {"text column with a bound number", "SELECT ID FROM KERVA.PRODUTO WHERE CODIGO = :N", "3",
         [](Query& q) { q.paramByName("N").setAsFloat(5); }},
        {"USER", "SELECT USER USUARIO FROM DUAL", "KERVA"},
        {"analytic sums", "SELECT ID, SUM(PESO) OVER (PARTITION BY ID_CAMARA), SUM(PESO) OVER () "
                          "FROM KERVA.PRODUTO WHERE ID_CAMARA IS NOT NULL ORDER BY ID",
         "1|12,5|13,5\n3||13,5\n4|1|13,5"},
        {"IN subquery, scalar subquery, GROUP BY expression",
         "SELECT TO_NUMBER(CODIGO), (SELECT DESCRICAO FROM KERVA_MAT.CAMARA C WHERE C.ID_CAMARA = P.ID_CAMARA) "
         "FROM KERVA.PRODUTO P WHERE ID IN (SELECT ID_CAMARA FROM KERVA_MAT.CAMARA) "
         "GROUP BY TO_NUMBER(CODIGO), ID_CAMARA ORDER BY 1",
         "10|Camara 1\n20|"},
        {"ANSI joins", "select e.rua, p.id from kerva_mat.camara c inner join  kerva_mat.endereco e "
                       "on c.id_camara = e.id_camara left outer join kerva.produto p on p.id_camara = c.id_camara "
                       "where e.ativo = 1 order by 1, 2",
         "A|1\nC|3"},
        {"SELECT * over an inline view without alias",
         "SELECT * FROM (SELECT ID, NOME FROM KERVA.PRODUTO WHERE ID = 2)", "2|Fraldinha"},
        {"package-style names and comments are ignored",
         "SELECT /*PRG#8303*/ ID FROM KERVA.PRODUTO /*P_X(R) AND ::P_X = 1 P_X(R)*/ WHERE ID = 4 -- fim", "4"},
    };
    // In the ANSI join the active addresses are A in chamber 1 and C in chamber 2, which lead to
    // products 1 and 3. The IN subquery keeps IDs 1 and 2, and product 2 has no chamber, hence the
    // empty description after 20. The ::P_X inside the last statement's comment must not become a
    // parameter, since no value is bound for it.
    check(cases, std::size(cases));
    // SQLite's own cast would read the leading digits and return 12; the dialect has to refuse the
    // text instead.
    EXPECT_NE(errorOf("SELECT TO_NUMBER('12abc') FROM DUAL").find("ORA-01722"), std::string::npos);
    // SQLite's plain division by zero gives NULL, so the error has to be raised for it.
    EXPECT_NE(errorOf("SELECT 1/0 FROM DUAL").find("ORA-01476"), std::string::npos);
}

// Where a function or an operator wants another type than it is given, the
// server converts: dates and numbers to text in the session's formats, text to
// numbers and dates, with the server's errors when the text does not convert.
TEST_P(FrontEndTest, ImplicitConversionsFollowTheSessionsFormats)
{
    // One statement run under one session date format, which is named even where no date is
    // involved so that the cases do not depend on each other's order.
    struct Conversion {
        const char* sql;
        const char* dateFormat;
        const char* expected;   // the rows, or the error's code ("ORA-01722")
    };
    const char* const dmy = "DD/MM/YYYY";
    // Product 2's date reads 02/01/2025, ten characters, so LPAD to 12 adds two stars and /2025
    // begins at position 6. Where the first result of DECODE or CASE is a text, later ones become
    // text too: 7 / 4 gives 1,75. Product 4 has no code, so NVL(CODIGO, PESO) gives its weight as
    // the text 1. The LIKE case finds products 1 and 2 because DD/MM/YYYY leaves out product 1's
    // 06:00.
    const Conversion cases[] = {
        // A date where a text is wanted: the session's date format, the time only when it asks for it.
        {"SELECT UPPER(PRODUCAO) FROM KERVA.PRODUTO WHERE ID = 1", dmy, "01/01/2025"},
        {"SELECT LOWER(PRODUCAO) FROM KERVA.PRODUTO WHERE ID = 1", "DD/MM/YYYY HH24:MI", "01/01/2025 06:00"},
        {"SELECT INITCAP(PRODUCAO) FROM KERVA.PRODUTO WHERE ID = 2", "YYYY-MM-DD", "2025-01-02"},
        {"SELECT LENGTH(PRODUCAO), LENGTH(SYSDATE) FROM KERVA.PRODUTO WHERE ID = 2", dmy, "10|10"},
        {"SELECT SUBSTR(PRODUCAO, 4, 2), INSTR(PRODUCAO, '/2025') FROM KERVA.PRODUTO WHERE ID = 2", dmy, "01|6"},
        {"SELECT LPAD(PRODUCAO, 12, '*'), RPAD(PRODUCAO, 11, '*') FROM KERVA.PRODUTO WHERE ID = 2", dmy,
         "**02/01/2025|02/01/2025*"},
        {"SELECT REPLACE(PRODUCAO, '/', '-'), TRIM(PRODUCAO) FROM KERVA.PRODUTO WHERE ID = 2", dmy,
         "02-01-2025|02/01/2025"},
        {"SELECT LTRIM(PRODUCAO, '0'), RTRIM(PRODUCAO, '5') FROM KERVA.PRODUTO WHERE ID = 2", dmy,
         "2/01/2025|02/01/202"},
        {"SELECT PRODUCAO || 'x', 'x' || PRODUCAO FROM KERVA.PRODUTO WHERE ID = 2", "YYYY-MM-DD",
         "2025-01-02x|x2025-01-02"},
        {"SELECT ID FROM KERVA.PRODUTO WHERE PRODUCAO LIKE '%/01/2025' ORDER BY ID", dmy, "1\n2"},
        {"SELECT ID FROM KERVA.PRODUTO WHERE UPPER(PRODUCAO) LIKE '%31/12%'", dmy, "3"},
        {"SELECT NVL(UPPER(PRODUCAO), '-') FROM KERVA.PRODUTO WHERE ID = 4", dmy, "-"},
        // Results of DECODE, CASE and NVL follow their first result's type.
        {"SELECT DECODE(ID, 1, 'um', PRODUCAO) FROM KERVA.PRODUTO WHERE ID = 2", dmy, "02/01/2025"},
        {"SELECT CASE WHEN ID = 1 THEN 'um' ELSE PRODUCAO END FROM KERVA.PRODUTO WHERE ID = 2", dmy, "02/01/2025"},
        {"SELECT CASE ID WHEN 1 THEN 'um' ELSE PESO / 4 END FROM KERVA.PRODUTO WHERE ID = 2", dmy, "1,75"},
        {"SELECT NVL(CODIGO, PESO) FROM KERVA.PRODUTO WHERE ID = 4", dmy, "1"},
        // A number where a text is wanted: no group separator, the session's decimal comma, no trailing zeros.
        {"SELECT UPPER(PESO), LENGTH(PESO / 25), PESO / 25 || '' FROM KERVA.PRODUTO WHERE ID = 1", dmy,
         "12,5|2|,5"},
        {"SELECT SUBSTR(12345.5, 2, 3), LPAD(PESO, 6, '0') FROM KERVA.PRODUTO WHERE ID = 1", dmy, "234|0012,5"},
        {"SELECT ID FROM KERVA.PRODUTO WHERE PESO LIKE '12%'", dmy, "1"},
        {"SELECT INSTR('abcabc', 'c'), INSTR(1234, 3) FROM DUAL", dmy, "3|3"},
        // A text where a number is wanted.
        {"SELECT CODIGO + 1, CODIGO * PESO FROM KERVA.PRODUTO WHERE ID = 1", dmy, "11|125"},
        {"SELECT '2,5' * 2, ABS('-3') FROM DUAL", dmy, "5|3"},
        {"SELECT NOME + 1 FROM KERVA.PRODUTO WHERE ID = 1", dmy, "ORA-01722"},
        {"SELECT COUNT(*) FROM KERVA.PRODUTO WHERE NOME = 5", dmy, "ORA-01722"},
        {"SELECT ROUND('1,2x') FROM DUAL", dmy, "ORA-01722"},
        // A text where a date is wanted: the session's date format.
        {"SELECT COUNT(*) FROM KERVA.PRODUTO WHERE PRODUCAO >= '01/01/2025'", dmy, "2"},
        {"SELECT COUNT(*) FROM KERVA.PRODUTO WHERE PRODUCAO < '2025-01-01'", "YYYY-MM-DD", "1"},
        {"SELECT TO_DATE('2026-12-15') + 1 FROM DUAL", "YYYY-MM-DD", "16/12/2026"},
        {"SELECT TO_DATE('15/12/2026 06:30'), TO_DATE(' 15/12/2026 06:30:15 ') FROM DUAL", dmy,
         "15/12/2026 06:30:00|15/12/2026 06:30:15"},
        {"SELECT COUNT(*) FROM KERVA.PRODUTO WHERE PRODUCAO = 'ontem'", dmy, "ORA-01858"},
        {"SELECT TO_DATE('31/02/2026') FROM DUAL", dmy, "ORA-01858"},
        {"SELECT TO_DATE('15/12/2026') FROM DUAL", "YYYY-MM-DD", "ORA-01858"},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(std::string(c.sql) + " [" + c.dateFormat + "]");
        // The session keeps its format between statements, so it is set anew for each case. It
        // governs conversions inside the statement only: a result that is still a date is written
        // day first, which is why TO_DATE('2026-12-15') + 1 under YYYY-MM-DD is expected as
        // 16/12/2026.
        conn->setDateFormat(c.dateFormat);
        const std::string expected = c.expected;
        // Looking backwards from position 0 tests the start of the text alone. The message is then
        // cut to the length of the code, so the code has to open the message, and "no error"
        // cannot match.
        if (expected.rfind("ORA-", 0) == 0)
            EXPECT_EQ(errorOf(c.sql).substr(0, expected.size()), expected);
        else
            EXPECT_EQ(rows(c.sql), expected);
    }
    conn->setDateFormat(dmy);
}

TEST_P(FrontEndTest, ColumnHeadingsAndTypes)
{
    Query q(&db);
    // Mixes a bare parameter, a keyword with an alias, expressions and a quoted name passed up
    // from an inline view, since each gets its heading in another way.
    q.setSqlText("SELECT :P_LINHA, USER USUARIO, ID, P.PESO / 2, PRODUCAO, TRUNC(PRODUCAO) D, \"Nome\" FROM "
                 "(SELECT ID, PESO, PRODUCAO, NOME \"Nome\" FROM KERVA.PRODUTO) P WHERE ID = 1");
    q.paramByName("P_LINHA").setAsFloat(3);
    q.open();
    ASSERT_EQ(q.fieldCount(), 7);
    // The heading keeps the parameter's name as written, although the statement is passed on with
    // a numbered placeholder.
    EXPECT_EQ(q.field(0).fieldName(), ":P_LINHA");
    EXPECT_EQ(q.field(1).fieldName(), "USUARIO");
    // An expression without an alias is headed by its own text with the blanks taken out.
    EXPECT_EQ(q.field(3).fieldName(), "P.PESO/2");
    // A quoted alias keeps its upper and lower case; unquoted names are headed in upper case.
    EXPECT_EQ(q.field(6).fieldName(), "Nome");
    // The parameter was bound as a float, and its column takes the type from that.
    EXPECT_EQ(q.field(0).dataType(), FieldType::Number);
    EXPECT_EQ(q.field(4).dataType(), FieldType::DateTime);
    // Cutting the time off must not turn the date into a number or a text.
    EXPECT_EQ(q.field(5).dataType(), FieldType::DateTime);
    EXPECT_EQ(q.field(6).asString(), "Picanha");
}

TEST_P(FrontEndTest, DmlBlocksAndImplicitConversionOnInsert)
{
    Query q(&db);
    // Removes product 4 and inserts it again in one block, with :ID written twice and bound once.
    // The values are bound as text on purpose: the insert has to convert 1,5 by the decimal comma
    // and 03/01/2025 by the session's date format.
    q.setSqlText("BEGIN\n  DELETE KERVA.PRODUTO WHERE ID = :ID;\n"
                 "  INSERT INTO KERVA.PRODUTO (ID, PESO, PRODUCAO) VALUES (:ID, :PESO, :DT);\nEND;");
    q.paramByName("ID").setAsString("4");
    q.paramByName("PESO").setAsString("1,5");
    q.paramByName("DT").setAsString("03/01/2025");
    q.execSql();
    // The count covers the whole block, one row deleted and one inserted.
    EXPECT_EQ(q.rowsAffected(), 2);
    // Doubling the weight to 3 shows that 1,5 was stored as a number and not as text.
    EXPECT_EQ(rows("SELECT PESO * 2, PRODUCAO FROM KERVA.PRODUTO WHERE ID = 4"), "3|03/01/2025");
    q.setSqlText("UPDATE KERVA.PRODUTO P SET PESO = :PESO WHERE P.ID = 4");
    q.paramByName("PESO").setAsString("abc");
    // Written out instead of EXPECT_THROW because the message has to be checked as well; a
    // statement that succeeds runs into FAIL.
    try {
        q.execSql();
        FAIL() << "a text that is no number was stored";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("ORA-01722"), std::string::npos);
    }
}

TEST_P(FrontEndTest, UnsupportedConstructsNameWhatAndWhere)
{
    struct Bad {
        const char* sql;
        const char* message;
    };
    const Bad cases[] = {
        {"SELECT 1 FROM KERVA.PRODUTO P FULL JOIN KERVA_MAT.CAMARA C ON 1 = 1", "FULL JOIN at line 1, column 31"},
        {"SELECT 1 FROM KERVA.PRODUTO P JOIN KERVA_MAT.CAMARA C ON C.ID_CAMARA = P.ID_CAMARA, KERVA_MAT.ENDERECO E "
         "WHERE E.ID_CAMARA(+) = C.ID_CAMARA",
         "ORA-25156"},
        {"SELECT ID FROM KERVA.PRODUTO\nCONNECT BY PRIOR ID = ID", "CONNECT BY) at line 2, column 1"},
        {"SELECT FOO(1) FROM DUAL", "unsupported function FOO at line 1, column 8"},
        {"SELECT X FROM NOWHERE", "ORA-00942"},
        {"SELECT P.NADA FROM KERVA.PRODUTO P", "ORA-00904"},
        {"SELECT 'abc FROM DUAL", "unterminated text literal at line 1, column 8"},
        {"SELECT ?99999999999 FROM DUAL", "ORA-01036"},
        {"SELECT ID FROM KERVA.PRODUTO WHERE", "expected an expression, found end of statement"},
    };
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.sql);
        // Only the telling part of the message is compared. On a mismatch the statement is run
        // once more to print the full text.
        EXPECT_NE(errorOf(b.sql).find(b.message), std::string::npos) << errorOf(b.sql);
    }
}

// Flags the statements test in DECODE or compare with a number, bound to
// 0, 1 or 2, reach SQLite written into the statement; the rows are the rows
// of the statement with the flag bound, on both backends, for every value.
TEST_P(FrontEndTest, SwitchesWrittenIntoTheStatementReturnWhatBoundSwitchesReturn)
{
    // A statement with the rows expected for each value of its parameter F.
    struct Switch {
        const char* sql;
        std::vector<std::pair<std::optional<long long>, const char*>> rowsByValue;   // nullopt: NULL
    };
    // In the first statement F = 1 compares each row with itself and returns all four, F = 2 asks
    // for chamber 2 and finds product 3, and the rest fall to the default 1, product 1. In the
    // second, 10 and null satisfy no branch and return nothing. The values -1, 10 and null lie
    // outside those written into the statement, so both routes are compared.
    const Switch cases[] = {
        {"SELECT ID FROM KERVA.PRODUTO WHERE NVL(ID_CAMARA, 0) = DECODE(:F, 1, NVL(ID_CAMARA, 0), 2, 2, 1) ORDER BY ID",
         {{1, "1\n2\n3\n4"}, {2, "3"}, {0, "1"}, {-1, "1"}, {10, "1"}, {std::nullopt, "1"}}},
        {"SELECT ID FROM KERVA.PRODUTO WHERE ((:F = 0) OR ((:F = 1) AND PESO > 10) OR ((2 = :F) AND PESO <= 10)) "
         "ORDER BY ID",
         {{0, "1\n2\n3\n4"}, {1, "1"}, {2, "2\n4"}, {10, ""}, {std::nullopt, ""}}},
        {"SELECT ID, DECODE(:F, 1, 'um', 2, 'dois') FROM KERVA.PRODUTO WHERE ID = 1",
         {{1, "1|um"}, {2, "1|dois"}, {0, "1|"}}},
        // A search that is not a number leaves the DECODE to the backend.
        {"SELECT ID FROM KERVA.PRODUTO WHERE DECODE(:F, ID, 1, 0) = 1 ORDER BY ID", {{3, "3"}, {0, ""}}},
    };
    // In the last statement the search is the column ID, so F = 3 matches product 3 alone and 0
    // matches no row.
    for (const Switch& c : cases)
        for (const auto& [value, expected] : c.rowsByValue) {
            SCOPED_TRACE(std::string(c.sql) + " with " + (value ? std::to_string(*value) : "NULL"));
            // A structured binding cannot be captured by its plain name before C++20, hence value
            // = value.
            EXPECT_EQ(rows(c.sql,
                           [value = value](Query& q) {
                               if (value)
                                   q.paramByName("F").setAsInteger(static_cast<int>(*value));
                               else
                                   q.paramByName("F").setAsInteger(0), q.paramByName("F").clear();
                           }),
                      expected);
        }
    // The remaining checks look at the translated text itself, which has this form for SQLite
    // only.
    if (GetParam() != test::Backend::Sqlite)
        return;
    // What SQLite plans: the condition itself, no CASE over a parameter.
    const std::vector<std::string> names = {"F"};
    const std::vector<db::ParamType> types = {db::ParamType::Integer};
    const std::string sql = "SELECT ID FROM KERVA.PRODUTO WHERE ID_CAMARA = DECODE(?1, 1, ID_CAMARA, 2)";
    // Translated without values, the DECODE stays a CASE, and switches lists parameter 1, numbered
    // as in ?1, as one whose value can be written in. The result is held by reference, and its
    // checks are finished before translate is called again.
    const TranslatedStatement& general = db.connection().translate({sql, names, types});
    EXPECT_EQ(general.switches, std::vector<int>{1});
    EXPECT_NE(general.statements.front().find("CASE"), std::string::npos);
    const std::vector<std::optional<long long>> zero = {0};
    // With the value 0 known, the search for 1 fails and the default 2 is all that remains, so the
    // condition shrinks to ID_CAMARA = 2 with no CASE left.
    const std::string specialised = db.connection().translate({sql, names, types, &zero}).statements.front();
    EXPECT_EQ(specialised.find("CASE"), std::string::npos) << specialised;
    EXPECT_NE(specialised.find("= 2"), std::string::npos) << specialised;
}
