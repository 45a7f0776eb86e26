/*
 * Checks the query helper routines against a small demo plant: company name and logo, session
 * facts, single-value lookup and the rows of the IN-list table. The routines are called without a
 * connection, yet they see the company that setCompany sets through the fixture's database, so
 * both work in one session. That makes order matter within a test: what holds with no company set
 * is checked before the first setCompany.
 */
#include <stdexcept>

#include "dbhelpers/U_KERVA.h"
#include "hostdb/DemoPlant.h"
#include "support/HostDbFixture.h"

using namespace est03;
using namespace est03::db;

namespace {

class QueryRoutinesTest : public test::HostDbFixture {
protected:
    void prepare(Connection& admin) override
    {
        hostdb::DemoOptions options;
        // No test here counts the plant's items, so a small number will do; they rely on the
        // companies, lines and chambers.
        options.items = 200;
        hostdb::DemoPlant::generate(admin, options);
    }

    // Sets the session's company through the package procedure. It stays set until the next call,
    // so a test can move from one company to another.
    void setCompany(double code)
    {
        Query q(&database);
        q.setSqlText("BEGIN KERVA.PKG_KERVA.SET_EMPRESA(:empresa); END;");
        q.paramByName("empresa").setAsFloat(code);
        q.execSql();
    }
};

} // namespace

TEST_F(QueryRoutinesTest, CompanyName)
{
    // Zero and negative codes mean all companies, while an unknown code such as 99 gives an empty
    // name.
    EXPECT_EQ(NomeEmpresa(0), "<Todas>");
    EXPECT_EQ(NomeEmpresa(-5), "<Todas>");
    // Only a to z change: accented letters stay as they are.
    EXPECT_EQ(NomeEmpresa(2), "FRIGORíFICO VALE VERDE S.A.");
    EXPECT_EQ(NomeEmpresa(99), "");
}

TEST_F(QueryRoutinesTest, CompanyLogo)
{
    EXPECT_TRUE(LogotipoEmpresa().isNull());   // no company in the session
    setCompany(1);
    const QImage logo = LogotipoEmpresa();
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.width(), 8);
    setCompany(2);
    EXPECT_TRUE(LogotipoEmpresa().isNull());   // a company without a logo
}

TEST_F(QueryRoutinesTest, SessionFacts)
{
    EXPECT_EQ(UsuarioBanco(), "KERVA");
    EXPECT_EQ(EmpresaAtual(), Variant::integer(0));
    setCompany(3);
    EXPECT_EQ(EmpresaAtual(), Variant::integer(3));
    // Dates count in days, so 2.0 / 86400 is two seconds, room for the two clock readings being
    // taken at different moments.
    EXPECT_NEAR(DataServidor().days(), DateTime::now().days(), 2.0 / 86400);
}

TEST_F(QueryRoutinesTest, LookUpAValue)
{
    // The key may come as text or as a number: "30" and 30 both find the line whose sequence
    // number is 3. The empty fourth argument adds no condition.
    EXPECT_EQ(BuscaValor("KERVA_VEN.LINHA", "DESCRICAO", "CODIGO_LINHA", "", Variant::string("30")).toString(),
              "MIÚDOS");
    EXPECT_EQ(BuscaValor("KERVA_VEN.LINHA", "SEQUENCIAL_LINHA", "CODIGO_LINHA", "", Variant::real(30)).toDouble(), 3);
    EXPECT_TRUE(BuscaValor("KERVA_VEN.LINHA", "DESCRICAO", "CODIGO_LINHA", "", Variant::string("999")).isNull());
    // The extra condition must hold together with the key; when no row meets both, the result is
    // null, as for an unknown key.
    EXPECT_TRUE(
        BuscaValor("KERVA_MAT.CAMARA", "DESCRICAO", "CODIGO_CAMARA", "NAO_DISPONIVEL_VENDA = 1", Variant::integer(101))
            .isNull());
    // Table and column names cannot be bound as parameters, so a malformed one must be refused
    // with invalid_argument. Among these are a leading digit, an empty part between or after dots,
    // a space and quotes.
    for (const char* bad : {"KERVA_VEN.LINHA; DROP TABLE X", "LINHA L", "", "1ABC", "A..B", "A.", "\"X\""})
        EXPECT_THROW(BuscaValor(bad, "DESCRICAO", "CODIGO_LINHA", "", Variant::string("1")), std::invalid_argument);
    EXPECT_THROW(BuscaValor("KERVA_VEN.LINHA", "DESCRICAO || USER", "CODIGO_LINHA", "", Variant()),
                 std::invalid_argument);
}

TEST_F(QueryRoutinesTest, InListRowsByTypeCode)
{
    struct Case {
        Variant value;
        const char* column;   // nullptr: refused
    };
    // Acceptance goes by the type code, not by whether the value would fit: byte 17 is stored as a
    // number, while an int64 or word holding 1 is refused.
    const Case cases[] = {
        {Variant::smallint(2), "NUMERO"},       {Variant::integer(3), "NUMERO"},
        {Variant::single(4.5f), "NUMERO"},      {Variant::real(12), "NUMERO"},
        {Variant::currency(6.25), "NUMERO"},    {Variant::byte(17), "NUMERO"},
        {Variant::date(DateTime(46000.5)), "DATA"}, {Variant::string("PRD"), "CARACTER"},
        {Variant::ustring("Ação"), "CARACTER"}, {Variant(), nullptr},
        {Variant::null(), nullptr},             {Variant::oleStr("x"), nullptr},
        {Variant::boolean(true), nullptr},      {Variant::shortInt(1), nullptr},
        {Variant::word(1), nullptr},            {Variant::longWord(1), nullptr},
        {Variant::int64(1), nullptr},           {Variant::uint64(1), nullptr},
        {Variant::array({Variant::integer(1)}), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.type());
        // Key 5 is emptied before each case, so a count of 1 can only come from this insert.
        LimpaClausulaIn(5);
        if (!c.column) {
            try {
                InsereClausulaIn(5, c.value);
                ADD_FAILURE() << "accepted";
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
            }
            // Counts the whole table, not just key 5, which works because the loop uses no other
            // key. A refused value must leave no row behind.
            EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.CLAUSULA_IN"), "0");
            continue;
        }
        InsereClausulaIn(5, c.value);
        EXPECT_EQ(value(std::string("SELECT COUNT(*) FROM KERVA.CLAUSULA_IN WHERE CHAVE = 5 AND ") + c.column
                        + " IS NOT NULL"),
                  "1");
    }
    LimpaClausulaIn(5);
    InsereClausulaIn(2, Variant::real(12));
    InsereClausulaIn(2, Variant::real(12));   // duplicates are kept
    // Two rows of 12 give "2/24"; had the second insert been dropped as a duplicate, this would
    // read "1/12".
    EXPECT_EQ(value("SELECT COUNT(*) || '/' || SUM(NUMERO) FROM KERVA.CLAUSULA_IN WHERE CHAVE = 2"), "2/24");
    InsereClausulaIn(3, Variant::date(DateTime(46000.5)));
    // Day 46000 from 30 December 1899 is 9 December 2025 and the .5 is noon, so the time of day
    // must survive the insert.
    EXPECT_EQ(value("SELECT DATA FROM KERVA.CLAUSULA_IN WHERE CHAVE = 3"), "09/12/2025 12:00:00");
    LimpaClausulaIn(2);
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.CLAUSULA_IN WHERE CHAVE = 2"), "0");
}
