/*
 * Collects the database credentials from an INI file and then from the environment, so a variable
 * wins over the file's value. Both sources are optional, and a value found in neither stays an
 * empty string.
 */
#include "session/DeploymentSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <stdexcept>

namespace est03 {

DeploymentSettings DeploymentSettings::load()
{
    DeploymentSettings s;
    QString path = qEnvironmentVariable("EST03_CONFIG");
    // An empty EST03_CONFIG counts as unset and leads to the default path.
    if (path.isEmpty())
        path = QDir::homePath() + QStringLiteral("/.config/est03/est03.conf");
    if (QFileInfo::exists(path)) {
        const QFile::Permissions p = QFile::permissions(path);
        // Checked before anything is read. Mode 640 is refused because of its group read bit, and
        // 600 passes.
        if (p & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther))
            throw std::runtime_error(("The settings file " + path
                                      + " holds passwords and must be readable by its owner only (chmod 600)")
                                         .toStdString());
        QSettings ini(path, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("database"));
        s.serverName = ini.value(QStringLiteral("server_name")).toString();
        s.userName = ini.value(QStringLiteral("user_name")).toString();
        s.password = ini.value(QStringLiteral("password")).toString();
        s.rolePassword = ini.value(QStringLiteral("role_password")).toString();
    }
    auto env = [](const char* name, QString& target) {
        // The test is for being set, not for having content: a variable set to nothing blanks the
        // file's value.
        if (qEnvironmentVariableIsSet(name))
            target = qEnvironmentVariable(name);
    };
    env("EST03_SERVER_NAME", s.serverName);
    env("EST03_USER_NAME", s.userName);
    env("EST03_PASSWORD", s.password);
    env("EST03_ROLE_PASSWORD", s.rolePassword);
    return s;
}

} // namespace est03
