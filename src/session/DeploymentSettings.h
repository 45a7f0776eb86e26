#pragma once

#include <QString>

namespace est03 {

// What a deployment sets for the library's own database connection: the
// server, the user and password, and the password of the database role. Read
// from the environment (EST03_SERVER_NAME, EST03_USER_NAME, EST03_PASSWORD,
// EST03_ROLE_PASSWORD) or from an INI file (EST03_CONFIG, by default
// ~/.config/est03/est03.conf, section [database]) that only its owner may
// read. Never part of the library's text.
class DeploymentSettings {
public:
    QString serverName;
    QString userName;
    QString password;
    QString rolePassword;

    // Raises std::runtime_error when the file exists but others can read it.
    static DeploymentSettings load();
};

} // namespace est03
