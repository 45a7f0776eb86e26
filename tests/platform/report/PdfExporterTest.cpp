#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/report/Paginator.h"
#include "platform/report/PdfExporter.h"
#include "support/TablePipeline.h"

using namespace est03;
using namespace est03::report;

namespace {

std::string command(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

} // namespace

TEST(PdfExporter, WritesSearchableTextOnEveryPage)
{
    std::vector<test::TablePipeline::Row> rows;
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
    weight.displayFormat = QStringLiteral("#,0.000;-#,0.000");
    weight.rect = QRectF(30, 0, 30, 5);
    report.detail.components = {box, weight};

    const PageModel model = Paginator(report, FormatSettings::forLocale("pt_BR"), DateTime(46006.75)).run();
    QTemporaryDir dir;
    const QString path = dir.filePath("estoque.pdf");
    PdfExporter::write(model, path, QStringLiteral("EST03"));
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + ".part"));

    const std::string info = command("pdfinfo '" + path.toStdString() + "'");
    const size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), static_cast<int>(model.pages.size()));
    EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    const std::string text = command("pdftotext -layout '" + path.toStdString() + "' -");
    EXPECT_NE(text.find("Estoque Físico de Produto Acabado"), std::string::npos);
    EXPECT_NE(text.find("187,500"), std::string::npos);   // the last row, 150 x 1,25
    EXPECT_NE(text.find("Página " + std::to_string(model.pages.size()) + " de " + std::to_string(model.pages.size())),
              std::string::npos);
    // The text is embedded in Liberation Sans, not drawn as outlines.
    const std::string fonts = command("pdffonts '" + path.toStdString() + "'");
    EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
}

TEST(PdfExporter, AFailedWriteLeavesNoFile)
{
    PageModel model;
    model.pageSize = QSizeF(210, 297);
    model.pages.resize(1);
    EXPECT_THROW(PdfExporter::write(model, "/nonexistent-folder/estoque.pdf"), std::runtime_error);
    EXPECT_FALSE(QFile::exists("/nonexistent-folder/estoque.pdf"));
}
