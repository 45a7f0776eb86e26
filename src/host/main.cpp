// kerva-host: the host program stand-in. Opens the database, prepares the
// session as the host does, loads the plug-in and calls its three exports.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <initializer_list>
#include <iostream>
#include <string_view>
#include <memory>

#include "host/HostSession.h"
#include "host/HostWindow.h"
#include "host/PluginLoader.h"
#include "host/QtTexts.h"
#include "hostdb/HostDatabase.h"

namespace {

// Compares the raw arguments, skipping the program's own name at index 0, because it runs before
// QApplication and the option parser exist. Only whole arguments match: "--smoke" is found,
// "--smoke=1" is not.
bool hasArgument(int argc, char** argv, std::initializer_list<std::string_view> names)
{
    for (int i = 1; i < argc; ++i)
        for (std::string_view n : names)
            if (n == argv[i])
                return true;
    return false;
}

// Without a display, the smoke run and the help need no window: they run on
// the offscreen platform. A real session says what to do instead of aborting
// inside the toolkit.
bool prepareDisplay(int argc, char** argv)
{
    // Being set is enough: a variable with an empty value counts too.
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
        || qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return true;
    if (hasArgument(argc, argv, {"--smoke", "--help", "-h", "--help-all", "-?", "--version", "-v"})) {
        // Has to happen before QApplication is constructed, because the constructor chooses the
        // platform from this variable.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }
    std::cerr << "kerva-host: no display. Run it on a desktop, under xvfb-run, or with QT_QPA_PLATFORM=offscreen.\n";
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (!prepareDisplay(argc, argv))
        return 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kerva-host"));
    QApplication::setApplicationVersion(QStringLiteral(EST03_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("KERVA host program stand-in: shows the EST03 plug-in."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dbOption(QStringLiteral("db"), QStringLiteral("SQLite database file or PostgreSQL connection URI."),
                                      QStringLiteral("file"));
    const QCommandLineOption companyOption(QStringLiteral("company"), QStringLiteral("Company code (default 1)."),
                                           QStringLiteral("code"), QStringLiteral("1"));
    const QCommandLineOption languageOption(QStringLiteral("language"),
                                            QStringLiteral("1 Portuguese, 2 Spanish, 3 English (default 1)."),
                                            QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("Database user (default KERVA)."),
                                        QStringLiteral("name"), QStringLiteral("KERVA"));
    const QCommandLineOption pluginOption(QStringLiteral("plugin"),
                                          QStringLiteral("The plug-in (default libest03.so beside this program, or in the package's library folder)."),
                                          QStringLiteral("path"));
    const QCommandLineOption est03Option(QStringLiteral("est03"),
                                         QStringLiteral("Open EST03 at once, as the menu Estoque does (modeless)."));
    const QCommandLineOption smokeOption(QStringLiteral("smoke"),
                                         QStringLiteral("Load, DBSync, a modeless screen, LibExit, unload; then exit."));
    parser.addOptions({dbOption, companyOption, languageOption, userOption, pluginOption, est03Option, smokeOption});
    // Ends the process itself for --help, --version and unknown options, so the code below sees
    // only a command line that parsed.
    parser.process(app);
    QString database = parser.value(dbOption);
    // The smoke run skips the dialog, since nobody would be there to answer it; without --db it
    // ends in the error below.
    if (database.isEmpty() && !parser.isSet(smokeOption))
        // Started from the desktop's menu: the plant's database is asked for.
        database = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Banco de dados da planta"), QDir::homePath(),
                                                QStringLiteral("Banco SQLite (*.db *.sqlite);;Todos os arquivos (*)"));
    // Also reached when the file dialog is cancelled, which returns an empty name.
    if (database.isEmpty()) {
        std::cerr << "kerva-host: --db FILE is required\n";
        return 2;
    }
    // The conversions give 0 for text that is not a number, which could pass for a value, so the
    // flags tell the two apart. "abc" as the company ends with exit code 2.
    bool companyOk = false, languageOk = false;
    HostSession::Options options;
    options.database = database.toStdString();
    options.company = parser.value(companyOption).toDouble(&companyOk);
    options.language = parser.value(languageOption).toInt(&languageOk);
    options.user = parser.value(userOption).toStdString();
    if (!companyOk || !languageOk) {
        std::cerr << "kerva-host: --company and --language take numbers\n";
        return 2;
    }
    // The result is ignored on purpose: without a translation Qt shows its built-in English texts.
    // It needs the application object, so it comes after app.
    QtTexts::install(options.language);
    // Beside the program in a build, in the package's private folder once installed.
    const QDir programDir(QCoreApplication::applicationDirPath());
    // An explicit --plugin wins and is taken as given. The two default places are relative to the
    // program's own folder, not to the current directory.
    QString pluginPath = parser.value(pluginOption);
    if (pluginPath.isEmpty())
        pluginPath = programDir.exists(QStringLiteral("libest03.so"))
            ? programDir.filePath(QStringLiteral("libest03.so"))
            : programDir.filePath(QStringLiteral("../" EST03_PRIVATE_LIBDIR "/libest03.so"));
    // A std::exception from any step below ends as a message and exit code 1.
    try {
        est03::hostdb::HostDatabase::requireExisting(options.database);
        est03::hostdb::HostDatabase::installPackages();
        HostSession session(options);
        session.writeSessionRows();
        // Declared after the session, so on every way out it is destroyed first and the session
        // outlives the loaded library.
        PluginLoader plugin(pluginPath.toStdString());
        plugin.dbSync(session.handle());
        if (parser.isSet(smokeOption)) {
            plugin.showStockReport(false);
            // A zero timer fires only once the event loop runs, so exec() starts, handles what is
            // pending for the screen and then returns by itself.
            QTimer::singleShot(0, &app, &QApplication::quit);
            app.exec();
            // Comes before unload(), since the call goes through a pointer into the library.
            plugin.libExit();
            plugin.unload();
            std::cout << "kerva-host: smoke run passed\n";
            return 0;
        }
        HostWindow window(plugin);
        window.show();
        // Delayed until exec() runs, so the screen opens with the event loop already working. The
        // reference to plugin stays valid because exec() returns before plugin leaves this block.
        if (parser.isSet(est03Option))
            QTimer::singleShot(0, &window, [&plugin] { plugin.showStockReport(false); });
        // Kept in a variable so that the plug-in can be shut down and unloaded before the exit
        // code is returned.
        const int rc = app.exec();
        plugin.libExit();
        plugin.unload();   // while the application its screens belong to still exists
        return rc;
    } catch (const std::exception& e) {
        std::cerr << "kerva-host: " << e.what() << '\n';
        return 1;
    }
}
