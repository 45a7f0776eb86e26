/*
 * Owns the database connection, the language dispatcher and the localiser that the screens share.
 * The constructor prepares them without opening the database itself; when Database1 connects, its
 * afterConnect hook enables the role, sets the NLS parameters and then chooses the company. The
 * settings are read twice, once for the connection parameters and again in the hook for the role
 * password.
 */
#include "session/TDataModule_Library.h"

#include <QCoreApplication>

#include "platform/ui/LocalizerTranslator.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <stdexcept>

#include "dbhelpers/U_KERVA.h"
#include "platform/db/Query.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageService.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/FormatSettings.h"
#include "session/DeploymentSettings.h"

namespace est03 {

TDataModule_Library* DataModule_Library = nullptr;

namespace {

// The path of the process's main executable (the host program), not the library's.
QString hostProgramDir()
{
    // The kernel's link to the running executable, so the folder depends neither on the working
    // directory nor on how the program was started.
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return QFileInfo(exe.symLinkTarget()).absolutePath();
}

} // namespace

TDataModule_Library::TDataModule_Library(QObject* parent)
    : QObject(parent), siLangDispatcher_Main(new ui::LanguageDispatcher(this))
{
    setObjectName(QStringLiteral("DataModule_Library"));
    ui::LanguageDispatcher::setMain(siLangDispatcher_Main);
    // The parameters and the hook are in place before anything can open Database1; a connection
    // opened earlier would miss the session setup.
    Database1.setParams(designTimeParams());
    Database1.afterConnect = [this](db::Database&) { Database1AfterConnect(); };
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    // The application holds only a plain pointer to the translator, so it is removed before the
    // member frees it.
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

db::ConnectionParams TDataModule_Library::designTimeParams()
{
    DeploymentSettings settings;
    // Unreadable settings must not stop the module from being created, so server, user and
    // password just stay empty here. Database1AfterConnect loads the settings again without
    // catching.
    try {
        settings = DeploymentSettings::load();
    } catch (const std::exception&) {
        // Reported when a connection of the module's own is attempted.
    }
    db::ConnectionParams p;
    p.add("SERVER NAME", settings.serverName.toStdString());
    p.add("USER NAME", settings.userName.toStdString());
    p.add("PASSWORD", settings.password.toStdString());
    p.add("NET PROTOCOL", "TNS");
    p.add("OPEN MODE", "READ/WRITE");
    p.add("SCHEMA CACHE SIZE", "8");
    p.add("LANGDRIVER", "BLLT1PT0");
    p.add("SQLQRYMODE", "SERVER");
    p.add("SQLPASSTHRU MODE", "SHARED AUTOCOMMIT");
    p.add("SCHEMA CACHE TIME", "-1");
    p.add("MAX ROWS", "-1");
    p.add("BATCH COUNT", "200");
    p.add("ENABLE SCHEMA CACHE", "FALSE");
    p.add("SCHEMA CACHE DIR", "");
    p.add("ENABLE BCD", "FALSE");
    p.add("ENABLE INTEGERS", "FALSE");
    p.add("LIST SYNONYMS", "NONE");
    p.add("ROWSET SIZE", "20");
    p.add("BLOBS TO CACHE", "6144");
    p.add("BLOB SIZE", "8192");
    // Read back in Database1AfterConnect as the company of a new session.
    p.add("DEFAULT COMPANY", "1");
    return p;
}

QString TDataModule_Library::localizerPath()
{
    return hostProgramDir() + QStringLiteral("/traducaodevexpress.ini");
}

QString TDataModule_Library::LeParametrosSessao()
{
    db::Query q(&Database1);
    // In SQL's LIKE only the percent sign is a wildcard here; the asterisks are matched as they
    // stand, so the names must begin with *BDE*.
    q.setSqlText("select * from kerva.kerva_session where name like '*BDE*%' order by n_value");
    q.open();
    QString lines;
    for (; !q.eof(); q.next()) {
        const std::string name = SubstituiTexto(q.fieldByName("NAME").asString(), "*BDE*", "");
        lines += QString::fromStdString(name + "=" + q.fieldByName("C_VALUE").asString()) + '\n';
    }
    // The rows are deleted only after the loop has copied them all, so an exception while reading
    // leaves them in place.
    q.setSqlText("delete kerva.kerva_session where name like '*BDE*%'");
    q.execSql();
    return lines;
}

void TDataModule_Library::Database1AfterConnect()
{
    const DeploymentSettings settings = DeploymentSettings::load();
    if (settings.rolePassword.isEmpty())
        throw std::runtime_error("The password of the database role is not configured (EST03_ROLE_PASSWORD or the "
                                 "settings file)");
    // The password goes between double quotes in the statement below, and a quote inside it would
    // end it too early.
    if (settings.rolePassword.contains('"'))
        throw std::runtime_error("The configured role password holds a double quote, which a role password cannot");
    db::Query q(&Database1);
    // Quoted, so the password keeps its exact spelling.
    q.setSqlText("SET ROLE KERVA_USER IDENTIFIED BY \"" + settings.rolePassword.toStdString() + "\"");
    q.execSql();
    q.setSqlText("BEGIN KERVA.SET_NLS_PARAMETERS; END;");
    q.execSql();
    // Company 1 stands in when the parameter is missing or is not a number under the library's
    // format settings.
    double empresa = 1;
    if (const auto value = Database1.params().value("DEFAULT COMPANY"))
        empresa = tryStrToFloat(*value, FormatSettings::library()).value_or(1);
    q.setSqlText("BEGIN KERVA.PKG_KERVA.SET_EMPRESA(:empresa); END;");
    q.paramByName("empresa").setAsFloat(empresa);
    q.execSql();
}

void TDataModule_Library::DataModuleCreate()
{
    loadLocalizer(localizerPath());
}

void TDataModule_Library::loadLocalizer(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    try {
        // A failure in any of these calls ends in the handler, which switches the localiser off,
        // even if an earlier file had been active.
        cxLocalizer.load(path);
        cxLocalizer.selectLanguage(1);
        cxLocalizer.setActive(true);
        // The toolkit's own texts of every screen and lookup follow the file from now on.
        if (!m_translator) {
            // Installed once; a later load changes cxLocalizer and keeps this translator.
            m_translator = std::make_unique<ui::LocalizerTranslator>(cxLocalizer);
            QCoreApplication::installTranslator(m_translator.get());
        }
    } catch (const std::exception& e) {
        // The library's error dialog is not there yet: the plain box, and loading goes on.
        cxLocalizer.setActive(false);
        ui::MessageService::error(QString(), QString::fromUtf8(e.what()));
    }
}

// Changes the company of the open session only. DEFAULT COMPANY keeps its value, so a new
// connection starts from that parameter again.
void TDataModule_Library::SetEmpresa(double empresa)
{
    db::Query q(&Database1);
    q.setSqlText("BEGIN KERVA.PKG_KERVA.SET_EMPRESA(:empresa); END;");
    q.paramByName("empresa").setAsFloat(empresa);
    q.execSql();
}

} // namespace est03
