/*
 * Exercises three single-pick dialogs on the product table, each returning one value of the chosen
 * row. `TF_PesquisaGlobal5`, used through `open5`, wraps the given statement in an outer SELECT
 * and adds its own WHERE and ORDER BY. A search there that leaves one row confirms it and closes
 * the dialog, so steps that may find a single row check `isVisible` before reading the grid.
 * `TF_PesquisaGlobal2` stays open after such a search. `TF_PesquisaGlobal` takes its statement
 * through `Query`, with the word bound to `:WordSearch`.
 */
#include <QComboBox>
#include <QRadioButton>

#include <algorithm>

#include "lookup/TF_PesquisaGlobal.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "lookup/LookupFixture.h"
#include "platform/db/Query.h"
#include "platform/ui/QueryTableModel.h"

using namespace est03;

namespace {

const std::string kItems = "SELECT CODIGO, NOME, GRUPO FROM KERVA.ITEM_TESTE";

class SinglePickTest : public test::LookupFixture {
protected:
    // With `op` 3 the dialog starts on "Contendo"; `order` names the column of the first ORDER BY
    // and may be empty.
    Variant open5(const std::function<void()>& steps, const std::string& sql = kItems, int op = 3,
                  const QString& order = {})
    {
        return drive<Variant>(dialog, steps, [&] { return dialog.Open(sql, 1, 2, op, pgWordSearch, order); });
    }

    int gridRows() { return dialog.grid->model()->rowCount(); }

    TF_PesquisaGlobal5 dialog;
};

} // namespace

TEST_F(SinglePickTest, SearchLeavingOneRowConfirmsItAtOnce)
{
    const Variant result = open5([&] {
        EXPECT_TRUE(dialog.Word_Search->hasFocus());
        EXPECT_FALSE(dialog.B_Localiza->isEnabled());
        EXPECT_EQ(dialog.ComboBox1->currentText(), "NOME");
        EXPECT_EQ(dialog.ComboBox2->currentText(), "Contendo");
        EXPECT_EQ(gridRows(), 5);   // an empty word lists everything
        type(dialog, "suin");
        EXPECT_TRUE(dialog.B_Localiza->isEnabled());
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
    });
    EXPECT_EQ(result.toString(), "2");
    EXPECT_FALSE(dialog.Query->isActive());   // open only while shown
}

TEST_F(SinglePickTest, SearchLeavingTwoRowsStaysOnTheFirstAndEnterConfirmsIt)
{
    const Variant result = open5([&] {
        type(dialog, "bovino");
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(gridRows(), 2);
        EXPECT_TRUE(dialog.Word_Search->hasFocus());   // stopped on two rows
        dialog.grid->setFocus();
        // Down moves from the first row to the second, BOVINO MOIDO, which is why the result is 4
        // and not 1.
        QTest::keyClick(dialog.grid, Qt::Key_Down);
        QTest::keyClick(dialog.grid, Qt::Key_Return);
    });
    EXPECT_EQ(result.toString(), "4");
}

TEST_F(SinglePickTest, CancelReturnsNullAndTheWordSurvivesForTheNextUse)
{
    const Variant first = open5([&] {
        type(dialog, "zzz");
        QTest::keyClick(dialog.Word_Search, Qt::Key_Return);
        EXPECT_EQ(gridRows(), 0);
        EXPECT_TRUE(dialog.grid->hasFocus());   // no rows: the focus moves on
        QTest::keyClick(dialog.grid, Qt::Key_Escape);
    });
    EXPECT_TRUE(first.isNull());
    open5([&] {
        EXPECT_EQ(dialog.Word_Search->text(), "zzz");
        // The old word comes back selected, so the next key typed replaces it.
        EXPECT_EQ(dialog.Word_Search->selectedText(), "zzz");
        EXPECT_EQ(gridRows(), 5);   // the list starts unfiltered
        dialog.B_Cancela->click();
    });
}

TEST_F(SinglePickTest, LetterCaseChoices)
{
    // RadioMaiuscula finds FRANGO from a lower-case word and RadioMinuscula from an upper-case
    // one; RadioIdentico compares as typed, so "FRANG" matches and "frang" does not.
    struct Case {
        const char* radio;
        const char* word;
        int rows;
    } cases[] = {{"RadioMaiuscula", "frang", 1}, {"RadioMinuscula", "FRANG", 1}, {"RadioIdentico", "frang", 0},
                 {"RadioIdentico", "FRANG", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.radio) + " " + c.word);
        int rows = -1;
        open5([&] {
            dialog.findChild<QRadioButton*>(c.radio)->setChecked(true);
            dialog.ComboBox2->setCurrentText("Iniciado");
            type(dialog, c.word);
            dialog.B_Localiza->click();
            // One match closes the dialog and its query, so the grid can no longer be counted; a
            // closed dialog therefore stands for 1 row.
            rows = dialog.isVisible() ? gridRows() : 1;
            if (dialog.isVisible())
                dialog.B_Cancela->click();
        });
        EXPECT_EQ(rows, c.rows);
    }
    dialog.RadioMaiuscula->setChecked(true);
}

// A date column is searched by the text its cells show; an operator compares dates.
TEST_F(SinglePickTest, DatesAreSearchedAsTheGridShowsThem)
{
    // Text operators match the cell text: code 1 shows "15/12/2026" and code 3 "15/12/2026
    // 06:30:00", so "15/12" finds both and "06:30:00" only code 3. The same day written
    // "2026-12-15" finds nothing. With >= the dates themselves are compared: 1, 2 and 3 pass, 4 is
    // earlier (01/12/2026) and 5 has no date.
    struct Case {
        const char* op;
        const char* word;
        QStringList codes;   // the rows the search leaves (one row is picked at once)
    } cases[] = {
        {"Contendo", "15/12", {"1", "3"}},
        {"Contendo", "15/12/2026", {"1", "3"}},
        {"Iniciado", "16/12", {"2"}},
        {"Finalizado", "06:30:00", {"3"}},
        {"Contendo", "2026-12-15", {}},
        {"=", "16/12/2026", {"2"}},
        {">=", "15/12/2026", {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.word);
        QStringList codes;
        QStringList dates;
        // The codes arrive by one of two ways: several rows or none are read from the grid before
        // cancelling, while a single row closes the dialog and comes back as the picked value.
        const Variant picked = open5(
            [&] {
                dialog.ComboBox1->setCurrentText("ABATE");
                dialog.ComboBox2->setCurrentText(c.op);
                type(dialog, c.word);
                dialog.B_Localiza->click();
                if (!dialog.isVisible())
                    return;
                for (int r = 0; r < gridRows(); ++r) {
                    codes << dialog.grid->model()->index(r, 0).data().toString();
                    dates << dialog.grid->model()->index(r, 3).data().toString();
                }
                dialog.B_Cancela->click();
            },
            "SELECT CODIGO, NOME, GRUPO, ABATE FROM KERVA.ITEM_TESTE ORDER BY CODIGO");
        if (!picked.isEmptyOrNull())
            codes << QString::fromStdString(picked.toString());
        EXPECT_EQ(codes, c.codes);
        // These two rows show both layouts: a date at midnight is displayed without a time, the
        // other with it.
        if (codes == QStringList{"1", "3"}) {
            EXPECT_EQ(dates, (QStringList{"15/12/2026", "15/12/2026 06:30:00"}));
        }
    }
}

// Every column as wide as its widest value; the search box takes a word.
TEST_F(SinglePickTest, ColumnsShowTheirWholeValuesAndTheSearchBoxAWord)
{
    open5(
        [&] {
            // Column 1 is measured against its longest value, built from BOVINO MOIDO, in the
            // grid's own font; the search box must hold ten letters M, a wide letter.
            const QFontMetrics metrics = dialog.grid->fontMetrics();
            EXPECT_GE(dialog.grid->columnWidth(1),
                      metrics.horizontalAdvance(QStringLiteral("BOVINO MOIDO - CORTES ESPECIAIS DE EXPORTAÇÃO")));
            EXPECT_GE(dialog.Word_Search->width(),
                      dialog.Word_Search->fontMetrics().horizontalAdvance(QString(10, QLatin1Char('M'))));
            dialog.B_Cancela->click();
        },
        "SELECT CODIGO \"Código do produto no cadastro da planta\", "
        "NOME || ' - CORTES ESPECIAIS DE EXPORTAÇÃO' \"Descrição completa do produto para exportação\" "
        "FROM KERVA.ITEM_TESTE");
}

TEST_F(SinglePickTest, SearchOrderAndSearchAgainKeepEachOther)
{
    open5([&] {
        dialog.ComboBox2->setCurrentText("Contendo");
        // "o" leaves four rows and "in" three, so neither search closes the dialog.
        type(dialog, "o");
        dialog.B_Localiza->click();
        type(dialog, "in");
        dialog.B_Localiza->click();   // replaces the first condition
        clickTitle(dialog, 1);         // ordering keeps the condition
        // The statement holds the name :valor_pesquisa, not the word, so both searches give the
        // same text; the count of 3 below, not 4, shows that "in" is the word in force.
        EXPECT_EQ(sqlLines(*dialog.Query),
                  (QStringList{"SELECT * FROM (", QString::fromStdString(kItems), ")", "/* Clausula WHERE */",
                               "WHERE UPPER(\"NOME\") LIKE :valor_pesquisa", "/* Clausula ORDER BY */",
                               "ORDER BY \"NOME\""}));
        EXPECT_EQ(gridRows(), 3);   // BOVINO, BOVINO MOIDO, SUINO
        EXPECT_EQ(dialog.grid->model()->index(2, 1).data().toString(), "SUINO");
        clickTitle(dialog, 0);
        type(dialog, "bov");
        dialog.B_Localiza->click();   // searching after ordering keeps the order
        // The first three lines are the wrapped statement, compared above. "bov" leaves two rows,
        // so the dialog is still open.
        EXPECT_EQ(sqlLines(*dialog.Query).mid(3),
                  (QStringList{"/* Clausula WHERE */", "WHERE UPPER(\"NOME\") LIKE :valor_pesquisa",
                               "/* Clausula ORDER BY */", "ORDER BY \"CODIGO\""}));
        dialog.B_Cancela->click();
    });
}

TEST_F(SinglePickTest, RowidIsNeitherSearchableNorShownAndOrderFieldIsTrimmed)
{
    open5(
        [&] {
            // The statement spells it "RowId", so the name is recognised whatever its case.
            EXPECT_EQ(dialog.ComboBox1->findText("ROWID", Qt::MatchFixedString), -1);
            EXPECT_TRUE(dialog.grid->isColumnHidden(0));
            // Left untrimmed, the quoted name would be "  NOME ", which is no column of the
            // statement.
            EXPECT_EQ(sqlLines(*dialog.Query).last(), "ORDER BY \"NOME\"");
            dialog.B_Cancela->click();
        },
        "SELECT CODIGO \"RowId\", CODIGO, NOME FROM KERVA.ITEM_TESTE", 3, "  NOME ");
}

TEST_F(SinglePickTest, WordsAndColumnNamesNeverChangeTheStatement)
{
    int rows = -1;
    open5(
        [&] {
            // The column title holds a bracket and an OR, the word holds quotes and an OR. Read as
            // SQL, they could make the condition true for every row or break the statement; read
            // as a name and a value, they match no product, hence 0 rows and no message.
            dialog.ComboBox1->setCurrentText("Nome) OR (1=1");
            dialog.ComboBox2->setCurrentText("=");
            type(dialog, "x' OR '1'='1");
            dialog.B_Localiza->click();
            rows = gridRows();
            dialog.B_Cancela->click();
        },
        "SELECT CODIGO, NOME \"Nome) OR (1=1\" FROM KERVA.ITEM_TESTE");
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(messages->boxes.empty());
}

TEST_F(SinglePickTest, DoubleClickConfirmsAndFaultyStatementsReachTheCaller)
{
    const Variant picked = open5([&] {
        doubleClickRow(dialog, 2, 1);
    });
    EXPECT_EQ(picked.toString(), "3");
    // Called without `drive`, so nothing here would close the dialog: the exception has to leave
    // `Open` before it waits for a user.
    EXPECT_THROW(dialog.Open("SELECT NADA FROM KERVA.ITEM_TESTE", 1, 1, 1, pgSingle, {}), std::exception);
}

TEST_F(SinglePickTest, SecondGenerationNeverConfirmsBySearchAndListsRowid)
{
    TF_PesquisaGlobal2 older;
    EXPECT_EQ(older.size(), QSize(705, 440));
    const Variant result = drive<Variant>(
        older,
        [&] {
            EXPECT_EQ(older.ComboBox2->currentText(), "Contendo");
            EXPECT_TRUE(older.B_Localiza->isEnabled());
            EXPECT_EQ(older.B_Localiza->objectName(), "B_Pesquisa");
            EXPECT_NE(older.ComboBox1->findText("RowId"), -1);
            EXPECT_FALSE(older.grid->isColumnHidden(0));
            type(older, "suino");
            QTest::keyClick(older.Word_Search, Qt::Key_Return);
            EXPECT_TRUE(older.isVisible());   // one row, still open
            // The search only moves the focus to the grid; the Return below is what confirms the
            // row.
            EXPECT_TRUE(older.grid->hasFocus());
            QTest::keyClick(older.grid, Qt::Key_Return);
        },
        [&] { return older.Open("SELECT CODIGO \"RowId\", NOME FROM KERVA.ITEM_TESTE", 1, 2, 1, pgWordSearch); });
    EXPECT_EQ(result.toString(), "2");
}

TEST_F(SinglePickTest, FirstGenerationBindsTheWordAndTogglesTheOrdering)
{
    TF_PesquisaGlobal first;
    first.Query->setSqlText("SELECT CODIGO, NOME FROM KERVA.ITEM_TESTE\nwhere UPPER(NOME) LIKE :WordSearch\n");
    // Fields count from 1: field 2 is NOME, the value returned, while `GetResults(1)` reads CODIGO
    // of the same row after the dialog has closed.
    first.ResultField = 2;
    QStringList orders;
    const Variant result = drive<Variant>(
        first,
        [&] {
            // LIKE is not true for a null name, so the row without one is missing even with an
            // empty word.
            EXPECT_EQ(first.grid->model()->rowCount(), 4);   // "%%": every named row
            first.RadioIniciado->setChecked(true);
            QTest::keyClicks(first.Word_Search, "bov");
            QTest::keyClick(first.Word_Search, Qt::Key_Return);
            EXPECT_EQ(first.grid->model()->rowCount(), 2);
            EXPECT_TRUE(first.grid->hasFocus());
            // Three clicks on one title show the full turn: ascending, descending, ascending.
            // Everything after the first " order by " is compared, so an ordering added behind the
            // old one instead of replacing it would show.
            for (int i = 0; i < 3; ++i) {
                clickTitle(first, 0);
                orders << QString::fromStdString(first.Query->sqlText()).section(" order by ", 1);
            }
            EXPECT_EQ(first.grid->model()->index(0, 0).data().toString(), "1");   // ascending again
            QTest::keyClick(first.grid, Qt::Key_Return);
        },
        [&] { return first.Open(); });
    EXPECT_EQ(orders, (QStringList{"\"CODIGO\" ASC /* ORDER ASC */", "\"CODIGO\" DESC /* ORDER DESC */",
                                   "\"CODIGO\" ASC /* ORDER ASC */"}));
    EXPECT_EQ(result.toString(), "BOVINO");
    EXPECT_EQ(first.GetResults(1).toString(), "1");
}

TEST_F(SinglePickTest, FirstGenerationRestoresTheStatementWhenTheOrderingFails)
{
    TF_PesquisaGlobal first;
    // "where" inside a column name misleads the text surgery: the new statement is broken.
    const std::string sql = "SELECT CODIGO \"NOWHERE\", NOME FROM KERVA.ITEM_TESTE WHERE UPPER(NOME) LIKE :WordSearch";
    first.Query->setSqlText(sql);
    drive<Variant>(
        first,
        [&] {
            clickTitle(first, 1);
            // After the failure the old text is back and the query is open, so the dialog can
            // still be used once the message is gone.
            EXPECT_EQ(first.Query->sqlText(), sql);
            EXPECT_TRUE(first.Query->isActive());
            first.B_Cancela->click();
        },
        [&] { return first.Open(); });
    ASSERT_EQ(messages->boxes.size(), 1u);
    EXPECT_EQ(messages->boxes.front().text, "Erro no filtro!");
}

TEST_F(SinglePickTest, SearchChoicesShowTheirWholeText)
{
    open5([&] {
        // ComboBox1 lists the column titles of the statement, so the long titles below are what it
        // has to fit.
        for (QComboBox* combo : {dialog.ComboBox1, dialog.ComboBox2}) {
            int widest = 0;
            for (int i = 0; i < combo->count(); ++i)
                widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
            EXPECT_GE(combo->width(), widest) << combo->objectName().toStdString();
        }
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }, "SELECT CODIGO \"Código do produto\", NOME \"Descrição completa\" FROM KERVA.ITEM_TESTE");
}
