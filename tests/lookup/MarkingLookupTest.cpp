/*
 * Drives the marking lookup dialog on the product table and checks what it lists, paints and
 * returns. Settings go in through `parametrosPesquisa`, not as arguments of `Open`, and go back to
 * their defaults after a use, so the `open` helper writes the statement and the marking switch
 * each time. The result is an optional list: no value for a rejected statement, a list without
 * entries when OK finds nothing ticked among several rows, otherwise the chosen codes. Grid column
 * 0 holds the tick, so the data columns start at 1.
 */
#include <QCheckBox>

#include "lookup/LookupFixture.h"
#include "lookup/MarkingTableModel.h"
#include "lookup/TF_PesquisaGlobal5Report.h"
#include "platform/db/Query.h"

using namespace est03;

namespace {

using Result = std::optional<QStringList>;

class MarkingLookupTest : public test::LookupFixture {
protected:
    // Writes only the statement and the marking switch; what a test put into the other parameters
    // beforehand reaches `Open` unchanged.
    Result open(const std::string& sql, const std::function<void()>& steps, bool marking = false)
    {
        dialog.parametrosPesquisa.Sql = sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = marking;
        return drive<Result>(dialog, steps, [&] { return dialog.Open(); });
    }

    int rows() { return dialog.grid->model()->rowCount(); }
    QStringList column(int gridColumn)
    {
        QStringList out;
        for (int r = 0; r < rows(); ++r)
            out << dialog.grid->model()->index(r, gridColumn).data().toString();
        return out;
    }
    // Reads grid column 1, the first data column; the tests take its colour as that of the whole
    // row.
    QColor textColour(int row)
    {
        return dialog.grid->model()->index(row, 1).data(Qt::ForegroundRole).value<QColor>();
    }

    TF_PesquisaGlobal5Report dialog;
};

const std::string kWithActive = "SELECT CODIGO, NOME, ativo FROM KERVA.ITEM_TESTE";

} // namespace

TEST_F(MarkingLookupTest, ActiveColumnGivesTheFilterAndInactiveRowsAreRed)
{
    const Result result = open(kWithActive, [&] {
        EXPECT_TRUE(dialog.pnlAtivo->isVisible());
        EXPECT_FALSE(dialog.pnlMultiplasSelecao->isVisible());
        EXPECT_EQ(dialog.ComboBox1->findText("ATIVO", Qt::MatchFixedString), -1);
        EXPECT_EQ(column(2), (QStringList{"BOVINO", "SUINO", "BOVINO MOIDO"}));   // active only, no null name
        EXPECT_TRUE(dialog.grid->isColumnHidden(3));   // the active column, last, is not shown

        QTest::mouseClick(dialog.chkAtivos, Qt::LeftButton);   // neither box checked now
        // A failed ASSERT leaves only these steps, not the test; `drive` then closes the dialog
        // and the result check at the end still runs.
        ASSERT_EQ(messages->boxes.size(), 1u);
        EXPECT_EQ(messages->boxes.front().text, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
        EXPECT_EQ(rows(), 3);   // the list as it was

        // The box for active rows stayed unchecked after the message, so this click leaves the
        // inactive ones alone: FRANGO.
        QTest::mouseClick(dialog.chkInativos, Qt::LeftButton);
        EXPECT_EQ(column(2), (QStringList{"FRANGO"}));
        QTest::mouseClick(dialog.chkAtivos, Qt::LeftButton);   // both
        EXPECT_EQ(rows(), 4);
        // The position is looked up, as the statement has no ORDER BY. The black check needs some
        // other row: 1 if FRANGO is first, 0 otherwise.
        const int frango = int(column(2).indexOf("FRANGO"));
        EXPECT_EQ(textColour(frango), QColor(Qt::red));
        EXPECT_EQ(textColour(frango == 0 ? 1 : 0), QColor(Qt::black));
        EXPECT_EQ(dialog.grid->palette().color(QPalette::Highlight), QColor(10, 36, 106));
        EXPECT_EQ(dialog.grid->palette().color(QPalette::HighlightedText), QColor(Qt::white));
        clickRow(dialog, frango);
        dialog.B_OK->click();
    });
    EXPECT_EQ(result, QStringList{"3"});
}

TEST_F(MarkingLookupTest, WithoutActiveColumnEveryRowIsBlackAndOneRowSearchConfirms)
{
    const Result result = open("SELECT CODIGO, NOME FROM KERVA.ITEM_TESTE", [&] {
        EXPECT_FALSE(dialog.pnlAtivo->isVisible());
        // Five rows less the one without a name; the inactive FRANGO is listed like the others, as
        // no column tells it apart.
        EXPECT_EQ(rows(), 4);
        for (int r = 0; r < rows(); ++r)
            EXPECT_EQ(textColour(r), QColor(Qt::black));
        type(dialog, "frango");
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
    });
    EXPECT_EQ(result, QStringList{"3"});
}

TEST_F(MarkingLookupTest, ParametersReturnToTheirDefaultsAfterEveryUse)
{
    dialog.parametrosPesquisa.nomeCampoAtivo = "GRUPO";
    open(kWithActive, [&] { dialog.B_Cancela->click(); }, true);
    EXPECT_TRUE(dialog.parametrosPesquisa.Sql.empty());
    EXPECT_TRUE(dialog.parametrosPesquisa.nomeCampoAtivo.empty());
    EXPECT_FALSE(dialog.parametrosPesquisa.utilizaMultiplasSelecao);
    EXPECT_EQ(dialog.parametrosPesquisa.DefaultOperator.toInt64(), 3);

    // After a confirmed use too.
    dialog.parametrosPesquisa.DefaultOperator = Variant::integer(1);
    const Result confirmed =
        open("SELECT 0 SEL, CODIGO, NOME FROM KERVA.ITEM_TESTE WHERE CODIGO = 2", [&] { dialog.B_OK->click(); }, true);
    EXPECT_EQ(confirmed, QStringList{"2"});
    EXPECT_EQ(dialog.parametrosPesquisa.DefaultOperator.toInt64(), 3);
    EXPECT_FALSE(dialog.parametrosPesquisa.utilizaMultiplasSelecao);
    EXPECT_TRUE(dialog.parametrosPesquisa.Sql.empty());

    // A statement the database rejects ends quietly with nothing, defaults back.
    dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
    // The caller sees no exception here, unlike with `TF_PesquisaGlobal5`, whose `Open` throws for
    // the same statement.
    const Result failed = open("SELECT NADA FROM KERVA.ITEM_TESTE", [] {});
    EXPECT_FALSE(failed.has_value());
    EXPECT_FALSE(dialog.parametrosPesquisa.utilizaMultiplasSelecao);
    EXPECT_TRUE(messages->boxes.empty());
}

TEST_F(MarkingLookupTest, MarkingModeReturnsTickedRowsOrTheOnlyRow)
{
    const std::string marked = "SELECT 0 SEL, CODIGO, NOME FROM KERVA.ITEM_TESTE WHERE NOME IS NOT NULL";
    const Result none = open(marked, [&] {
        EXPECT_TRUE(dialog.pnlMultiplasSelecao->isVisible());
        EXPECT_FALSE(dialog.grid->isColumnHidden(MarkingTableModel::kCheckColumn));
        EXPECT_EQ(dialog.grid->model()->headerData(0, Qt::Horizontal).toString(), "");
        EXPECT_EQ(dialog.ComboBox1->findText("SEL"), -1);
        EXPECT_EQ(dialog.ComboBox1->currentText(), "NOME");
        dialog.B_OK->click();
    }, true);
    // An optional without a value never equals a list, so this also tells OK with nothing ticked
    // from an `Open` that returned no value.
    EXPECT_EQ(none, QStringList{});   // an empty list, not nothing

    const Result ticked = open(marked, [&] {
        dialog.b_SelecionarTodos->click();
        dialog.b_InverterSelecao->click();   // none
        dialog.b_InverterSelecao->click();   // all
        // Row 1 is SUINO, code 2; with all four named rows ticked, removing it leaves 1, 3 and 4.
        dialog.cxGrid1DBTableView1Model->setData(dialog.grid->model()->index(1, 0), Qt::Unchecked,
                                                 Qt::CheckStateRole);
        dialog.B_OK->click();
    }, true);
    EXPECT_EQ(ticked, (QStringList{"1", "3", "4"}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM KERVA.ITEM_TESTE"), "5");

    const Result only = open("SELECT 0 SEL, CODIGO, NOME FROM KERVA.ITEM_TESTE WHERE CODIGO = 2", [&] {
        dialog.B_OK->click();
    }, true);
    EXPECT_EQ(only, QStringList{"2"});   // the only row, ticked or not

    // No tick is set: double-clicking row 2 returns that row's code, 3.
    const Result doubleClicked = open(marked, [&] {
        doubleClickRow(dialog, 2, 2);
    }, true);
    EXPECT_EQ(doubleClicked, QStringList{"3"});
}

TEST_F(MarkingLookupTest, AtMostNineDataColumnsAreShown)
{
    // Eleven columns are asked for. With the tick column at 0, C9 lands in grid column 9, and C10
    // and C11 are left out.
    open("SELECT CODIGO C1, CODIGO C2, CODIGO C3, CODIGO C4, CODIGO C5, CODIGO C6, CODIGO C7, CODIGO C8, "
         "CODIGO C9, CODIGO C10, NOME C11 FROM KERVA.ITEM_TESTE",
         [&] {
             int shown = 0;
             for (int c = 0; c < MarkingTableModel::kColumns; ++c)
                 shown += dialog.grid->isColumnHidden(c) ? 0 : 1;
             EXPECT_EQ(shown, 9);
             EXPECT_EQ(dialog.grid->model()->headerData(9, Qt::Horizontal).toString(), "C9");
             dialog.B_Cancela->click();
         });
}
