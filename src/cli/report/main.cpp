// est03-report: a stock report of the EST03 screen without anyone at a desk.
// The command fills the screen's filter panel model from its flags, as a user
// fills the panel, with the same checks, and runs the same report run on it;
// the report goes to a PDF, a workbook or a CSV file instead of the preview.
// No widget is made: it runs with no display.
#include <unistd.h>

#include <QStringList>
#include <QGuiApplication>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "FileCheck.h"
#include "ReportMail.h"
#include "ReportOptions.h"
#include "SqlLog.h"
#include "UnmatchedCodes.h"
#include "export/OutputFile.h"
#include "export/PendingFiles.h"
#include "hostdb/ErrorMessages.h"
#include "hostdb/HostDatabase.h"
#include "hostdb/ReplicaState.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"
#include "platform/db/SqliteServer.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageService.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/DisplayFormat.h"
#include "platform/variant/FormatSettings.h"
#include "stockreport/FilterPanelModel.h"
#include "stockreport/ReportRun.h"
#include "stockreport/StockReport.h"
#include "stockreport/StockReportFiles.h"

using namespace est03;

namespace {

// The panel's messages, on standard error. While the flags fill the panel,
// a message is a field refusing its value: the command stops there rather
// than run with the field the check reset (a report of other filters).
// Nobody is there to answer a question: it is answered No.
class StderrMessages : public ui::MessageService {
public:
    Button present(const Box& box, QWidget*) override
    {
        std::cerr << "est03-report: " << box.text.toStdString() << "\n";
        if (fillingFields)
            throw ui::SilentAbort();
        return box.question ? Button::No : Button::Ok;
    }
    bool fillingFields = false;
};

// Pages laid out so far, with a rate, when standard error is a terminal.
report::Paginator::Progress progressOf(bool quiet)
{
    if (quiet || !isatty(STDERR_FILENO))
        return {};
    const auto start = std::chrono::steady_clock::now();
    return [start](int pages) {
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "\r%d páginas, %.0f páginas/s   ", pages, s > 0 ? pages / s : 0.0);
        return true;
    };
}

// A local time as the JSON line gives it: 2026-12-17T08:30:00.
std::string isoTime(DateTime t)
{
    const FormatSettings& fs = FormatSettings::library();
    return formatDateTime("yyyy-mm-dd", t, fs) + "T" + formatDateTime("hh:nn:ss", t, fs);
}

// A number as JSON writes it, with a decimal point whatever the process's locale.
std::string jsonNumber(double value, int decimals)
{
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals).ptr;
    return std::string(buf, end);
}

QString jsonText(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        if (c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// The message that carries a written report: its title and date as the
// subject, the filters and the totals in words as the body.
ReportMail::Message mailOf(const ReportOptions& options, const StockReportFiles::Written& written,
                           const hostdb::ReplicaState& replica)
{
    const FormatSettings& format = FormatSettings::library();
    const DateTime now = written.description.emitted;
    const QString title = written.description.title;
    ReportMail::Message m;
    m.subject = options.mail->subject.empty()
        ? (title + QStringLiteral(" - ") + QString::fromStdString(formatDateTime("dd/mm/yyyy", now, format))).toStdString()
        : options.mail->subject;
    QString body = title + QStringLiteral("\nEmitido em ")
        + QString::fromStdString(formatDateTime("dd/mm/yyyy hh:nn", now, format)) + QStringLiteral(".\n");
    if (replica.standby)
        body += QStringLiteral("Lido do servidor de réplica %1: os dados são de %2.\n")
                    .arg(QString::fromStdString(replica.server),
                         QString::fromStdString(formatDateTime("dd/mm/yyyy hh:nn:ss", replica.dataTime, format)));
    body += QStringLiteral("\nFiltros\n");
    for (const auto& [caption, value] : written.description.filters)
        body += QStringLiteral("  ") + caption + (caption.endsWith(QLatin1Char(':')) ? QStringLiteral(" ") : QStringLiteral(": "))
            + value + QLatin1Char('\n');
    body += QStringLiteral("\nRestrições\n");
    if (written.description.restrictions.empty())
        body += QStringLiteral("  Nenhuma: todo o estoque\n");
    for (const QString& r : written.description.restrictions)
        body += QStringLiteral("  ") + r + QLatin1Char('\n');
    if (!written.description.outsideTotals.isEmpty())
        body += QStringLiteral("\n") + written.description.outsideTotals + QLatin1Char('\n');
    // "1 caixa", "2 caixas".
    auto count = [&format](long long n, const char* one, const char* many) {
        return QString::fromStdString(formatFloat("#,0", static_cast<double>(n), format)) + QLatin1Char(' ')
            + QString::fromUtf8(n == 1 ? one : many);
    };
    body += QStringLiteral("\nTotais: %1, %2, %3 kg")
                .arg(count(written.totals.rows, "linha", "linhas"), count(written.totals.boxes, "caixa", "caixas"),
                     QString::fromStdString(formatFloat("#,0.000", written.totals.weight, format)));
    if (written.pages > 0)
        body += QStringLiteral(", ") + count(written.pages, "página", "páginas");
    const QString file = QFileInfo(options.output).fileName();
    body += QStringLiteral(".\nArquivo anexo: %1\n").arg(file);
    m.body = body.toStdString();
    m.attachment = options.output.toStdString();
    m.attachmentType = ReportMail::typeOf(file.toLower().toStdString());
    return m;
}

int run(const ReportOptions& options, StderrMessages& messages)
{
    // The outputs are made first, beside their targets, so that a target that
    // cannot be replaced is refused before anything runs; they take their
    // names last, when every write has succeeded.
    OutputFile output(options.output);
    std::optional<OutputFile> logFile;
    if (!options.sqlLog.isEmpty())
        logFile.emplace(options.sqlLog);
    FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
    hostdb::HostDatabase::requireExisting(options.db);
    hostdb::HostDatabase::installPackages();
    db::ConnectionParams params;
    params.add("DATABASE", options.db);
    params.add("USER NAME", options.user);
    db::Connection* session = db::Engine::instance().openConnection(params);
    struct Close {
        db::Connection* c;
        ~Close() { db::Engine::instance().closeConnection(c); }
    } close{session};
    if (options.verify)
        FileCheck::quickCheck(session->backend().sqliteServer()->handle());
    db::Database database("Data_Base");
    database.attachHandle(db::Engine::handleOf(session));
    struct Detach {
        db::Database& d;
        ~Detach() { d.detachHandle(); }
    } detach{database};
    db::Query nls(&database);
    nls.setSqlText("BEGIN KERVA.SET_NLS_PARAMETERS; KERVA.PKG_KERVA.SET_EMPRESA(:EMPRESA); END;");
    nls.paramByName("EMPRESA").setAsFloat(options.sessionCompany);
    nls.execSql();
    // Read from a standby: how old its data is, before anything is written.
    const hostdb::ReplicaState replica = hostdb::ReplicaState::of(*session);
    if (replica.standby && options.maxLag && replica.lagSeconds > *options.maxLag) {
        std::cerr << "est03-report: the standby " << replica.server << " is " << std::llround(replica.lagSeconds)
                  << " s behind its primary, more than --max-lag " << *options.maxLag << " s: no report written\n";
        return 4;
    }
    std::unique_ptr<SqlLog> sqlLog;
    if (logFile) {
        db::SqliteServer* sqlite = session->backend().sqliteServer();
        if (!sqlite)
            throw UsageError("--sql-log: statements are logged on SQLite databases only");
        sqlLog = std::make_unique<SqlLog>(sqlite->handle(), *logFile);
    }

    // The filter panel as it opens, filled from the flags.
    FilterState filters;
    FilterPanelModel panel(filters);
    panel.open();
    messages.fillingFields = true;
    options.apply(panel);
    messages.fillingFields = false;
    if (options.emitted)
        StockReport::clock = [emitted = *options.emitted] { return emitted; };
    ReportRun reportRun(filters);
    StockReport* report = reportRun.prepare();
    if (!report)
        throw UsageError("no report for this grouping");
    if (!reportRun.readsOneMoment())
        std::cerr << "est03-report: warning: " << options.db
                  << " has no write-ahead log: each statement reads the database as it stands when it runs, so"
                     " figures may differ where others write meanwhile\n";
    // A code that matches nothing is a report of nothing: said, but not refused.
    for (const std::string& warning : UnmatchedCodes::of(options, filters))
        std::cerr << "est03-report: warning: " << warning << "\n";
    const long long undated = report->undatedBoxes();
    if (undated > 0)
        std::cerr << "est03-report: warning: " << undated << (undated == 1 ? " box" : " boxes")
                  << " in stock with no readable production date, in no total of the report\n";
    const report::Paginator::Progress progress = progressOf(options.quiet);
    StockReportFiles::Written written;
    switch (options.format) {
    case ReportOptions::Format::Pdf:
        written = StockReportFiles::pdf(*report, output, progress);
        break;
    case ReportOptions::Format::Xlsx:
        written = StockReportFiles::xlsx(*report, output, filters.rgTipoRelatorio == 0);
        break;
    case ReportOptions::Format::Csv:
        written = StockReportFiles::csv(*report, output);
        break;
    }
    if (progress)
        std::fprintf(stderr, "\n");
    if (sqlLog)
        sqlLog->finish();
    if (logFile)
        logFile->commit();
    output.commit();
    std::printf("{\"grouping\":%d,\"rows\":%lld,\"boxes\":%lld,\"weight\":%s", filters.cmbQuebra,
                written.totals.rows, written.totals.boxes, jsonNumber(written.totals.weight, 3).c_str());
    // A workbook is not laid out in pages.
    if (options.format != ReportOptions::Format::Xlsx)
        std::printf(",\"pages\":%d", written.pages);
    std::printf(",\"undated\":%lld,\"output\":\"%s\"", undated, jsonText(options.output).toUtf8().constData());
    QStringList restrictions;
    for (const QString& r : written.description.restrictions)
        restrictions << QLatin1Char('"') + jsonText(r) + QLatin1Char('"');
    std::printf(",\"emitted\":\"%s\",\"restrictions\":[%s]",
                isoTime(written.description.emitted).c_str(),
                restrictions.join(QLatin1Char(',')).toUtf8().constData());
    if (replica.standby)
        std::printf(",\"standby\":\"%s\",\"data_time\":\"%s\",\"lag_seconds\":%s",
                    jsonText(QString::fromStdString(replica.server)).toUtf8().constData(),
                    isoTime(replica.dataTime).c_str(), jsonNumber(replica.lagSeconds, 1).c_str());
    std::printf("}\n");
    std::fflush(stdout);
    if (options.mail) {
        try {
            ReportMail::send(*options.mail, mailOf(options, written, replica));
        } catch (const MailError& e) {
            std::cerr << "est03-report: " << options.output.toStdString() << " was written but not sent: " << e.what()
                      << "\n";
            return 3;
        }
    }
    return 0;
}

// What a failed run says: the technical text, or what to do where the cause is the server's setting.
std::string errorText(const std::exception& e)
{
    const std::string technical = e.what();
    if (technical.find("conflict with recovery") != std::string::npos)
        return hostdb::userMessageFor(technical) + " (" + technical + ")";
    return technical;
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The toolkit's own warnings ("XDG_RUNTIME_DIR not set" under cron) only when
    // asked: a successful run prints nothing but what it says itself.
    if (std::none_of(argv + 1, argv + argc, [](const char* a) { return std::string(a) == "--verbose"; }))
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtFatalMsg)
                std::cerr << text.toStdString() << "\n";
        });
    QGuiApplication app(argc, argv);
    // Past a file-size limit a write then fails, and is reported, instead of
    // the limit's signal ending the command halfway.
    std::signal(SIGXFSZ, SIG_IGN);
    // An interrupted run leaves no temporary file beside its outputs.
    PendingFiles::removeOnSignals();
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            std::cout << ReportOptions::usage();
            return 0;
        } else if (std::string(argv[i]) == "--version") {
            std::cout << "est03-report " EST03_VERSION "\n";
            return 0;
        }
    ReportOptions options;
    try {
        options = ReportOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        std::cerr << "est03-report: " << e.what() << "\n" << ReportOptions::usage();
        return 2;
    }
    auto messages = std::make_shared<StderrMessages>();
    ui::MessageService::setInstance(messages);
    try {
        return run(options, *messages);
    } catch (const ui::SilentAbort&) {
        return 2;   // a refused run: its message is out already
    } catch (const UsageError& e) {
        std::cerr << "est03-report: " << e.what() << "\n";
        return 2;
    } catch (const ConversionError& e) {
        std::cerr << "est03-report: invalid filter value: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "est03-report: " << errorText(e) << "\n";
        return 1;
    }
}
