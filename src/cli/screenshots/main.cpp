// est03-screenshots: opens the library's windows on a demo database and writes
// a PNG of each, for reviewing how they look (run under Xvfb on a server).
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>

#include "hostdb/HostDatabase.h"
#include "platform/widgets/MessageBoxes.h"
#include "lookup/TF_PesquisaGlobal5Report.h"
#include "platform/db/Database.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"
#include "platform/variant/FormatSettings.h"
#include "platform/report/PageStore.h"
#include "platform/preview/PageViewer.h"
#include "platform/ui/Guarded.h"
#include "platform/widgets/RadioGroup.h"
#include "screens/TF_Preview.h"
#include "session/TF_Erro.h"
#include "stockscreen/CodeField.h"
#include "stockscreen/TF_REstoqueGeral.h"

using namespace est03;

namespace {

// How long a window may take to come up and be ready before its picture is given up.
int g_limitMs = 60000;
// Pictures that could not be taken.
QStringList g_missing;

// A control of a window by its name, as a user finds it by its caption.
template <typename T>
T* control(const QWidget& window, const char* name)
{
    T* found = window.findChild<T*>(QLatin1String(name));
    if (!found)
        throw std::logic_error(std::string("no control ") + name + " in " + window.objectName().toStdString());
    return found;
}

// Saves a picture of the window as it is on screen.
bool save(QWidget& w, const QDir& out, const char* name)
{
    QApplication::processEvents();
    const QString file = out.filePath(QString::fromLatin1(name));
    if (!w.grab().save(file)) {
        std::cerr << "est03-screenshots: cannot write " << file.toStdString() << "\n";
        return false;
    }
    std::cout << file.toStdString() << "\n";
    return true;
}

void giveUp(const char* name, const char* why)
{
    std::cerr << "est03-screenshots: no picture " << name << ": " << why << "\n";
    g_missing << QString::fromLatin1(name);
}

// Shows a window that is not modal and saves its picture once the screen shows it.
void shootShown(QWidget& w, const QDir& out, const char* name)
{
    w.show();
    QElapsedTimer clock;
    clock.start();
    while (!(w.windowHandle() && w.windowHandle()->isExposed()) && clock.elapsed() < g_limitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!w.windowHandle() || !w.windowHandle()->isExposed())
        return giveUp(name, "the window was not shown in time");
    if (!save(w, out, name))
        g_missing << QString::fromLatin1(name);
}

// Runs a step that brings up a modal window; once `ready` accepts the window,
// saves its picture and closes it. A window that is not ready in time is
// closed all the same and its picture named as missing.
void shootModal(const QDir& out, const char* name, const std::function<bool(QWidget*)>& ready,
                const std::function<void()>& open)
{
    bool done = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (done || !w)
            return;
        if (ready(w)) {
            done = true;
            if (!save(*w, out, name))
                g_missing << QString::fromLatin1(name);
            w->close();
        } else if (clock.elapsed() > g_limitMs) {
            done = true;
            giveUp(name, "the window was not ready in time");
            w->close();
        }
    });
    poll.start(20);
    ui::guarded(open);   // a step stopped by a check has said so in its own box
    if (!done)
        giveUp(name, "the window did not come up");
}

// A preview is ready once its report is laid out. The page field's enter
// starts the report, as a click into it does, when the window got no focus.
bool previewReady(QWidget* w)
{
    auto* preview = qobject_cast<TF_Preview*>(w);
    if (!preview)
        return false;
    preview->NumEdit1Enter();
    return !preview->generating() && preview->ppViewer1->pages() && preview->ppViewer1->pages()->complete();
}

} // namespace

int main(int argc, char** argv)
{
    const char* const usage = "usage: est03-screenshots --db FILE [--out DIR] [--wait SECONDS]\n"
                              "Writes a PNG of each window of the library, shown over the demo database FILE.\n";
    std::string file;
    QString outDir = QStringLiteral(".");
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::cout << usage;   // no display needed for that
            return 0;
        }
        if (i + 1 >= argc)
            break;
        if (option == "--db")
            file = argv[++i];
        else if (option == "--out")
            outDir = QString::fromLocal8Bit(argv[++i]);
        else if (option == "--wait")
            g_limitMs = std::max(1, std::atoi(argv[++i])) * 1000;
    }
    if (file.empty()) {
        std::cerr << usage;
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY")
        && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        std::cerr << "est03-screenshots: no display. Run it on a desktop, under xvfb-run, or with "
                     "QT_QPA_PLATFORM=offscreen.\n";
        return 1;
    }
    QApplication app(argc, argv);
    est03::ui::MessageBoxes::install();
    try {
        FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
        hostdb::HostDatabase::installPackages();
        db::ConnectionParams params;
        params.add("DATABASE", file);
        params.add("USER NAME", "KERVA");
        db::Connection* session = db::Engine::instance().openConnection(params);
        db::Database database("Data_Base");
        database.attachHandle(db::Engine::handleOf(session));
        db::Query nls(&database);
        nls.setSqlText("BEGIN KERVA.SET_NLS_PARAMETERS; KERVA.PKG_KERVA.SET_EMPRESA(1); END;");
        nls.execSql();
        QDir out(outDir);
        out.mkpath(QStringLiteral("."));

        TF_Erro erro;
        shootModal(out, "erro.png", [&](QWidget* w) { return w == &erro; }, [&] {
            erro.Translate(std::make_exception_ptr(std::runtime_error("ORA-01722: invalid number ('12,5x')")));
        });

        // The EST03 screen as it opens for company 2, whose labels carry no slaughter lot;
        // then for company 1, which shows the lot panel; then grouping 14 on a chamber
        // with a structured address.
        nls.setSqlText("BEGIN KERVA.PKG_KERVA.SET_EMPRESA(2); END;");
        nls.execSql();
        TF_REstoqueGeral screen;
        auto* const company = control<QLineEdit>(screen, "edt_empresa");
        auto* const chamber = control<QLineEdit>(screen, "edCamara");
        auto* const grouping = control<QComboBox>(screen, "cmbQuebra");
        auto* const type = control<ui::RadioGroup>(screen, "rgTipoRelatorio");
        auto* const addressed = control<QCheckBox>(screen, "chkAgruparEnderecadas");
        shootShown(screen, out, "estoque-padrao.png");
        company->setText(QStringLiteral("1"));
        screen.edt_empresaExit();
        shootShown(screen, out, "estoque-lote-abate.png");
        grouping->setCurrentIndex(14);
        chamber->setText(QStringLiteral("101"));
        screen.edCamaraExit();
        shootShown(screen, out, "estoque-camara-endereco.png");
        chamber->setText(QStringLiteral("0"));
        screen.edCamaraExit();

        // Reports in the preview window, as a user presses Visualiza, on the
        // page a reader turns to (a page that goes on with a group, too).
        struct ReportShot {
            const char* file;
            int grouping;
            int type;   // 0 analytic, 1 synthetic
            bool addressed;
            int page = 1;
        };
        for (const ReportShot& r : {ReportShot{"relatorio-linha-sintetico.png", 0, 1, false},
                                    ReportShot{"relatorio-contrato-analitico.png", 1, 0, true},
                                    ReportShot{"relatorio-produto-sif.png", 8, 1, false},
                                    ReportShot{"relatorio-camara-endereco-analitico.png", 14, 0, false},
                                    ReportShot{"relatorio-produto-pagina-2.png", 4, 1, false, 2},
                                    ReportShot{"relatorio-grupo-analitico.png", 9, 0, false}}) {
            grouping->setCurrentIndex(r.grouping);
            screen.cmbQuebraChange();
            type->setItemIndex(r.type);
            screen.rgTipoRelatorioClick();
            addressed->setChecked(r.addressed);
            const auto onPage = [&r](QWidget* w) {
                if (!previewReady(w))
                    return false;
                qobject_cast<TF_Preview*>(w)->ppViewer1->gotoPage(r.page);
                return true;
            };
            shootModal(out, r.file, onPage, [&] { screen.Imprime_Visualiza(screen.B_Visualiza); });
        }
        screen.close();

        TF_PesquisaGlobal5Report lookup;
        lookup.parametrosPesquisa.Sql = " SELECT a.codigo_almoxarifado \"Código\"        ,a.nome \"Descrição\"        "
                                        ",a.ativo     FROM kerva_mat.almoxarifado a   WHERE a.codigo_empresa = "
                                        "decode('0',0,a.codigo_empresa,'0')   ORDER BY a.codigo_almoxarifado ";
        bool marked = false;
        shootModal(
            out, "pesquisa-marcacao.png",
            [&](QWidget* w) {
                if (w != &lookup)
                    return false;
                if (!marked) {   // the inactive ones too: one round for the list to fill
                    marked = true;
                    lookup.chkInativos->click();
                    return false;
                }
                return true;
            },
            [&] { lookup.Open(); });

        database.detachHandle();
        db::Engine::instance().closeConnection(session);
        if (!g_missing.isEmpty()) {
            std::cerr << "est03-screenshots: missing " << g_missing.join(QStringLiteral(", ")).toStdString() << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "est03-screenshots: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
