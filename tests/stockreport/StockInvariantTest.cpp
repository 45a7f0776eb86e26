// Every stock report over a generated plant whose boxes carry production
// times and whose products spread over several rows of every grouping, on both
// backends: the grand total equals a count over the base tables, every
// analytic list holds exactly the boxes and kilos of its row, and the
// workbook's sheet of boxes holds exactly the boxes the report lists.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "export/OutputFile.h"
#include "stockreport/StockReportFiles.h"
#include "hostdb/DemoPlant.h"
#include "hostdb/HostDatabase.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/TestDatabase.h"
#include "platform/report/DataPipeline.h"
#include "platform/ui/MessageService.h"
#include "platform/variant/FormatSettings.h"
#include "stockreport/ReportRun.h"
#include "stockreport/StockQueries.h"
#include "stockreport/StockReport.h"
#include "support/CommandOutput.h"
#include "support/PageText.h"
#include "support/RecordingMessageService.h"
#include "support/StockRuns.h"

namespace est03 {
namespace {

using report::PageModel;
using report::Primitive;

// The boxes in stock of each kind, over the base tables. A carcass ('G') is
// in stock once released in and not out; a box ('E') while neither cancelled
// nor shipped. The slaughter classification keeps the carcass boxes and
// carcasses, the separation lot the boxes produced for one, the
// chamber-and-address report the boxes.
const char* const kBoxes = "L.TIPO = 'E' AND L.CANCELADO = 0 AND L.EXPEDIDO = 0";
const char* const kCarcasses = "L.TIPO = 'G' AND L.CANCELADO = 0 AND L.EXPEDIDO = 0 AND L.LIBERADO_ENTRADA = 1 "
                               "AND L.LIBERADO_SAIDA = 0";
const char* const kSeparated =
    "EXISTS (SELECT 1 FROM KERVA_PCP.PRODUCAO_AUTOMATICA PA, KERVA_PCP.PRE_ETIQUETA T, KERVA_PCP.LOTE_SEPARACAO S, "
    "KERVA_PCP.ITEM_TABELA_PCP IT, KERVA_VEN.ORDEM_VENDA OV, KERVA_PEC.DESTINO_ABATE D "
    "WHERE PA.ID_LOTE_ENTRADA = L.ID AND T.ID_PRE_ETIQUETA = PA.ID_PRE_ETIQUETA AND T.SEQUENCIAL_PRODUTO = "
    "L.SEQUENCIAL_PRODUTO AND S.ID_LOTE_SEPARACAO = T.ID_LOTE_SEPARACAO AND IT.ID_TABELA_PCP = T.ID_TABELA_PCP AND "
    "IT.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO AND OV.ID_ORDEM_VENDA = IT.ID_ORDEM_VENDA AND "
    "D.ID_DESTINO_ABATE = OV.ID_DESTINO_ABATE)";

std::string coverageOf(int grouping)
{
    const std::string boxes = kBoxes, carcasses = kCarcasses;
    switch (grouping) {
    case 11: return "(" + boxes + " AND L.TIPO_CLASSIFICACAO = 'CCO') OR (" + carcasses + ")";
    case 13: return "((" + boxes + ") OR (" + carcasses + ")) AND " + kSeparated;
    case 14: return boxes;
    default: return "(" + boxes + ") OR (" + carcasses + ")";
    }
}

const test::Family& grandTotalOf(int grouping)
{
    switch (grouping) {
    case 4: case 7: case 8: case 13: return test::kList;
    case 12: return test::kNomenclature;
    case 14: return test::kAddress;
    default: return test::kStockBlock;
    }
}

// The label numbers the lists print, in page order: right-aligned 7-point
// numbers in a list's label column.
std::vector<long long> printedLabels(const PageModel& model)
{
    std::vector<long long> labels;
    for (const report::Page& page : model.pages)
        for (const Primitive& p : page.items) {
            if (p.kind != Primitive::Kind::Text || p.font.pointSize != 7 || !(p.alignment & Qt::AlignRight))
                continue;
            if (std::abs(p.rect.width() - 26) > 0.01 && std::abs(p.rect.width() - 24) > 0.01)
                continue;
            bool ok = false;
            const long long n = p.text.toLongLong(&ok);
            if (ok)
                labels.push_back(n);
        }
    return labels;
}

// The summary's rows as the layout reads them, which the lists printed under
// them follow (a second run of the statement may order rows that tie on
// every printed key another way).
class RowRecorder : public report::DataPipeline {
public:
    struct Row {
        long long boxes;
        double kilos;
        double product;
        QString description;
    };
    explicit RowRecorder(report::DataPipeline& rows) : m_rows(rows) {}
    void first() override
    {
        m_read.clear();
        m_rows.first();
        take();
    }
    void next() override
    {
        m_rows.next();
        take();
    }
    bool eof() const override { return m_rows.eof(); }
    Variant value(const QString& field) const override { return m_rows.value(field); }
    const std::vector<Row>& read() const { return m_read; }

private:
    void take()
    {
        if (m_rows.eof())
            return;
        auto number = [this](const char* field) {
            const Variant v = value(QString::fromLatin1(field));
            return v.isEmptyOrNull() ? 0.0 : v.toDouble();
        };
        m_read.push_back({static_cast<long long>(number("CAIXAS")), number("PESO"), number("SEQUENCIAL_PRODUTO"),
                          QString::fromStdString(value(QStringLiteral("DESCRICAO_PRODUTO")).toString())});
    }

    report::DataPipeline& m_rows;
    std::vector<Row> m_read;
};

// One column of a worksheet, by the text of its head in the first row.
std::vector<long long> sheetColumn(const std::string& xml, const QString& head)
{
    QXmlStreamReader r(QByteArray::fromStdString(xml));
    QString column, cell;
    int row = 0;
    std::vector<long long> values;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("row"))
            row = r.attributes().value(QLatin1String("r")).toInt();
        else if (r.isStartElement() && r.name() == QLatin1String("c"))
            cell = r.attributes().value(QLatin1String("r")).toString().remove(QRegularExpression(QStringLiteral("[0-9]")));
        else if (r.isStartElement() && (r.name() == QLatin1String("t") || r.name() == QLatin1String("v"))) {
            const QString text = r.readElementText();
            if (row == 1 && text == head)
                column = cell;
            else if (row > 1 && cell == column)
                values.push_back(text.toLongLong());
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_FALSE(column.isEmpty()) << "no column " << head.toStdString();
    return values;
}

class StockInvariantTest : public ::testing::TestWithParam<std::tuple<test::Backend, int>> {
protected:
    StockInvariantTest() : database("Data_Base") {}

    void SetUp() override
    {
        if (std::get<0>(GetParam()) == test::Backend::Postgres && !test::postgresConninfo())
            GTEST_SKIP() << "no PostgreSQL test server";
        FormatSettings::setLibrary(FormatSettings::forLocale("pt_BR"));
        hostdb::HostDatabase::installPackages();
        conn.emplace(std::get<0>(GetParam()));
        hostdb::HostDatabase::createSchema(**conn);
        hostdb::DemoOptions options;
        options.items = 1000;
        options.seed = 26;
        hostdb::DemoPlant::generate(**conn, options);
        database.attachHandle(conn->handle());
        // Boxes of one product and day with two validities, and the separated
        // boxes on two days in two lots, so those keys split a product's day too.
        for (const char* sql :
             {"UPDATE KERVA_PCP.LOTE_ENTRADA SET DATA_VALIDADE = DATA_VALIDADE + 30 WHERE MOD(ID, 5) = 0",
              "UPDATE KERVA_PCP.LOTE_ENTRADA SET DATA_PRODUCAO = TRUNC(SYSDATE) - 2 - MOD(ID, 2) + MOD(ID, 7) / 10 "
              "WHERE ID IN (SELECT ID_LOTE_ENTRADA FROM KERVA_PCP.PRODUCAO_AUTOMATICA)",
              "UPDATE KERVA_PCP.PRE_ETIQUETA SET ID_LOTE_SEPARACAO = 1 + MOD(ID_PRE_ETIQUETA, 2)"}) {
            db::Query update(&database);
            update.setSqlText(sql);
            update.execSql();
        }
        messages = test::RecordingMessageService::install();
        db::Query q(&database);
        q.setSqlText("SELECT NUMERO_CAIXA, PESO FROM KERVA_PCP.LOTE_ENTRADA");
        for (q.open(); !q.eof(); q.next())
            weights[q.field(0).asInteger()] = q.field(1).asFloat();
    }

    void TearDown() override
    {
        ui::MessageService::setInstance(nullptr);
        if (conn)
            database.detachHandle();
    }

    std::pair<long long, double> counted(int grouping)
    {
        db::Query q(&database);
        q.setSqlText("SELECT COUNT(*), NVL(SUM(L.PESO), 0) FROM KERVA_PCP.LOTE_ENTRADA L WHERE " + coverageOf(grouping));
        q.open();
        return {q.field(0).asInteger(), q.field(1).asFloat()};
    }

    std::optional<test::TestConnection> conn;
    db::Database database;
    std::map<long long, double> weights;   // by label number
    std::shared_ptr<test::RecordingMessageService> messages;
};

INSTANTIATE_TEST_SUITE_P(Groupings, StockInvariantTest,
                         ::testing::Combine(::testing::Values(test::Backend::Sqlite, test::Backend::Postgres),
                                            ::testing::Range(0, 16)),
                         [](const auto& info) {
                             return std::string(test::backendName(std::get<0>(info.param))) + "_"
                                 + std::to_string(std::get<1>(info.param));
                         });

TEST_P(StockInvariantTest, EveryReportHoldsEachBoxInStockOnceUnderItsOwnRow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString workbook = dir.filePath("estoque.xlsx");
    const int grouping = std::get<1>(GetParam());
    const auto [boxes, kilos] = counted(grouping);
    ASSERT_GT(boxes, 0);
    {
        for (int mode : test::kRunModes) {
            const std::string where = "grouping " + std::to_string(grouping) + ", mode " + std::to_string(mode);
            SCOPED_TRACE(where);
            test::FixedRun run(grouping, mode);
            StockReport* report = run.prepare();
            ASSERT_NE(report, nullptr);
            report::ReportDefinition& definition = report->definition();
            report::DataPipeline* rows = definition.pipeline;
            RowRecorder recorder(*rows);
            definition.pipeline = &recorder;
            const PageModel pages = report->pages();
            definition.pipeline = rows;

            const test::Family& family = grandTotalOf(grouping);
            const std::vector<double> total = test::lineAfter(pages, family.caption);
            ASSERT_GT(total.size(), family.kilos);
            EXPECT_EQ(total[family.boxes], boxes) << where << ": printed against counted boxes";
            EXPECT_NEAR(total[family.kilos], kilos, 1e-6) << where << ": printed against counted kilos";

            if (mode == 1 || report->labelLists().empty())
                continue;
            // The lists, read from the pages, cut in the summary's order by each row's box count.
            const std::vector<long long> labels = printedLabels(pages);
            EXPECT_EQ(static_cast<long long>(labels.size()), boxes) << where << ": labels listed against boxes";
            EXPECT_EQ(std::set<long long>(labels.begin(), labels.end()).size(), labels.size())
                << where << ": a label listed twice";
            size_t next = 0;
            int rowNumber = 0, productsOverRows = 0;
            std::map<double, int> rowsOfProduct;
            for (const RowRecorder::Row& row : recorder.read()) {
                if (next > labels.size())
                    break;
                double listed = 0;
                const size_t end = std::min(labels.size(), next + static_cast<size_t>(row.boxes));
                for (; next < end; ++next)
                    listed += weights.at(labels[next]);
                ASSERT_NEAR(listed, row.kilos, 1e-6)
                    << where << ", row " << rowNumber << " (" << row.description.toStdString() << "): list " << listed
                    << " kg, row " << row.boxes << " boxes " << row.kilos << " kg";
                if (++rowsOfProduct[row.product] == 2)
                    ++productsOverRows;
                ++rowNumber;
            }
            EXPECT_EQ(next, labels.size()) << where << ": labels listed under no row";
            // The plant spreads a product over several rows, where the list must narrow to its row.
            if (grouping == 3 || grouping == 7 || grouping == 11 || grouping == 12 || grouping == 13) {
                EXPECT_GT(productsOverRows, 0) << where;
            }

            {
                OutputFile out(workbook);
                StockReportFiles::xlsx(*report, out, true);
                out.commit();
            }
            std::vector<long long> sheet = sheetColumn(
                test::commandOutput("unzip -p '" + workbook.toStdString() + "' xl/worksheets/sheet2.xml"),
                QStringLiteral("Etiqueta"));
            std::vector<long long> listedSorted = labels;
            std::sort(sheet.begin(), sheet.end());
            std::sort(listedSorted.begin(), listedSorted.end());
            EXPECT_EQ(sheet, listedSorted) << where << ": the workbook's boxes against the report's";
        }
    }
}

} // namespace
} // namespace est03
