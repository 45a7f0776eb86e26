/*
 * Checks how mouse and keys build the set of marked rows in the multiple-selection dialog and what
 * confirming returns. A plain click marks a row, Ctrl-click adds or removes one, and the Down key
 * or a new ordering clears the marks. The default statement leaves out the nameless product, so
 * grid row n holds code n + 1 until a search or an ordering changes the list.
 */
#include "lookup/LookupFixture.h"
#include "lookup/TF_PesquisaMultiplaSelecao5.h"

using namespace est03;

namespace {

using Result = std::optional<QStringList>;

class MultipleSelectionTest : public test::LookupFixture {
protected:
    Result open(const std::function<void()>& steps,
                const std::string& sql = "SELECT CODIGO, NOME FROM KERVA.ITEM_TESTE WHERE NOME IS NOT NULL")
    {
        return drive<Result>(dialog, steps,
                             [&] { return dialog.Open(sql, 1, 2, 3, pgWordSearchMultiplaSelecao, {}); });
    }

    TF_PesquisaMultiplaSelecao5 dialog;
};

} // namespace

TEST_F(MultipleSelectionTest, ClickAndCtrlClickMarkRows)
{
    const Result result = open([&] {
        clickRow(dialog, 0);
        clickRow(dialog, 2, Qt::ControlModifier);
        clickRow(dialog, 3, Qt::ControlModifier);
        clickRow(dialog, 3, Qt::ControlModifier);   // removed again
        dialog.B_OK->click();
    });
    EXPECT_EQ(result, (QStringList{"1", "3"}));
}

TEST_F(MultipleSelectionTest, KeyMovesClearTheMarks)
{
    const Result result = open([&] {
        clickRow(dialog, 0);
        clickRow(dialog, 1, Qt::ControlModifier);
        QTest::keyClick(dialog.grid, Qt::Key_Down);
        EXPECT_TRUE(dialog.markedRows().isEmpty());
        // With no marks left, OK returns an empty list and not the row the cursor is on.
        dialog.B_OK->click();
    });
    EXPECT_EQ(result, QStringList{});
}

TEST_F(MultipleSelectionTest, OneMarkedRowGivesTheCurrentRow)
{
    const Result result = open([&] {
        clickRow(dialog, 1);
        QTest::keyClick(dialog.grid, Qt::Key_Return);
    });
    EXPECT_EQ(result, QStringList{"2"});
}

TEST_F(MultipleSelectionTest, SelectEverythingKeepsTheSearchCondition)
{
    const Result result = open([&] {
        type(dialog, "in");
        dialog.B_Localiza->click();   // BOVINO, SUINO, BOVINO MOIDO
        // Marks the three listed rows, not the whole table: FRANGO, code 3, stays out. The last
        // listed row, 2, becomes the current one.
        dialog.B_SelecionarTudo->click();
        EXPECT_EQ(dialog.grid->currentIndex().row(), 2);
        dialog.B_OK->click();
    });
    EXPECT_EQ(result, (QStringList{"1", "2", "4"}));
}

TEST_F(MultipleSelectionTest, OneRowSearchConfirmsCancelGivesNothingRowidIsNotSearchable)
{
    // FRANGO is the only match, so the search itself confirms, without a click on the row.
    EXPECT_EQ(open([&] {
                  type(dialog, "frang");
                  QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
              }),
              QStringList{"3"});
    // Cancel gives no value at all, unlike the empty list that OK returns with no marks.
    EXPECT_FALSE(open([&] { dialog.B_Cancela->click(); }).has_value());
    open(
        [&] {
            EXPECT_EQ(dialog.ComboBox1->findText("ROWID", Qt::MatchFixedString), -1);
            dialog.B_Cancela->click();
        },
        "SELECT CODIGO \"ROWID\", NOME FROM KERVA.ITEM_TESTE");
}

TEST_F(MultipleSelectionTest, OrderingByATitleClearsTheMarks)
{
    const Result result = open([&] {
        clickRow(dialog, 1);
        clickRow(dialog, 2, Qt::ControlModifier);
        clickTitle(dialog, 1);
        EXPECT_TRUE(dialog.markedRows().isEmpty());
        dialog.B_OK->click();
    });
    EXPECT_EQ(result, QStringList{});
}

TEST_F(MultipleSelectionTest, ShiftClickMarksTheClickedRowAlone)
{
    const Result result = open([&] {
        clickRow(dialog, 0);
        clickRow(dialog, 3, Qt::ShiftModifier);
        // No range is taken from row 0 to row 3: row 0 loses its mark.
        EXPECT_EQ(dialog.markedRows(), QList<int>{3});
        clickRow(dialog, 1, Qt::ControlModifier);
        dialog.B_OK->click();
    });
    // Row 3 was marked before row 1, yet code 2 comes first: the codes follow the grid, not the
    // order of the clicks.
    EXPECT_EQ(result, (QStringList{"2", "4"}));
}
