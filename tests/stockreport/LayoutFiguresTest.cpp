// Every stock layout at plant scale: rows that hold a product's largest
// figures and totals that reach 10^6 boxes, 10^7 pieces and 10^8 kg. Each
// figure must read apart from its neighbours, on the laid-out page and in
// the PDF as pdftotext reads it.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/report/DataPipeline.h"
#include "platform/report/Paginator.h"
#include "export/PdfExporter.h"
#include "platform/variant/FormatSettings.h"
#include "stockreport/FilterState.h"
#include "stockreport/StockQueries.h"
#include "stockreport/layouts/HeaderFill.h"
#include "stockreport/layouts/LayoutBuilder.h"
#include "stockreport/layouts/StockLayouts.h"
#include "support/CommandOutput.h"
#include "support/PageCheck.h"
#include "support/PdfText.h"

namespace est03 {
namespace {

// Rows of one group, each at a product's largest figures: 10^5 boxes, 10^6
// pieces, 10^7 kg (a decade less where an extra column splits the product by
// day or origin, with ten times the rows); the totals over them reach the
// plant's. The description is one of the demo plant's longest.
class PlantScaleRows : public report::DataPipeline {
public:
    explicit PlantScaleRows(const StockLayout& layout) : m_scale(layout.extraColumns.empty() ? 1 : 0.1) {}

    void first() override { m_at = 0; }
    void next() override { ++m_at; }
    bool eof() const override { return m_at >= static_cast<int>(10 / m_scale + 0.5); }
    Variant value(const QString& field) const override
    {
        if (eof())
            return Variant::null();
        // The totals the address query delivers itself.
        if (field.startsWith(QLatin1String("TOTAL_")))
            return Variant::real(field.contains(QLatin1String("CAIXA"))        ? 1e6
                                 : field.contains(QLatin1String("QUANTIDADE")) ? 1e7
                                 : field.contains(QLatin1String("PESO"))       ? 1e8
                                                                               : 100);
        if (field.startsWith(QLatin1String("CAIXAS")))
            return Variant::real(1e5 * m_scale);
        if (field.startsWith(QLatin1String("QTDE_NAO")) || field.startsWith(QLatin1String("QTDE_END"))
            || field.startsWith(QLatin1String("QUANTIDADE")) || field.startsWith(QLatin1String("QTD_PC")))
            return Variant::real(1e6 * m_scale);
        if (field.startsWith(QLatin1String("PESO")))
            return Variant::real(1e7 * m_scale);
        if (field == QLatin1String("DESCRICAO_PRODUTO"))
            return Variant::oleStr("CONTRA FILÉ CONGELADO");
        if (field == QLatin1String("MEDIA"))
            return Variant::real(100);
        if (field == QLatin1String("QTDE_DIAS") || field == QLatin1String("DIAS_VALIDADE"))
            return Variant::real(365);
        if (field.startsWith(QLatin1String("DATA_")))
            return Variant::date(DateTime::fromDate(2026, 12, 15));
        if (field == QLatin1String("NUMERO_CAIXA"))
            return Variant::real(1000000 + m_at);
        return Variant::oleStr("1");   // every group key and caption: one group
    }

private:
    double m_scale;
    int m_at = 0;
};

// The layout as a run of the grouping prints it, its header filled from the panel's defaults.
report::PageModel layOut(const StockLayout& layout, PlantScaleRows& rows, const FilterState& filters)
{
    report::ReportDefinition report;
    LayoutBuilder::build(report, layout, &rows, {});
    HeaderFill::install(report, layout, filters, {});
    report::Paginator paginator(report, FormatSettings::library(), DateTime::fromDate(2026, 12, 15));
    return paginator.run({});
}

class LayoutFiguresTest : public ::testing::Test {
protected:
    void SetUp() override { FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR")); }
};

} // namespace

TEST_F(LayoutFiguresTest, EveryFigureReadsApartAtPlantScale)
{
    for (const StockGrouping& grouping : StockQueries::groupings())
        for (const int type : {0, 1}) {
            const StockLayout& layout = StockLayouts::find(grouping.reportFor(type));
            SCOPED_TRACE(std::string(layout.report) + " for grouping " + std::to_string(grouping.index)
                         + (type == 0 ? " analytic" : " synthetic"));
            FilterState filters;
            filters.cmbQuebra = grouping.index;
            filters.rgTipoRelatorio = type;
            PlantScaleRows rows(layout);
            const report::PageModel model = layOut(layout, rows, filters);
            ASSERT_FALSE(model.pages.empty());
            const QStringList faults = test::PageCheck::faults(model);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            // The grand total reached the plant's kilos.
            QStringList last;
            for (const report::Primitive& p : model.pages.back().items)
                last << p.text;
            EXPECT_TRUE(last.contains(QStringLiteral("100.000.000,000"))) << last.join(QLatin1Char('|')).toStdString();
        }
}

TEST_F(LayoutFiguresTest, TheGrandTotalLineReadsAsNineFiguresInThePdf)
{
    const StockLayout& layout = StockLayouts::find("ppReport_Linha");
    PlantScaleRows rows(layout);
    const FilterState filters;
    const report::PageModel model = layOut(layout, rows, filters);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("linha.pdf"));
    PdfExporter::write(model, pdf);
    const QString text =
        QString::fromStdString(test::pdfText(pdf, "-layout"));
    const QRegularExpression totalLine(QStringLiteral("Total Geral(.*)"));
    const QRegularExpressionMatch line = totalLine.match(text);
    ASSERT_TRUE(line.hasMatch()) << text.toStdString();
    const QStringList words = line.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList block = {QStringLiteral("1.000.000"), QStringLiteral("10.000.000"),
                               QStringLiteral("100.000.000,000")};
    EXPECT_EQ(words.join(QLatin1Char('|')).toStdString(), (block + block + block).join(QLatin1Char('|')).toStdString())
        << line.captured(0).toStdString();
}

} // namespace est03
