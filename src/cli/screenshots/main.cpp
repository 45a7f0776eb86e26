// est03-screenshots: opens the library's windows on a demo database and writes
// a PNG of each, for reviewing how they look (run under Xvfb on a server).
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QCheckBox>
#include <QDir>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

#include "hostdb/HostDatabase.h"
#include "lookup/TF_PesquisaGlobal5Report.h"
#include "platform/db/Database.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"
#include "platform/variant/FormatSettings.h"
#include "platform/ui/RadioGroup.h"
#include "screens/TF_Preview.h"
#include "session/TF_Erro.h"
#include "stockreport/CodeField.h"
#include "stockreport/TF_REstoqueGeral.h"

using namespace est03;

namespace {

// Saves a picture of the window as it is on screen.
bool save(QWidget& w, const QDir& out, const char* name)
{
    QApplication::processEvents();
    const QString file = out.filePath(QString::fromLatin1(name));
    if (!w.grab().save(file)) {
        std::cerr << "cannot write " << file.toStdString() << "\n";
        return false;
    }
    std::cout << file.toStdString() << "\n";
    return true;
}

// Shows a modal window, saves its picture once it is up and closes it.
void whileModal(QDialog& dialog, const std::function<void()>& prepare, const QDir& out, const char* name,
                const std::function<void()>& run)
{
    QTimer::singleShot(300, [&] {
        prepare();
        save(dialog, out, name);
        dialog.reject();
    });
    run();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::string file;
    QString outDir = QStringLiteral(".");
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--db")
            file = argv[i + 1];
        else if (option == "--out")
            outDir = QString::fromLocal8Bit(argv[i + 1]);
    }
    if (file.empty()) {
        std::cerr << "usage: est03-screenshots --db FILE [--out DIR]\n";
        return 2;
    }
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
        whileModal(erro, [] {}, out, "erro.png", [&] {
            erro.Translate(std::make_exception_ptr(std::runtime_error("ORA-01722: invalid number ('12,5x')")));
        });

        // The EST03 screen as it opens for company 2, whose labels carry no slaughter lot;
        // then for company 1, which shows the lot panel; then grouping 14 on a chamber
        // with a structured address.
        nls.setSqlText("BEGIN KERVA.PKG_KERVA.SET_EMPRESA(2); END;");
        nls.execSql();
        TF_REstoqueGeral screen;
        screen.show();
        save(screen, out, "estoque-padrao.png");
        screen.empresa->setText(QStringLiteral("1"));
        screen.edt_empresaExit();
        save(screen, out, "estoque-lote-abate.png");
        screen.cmbQuebra->setCurrentIndex(14);
        screen.camara->setText(QStringLiteral("101"));
        screen.edCamaraExit();
        save(screen, out, "estoque-camara-endereco.png");
        screen.camara->setText(QStringLiteral("0"));
        screen.edCamaraExit();

        // Reports in the preview window, as a user presses Visualiza.
        struct ReportShot {
            const char* file;
            int grouping;
            int type;   // 0 analytic, 1 synthetic
            bool addressed;
        };
        for (const ReportShot& r : {ReportShot{"relatorio-linha-sintetico.png", 0, 1, false},
                                    ReportShot{"relatorio-contrato-analitico.png", 1, 0, true},
                                    ReportShot{"relatorio-produto-sif.png", 8, 1, false},
                                    ReportShot{"relatorio-camara-endereco-analitico.png", 14, 0, false}}) {
            screen.cmbQuebra->setCurrentIndex(r.grouping);
            screen.cmbQuebraChange();
            screen.rgTipoRelatorio->setItemIndex(r.type);
            screen.rgTipoRelatorioClick();
            screen.chkAgruparEnderecadas->setChecked(r.addressed);
            QTimer::singleShot(300, [&] {
                auto* preview = qobject_cast<TF_Preview*>(QApplication::activeModalWidget());
                if (!preview)
                    return;
                preview->NumEdit1Enter();
                save(*preview, out, r.file);
                preview->reject();
            });
            screen.Imprime_Visualiza(screen.B_Visualiza);
        }
        screen.close();

        TF_PesquisaGlobal5Report lookup;
        lookup.parametrosPesquisa.Sql = " SELECT a.codigo_almoxarifado \"Código\"        ,a.nome \"Descrição\"        "
                                        ",a.ativo     FROM kerva_mat.almoxarifado a   WHERE a.codigo_empresa = "
                                        "decode('0',0,a.codigo_empresa,'0')   ORDER BY a.codigo_almoxarifado ";
        whileModal(lookup, [&] { lookup.chkInativos->click(); }, out, "pesquisa-marcacao.png", [&] { lookup.Open(); });

        database.detachHandle();
        db::Engine::instance().closeConnection(session);
    } catch (const std::exception& e) {
        std::cerr << "est03-screenshots: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
