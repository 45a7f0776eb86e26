/*
 * Makes and checks the stored form of a role password. Both directions use digest(), so a password
 * verifies only if salt, round count and hashing steps are the same as when it was stored.
 */
#include "hostdb/RolePassword.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace est03::hostdb {

namespace {

// The stored text does not record this number, so changing it makes every password already stored
// fail to verify.
constexpr int kRounds = 20000;

QByteArray digest(const QByteArray& salt, const std::string& password)
{
    QByteArray h = salt + QByteArray::fromStdString(password);
    for (int i = 0; i < kRounds; ++i)
        h = QCryptographicHash::hash(h + salt, QCryptographicHash::Sha256);
    return h;
}

} // namespace

std::string makeStoredPassword(const std::string& password)
{
    // A new salt for each call gives equal passwords different stored texts: 32 hex digits, "$"
    // and 64 more.
    QByteArray salt(16, '\0');
    for (char& c : salt)
        c = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return (salt.toHex() + "$" + digest(salt, password).toHex()).toStdString();
}

bool verifyStoredPassword(const std::string& password, const std::string& stored)
{
    const size_t sep = stored.find('$');
    if (sep == std::string::npos)
        return false;
    const QByteArray salt = QByteArray::fromHex(QByteArray::fromStdString(stored.substr(0, sep)));
    const QByteArray expected = QByteArray::fromStdString(stored.substr(sep + 1));
    const QByteArray actual = digest(salt, password).toHex();
    // Compare in constant time.
    if (actual.size() != expected.size())
        return false;
    int diff = 0;
    for (qsizetype i = 0; i < actual.size(); ++i)
        diff |= actual[i] ^ expected[i];
    return diff == 0;
}

} // namespace est03::hostdb
