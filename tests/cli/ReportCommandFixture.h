#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include "stockreport/StockPlant.h"
#include "support/CommandOutput.h"
#include "support/HostDbFixture.h"

namespace est03::test {

// What a run of est03-report left on its exit.
struct Result {
    int exit = -1;
    QString out, err;
};

// est03-report as a cron job runs it, on the hand-counted plant in a file,
// with a folder of its own for what it writes.
class ReportCommandFixture : public HostDbFixture {
protected:
    void prepare(db::Connection&) override {}

    void SetUp() override
    {
        HostDbFixture::SetUp();
        fillPlant([this](const std::string& sql) { exec(sql); });
        exec("BEGIN KERVA.PKG_KERVA.SET_EMPRESA(1); END;");
    }

    // Starts the command on this plant with these flags.
    void start(QProcess& p, QStringList args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        p.setProcessEnvironment(env);
        args.prepend(QString::fromStdString(file));
        args.prepend(QStringLiteral("--db"));
        p.start(QStringLiteral(EST03_REPORT_COMMAND), args);
    }

    Result report(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        QProcess p;
        start(p, args, env);
        p.waitForFinished(60000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    static std::string run(const std::string& command) { return commandOutput(command); }

    QTemporaryDir dir;
};

} // namespace est03::test
