// Every grouping, synthetic, analytic and with the addressed boxes apart, on a
// generated plant: the workbook and the CSV say what the printed report says.
// The PDF is read back with pdftotext as a person reads it; the workbook's
// total rows carry the same captions and figures in the same order, its group
// rows the texts the group headers print, its heads the page's heads; the box
// sheet holds each box once; the CSV holds a line per row (per box where the
// report lists them), texts trimmed.
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

#include "export/OutputFile.h"
#include "stockreport/ReportRun.h"
#include "stockreport/StockReport.h"
#include "stockreport/StockReportFiles.h"
#include "support/DemoPlantFixture.h"
#include "support/PdfText.h"
#include "support/SheetRows.h"
#include "support/StockRuns.h"

namespace est03 {
namespace {

// A total row: its caption and its figures in column order, as fixed-point texts.
using Total = std::pair<QString, QStringList>;

QString fixed(double v)
{
    return QString::number(v, 'f', 3);
}

// A figure as the page prints it ("1.234,500") as a number, if it is one.
std::optional<double> printedNumber(QString text)
{
    if (!text.contains(QRegularExpression(QStringLiteral("^-?[0-9.]+(,[0-9]+)?$"))))
        return std::nullopt;
    return text.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// The total lines of the PDF's text: a caption, then figures only.
std::vector<Total> pdfTotals(const QString& text, std::vector<QString> captions)
{
    std::sort(captions.begin(), captions.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    std::vector<Total> totals;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        for (const QString& caption : captions) {
            if (!line.startsWith(caption + QLatin1Char(' ')))
                continue;
            QStringList figures;
            bool all = true;
            for (const QString& token : line.mid(caption.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (const auto n = printedNumber(token))
                    figures << fixed(*n);
                else
                    all = false;
            if (all && !figures.isEmpty())
                totals.push_back({caption, figures});
            break;
        }
    }
    return totals;
}

bool isCaption(const std::vector<QString>& captions, const QString& text)
{
    return std::find(captions.begin(), captions.end(), text) != captions.end();
}

// A text without its blanks: a memo in a group header wraps where the sheet's cell does not.
QString words(const QString& text)
{
    return text.simplified().remove(QLatin1Char(' '));
}

// A group row of the sheet against the page's lines: the page cuts a long
// text short ("CONTRATO ATACADÃO CE…") and a memo to its box, the sheet does not.
bool printedOnPage(const QStringList& pageLines, const QString& row)
{
    for (const QString& line : pageLines) {
        QStringList parts = line.split(QStringLiteral("…"));
        for (QString& p : parts)
            p = QRegularExpression::escape(p);
        if (line.size() > 3 && QRegularExpression(QStringLiteral("^") + parts.join(QStringLiteral(".*"))).match(row).hasMatch())
            return true;
    }
    return false;
}

class ReportFilesTest : public test::DemoPlantFixture, public ::testing::WithParamInterface<int> {
protected:
    ReportFilesTest() : DemoPlantFixture(300, 11) {}
};

INSTANTIATE_TEST_SUITE_P(Groupings, ReportFilesTest, ::testing::Range(0, 16));

TEST_P(ReportFilesTest, TheWorkbookAndTheCsvSayWhatThePageSays)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("r.pdf"), xlsx = dir.filePath("r.xlsx"), csv = dir.filePath("r.csv");
    const int grouping = GetParam();
    for (const int mode : test::kRunModes) {
        const std::string where = "grouping " + std::to_string(grouping) + ", mode " + std::to_string(mode);
        SCOPED_TRACE(where);
        test::FixedRun run(grouping, mode);
        StockReport* report = run.prepare();
        ASSERT_NE(report, nullptr);
        const bool lists = !report->labelLists().empty();
        StockReportFiles::Written written;
        for (const QString& path : {pdf, xlsx, csv}) {
            OutputFile out(path);
            if (path == pdf)
                StockReportFiles::pdf(*report, out, {});
            else if (path == xlsx)
                StockReportFiles::xlsx(*report, out, true);
            else
                written = StockReportFiles::csv(*report, out);
            out.commit();
        }
        if (written.totals.rows == 0)
            continue;   // an empty report prints no totals to compare
        const StockModel& model = report->model();
        std::vector<QString> captions = {model.grandTotal};
        for (const StockModel::Level& l : model.levels)
            if (!l.totalCaption.isEmpty())
                captions.push_back(l.totalCaption);
        const QString page = QString::fromStdString(test::pdfText(pdf, "-layout"));
        const QString pageWords = words(page);
        QStringList pageLines;
        for (const QString& line : page.split(QLatin1Char('\n')))
            pageLines << words(line);

        // The workbook's totals, group rows and heads against the page's.
        std::vector<Total> sheetTotals;
        const std::vector<test::SheetRow> stock = test::sheetRows(xlsx, 1);
        ASSERT_GT(stock.size(), 2u);
        for (const test::SheetRow& row : stock) {
            const auto caption = std::find_if(row.cells.begin(), row.cells.end(), [&](const auto& c) {
                return !c.second.number && isCaption(captions, c.second.text);
            });
            if (caption != row.cells.end() && row.number > 2) {
                QStringList figures;
                for (const auto& [col, cell] : row.cells) {
                    if (col == caption->first)
                        continue;
                    EXPECT_TRUE(cell.number) << where << ": a total's cell holds text: " << cell.text.toStdString();
                    EXPECT_GT(col, caption->first) << where << ": a figure left of its caption";
                    figures << fixed(cell.text.toDouble());
                }
                sheetTotals.push_back({caption->second.text, figures});
            } else if (row.cells.size() == 1 && !row.cells.begin()->second.number) {
                // A head or a group row, as the page prints it.
                EXPECT_TRUE(printedOnPage(pageLines, words(row.cells.begin()->second.text)))
                    << where << ": " << row.cells.begin()->second.text.toStdString();
            }
        }
        for (const auto& [col, cell] : stock[1].cells)
            EXPECT_TRUE(pageWords.contains(words(cell.text))) << where << ": head " << cell.text.toStdString();
        const std::vector<Total> printed = pdfTotals(page, captions);
        ASSERT_FALSE(printed.empty()) << where << page.left(3000).toStdString();
        EXPECT_EQ(sheetTotals, printed) << where;

        // The boxes, each once.
        if (lists) {
            const std::vector<test::SheetRow> boxes = test::sheetRows(xlsx, 2);
            int label = -1;
            for (const auto& [col, cell] : boxes.front().cells)
                if (cell.text == QLatin1String("Etiqueta"))
                    label = col;
            ASSERT_GE(label, 0);
            std::set<QString> labels;
            std::set<QString> heads;
            for (const auto& [col, cell] : boxes.front().cells)
                EXPECT_TRUE(heads.insert(cell.text).second) << where << ": head twice: " << cell.text.toStdString();
            for (size_t i = 1; i < boxes.size(); ++i)
                EXPECT_TRUE(labels.insert(boxes[i].cells.at(label).text).second) << where << ": a box twice";
            EXPECT_EQ(static_cast<long long>(labels.size()), written.totals.boxes) << where;
        }

        // The CSV: a line per row, or per box where the report lists them; texts trimmed.
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size() - 1, lists ? written.totals.boxes : written.totals.rows) << where;
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains(QRegularExpression(QStringLiteral("(^|,)\"?\\s|\\s\"?(,|$)"))))
                << where << ": an untrimmed text: " << line.toStdString();
    }
}

} // namespace
} // namespace est03
