// The EST03 screen on a hot standby, on a session opened as kerva-host opens
// it: Visualiza shows the report and Exportar writes the very workbook that
// est03-report writes from the primary for the same filters. The standby test
// makes the standby and runs this with EST03_STANDBY_DB and EST03_PRIMARY_DB
// (the servers' URIs); elsewhere it is skipped. A lookup of the panel lists
// the standby's rows too.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>

#include "hostdb/HostDatabase.h"
#include "lookup/LookupDialog.h"
#include "platform/db/Database.h"
#include "platform/db/EngineApi.h"
#include "platform/db/Query.h"
#include "platform/preview/PageViewer.h"
#include "platform/variant/FormatSettings.h"
#include "screens/TF_Preview.h"
#include "screens/TF_RelatorioExportar.h"
#include "stockreport/StockReport.h"
#include "stockscreen/TF_REstoqueGeral.h"
#include "support/LookupForms.h"
#include "support/ModalDriver.h"
#include "support/RecordingMessageService.h"
#include "support/StockScreenControls.h"

namespace est03 {
namespace {

// Each of the three clicks below opens a modal window and comes back only when that window is
// gone, so whatever is to answer the window is set up before the click.
TEST(StandbyScreenTest, VisualizaAndExportarReadTheStandbyAsTheCommandReadsThePrimary)
{
    const char* standby = std::getenv("EST03_STANDBY_DB");
    const char* primary = std::getenv("EST03_PRIMARY_DB");
    if (!standby || !primary)
        GTEST_SKIP() << "needs a standby server (run by the standby test)";
    FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
    hostdb::HostDatabase::installPackages();
    char error[512] = {};
    const std::string params = std::string("DATABASE=") + standby + "\nUSER NAME=KERVA\n";
    void* handle = est03db_open(params.c_str(), error, sizeof error);
    ASSERT_NE(handle, nullptr) << error;
    // Declared ahead of the database and the screen, so it is destroyed after them: the session
    // closes only when nothing here still uses it, also when an ASSERT leaves the test early.
    struct Closer {
        void* handle;
        ~Closer() { est03db_close(handle, nullptr, 0); }
    } closer{handle};
    db::Database database("Data_Base");
    database.attachHandle(reinterpret_cast<std::uintptr_t>(handle));
    {
        // The session is prepared before the screen exists, since the screen works on it from its
        // construction on. The block ends the query's life before that.
        db::Query q(&database);
        q.setSqlText("BEGIN KERVA.SET_NLS_PARAMETERS; END;");
        q.execSql();
        q.setSqlText("BEGIN KERVA.PKG_KERVA.SET_EMPRESA(1); END;");
        q.execSql();
    }
    auto messages = test::RecordingMessageService::install();
    const DateTime emitted = DateTime::fromParts({2026, 12, 17, 8, 30, 0, 0});
    // The clock stands still at 08:30:00 on 17 December 2026, the same instant given to the
    // command as --emitted; with the real time the two workbooks could not be expected to match.
    StockReport::clock = [emitted] { return emitted; };
    // The clock and the message service are static and would leak into later tests. Being declared
    // after messages and before the screen, this runs once the screen is gone and while messages
    // still exists.
    struct Restore {
        ~Restore()
        {
            StockReport::clock = [] { return DateTime::now(); };
            ui::MessageService::setInstance(nullptr);
        }
    } restore;

    TF_REstoqueGeral screen;
    screen.show();

    // Visualiza: the preview, once laid out whole, holds the report.
    int pages = 0;
    QStringList firstPage;
    QTimer watch;
    // Fires inside the preview's own event loop. It returns without doing anything until the pages
    // are complete, as a count taken earlier could be short, then reads the first page and leaves
    // by B_Sair.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<TF_Preview*>(QApplication::activeModalWidget());
        if (!preview || !preview->ppViewer1->pages() || !preview->ppViewer1->pages()->complete())
            return;
        pages = preview->ppViewer1->pageCount();
        for (const report::Primitive& p : preview->ppViewer1->pages()->at(0).items)
            firstPage << p.text;
        preview->B_Sair->click();
    });
    watch.start(10);
    screen.B_Visualiza->click();
    watch.stop();
    // Still 0 if no preview came up; the recorded messages then tell why.
    EXPECT_GT(pages, 0) << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(firstPage.contains(QStringLiteral("Estoque Físico por Linha de Produto (Sintético)")));
    EXPECT_TRUE(messages->boxes.empty()) << messages->texts().join('\n').toStdString();

    // Exportar: the workbook, as est03-report writes it from the primary.
    QTemporaryDir dir;
    const QString fromScreen = dir.filePath(QStringLiteral("tela.xlsx"));
    {
        // The path and format are set before B_Localiza is pressed. The close at the end applies
        // to any window, so an unexpected box cannot hold up the export click.
        test::ModalDriver driver([&](QWidget* w) {
            if (auto* dialog = qobject_cast<TF_RelatorioExportar*>(w)) {
                dialog->cxComboFormaExportar->setCurrentIndex(TF_RelatorioExportar::Excel);
                dialog->caminho->setText(fromScreen);
                dialog->B_Localiza->click();
            }
            w->close();
        });
        screen.B_Exportar->click();
    }
    ASSERT_TRUE(QFile::exists(fromScreen)) << messages->texts().join('\n').toStdString();

    // Company and warehouse come from the screen as it stands, but the grouping is a fixed 0, so
    // the comparison relies on the screen starting with that grouping.
    const FilterState shown = screen.filterState();
    const QString fromPrimary = dir.filePath(QStringLiteral("primario.xlsx"));
    QProcess command;
    command.start(QStringLiteral(EST03_REPORT_COMMAND),
                  {"--db", QString::fromUtf8(primary), "--grouping", "0", "--company", shown.edt_empresa,
                   "--warehouse", shown.Edt_Almoxarifado, "--emitted", "2026-12-17 08:30:00", "--quiet", "--output",
                   fromPrimary});
    // Waits two minutes at most; a command that fails to start ends here too.
    ASSERT_TRUE(command.waitForFinished(120000));
    ASSERT_EQ(command.exitCode(), 0) << command.readAllStandardError().toStdString();
    QFile a(fromScreen), b(fromPrimary);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // Compares byte for byte. EXPECT_TRUE on the result keeps a failure from printing two binary
    // files.
    EXPECT_TRUE(a.readAll() == b.readAll()) << "the screen's workbook on the standby differs from the primary's";

    // A lookup of the panel lists the standby's products (the lookup forms
    // are the library's, made when it loads).
    const test::LookupForms forms;
    // Stays -1 if no lookup opened, against 0 for one that opened empty; both fail below.
    int listed = -1;
    QString picked;
    {
        test::ModalDriver lookup([&](QWidget* w) {
            auto* dialog = dynamic_cast<LookupDialog*>(w);
            if (!dialog) {
                w->close();
                return;
            }
            listed = dialog->grid->model()->rowCount();
            if (listed > 0) {
                // The row is made current before B_OK, and its first column is what the product
                // field must show afterwards.
                dialog->grid->setCurrentIndex(dialog->grid->model()->index(0, 0));
                picked = dialog->grid->model()->index(0, 0).data().toString();
                dialog->B_OK->click();
            } else {
                dialog->B_Cancela->click();
            }
        });
        test::StockScreenControls(screen).produto.button->click();
    }
    EXPECT_GT(listed, 0) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(test::StockScreenControls(screen).produto.text(), picked);
}

} // namespace
} // namespace est03
