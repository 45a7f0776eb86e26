/*
 * Gives the lookup tests a small product table and a way to work a modal dialog as a user would. A
 * test hands `drive` two functions: the open call, which waits while the dialog is up, and the
 * steps, which the modal driver runs inside that call. The static helpers serve those steps by
 * sending key and mouse events to the dialog's widgets.
 */
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "lookup/LookupDialog.h"
#include "support/HostDbFixture.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessageService.h"

namespace est03::test {

// Five products, one inactive, one without a name; slaughtered on 15/12/2026
// (one at 06:30), 16/12/2026 and 01/12/2026 (day numbers: 46371 is 15/12/2026).
class LookupFixture : public WithRecordedMessages<HostDbFixture> {
protected:
    void prepare(db::Connection& admin) override
    {
        // The fraction of a day number is the time: 0.2708333333 x 24 is 6.5 hours, so row 3 falls
        // at 06:30. Row 5 has neither NOME nor ABATE, so a condition on either column leaves it
        // out.
        admin.executeScript(R"(
            CREATE TABLE "KERVA.ITEM_TESTE" (CODIGO NUMBER, NOME VARCHAR2(40), ATIVO NUMBER, GRUPO VARCHAR2(20),
                                             ABATE DATE);
            INSERT INTO "KERVA.ITEM_TESTE" VALUES
              (1, 'BOVINO', 1, 'CARNE', 46371), (2, 'SUINO', 1, 'CARNE', 46372), (3, 'FRANGO', 0, 'AVE', 46371.2708333333),
              (4, 'BOVINO MOIDO', 1, 'CARNE', 46357), (5, NULL, 1, 'OUTROS', NULL);
        )");
    }

    // Runs `steps` on the dialog once it is up, as the user; `open` shows it.
    template <typename Result>
    Result drive(LookupDialog& dialog, const std::function<void()>& steps, const std::function<Result()>& open)
    {
        ModalDriver driver([&](QWidget* w) {
            if (w != &dialog)
                return;
            steps();
            // Steps that leave the dialog up, for example after a failed ASSERT, would keep `open`
            // waiting, so Escape closes it. The key goes to the focused widget, as from a real
            // keyboard.
            if (dialog.isVisible())
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, Qt::Key_Escape);
        });
        return open();
    }

    static void type(LookupDialog& d, const QString& word)
    {
        d.Word_Search->setFocus();
        d.Word_Search->selectAll();
        QTest::keyClick(d.Word_Search, Qt::Key_Delete);
        QTest::keyClicks(d.Word_Search, word);
    }

    static void clickTitle(LookupDialog& d, int column)
    {
        QHeaderView* header = d.grid->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
    }

    static void clickRow(LookupDialog& d, int row, Qt::KeyboardModifiers modifiers = {})
    {
        // A hidden column has no cell rectangle to click, so the first visible one is used; at
        // least one column must be visible.
        int column = 0;
        while (d.grid->isColumnHidden(column))
            ++column;
        const QRect cell = d.grid->visualRect(d.grid->model()->index(row, column));
        QTest::mouseClick(d.grid->viewport(), Qt::LeftButton, modifiers, cell.center());
    }

    static void doubleClickRow(LookupDialog& d, int row, int column)
    {
        const QPoint at = d.grid->visualRect(d.grid->model()->index(row, column)).center();
        QTest::mouseClick(d.grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(d.grid->viewport(), Qt::LeftButton, {}, at);
    }

    static QStringList sqlLines(db::Query& q)
    {
        QStringList lines;
        for (const std::string& l : q.sql())
            lines << QString::fromStdString(l);
        return lines;
    }
};

} // namespace est03::test
