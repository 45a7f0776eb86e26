// A listing of N rows (default 10^5, about 2 500 pages): pages per second for
// the layout and for the PDF, and the memory the page model takes per page.
#include <sys/resource.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/report/DataPipeline.h"
#include "platform/report/Paginator.h"
#include "platform/report/PdfExporter.h"

using namespace est03;
using namespace est03::report;

namespace {

// Rows made on the fly: 40 boxes per product, like a stock listing.
class ListingPipeline : public DataPipeline {
public:
    explicit ListingPipeline(long long rows) : m_rows(rows) {}
    void first() override { m_at = 0; }
    void next() override { ++m_at; }
    bool eof() const override { return m_at >= m_rows; }
    Variant value(const QString& field) const override
    {
        if (field == QLatin1String("PRODUTO"))
            return Variant::string("PRODUTO " + std::to_string(m_at / 40));
        if (field == QLatin1String("CAIXA"))
            return Variant::integer(static_cast<int>(100000 + m_at));
        if (field == QLatin1String("PESO"))
            return Variant::real(10 + (m_at % 997) * 0.013);
        return Variant::date(DateTime(46000 + static_cast<double>(m_at % 90)));
    }

private:
    long long m_rows;
    long long m_at = 0;
};

Component field(const char* name, double x, double w, const char* format = "")
{
    Component c;
    c.kind = Component::Kind::DataText;
    c.field = name;
    c.displayFormat = format;
    c.rect = QRectF(x, 0, w, 4);
    return c;
}

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const long long rows = argc > 1 ? std::atoll(argv[1]) : 100000;
    ListingPipeline data(rows);
    ReportDefinition report;
    report.pipeline = &data;
    Component title;
    title.kind = Component::Kind::Label;
    title.text = QStringLiteral("EST03 - Estoque Físico de Produto Acabado");
    title.rect = QRectF(0, 0, 140, 6);
    title.font.pointSize = 12;
    Component page;
    page.kind = Component::Kind::SystemValue;
    page.system = Component::System::PageNofM;
    page.text = QStringLiteral("Página %1 de %2");
    page.rect = QRectF(150, 0, 40, 6);
    report.pageHeader.height = 10;
    report.pageHeader.components = {title, page};
    Group product;
    product.field = QStringLiteral("PRODUTO");
    product.header.height = 5;
    product.header.components = {field("PRODUTO", 0, 100)};
    Component total;
    total.kind = Component::Kind::Calc;
    total.field = QStringLiteral("PESO");
    total.resetGroup = 0;
    total.displayFormat = QStringLiteral("#,0.000;-#,0.000");
    total.rect = QRectF(60, 0, 30, 4);
    product.footer.height = 5;
    product.footer.components = {total};
    report.groups.push_back(product);
    report.detail.height = 4;
    report.detail.components = {field("CAIXA", 10, 20, "#,0;-#,0"), field("DATA", 35, 20, "dd/mm/yyyy"),
                                field("PESO", 60, 30, "#,0.000;-#,0.000")};

    const long before = peakKb();
    auto t0 = std::chrono::steady_clock::now();
    const PageModel model = Paginator(report, FormatSettings::forLocale("pt_BR"), DateTime::now()).run();
    auto t1 = std::chrono::steady_clock::now();
    const long after = peakKb();
    const QString path = QStringLiteral("/tmp/est03-bench-report.pdf");
    PdfExporter::write(model, path);
    auto t2 = std::chrono::steady_clock::now();
    const double layout = std::chrono::duration<double>(t1 - t0).count();
    const double pdf = std::chrono::duration<double>(t2 - t1).count();
    const double pages = static_cast<double>(model.pages.size());
    std::printf("report listing: %lld rows, %zu pages\n", rows, model.pages.size());
    std::printf("  layout: %.2f s = %.0f pages/s\n", layout, pages / layout);
    std::printf("  PDF:    %.2f s = %.0f pages/s, file %.1f MiB\n", pdf, pages / pdf,
                static_cast<double>(QFile(path).size()) / (1024.0 * 1024.0));
    std::printf("  page model: %.1f KiB per page (peak RSS %ld -> %ld KiB)\n",
                static_cast<double>(after - before) / pages, before, after);
    QFile::remove(path);

    // The same rows as a spreadsheet converted to PDF by LibreOffice, for comparison.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        std::printf("  LibreOffice: not installed (scripts/bench installs it), comparison skipped\n");
        return 0;
    }
    QTemporaryDir dir;
    {
        QFile csv(dir.filePath(QStringLiteral("listing.csv")));
        if (!csv.open(QIODevice::WriteOnly))
            return 1;
        QTextStream out(&csv);
        out << "PRODUTO;CAIXA;DATA;PESO\n";
        for (data.first(); !data.eof(); data.next())
            out << QString::fromStdString(data.value(QStringLiteral("PRODUTO")).toString()) << ';'
                << data.value(QStringLiteral("CAIXA")).toInt64() << ';'
                << QString::fromStdString(data.value(QStringLiteral("DATA")).toString()) << ';'
                << QString::fromStdString(data.value(QStringLiteral("PESO")).toString()) << '\n';
    }
    QProcess lo;
    const auto t3 = std::chrono::steady_clock::now();
    lo.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                       QStringLiteral("--outdir"), dir.path(), dir.filePath(QStringLiteral("listing.csv"))});
    lo.waitForFinished(-1);
    const double loSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t3).count();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {dir.filePath(QStringLiteral("listing.pdf"))});
    info.waitForFinished(-1);
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const qsizetype at = text.indexOf(QStringLiteral("Pages:"));
    const int loPages = at < 0 ? 0 : text.mid(at + 6).trimmed().section('\n', 0, 0).toInt();
    std::printf("  LibreOffice CSV -> PDF: %.2f s for %d pages = %.0f pages/s (ours: %.0f pages/s end to end)\n",
                loSeconds, loPages, loPages / loSeconds, pages / (layout + pdf));
    return 0;
}
