#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <stdexcept>

namespace est03::test {

// A real SMTP server on loopback (aiosmtpd, in tests/cli/smtp-server.py) for
// the length of a test: what it accepted is read back as a mail client reads
// it. Arguments: --refuse ADDRESS, --login USER:PASSWORD.
class SmtpServer {
public:
    explicit SmtpServer(const QStringList& args = {})
    {
        // Debian's own interpreter, which the python3-aiosmtpd package serves.
        m_process.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(EST03_SMTP_SERVER), m_dir.path()} + args);
        if (!m_process.waitForReadyRead(20000))
            throw std::runtime_error("the SMTP server did not start: " + m_process.readAllStandardError().toStdString());
        m_port = m_process.readLine().trimmed().toInt();
    }
    ~SmtpServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }
    QString url() const { return QStringLiteral("smtp://127.0.0.1:%1").arg(m_port); }

    // The message received (subject, from, to, headers, body, attachments), waiting
    // up to the limit; empty when none came.
    QJsonObject message(std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) const
    {
        const auto until = std::chrono::steady_clock::now() + limit;
        QFile f(m_dir.filePath(QStringLiteral("message.json")));
        while (!f.exists() && std::chrono::steady_clock::now() < until)
            QThread::msleep(20);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    // An attachment's bytes, by the name message() gives it.
    QByteArray file(const QString& name) const
    {
        QFile f(m_dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

} // namespace est03::test
