/*
 * Writes PDFs into a temporary folder and judges them from outside, by what pdfinfo and pdffonts
 * report and by the text extracted from them. The report tests feed table rows into a
 * ReportDefinition, let Paginator lay it out and compare the PDF with the PageModel of the same
 * layout. Output goes either through PdfExporter::write, which takes a finished PageModel, or
 * through PdfStreamWriter, which Paginator fills as it runs and whose bytes go to an OutputFile.
 * Layout lengths are millimetres, so positions read back from a PDF are compared in points.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "platform/report/Paginator.h"
#include "export/OutputFile.h"
#include "export/PdfExporter.h"
#include "platform/report/PdfStreamWriter.h"
#include "support/CommandOutput.h"
#include "support/TablePipeline.h"
#include "support/PdfText.h"

using namespace est03;
using namespace est03::report;

namespace {

using test::commandOutput;

} // namespace

TEST(PdfExporter, WritesSearchableTextOnEveryPage)
{
    std::vector<test::TablePipeline::Row> rows;
    // 150 rows of 5 mm make 750 mm, more than two A4 pages of 297 mm can hold, so the title and
    // page number have to repeat.
    for (int i = 1; i <= 150; ++i)
        rows.push_back({{"CAIXA", Variant::integer(i)}, {"PESO", Variant::real(i * 1.25)}});
    test::TablePipeline data(rows);
    ReportDefinition report;
    report.pipeline = &data;
    report.pageHeader.height = 12;
    Component title;
    title.kind = Component::Kind::Label;
    title.text = QStringLiteral("Estoque Físico de Produto Acabado");
    title.rect = QRectF(0, 0, 150, 6);
    title.font.pointSize = 12;
    title.font.bold = true;
    Component page;
    page.kind = Component::Kind::SystemValue;
    page.system = Component::System::PageNofM;
    page.text = QStringLiteral("Página %1 de %2");
    page.rect = QRectF(150, 0, 40, 6);
    report.pageHeader.components = {title, page};
    report.detail.height = 5;
    Component box;
    box.kind = Component::Kind::DataText;
    box.field = QStringLiteral("CAIXA");
    box.rect = QRectF(0, 0, 20, 5);
    Component weight = box;
    weight.field = QStringLiteral("PESO");
    // The dot in the pattern prints as the decimal separator of the pt_BR settings, so 187.5 comes
    // out as 187,500.
    weight.displayFormat = QStringLiteral("#,0.000;-#,0.000");
    weight.rect = QRectF(30, 0, 30, 5);
    report.detail.components = {box, weight};

    const PageModel model = Paginator(report, FormatSettings::forLocale("pt_BR"), DateTime(46006.75)).run();
    QTemporaryDir dir;
    const QString path = dir.filePath("estoque.pdf");
    PdfExporter::write(model, path, QStringLiteral("EST03"));
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + ".part"));

    const std::string info = commandOutput("pdfinfo '" + path.toStdString() + "'");
    const size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // The offset 6 skips "Pages:"; stoi then passes over the padding and stops after the digits.
    // The assertion above must end the test first, since npos + 6 wraps round to 5 and would read
    // unrelated text.
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), static_cast<int>(model.pages.size()));
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    const std::string text = test::pdfText(path, "-layout");
    EXPECT_NE(text.find("Estoque Físico de Produto Acabado"), std::string::npos);
    EXPECT_NE(text.find("187,500"), std::string::npos);   // the last row, 150 x 1,25
    EXPECT_NE(text.find("Página " + std::to_string(model.pages.size()) + " de " + std::to_string(model.pages.size())),
              std::string::npos);
    // The text is embedded in Liberation Sans, not drawn as outlines.
    const std::string fonts = commandOutput("pdffonts '" + path.toStdString() + "'");
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
}

TEST(PdfExporter, AFailedWriteLeavesNoFile)
{
    PageModel model;
    model.pageSize = QSizeF(210, 297);
    // One blank page is enough here, as the test is about a path whose folder does not exist.
    model.pages.resize(1);
    EXPECT_THROW(PdfExporter::write(model, "/nonexistent-folder/estoque.pdf"), std::runtime_error);
    EXPECT_FALSE(QFile::exists("/nonexistent-folder/estoque.pdf"));
}

TEST(PdfStreamWriter, StreamsPagesWithTheCountOfTheirOwnNumbering)
{
    // Two product lines, each numbered from 1, each with its own count.
    std::vector<test::TablePipeline::Row> rows;
    // The rows of a line stay together, so LINHA changes once: 130 boxes under BOVINOS, then 70
    // under SUINOS.
    for (const char* line : {"BOVINOS", "SUINOS"})
        for (int i = 1; i <= (line[0] == 'B' ? 130 : 70); ++i)
            rows.push_back({{"LINHA", Variant::string(line)}, {"CAIXA", Variant::integer(i)}});
    test::TablePipeline data(rows);
    ReportDefinition report;
    report.pipeline = &data;
    report.pageHeader.height = 8;
    Component page;
    page.kind = Component::Kind::SystemValue;
    page.system = Component::System::PageNofM;
    page.name = "pagina";
    page.text = QStringLiteral("Página %1 de %2");
    page.rect = QRectF(140, 0, 50, 5);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
    report.pageHeader.components = {page};
    Group line;
    line.field = "LINHA";
    // Numbering restarts with each LINHA value and %2 counts that line's pages alone, a figure
    // known only once the line's last page is laid out.
    line.resetPageNumber = true;
    line.header.height = 6;
    Component name;
    name.kind = Component::Kind::DataText;
    name.field = "LINHA";
    name.rect = QRectF(0, 0, 60, 5);
    line.header.components = {name};
    report.groups.push_back(line);
    report.detail.height = 5;
    Component box = name;
    box.field = "CAIXA";
    report.detail.components = {box};

    QTemporaryDir dir;
    const QString path = dir.filePath("linhas.pdf");
    OutputFile out(path);
    // The callback holds a reference to out, so out is declared first and outlives the writer.
    PdfStreamWriter writer([&out](std::string_view bytes) { out.write(bytes); }, report.page.pageSize(),
                           QStringLiteral("Linhas"));
    Paginator(report, FormatSettings::forLocale("pt_BR"), DateTime(46006.75)).run(writer);
    EXPECT_FALSE(QFile::exists(path));   // nothing under the name until it is committed
    out.commit();
    ASSERT_TRUE(QFile::exists(path));
    // The counts as the in-memory layout has them, page by page.
    const PageModel model = Paginator(report, FormatSettings::forLocale("pt_BR"), DateTime(46006.75)).run();
    ASSERT_EQ(writer.pageCount(), static_cast<int>(model.pages.size()));
    ASSERT_GE(model.pages.size(), 3u);
    for (size_t i = 0; i < model.pages.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        // -f and -l limit the extraction to one page, counted from 1, hence i + 1. The first item
        // of a model page is its page number, the sole component of the page header.
        const std::string text = test::pdfText(path, "-f " + n + " -l " + n);
        EXPECT_NE(text.find(model.pages[i].items.front().text.toStdString()), std::string::npos)
            << "page " << n << ": " << text;
    }
    EXPECT_EQ(model.pages.front().items.front().text, "Página 1 de 3");   // 130 boxes of 5 mm: 3 pages
    // 70 boxes of 5 mm need 350 mm, more than one A4 page, so the second line ends on its own page
    // 2.
    EXPECT_EQ(model.pages.back().items.front().text, "Página 2 de 2");
    const std::string fonts = commandOutput("pdffonts '" + path.toStdString() + "'");
    EXPECT_NE(fonts.find("yes yes"), std::string::npos) << fonts;   // embedded, a subset
}

TEST(PdfStreamWriter, WrapsAMemoIntoItsWidth)
{
    PageModel model;
    model.pageSize = QSizeF(210, 297);
    Page page;
    Primitive memo;
    memo.rect = QRectF(10, 10, 40, 30);
    memo.text = QStringLiteral("1234, 2468, 3690, 1111, 2222, 3333, 4444, 5555, 6666, 7777, 8888, 9999");
    memo.alignment = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    page.items.push_back(memo);
    model.pages.push_back(page);
    QTemporaryDir dir;
    const QString path = dir.filePath("memo.pdf");
    PdfExporter::write(model, path);
    const std::string text = test::pdfText(path, "-raw");
    // Every number is there, on more than one line, none cut.
    for (const char* n : {"1234,", "5555,", "9999"})
        EXPECT_NE(text.find(n), std::string::npos) << text;
    EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 3) << text;
    const std::string boxes = test::pdfText(path, "-bbox");
    size_t at = 0;
    while ((at = boxes.find("xMax=\"", at)) != std::string::npos) {
        // Moves past xMax=" so that stod starts at the number and the next find does not meet the
        // same match again.
        at += 6;
        // The right edge lies 50 mm from the left of the page: 50 * 72 / 25.4 is 141.7 points,
        // plus one point of tolerance.
        EXPECT_LE(std::stod(boxes.substr(at)), (10 + 40) * 72 / 25.4 + 1) << "a word past the memo's width";
    }
}
