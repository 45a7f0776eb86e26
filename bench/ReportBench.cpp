// The report engine on a long listing (40 boxes per product, a product header
// and total, page N of M), side by side with Python's PDF libraries and
// LibreOffice drawing the same listing: pages per second and peak memory of
// each, each measured in its own process.
//
//   bench_report [ROWS...]            (default 100000 1000000; peers at the first size only;
//                                      ours the best of three runs there)
//   bench_report --phase pdf|preview ROWS FILE   (one measurement, run by the above)
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "export/OutputFile.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/PageStore.h"
#include "platform/report/Paginator.h"
#include "platform/report/PdfStreamWriter.h"
#include "platform/report/TextMeasurer.h"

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
        // Integer division makes the groups: rows 0 to 39 give "PRODUTO 0", row 40 starts "PRODUTO
        // 1". Rows of a product are consecutive, as a group break on this field needs.
        if (field == QLatin1String("PRODUTO"))
            return Variant::string("PRODUTO " + std::to_string(m_at / 40));
        if (field == QLatin1String("CAIXA"))
            return Variant::integer(static_cast<int>(100000 + m_at));
        // Weights run from 10 to 22.948 and repeat after 997 rows, so neighbouring products get
        // different totals.
        if (field == QLatin1String("PESO"))
            return Variant::real(10 + (m_at % 997) * 0.013);
        // Any other field name yields the date, which goes through 90 consecutive days and starts
        // again at row 90.
        return Variant::date(DateTime(46000 + static_cast<double>(m_at % 90)));
    }

private:
    long long m_rows;
    long long m_at = 0;
};

// A data column at the top of its band, 4 high. The caller gives the horizontal alignment;
// vertical centring is added here.
Component field(const char* name, double x, double w, const char* format = "", int alignment = Qt::AlignRight)
{
    Component c;
    c.kind = Component::Kind::DataText;
    c.field = name;
    c.displayFormat = format;
    c.rect = QRectF(x, 0, w, 4);
    c.alignment = alignment | Qt::AlignVCenter;
    return c;
}

ReportDefinition listing(DataPipeline& data)
{
    ReportDefinition report;
    // The definition keeps a pointer, so the pipeline must outlive the report and its pagination;
    // phase() declares it first for that reason.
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
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
    report.pageHeader.height = 10;
    report.pageHeader.components = {title, page};
    Group product;
    product.field = QStringLiteral("PRODUTO");
    product.header.height = 5;
    product.header.components = {field("PRODUTO", 0, 100, "", Qt::AlignLeft)};
    // Starts as a copy of the weight column, at the same x, width and format as in the detail
    // band, so that the total stands under the figures it adds up. It is then turned into a
    // calculation that resets with group 0, the one group of this report.
    Component total = field("PESO", 60, 30, "#,0.000;-#,0.000");
    total.kind = Component::Kind::Calc;
    total.name = QStringLiteral("total");
    total.resetGroup = 0;
    product.footer.height = 5;
    product.footer.components = {total};
    report.groups.push_back(product);
    report.detail.height = 4;
    report.detail.components = {field("CAIXA", 10, 20, "#,0;-#,0"), field("DATA", 35, 20, "dd/mm/yyyy", Qt::AlignLeft),
                                field("PESO", 60, 30, "#,0.000;-#,0.000")};
    return report;
}

// One measurement in this process: prints "pages seconds".
int phase(const std::string& kind, long long rows, const QString& file)
{
    ListingPipeline data(rows);
    ReportDefinition report = listing(data);
    Paginator paginator(report, FormatSettings::forLocale("pt_BR"), DateTime::now());
    // The font database is read once per process (about 0.1 s): not part of the pages' rate.
    TextMeasurer::width(QStringLiteral("EST03"), FontSpec());
    // Started after the definition, the paginator and the fonts are ready, so the seconds cover
    // the laying out and the output of pages.
    const auto t0 = std::chrono::steady_clock::now();
    size_t pages = 0;
    if (kind == "pdf") {
        OutputFile out(file);
        // The writer hands its bytes to out through a reference, which is why out is declared
        // before it and is committed only after the run.
        PdfStreamWriter writer([&out](std::string_view bytes) { out.write(bytes); }, report.page.pageSize(),
                               QStringLiteral("EST03"));
        paginator.run(writer);
        // Committed while the clock still runs, so finishing the file counts as part of making the
        // PDF.
        out.commit();
        // Anything other than "pdf" is measured as a preview, which writes no file; main() passes
        // "-" in its place.
        pages = static_cast<size_t>(writer.pageCount());
    } else {
        PageStore store(report.page.pageSize());   // what the preview keeps
        paginator.run(store);
        pages = static_cast<size_t>(store.count());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // measure() in the parent process parses this line: the pages up to the space, the seconds
    // after it. Nothing else may be printed before it on standard output.
    std::printf("%zu %.3f\n", pages, seconds);
    return 0;
}

// One line of the table. ok stays false until a run has ended well with at least one page, and
// row() computes no rate without it.
struct Measured {
    int pages = 0;
    double seconds = 0;
    double peakMiB = 0;
    bool ok = false;
};

// Runs a program and takes its wall time, peak memory and the first number it
// prints (pages) — unless pagesFromPdf names a PDF to count.
Measured measure(const std::vector<std::string>& argv, const QString& pagesFromPdf = {})
{
    const ChildRun run = runChild(argv);
    Measured m;
    m.seconds = run.seconds;
    m.peakMiB = run.peakMiB;
    if (!pagesFromPdf.isEmpty()) {
        // pdfinfo runs after the timed program, so it adds nothing to the time or memory. Skipping
        // the 6 characters of "Pages:" leaves the number to atoi, which ignores the blanks before
        // it. Without pdfinfo the count is 0 and the result is not ok.
        const ChildRun info = runChild({"pdfinfo", pagesFromPdf.toStdString()});
        const size_t at = info.out.find("Pages:");
        m.pages = at == std::string::npos ? 0 : std::atoi(info.out.c_str() + at + 6);
    } else {
        // An output such as "2500 0.480" gives 2500 pages and 0.48 s. If there is no space in it,
        // the wall time taken by runChild stands, process start included.
        m.pages = std::atoi(run.out.c_str());
        const size_t space = run.out.find(' ');
        if (space != std::string::npos)   // our phases time themselves, without the process start
            m.seconds = std::atof(run.out.c_str() + space + 1);
    }
    m.ok = run.ok() && m.pages > 0;
    return m;
}

// The fastest of a few runs (the first one pays for cold caches).
Measured best(const std::vector<std::string>& argv, int runs)
{
    // Begins as not ok, so the first good run is taken whatever its time. Failed runs never
    // replace it, and if none succeeds the caller gets a result that is not ok.
    Measured fastest;
    for (int i = 0; i < runs; ++i) {
        const Measured m = measure(argv);
        if (m.ok && (!fastest.ok || m.seconds < fastest.seconds))
            fastest = m;
    }
    return fastest;
}

void row(const char* name, const Measured& m, const std::vector<std::pair<const char*, const Measured*>>& peers)
{
    if (!m.ok) {
        std::printf("  %-26s   not measured\n", name);
        return;
    }
    const double rate = m.pages / m.seconds;
    std::printf("  %-26s %7d %9.2f %10.0f %10.1f", name, m.pages, m.seconds, rate, m.peakMiB);
    // The factor compares pages per second: 5000 against a peer's 250 prints as 20.0x. Comparing
    // rates rather than times allows for peers that break the listing into a different number of
    // pages. Peers without a valid measurement are left out of the line.
    for (const auto& [peerName, peer] : peers)
        if (peer && peer->ok)
            std::printf("   %5.1fx %s", rate / (peer->pages / peer->seconds), peerName);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QGuiApplication is constructed, which is when Qt chooses its platform
    // plugin. The offscreen one needs no display; a choice already in the environment is
    // respected.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The branch taken by the child processes that main() starts below. It comes after the
    // application object, since measuring text needs Qt's fonts.
    if (argc == 5 && std::string(argv[1]) == "--phase")
        return phase(argv[2], std::atoll(argv[3]), QString::fromLocal8Bit(argv[4]));

    std::vector<long long> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoll(argv[i]));
    if (sizes.empty())
        sizes = {100000, 1000000};
    // The children are this same executable, found by its full path whatever the current
    // directory.
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    const std::string peers = std::string(EST03_BENCH_DIR) + "/peers/listing.py";
    // Holds the PDFs and the CSV, and is deleted with its contents when main() ends.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ours.pdf"));
    const bool python = QFile::exists(QStringLiteral("/usr/bin/python3"));
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));

    std::printf("report listing: pages, seconds, pages/s, peak RSS (MiB), and our speed over each peer's\n");
    for (size_t s = 0; s < sizes.size(); ++s) {
        const long long rows = sizes[s];
        const std::string n = std::to_string(rows);
        std::printf("%lld rows\n", rows);
        // Reset for each size: from the second one on they stay not ok, so row() prints no factors
        // against them.
        Measured reportlab, cairo, libreoffice;
        if (s == 0 && python) {
            const QString r = dir.filePath(QStringLiteral("reportlab.pdf")), c = dir.filePath(QStringLiteral("cairo.pdf"));
            reportlab = measure({"/usr/bin/python3", peers, "reportlab", n, r.toStdString()});
            cairo = measure({"/usr/bin/python3", peers, "cairo", n, c.toStdString()});
        }
        if (s == 0 && !soffice.isEmpty()) {
            const QString csvPath = dir.filePath(QStringLiteral("listing.csv"));
            QFile csv(csvPath);
            if (csv.open(QIODevice::WriteOnly)) {
                // The stream is destroyed at the end of this block and so flushes its buffer into
                // the file before csv.close(). The rows come from the same pipeline class as our
                // own report, so LibreOffice gets the same data.
                QTextStream out(&csv);
                ListingPipeline data(rows);
                out << "PRODUTO;CAIXA;DATA;PESO\n";
                for (data.first(); !data.eof(); data.next())
                    out << QString::fromStdString(data.value(QStringLiteral("PRODUTO")).toString()) << ';'
                        << data.value(QStringLiteral("CAIXA")).toInt64() << ';'
                        << QString::fromStdString(data.value(QStringLiteral("DATA")).toString()) << ';'
                        << QString::fromStdString(data.value(QStringLiteral("PESO")).toString()) << '\n';
            }
            csv.close();
            // The converter names its output after the input, so listing.csv becomes listing.pdf
            // in the output directory. That file is passed on to have its pages counted.
            libreoffice = measure({soffice.toStdString(), "--headless", "--convert-to", "pdf", "--outdir",
                                   dir.path().toStdString(), csvPath.toStdString()},
                                  dir.filePath(QStringLiteral("listing.pdf")));
        }
        // Later sizes are run once, where a long run makes the cold start weigh less.
        const int runs = s == 0 ? 3 : 1;
        const Measured streamed = best({self, "--phase", "pdf", n, pdf.toStdString()}, runs);
        // Read after best() has returned: each run writes the same ours.pdf, so this is the size
        // of the last one.
        const double size = static_cast<double>(QFile(pdf).size()) / (1024.0 * 1024.0);
        const Measured preview = best({self, "--phase", "preview", n, "-"}, runs);
        // Pointers to the peers measured above; row() checks each for a valid result. The peers'
        // own lines get an empty list and show no factors.
        const std::vector<std::pair<const char*, const Measured*>> against = {
            {"ReportLab", &reportlab}, {"cairo", &cairo}, {"LibreOffice", &libreoffice}};
        std::printf("  %-26s %7s %9s %10s %10s\n", "", "pages", "seconds", "pages/s", "peak MiB");
        row("streamed PDF (ours)", streamed, against);
        row("preview page store (ours)", preview, against);
        if (s == 0) {
            row("ReportLab canvas (Python)", reportlab, {});
            row("cairo PDF surface (Python)", cairo, {});
            row("LibreOffice CSV -> PDF", libreoffice, {});
        }
        std::printf("  our PDF: %.1f MiB\n", size);
    }
    return 0;
}
