// kerva-host: the host program stand-in. Opens the database, prepares the
// session as the host does, loads the plug-in and calls its three exports.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <iostream>
#include <memory>

#include "host/HostSession.h"
#include "host/HostWindow.h"
#include "platform/db/Engine.h"
#include "host/PluginLoader.h"
#include "hostdb/HostDatabase.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kerva-host"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("KERVA host program stand-in: shows the EST03 plug-in."));
    parser.addHelpOption();
    const QCommandLineOption dbOption(QStringLiteral("db"), QStringLiteral("SQLite database file."),
                                      QStringLiteral("file"));
    const QCommandLineOption companyOption(QStringLiteral("company"), QStringLiteral("Company code (default 1)."),
                                           QStringLiteral("code"), QStringLiteral("1"));
    const QCommandLineOption languageOption(QStringLiteral("language"),
                                            QStringLiteral("1 Portuguese, 2 Spanish, 3 English (default 1)."),
                                            QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("Database user (default KERVA)."),
                                        QStringLiteral("name"), QStringLiteral("KERVA"));
    const QCommandLineOption pluginOption(QStringLiteral("plugin"),
                                          QStringLiteral("The plug-in (default libest03.so beside this program)."),
                                          QStringLiteral("path"));
    const QCommandLineOption smokeOption(QStringLiteral("smoke"),
                                         QStringLiteral("Load, DBSync, a modeless screen, LibExit, unload; then exit."));
    parser.addOptions({dbOption, companyOption, languageOption, userOption, pluginOption, smokeOption});
    parser.process(app);
    if (!parser.isSet(dbOption)) {
        std::cerr << "kerva-host: --db FILE is required\n";
        return 2;
    }
    bool companyOk = false, languageOk = false;
    HostSession::Options options;
    options.database = parser.value(dbOption).toStdString();
    options.company = parser.value(companyOption).toDouble(&companyOk);
    options.language = parser.value(languageOption).toInt(&languageOk);
    options.user = parser.value(userOption).toStdString();
    if (!companyOk || !languageOk) {
        std::cerr << "kerva-host: --company and --language take numbers\n";
        return 2;
    }
    if (!est03::db::Engine::isPostgresConnection(options.database) && !QFileInfo::exists(parser.value(dbOption))) {
        std::cerr << "kerva-host: no database " << options.database << " (create one with est03-demo-db)\n";
        return 1;
    }
    const QString pluginPath = parser.isSet(pluginOption)
        ? parser.value(pluginOption)
        : QCoreApplication::applicationDirPath() + QStringLiteral("/libest03.so");
    try {
        est03::hostdb::HostDatabase::installPackages();
        HostSession session(options);
        session.writeSessionRows();
        PluginLoader plugin(pluginPath.toStdString());
        plugin.dbSync(session.handle());
        if (parser.isSet(smokeOption)) {
            plugin.showStockReport(false);
            QTimer::singleShot(0, &app, &QApplication::quit);
            app.exec();
            plugin.libExit();
            plugin.unload();
            std::cout << "kerva-host: smoke run passed\n";
            return 0;
        }
        HostWindow window(plugin);
        window.show();
        const int rc = app.exec();
        plugin.libExit();
        return rc;
    } catch (const std::exception& e) {
        std::cerr << "kerva-host: " << e.what() << '\n';
        return 1;
    }
}
