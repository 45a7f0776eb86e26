/*
 * Checks how a report definition and its rows become pages of positioned texts. The fixture holds
 * a table of two product lines and a report over it; a test changes either one, calls run() and
 * reads the texts, rectangles and outline of the resulting model. Changes must come before run(),
 * which paginates what it finds at that moment. Positions are millimetres from the page's top left
 * corner, and numbers are compared as printed in the pt_BR format. One test at a lower level
 * checks the processor state after text is measured.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/report/Components.h"
#include "platform/report/Paginator.h"
#include "platform/report/TextMeasurer.h"
#include "support/PageText.h"
#include "support/TablePipeline.h"
#include "support/VectorState.h"

using namespace est03;
using namespace est03::report;

namespace {

// A label showing its own name, or a field's value, 4 mm high.
Component text(const QString& name, double x, double y, double w, const QString& field = {},
               const QString& format = {})
{
    // A label's caption is also its name, so a callback can look it up with Band::find() by the
    // words it prints.
    return field.isEmpty() ? make::label(name, {x, y, w, 4}, name) : make::dataText(name, {x, y, w, 4}, field, format);
}

// resetGroup is the index of the group at whose start the total begins again: 0 for the product
// line, 1 for a group nested in it, -1 for a total that runs over all rows. The component stands
// at x = 100, so a caller with a narrow column has to replace its rect.
Component calc(const QString& name, const QString& field, int resetGroup, Component::CalcKind kind,
               const QString& format)
{
    Component c = make::dataText(name, {100, 0, 30, 4}, field, format);
    c.kind = Component::Kind::Calc;
    c.resetGroup = resetGroup;
    c.calc = kind;
    return c;
}

Component system(const QString& name, Component::System s, const QString& pattern = {})
{
    return make::system(name, {150, 0, 40, 4}, s, {}, Qt::AlignLeft, pattern);
}

// Weights of boxes of two product lines.
std::vector<test::TablePipeline::Row> rows(int firstLine, int secondLine = -1)
{
    std::vector<test::TablePipeline::Row> out;
    // Only a negative secondLine means "as many as the first"; 0 would leave the second line out.
    for (const auto& [line, count] : {std::pair("BOVINOS", firstLine), std::pair("MIÚDOS", secondLine < 0 ? firstLine : secondLine)})
        for (int i = 1; i <= count; ++i)
            out.push_back({{"LINHA", Variant::string(line)},
                           {"CAIXA", Variant::integer(i)},
                           {"PESO", Variant::real(1000.5 + i)}});
    return out;
}

// The report points at the data member beside it, so a copied Fixture would go on reading the
// original's rows. Assigning a new TablePipeline to data keeps the address, so the report then
// reads the new rows without being told.
struct Fixture {
    test::TablePipeline data;
    ReportDefinition report;

    explicit Fixture(int perLine, int secondLine = -1) : data(rows(perLine, secondLine))
    {
        report.pipeline = &data;
        // On 297 mm of A4 the margins take 20, the page header 10 and the page footer 8, which
        // leaves 259 mm for the other bands, from y = 20 to y = 279. A line of n boxes takes 6 +
        // 5n + 6 of them, 162 mm for 30 boxes.
        report.page.marginTop = report.page.marginBottom = 10;
        report.pageHeader.height = 10;
        // %1 takes the page's number and %2 the count of pages.
        report.pageHeader.components = {text("Estoque", 0, 0, 50),
                                        system("pagina", Component::System::PageNofM, "Página %1 de %2")};
        report.pageFooter.height = 8;
        report.pageFooter.components = {system("impresso", Component::System::PrintDateTime)};
        Group g;
        g.field = "LINHA";
        g.header.height = 6;
        g.header.components = {text("linha", 0, 0, 60, "LINHA")};
        g.footer.height = 6;
        // The order of these components matters: the nested group test reaches the weight total as
        // components[2], and the grand total as components[1] of the summary.
        g.footer.components = {text("Total da linha", 0, 0, 40), text("linha_rodape", 40, 0, 40, "LINHA"),
                               calc("peso_linha", "PESO", 0, Component::CalcKind::Sum, "#,0.000;-#,0.000"),
                               calc("caixas_linha", "CAIXA", 0, Component::CalcKind::Count, "#,0;-#,0")};
        report.groups.push_back(std::move(g));
        report.detail.height = 5;
        report.detail.components = {text("caixa", 0, 0, 20, "CAIXA", "#,0;-#,0"),
                                    text("peso", 100, 0, 30, "PESO", "#,0.000;-#,0.000")};
        report.summary.height = 6;
        report.summary.components = {text("Total geral", 0, 0, 40),
                                     calc("peso_total", "PESO", -1, Component::CalcKind::Sum, "#,0.000;-#,0.000")};
    }

    PageModel run()
    {
        // A fixed print time keeps the footer's text the same on every run: day 46006 is
        // 15/12/2025 and .75 of a day is 18:00. Each call makes its own Paginator, so a test can
        // run one report twice.
        Paginator p(report, FormatSettings::forLocale("pt_BR"), DateTime(46006.75));
        return p.run();
    }
};

using test::textsOf;

// Compares whole texts: "1" does not match "Página 1 de 1", so a box can be looked up by its bare
// number.
bool has(const Page& page, const QString& t)
{
    const QStringList all = textsOf(page);
    return std::find(all.begin(), all.end(), t) != all.end();
}

// Gives the first match in the order of the page's items, or null. The pointer leads into the
// page, so the model must outlive it.
const Primitive* find(const Page& page, const QString& t)
{
    for (const Primitive& p : page.items)
        if (p.text == t)
            return &p;
    return nullptr;
}

} // namespace

TEST(Paginator, GroupBreaksTotalsAndSummaryOnOnePage)
{
    Fixture f(3);
    const PageModel m = f.run();
    ASSERT_EQ(m.pages.size(), 1u);
    const QStringList expected = {
        "Estoque", "Página 1 de 1", "BOVINOS", "1", "1.001,500", "2", "1.002,500", "3", "1.003,500",
        "Total da linha", "BOVINOS", "3.007,500", "3", "MIÚDOS", "1", "1.001,500", "2", "1.002,500", "3",
        "1.003,500", "Total da linha", "MIÚDOS", "3.007,500", "3", "Total geral", "6.015,000", "15/12/2025 18:00"};
    EXPECT_EQ(textsOf(m.pages[0]), expected);
    // Bands stack from the top margin: header 10 mm, group header 6 mm, then the first row.
    EXPECT_DOUBLE_EQ(find(m.pages[0], "1")->rect.y(), 10 + 10 + 6);
    // The footer sits at the bottom of the page.
    EXPECT_DOUBLE_EQ(find(m.pages[0], "15/12/2025 18:00")->rect.y(), 297 - 10 - 8);
    // One outline entry for each group that starts, showing the group's value.
    ASSERT_EQ(m.outline.size(), 2u);
    EXPECT_EQ(m.outline[1].text, "MIÚDOS");
}

// How many pages there are depends on where the last row lands, yet the first page must already
// show the final count, so the text is checked on each page. A line weighs 60 × 1000.5 + 1830 =
// 61860, and the two together 123720.
TEST(Paginator, LongListingsBreakPagesAndCountThem)
{
    Fixture f(60);   // 120 rows of 5 mm on pages with room for about 50
    const PageModel m = f.run();
    ASSERT_GE(m.pages.size(), 3u);
    const QString last = QString::number(m.pages.size());
    for (const Page& p : m.pages) {
        EXPECT_TRUE(has(p, QStringLiteral("Página %1 de %2").arg(p.number).arg(last)));
        EXPECT_TRUE(has(p, QStringLiteral("15/12/2025 18:00")));
        for (const Primitive& item : p.items)
            EXPECT_LE(item.rect.bottom(), 297 - 10 + 1e-9);   // nothing below the bottom margin
    }
    EXPECT_TRUE(has(m.pages.back(), QStringLiteral("Total geral")));
    // Two lines of 60 boxes weighing 1000,5 + i kg.
    EXPECT_TRUE(has(m.pages.back(), QStringLiteral("123.720,000")));
}

TEST(Paginator, NewPageAndPageNumberRestartPerGroup)
{
    Fixture f(60);
    f.report.groups[0].newPage = true;
    f.report.groups[0].resetPageNumber = true;
    const PageModel m = f.run();
    // Each line starts on its own page, numbered from 1, "de" counting its own pages.
    ASSERT_EQ(m.outline.size(), 2u);
    // Outline pages count from 1 through the whole report, while Page::number starts again with
    // each line; hence the outline's number less 1 is the index.
    const Page& second = m.pages[static_cast<size_t>(m.outline[1].page - 1)];
    EXPECT_EQ(second.number, 1);
    EXPECT_TRUE(has(second, QStringLiteral("MIÚDOS")));
    // The pages before the second line's first one all belong to the first line, so this is its
    // page count, and the remaining pages are the second line's. In the last check a single arg()
    // fills both %1, since the last page's number equals its line's count.
    const int linePages = m.outline[1].page - 1;
    EXPECT_TRUE(has(m.pages[0], QStringLiteral("Página 1 de %1").arg(linePages)));
    EXPECT_TRUE(has(m.pages.back(),
                    QStringLiteral("Página %1 de %1").arg(static_cast<int>(m.pages.size()) - linePages)));
}

TEST(Paginator, BeforePrintSetsCaptionsAndVisibility)
{
    Fixture f(2);
    int calls = 0;
    // Two lines of two rows make four calls. The detail band belongs to no group, hence level -1.
    // The context must carry the row about to print, or the weight of the wrong box would vanish.
    f.report.detail.beforePrint = [&](Band& band, const PrintContext& context) {
        ++calls;
        EXPECT_EQ(context.page, 1);
        EXPECT_EQ(context.groupLevel, -1);
        band.find("peso")->visible = context.row->value("CAIXA").toInt64() != 2;   // the row it prints
    };
    // -2 is neither a group's index nor the -1 of a band without a group, so a callback that did
    // not run cannot pass for one that did.
    int footerLevel = -2;
    f.report.groups[0].footer.beforePrint = [&](Band&, const PrintContext& context) { footerLevel = context.groupLevel; };
    f.report.summary.beforePrint = [](Band& band, const PrintContext&) { band.find("Total geral")->text = "Soma"; };
    const PageModel m = f.run();
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(footerLevel, 0);
    EXPECT_FALSE(has(m.pages[0], QStringLiteral("1.002,500")));
    EXPECT_TRUE(has(m.pages[0], QStringLiteral("Soma")));
}

TEST(Paginator, KeepsAGroupHeaderWithItsFirstRow)
{
    // 46 boxes end the first line at 20 + 6 + 230 + 6 = 262 mm. The 17 mm left on the page would
    // hold the next header, but not the 242 mm of its whole group.
    Fixture f(46);
    f.report.groups[0].keepTogether = true;
    const PageModel m = f.run();
    // No page ends with a group header alone.
    for (const Page& p : m.pages) {
        const QStringList all = textsOf(p);
        const auto footerText = std::find(all.begin(), all.end(), QStringLiteral("15/12/2025 18:00"));
        // The page footer comes last on a page, so the text before it ends the body; this check
        // keeps the step back inside the list. The line's name also prints in its footer, but
        // totals follow it there, so a name in last place means a header.
        ASSERT_NE(footerText, all.begin());
        EXPECT_NE(*(footerText - 1), QStringLiteral("MIÚDOS"));
    }
}

TEST(Paginator, MovesAGroupThatWouldBreakToTheNextPageWhole)
{
    // Without keepTogether the second line starts at 182 mm on page 1 and breaks. With it, 162 mm
    // do not fit in the 97 that are left, so the group goes to page 2.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        Fixture f(30);   // a line takes 162 mm of the 259 mm a page holds
        f.report.groups[0].keepTogether = keep;
        const PageModel m = f.run();
        ASSERT_EQ(m.pages.size(), 2u);
        EXPECT_EQ(has(m.pages[0], QStringLiteral("MIÚDOS")), !keep);
        // Each page carries the groups that start on it (a moved group on the page it moved to),
        // so a viewer can list them as the pages come.
        std::vector<OutlineNode> carried;
        for (const Page& page : m.pages)
            for (const OutlineNode& node : page.outline) {
                EXPECT_EQ(node.page, page.absoluteNumber) << node.text.toStdString();
                carried.push_back(node);
            }
        // Laid end to end, the pages' own outlines must equal the report's, entry by entry. An
        // entry left on the page its group moved away from would show up here.
        ASSERT_EQ(carried.size(), m.outline.size());
        for (size_t i = 0; i < carried.size(); ++i)
            EXPECT_EQ(std::pair(carried[i].text, carried[i].page), std::pair(m.outline[i].text, m.outline[i].page));
        if (!keep)
            continue;
        // The whole second line on page 2, from the top, with its total and numbering.
        const Primitive* header = find(m.pages[1], QStringLiteral("MIÚDOS"));
        ASSERT_NE(header, nullptr);
        // 20 mm is the top margin plus the page header, the highest place a group can have.
        EXPECT_NEAR(header->rect.top(), 20.0, 1e-6);
        int rowsOnSecond = 0;
        // Picks out the weights of the rows: they end in ",500" and stand at x = 100 plus the left
        // margin. The line's total stands there too, but 30 × 1000.5 + 465 = 30480 ends in ",000".
        for (const Primitive& p : m.pages[1].items)
            rowsOnSecond += p.text.endsWith(QStringLiteral(",500")) && p.rect.left() > 100 && p.rect.left() < 120;
        EXPECT_EQ(rowsOnSecond, 30);
        EXPECT_TRUE(has(m.pages[1], QStringLiteral("Página 2 de 2")));
        EXPECT_TRUE(has(m.pages[0], QStringLiteral("Página 1 de 2")));
        ASSERT_EQ(m.outline.size(), 2u);
        EXPECT_EQ(m.outline[1].page, 2);
        // Nothing was left behind or doubled.
        for (const Page& page : m.pages) {
            const QStringList all = textsOf(page);
            EXPECT_EQ(std::count(all.begin(), all.end(), QStringLiteral("Total da linha")), 1);
        }
    }
}

// The page header, page footer and summary do not depend on there being rows, and a sum over none
// prints as 0,000, not as an empty text.
TEST(Paginator, EmptyDataGivesOnePageWithTheFrame)
{
    Fixture f(0);
    const PageModel m = f.run();
    ASSERT_EQ(m.pages.size(), 1u);
    EXPECT_TRUE(has(m.pages[0], QStringLiteral("Total geral")));
    EXPECT_TRUE(has(m.pages[0], QStringLiteral("0,000")));
}

TEST(Paginator, CancelledGenerationStops)
{
    Fixture f(200);
    Paginator p(f.report, FormatSettings::forLocale("pt_BR"), DateTime(46006.75));
    // The callback is given a page count, and its false ends the run with an exception, so the
    // caller gets no half-built model. Here it lets one page pass and stops at the second.
    EXPECT_THROW(p.run([](int pages) { return pages < 2; }), GenerationCancelled);
}

TEST(Paginator, StretchingMemosGrowTheirBand)
{
    Fixture f(2);
    Component memo;
    memo.kind = Component::Kind::DataMemo;
    memo.name = "obs";
    memo.field = "OBS";
    memo.stretch = true;
    memo.rect = QRectF(30, 0, 40, 4);
    f.report.detail.components.push_back(memo);
    std::vector<test::TablePipeline::Row> data = rows(2);
    // Only this row has a value for the memo. It mixes runs of 40, 50 and 149 letters with
    // ordinary words, so the wrapping meets both unbroken runs and short words.
    data[0]["OBS"] = Variant::string(std::string(40, 'x') + " " + std::string(200, 'y').replace(50, 1, " ")
                                     + " palavras que não cabem numa linha só de quarenta milímetros");
    f.data = test::TablePipeline(data);
    const PageModel m = f.run();
    const Page& page = m.pages[0];
    const double first = find(page, "1")->rect.y();
    // The second row of the group starts below the whole memo of the first.
    const Primitive* obs = nullptr;
    for (const Primitive& p : page.items)
        if (p.text.startsWith("xxxx"))
            obs = &p;
    ASSERT_NE(obs, nullptr);
    EXPECT_GT(obs->rect.height(), 8.0);
    EXPECT_TRUE(obs->alignment & Qt::TextWordWrap);
    // The memo starts at the top of the band and is taller than the band's 5 mm, so the band takes
    // exactly the memo's height, with nothing added.
    EXPECT_NEAR(find(page, "2")->rect.y(), first + obs->rect.height(), 1e-9);
}

TEST(Paginator, DynamicPageHeaderPushesTheRowsDown)
{
    Fixture f(1);
    Component filters;
    filters.kind = Component::Kind::Memo;
    filters.name = "filtros";
    filters.stretch = true;
    // The memo begins where the header's designed 10 mm end, so the header grows by the whole
    // memo: its bottom is the top margin of 10, the offset of 10 and the wrapped height.
    filters.rect = QRectF(0, 10, 190, 4);
    filters.text = "Linha: <Todas>\nCâmara: <Todas>\nContrato: <Todos>\nPeríodo: 01/11/2026 a 30/11/2026";
    f.report.pageHeader.components.push_back(filters);
    const PageModel m = f.run();
    const double headerBottom = 10 + 10 + TextMeasurer::wrappedHeight(filters.text, filters.font, 190);
    // The text has four lines, so a measurement that ignored the line breaks would fall short of
    // 2.5 mm for each.
    EXPECT_GT(headerBottom, 10 + 10 + 4 * 2.5);
    EXPECT_NEAR(find(m.pages[0], "BOVINOS")->rect.y(), headerBottom, 1e-9);
}

// The boxes fill the grid row by row. Counting from 0, box 5 is in column 1 of row 1, so it stands
// 30 mm to the right of box 1 and 4 mm below it. Places are worked out from the first box each
// time, so an error that grows from cell to cell would be seen.
TEST(Paginator, SubReportFillsColumnsLeftToRightWithoutDrift)
{
    Fixture f(1);
    std::vector<test::TablePipeline::Row> boxes;
    for (int i = 1; i <= 7; ++i)
        boxes.push_back({{"NUM", Variant::integer(900 + i)}});
    test::TablePipeline boxData(boxes);
    auto sub = std::make_shared<SubReport>();
    sub->pipeline = &boxData;
    sub->columns = 3;
    sub->columnWidth = 30;
    sub->columnHeader.height = 4;
    sub->columnHeader.components = {text("Caixa", 0, 0, 25)};
    sub->detail.height = 4;
    sub->detail.components = {text("num", 0, 0, 25, "NUM")};
    Component holder;
    holder.kind = Component::Kind::SubReport;
    // The height of 0 leaves the list to make its own room, and y = 5 puts it right under the 5 mm
    // of the row's own texts.
    holder.rect = QRectF(20, 5, 90, 0);
    holder.subReport = sub;
    f.report.detail.components.push_back(holder);

    const PageModel m = f.run();
    const Page& page = m.pages[0];
    const Primitive* first = find(page, "901");
    ASSERT_NE(first, nullptr);
    const double left = first->rect.x();
    const double top = first->rect.y();
    for (int i = 1; i <= 7; ++i) {
        const Primitive* p = find(page, QString::number(900 + i));
        ASSERT_NE(p, nullptr) << i;
        EXPECT_DOUBLE_EQ(p->rect.x(), left + ((i - 1) % 3) * 30);
        EXPECT_DOUBLE_EQ(p->rect.y(), top + ((i - 1) / 3) * 4);
    }
    int heads = 0;
    for (const Primitive& p : page.items)
        heads += p.text == "Caixa" ? 1 : 0;
    EXPECT_EQ(heads, 6);   // one per column, for each of the two rows of the outer report
    // The next row of the outer report starts below the three grid rows.
    const Primitive* secondBox = nullptr;
    for (const Primitive& p : page.items)
        if (p.text == "1" && p.rect.y() > top)
            secondBox = &p;
    ASSERT_NE(secondBox, nullptr);
    EXPECT_GE(secondBox->rect.y(), top + 3 * 4 - 1e-9);
}

namespace {

// Seven boxes of another pipeline, in three columns, with a running count per box and a total under them.
std::shared_ptr<SubReport> boxList(test::TablePipeline& boxData)
{
    // The sub-report keeps only the address of the pipeline, so boxData has to live until the last
    // run() of the report that holds it.
    auto sub = std::make_shared<SubReport>();
    sub->pipeline = &boxData;
    sub->columns = 3;
    sub->columnWidth = 40;
    sub->detail.height = 4;
    sub->detail.components = {text("num", 0, 0, 20, "NUM"),
                              calc("ordem", "NUM", -1, Component::CalcKind::Count, "#,0;-#,0")};
    // calc() puts its component at x = 100, outside a column of 40 mm; this moves it beside the
    // box number.
    sub->detail.components.back().rect = QRectF(20, 0, 15, 4);
    sub->summary.height = 4;
    sub->summary.components = {text("Caixas:", 0, 0, 20), calc("caixas", "NUM", -1, Component::CalcKind::Count, "0")};
    sub->summary.components.back().rect = QRectF(20, 0, 15, 4);
    return sub;
}

// Seven boxes, 901 to 907.
std::vector<test::TablePipeline::Row> boxRows()
{
    // The test:: is needed: inside this function the plain name would find the function itself,
    // which takes no arguments.
    return test::boxRows(7, QStringLiteral("NUM"), 901);
}

// The width of 120 mm is that of boxList()'s three columns of 40, and y counts from the top of the
// band that holds the list.
Component holding(std::shared_ptr<SubReport> sub, double y)
{
    Component holder;
    holder.kind = Component::Kind::SubReport;
    holder.name = "lista";
    holder.rect = QRectF(20, y, 120, 0);
    holder.subReport = std::move(sub);
    return holder;
}

} // namespace

// The counts follow the list's rows, not the outer ones, and start again with each outer row. The
// "3" can come only from the running count beside the third box, which shows that the count really
// runs instead of giving the final 7 everywhere.
TEST(Paginator, TotalsOfASubReportCountItsOwnRows)
{
    Fixture f(1);
    test::TablePipeline boxData(boxRows());
    f.report.detail.components.push_back(holding(boxList(boxData), 5));
    const PageModel m = f.run();
    const Page& page = m.pages[0];
    // A running count beside each box, and seven under the list, for each outer row.
    const Primitive* seventh = find(page, "907");
    ASSERT_NE(seventh, nullptr);
    int sevens = 0;
    for (const Primitive& p : page.items)
        sevens += p.text == "7" ? 1 : 0;
    EXPECT_EQ(sevens, 4);   // the 7th box's count and the list's total, twice
    EXPECT_TRUE(has(page, "3"));
}

TEST(Paginator, ASubReportInAFooterReadsItsOwnRows)
{
    Fixture f(1);
    test::TablePipeline boxData(boxRows());
    // The list begins at 6 mm, just under the footer's own texts. NUM exists only in the list's
    // rows, so the numbers cannot come from the outer row.
    f.report.groups[0].footer.components.push_back(holding(boxList(boxData), 6));
    const PageModel m = f.run();
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(has(m.pages[0], QString::number(900 + i))) << i;
}

// The summary prints when the rows are used up, and must still show the fields of the last one:
// "MIÚDOS" in the memo and a ticked box.
TEST(Paginator, FootersShowMemoCheckBoxAndImageFieldsOfTheLastRow)
{
    Fixture f(2);
    for (auto& r : f.data.rows())
        r["BLOQUEADO"] = Variant::boolean(true);
    Component memo = make::dataText("linha_memo", {0, 0, 60, 4}, "LINHA");
    memo.kind = Component::Kind::DataMemo;
    Component check = make::dataText("bloqueado", {70, 0, 4, 4}, "BLOQUEADO");
    check.kind = Component::Kind::CheckBox;
    f.report.summary.components.push_back(memo);
    f.report.summary.components.push_back(check);
    const PageModel m = f.run();
    const Page& page = m.pages.back();
    const Primitive* shown = nullptr;
    const Primitive* box = nullptr;
    for (const Primitive& p : page.items) {
        // The same name also prints in the group's header and footer, so the word wrap flag is
        // used to tell the memo apart.
        if (p.kind == Primitive::Kind::Text && p.text == "MIÚDOS" && (p.alignment & Qt::TextWordWrap))
            shown = &p;
        if (p.kind == Primitive::Kind::CheckBox)
            box = &p;
    }
    EXPECT_NE(shown, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->checked);
}

// A break inside the group calls for a reprinted, marked header on page 2. Once the whole group
// starts on that page it continues nothing, so that header must be gone, along with the room it
// took.
TEST(Paginator, AMovedGroupLeavesTheHeaderReprintedOverItsBreakBehind)
{
    Fixture f(30);
    Group& g = f.report.groups[0];
    g.keepTogether = true;
    g.reprintHeader = true;
    // Names the header's component that shows where the header is reprinted and stays hidden where
    // the group starts.
    g.continuedName = "continua";
    g.header.components.push_back(make::label("continua", {70, 0, 40, 4}, "(continuação)"));
    const PageModel m = f.run();
    ASSERT_EQ(m.pages.size(), 2u);
    EXPECT_FALSE(has(m.pages[0], "MIÚDOS"));
    const QStringList second = textsOf(m.pages[1]);
    EXPECT_EQ(std::count(second.begin(), second.end(), QStringLiteral("MIÚDOS")), 2);   // header and footer
    EXPECT_FALSE(has(m.pages[1], "(continuação)"));
    // Nothing overprints: the group's part from page 1 and the rest of it laid one under the other
    // (the left-hand texts; the fixture's footer puts its two totals in one place).
    std::vector<Primitive> items;
    std::copy_if(m.pages[1].items.begin(), m.pages[1].items.end(), std::back_inserter(items),
                 [](const Primitive& p) { return p.rect.left() < 100; });
    // Each pair is compared once. Texts side by side share a height and stacked ones share a
    // width, so only an overlap in both counts, and 1e-6 lets neighbours touch despite rounding.
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j)
            EXPECT_FALSE(items[i].rect.intersected(items[j].rect).height() > 1e-6
                         && items[i].rect.intersected(items[j].rect).width() > 1e-6)
                << items[i].text.toStdString() << " / " << items[j].text.toStdString();
}

// With its header and footer the second line needs 6 + 300 + 6 = 312 mm. No page holds that, so
// moving it would gain nothing, and keepTogether gives way to a normal break.
TEST(Paginator, AKeptGroupLongerThanAPageStartsWhereItIs)
{
    Fixture f(10, 60);   // the second line takes 300 mm of the 259 mm a page holds
    f.report.groups[0].keepTogether = true;
    const PageModel m = f.run();
    ASSERT_EQ(m.pages.size(), 2u);
    EXPECT_TRUE(has(m.pages[0], "MIÚDOS"));
    EXPECT_EQ(m.outline[1].page, 1);
    // The page holds as many of its rows as fit: the first line ends at 82 mm, the second's
    // header at 88 mm, then rows of 5 mm down to 279 mm.
    int rowsOnFirst = 0;
    for (const Primitive& p : m.pages[0].items)
        rowsOnFirst += p.text.endsWith(QStringLiteral(",500")) && p.rect.left() > 100 && p.rect.left() < 120;
    // From 88 to 279 mm there are 191 mm, room for 38 rows of 5 mm; the other 22 go to page 2.
    EXPECT_EQ(rowsOnFirst, 10 + 38);
}

// The memo makes the page header taller, so the first group starts lower than the usual 20 mm.
// That place must still count as the top of a page, or the group would be moved off and leave the
// header alone on the sheet.
TEST(Paginator, AGroupStartingUnderAStretchedHeaderIsNotMovedOff)
{
    Fixture f(60);   // each line longer than a page
    Component filters;
    filters.kind = Component::Kind::Memo;
    filters.name = "filtros";
    filters.stretch = true;
    filters.rect = QRectF(0, 10, 190, 4);
    filters.text = "SIF: 1234, 2468\nEspécie: PRD, TRF\nMix: <Todos>\nLotes: 501, 502, 503";
    f.report.pageHeader.components.push_back(filters);
    f.report.groups[0].keepTogether = true;
    const PageModel m = f.run();
    // The first line starts on page 1, under the header, and breaks normally: no page holds only the header.
    EXPECT_TRUE(has(m.pages[0], "BOVINOS"));
    // With these sizes a page holds the first box of a line, a line's total or the grand total, so
    // one with none of the three has lost its content.
    for (const Page& p : m.pages)
        EXPECT_TRUE(has(p, "1") || has(p, "Total geral") || has(p, "Total da linha")) << p.absoluteNumber;
}

// push_back can move the vector's storage, so a reference to a component held across the callback
// would dangle. The running count sits in the same band and has to keep its value through 60 such
// changes.
TEST(Paginator, CallbacksMayChangeABandsComponents)
{
    Fixture f(30);
    int row = 0;
    // Every row adds a component to the detail band, which holds a running count.
    f.report.detail.components.push_back(calc("linha_n", "CAIXA", -1, Component::CalcKind::Count, "0"));
    f.report.detail.beforePrint = [&row](Band& b, const PrintContext&) {
        b.components.push_back(make::label("marca" + QString::number(++row), {150, 0, 10, 4}, "*"));
    };
    const PageModel m = f.run();
    bool sixty = false;
    for (const Page& p : m.pages)
        sixty = sixty || has(p, "60");
    EXPECT_TRUE(sixty);   // the count of the last of the 60 rows
    const Page& last = m.pages.back();
    EXPECT_TRUE(has(last, "60.960,000"));   // 2 × (30 × 1 000,5 + 1 + 2 + … + 30)
}

// Page 1 has room for (279 - 26) / 5, that is 50 rows, so the last 10 boxes of the first line run
// on to page 2 under a reprinted header. The marker must show there and not on page 1, where the
// line starts.
TEST(Paginator, AGroupRunningOntoANewPageReprintsItsHeaderMarkedContinued)
{
    Fixture f(60);
    Group& g = f.report.groups[0];
    g.reprintHeader = true;
    g.continuedName = "continua";
    g.header.components.push_back(make::label("continua", {70, 0, 40, 4}, "(continuação)"));
    const PageModel m = f.run();
    ASSERT_GE(m.pages.size(), 3u);
    EXPECT_TRUE(has(m.pages[0], "BOVINOS"));
    EXPECT_FALSE(has(m.pages[0], "(continuação)"));
    EXPECT_TRUE(has(m.pages[1], "BOVINOS"));
    EXPECT_TRUE(has(m.pages[1], "(continuação)"));
    // The reprinted header sits right under the page header, above the page's first box.
    const Primitive* header = find(m.pages[1], "(continuação)");
    for (const Primitive& p : m.pages[1].items)
        if (p.rect.x() < 30 && p.text == "31") {
            EXPECT_GT(p.rect.y(), header->rect.y());
        }
}

TEST(Paginator, AverageTotals)
{
    Fixture f(30);
    f.report.groups[0].footer.components.push_back(
        calc("media_linha", "PESO", 0, Component::CalcKind::Average, "#,0.000;-#,0.000"));
    const PageModel m = f.run();
    int averages = 0;
    for (const Page& p : m.pages)
        for (const Primitive& item : p.items)
            averages += item.text == "1.016,000" ? 1 : 0;   // (1 001,5 + … + 1 030,5) / 30
    EXPECT_EQ(averages, 2);   // one per line
}

// Measuring hashes the text; the code that places the next component must
// not run with the vector registers' upper halves left in use by the hash.
TEST(TextMeasurer, ReturnsWithTheVectorRegistersUpperHalvesClear)
{
    if (!test::canObserveVectorState())
        GTEST_SKIP() << "the processor does not report its vector register state";
    // More than 32 bytes is more than one 256-bit register holds, so a hash that works in such
    // registers has reason to use them.
    const QString caption = QStringLiteral("Total Câmara: a caption longer than thirty-two bytes");
    const FontSpec font;
    // The first pass measures the caption and the second finds it already cached; the registers
    // must be clear on return either way.
    for (const char* pass : {"measured", "from the cache"}) {
        test::dirtyUpperHalves();
        EXPECT_GT(TextMeasurer::width(caption, font), 0);
        EXPECT_FALSE(test::upperHalvesInUse()) << "width, " << pass;
        // Marked as in use again, since the first call has left them clear and a clear state would
        // then say nothing about the second.
        test::dirtyUpperHalves();
        EXPECT_GT(TextMeasurer::wrappedHeight(caption, font, 20), 4);
        EXPECT_FALSE(test::upperHalvesInUse()) << "wrapped height, " << pass;
    }
}

// below names the component that pushes this one down. The label moves by the memo's growth, its
// wrapped height less the designed 4 mm, and so keeps the 1 mm gap between them.
TEST(Paginator, ComponentsBelowAStretchedMemoMoveDownWithIt)
{
    Fixture f(1);
    Component memo;
    memo.kind = Component::Kind::Memo;
    memo.name = "sif";
    memo.stretch = true;
    memo.rect = QRectF(0, 10, 40, 4);
    memo.text = "1234, 2468, 3690, 1111, 2222, 3333, 4444, 5555, 6666, 7777";
    Component after = make::label("Espécie", {0, 15, 40, 4}, "Espécie:");
    after.below = "sif";
    f.report.pageHeader.components.push_back(memo);
    f.report.pageHeader.components.push_back(after);
    const PageModel m = f.run();
    const double grown = TextMeasurer::wrappedHeight(memo.text, memo.font, 40) - 4;
    ASSERT_GT(grown, 0);
    EXPECT_NEAR(find(m.pages[0], "Espécie:")->rect.y(), 10 + 15 + grown, 1e-9);
    // The header band grows to hold it, so the rows start below it.
    EXPECT_GE(find(m.pages[0], "BOVINOS")->rect.y(), 10 + 15 + grown + 4 - 1e-9);
}

TEST(Paginator, ExpressionsOverTheBandsTotals)
{
    Fixture f(30);
    Component media = calc("media", "", 0, Component::CalcKind::Expression, "#,0.000;-#,0.000");
    // The expression has no field of its own and asks for the band's other totals by component
    // name: 30480 / 30 = 1016. The test for a positive count keeps a group without boxes from
    // dividing by zero.
    media.expression = [](const Component::TotalOf& total) {
        return total("caixas_linha") > 0 ? total("peso_linha") / total("caixas_linha") : 0;   // kilos ÷ boxes
    };
    f.report.groups[0].footer.components.push_back(media);
    const PageModel m = f.run();
    int shown = 0;
    for (const Page& p : m.pages)
        for (const Primitive& item : p.items)
            shown += item.text == "1.016,000" ? 1 : 0;
    EXPECT_EQ(shown, 2);
}

TEST(Paginator, ListsOfOneRowPrintOneBelowTheOtherAndAnEmptyOneNotAtAll)
{
    Fixture f(1);
    test::TablePipeline full(boxRows());
    test::TablePipeline none({});
    auto emptyList = boxList(none);
    // With this off, an empty list prints neither its title nor its total and takes no height.
    emptyList->printWhenEmpty = false;
    emptyList->title.height = 4;
    emptyList->title.components = {text("Vazia", 0, 0, 20)};
    auto second = boxList(full);
    second->title.height = 4;
    second->title.components = {text("Segunda", 0, 0, 20)};
    auto first = boxList(full);
    first->title.height = 4;
    first->title.components = {text("Primeira", 0, 0, 20)};
    // All three holders ask for the same y = 5. The lists are laid out in the order of the
    // components, each one pushed down by what the ones before it printed.
    Component a = holding(first, 5), b = holding(emptyList, 5), c = holding(second, 5);
    f.report.detail.components.insert(f.report.detail.components.end(), {a, b, c});
    const PageModel m = f.run();
    const Page& page = m.pages[0];
    EXPECT_FALSE(has(page, "Vazia"));
    const Primitive* firstTitle = find(page, "Primeira");
    const Primitive* firstTotal = find(page, "Caixas:");
    const Primitive* secondTitle = find(page, "Segunda");
    ASSERT_TRUE(firstTitle && firstTotal && secondTitle);
    // The second list starts where the first one's total ends.
    EXPECT_NEAR(secondTitle->rect.y(), firstTotal->rect.bottom(), 1e-9);
    // Without the empty list between them, the same place.
    f.report.detail.components.erase(f.report.detail.components.end() - 2);
    // The same report is run again, so the first run() must not have altered it. The temporary
    // model lives until the full expression ends, so the pointer from find() is still good when
    // y() is read.
    EXPECT_NEAR(find(f.run().pages[0], "Segunda")->rect.y(), secondTitle->rect.y(), 1e-9);
}

// A row with two lists, the first empty and the second, with the longer
// lead-in (a title and heads), the one that prints: the header of a group
// that starts with that row goes to the next page with it, wherever the page
// ends.
TEST(Paginator, AGroupHeaderGoesWithItsRowWhicheverOfItsListsPrints)
{
    test::TablePipeline boxes(boxRows());
    test::TablePipeline none({});
    // The 41 lengths put the end of the first line, and so the second line's header, at different
    // heights on the page.
    for (int rows = 20; rows <= 60; ++rows) {
        SCOPED_TRACE(rows);
        Fixture f(rows, rows);
        f.report.pageHeader.name = QStringLiteral("PageHeader");
        f.report.pageFooter.name = QStringLiteral("PageFooter");
        f.report.groups[0].header.name = QStringLiteral("GroupHeader0");
        auto plain = boxList(none);
        plain->printWhenEmpty = false;
        auto titled = boxList(boxes);
        titled->title.height = 6;
        titled->title.components = {text("Endereçadas", 0, 0, 40)};
        titled->columnHeader.height = 5;
        titled->columnHeader.components = {text("N.", 0, 0, 20)};
        f.report.detail.components.insert(f.report.detail.components.end(), {holding(plain, 5), holding(titled, 5)});
        const PageModel m = f.run();
        for (const Page& page : m.pages) {
            // Without the page's frame, the items are the body in printing order, and the last one
            // tells which band ends the page. That works because each item carries its band's
            // name, which is why the bands are given names above.
            std::vector<const Primitive*> body;
            for (const Primitive& p : page.items)
                if (p.band != QStringLiteral("PageHeader") && p.band != QStringLiteral("PageFooter") && !p.text.isEmpty())
                    body.push_back(&p);
            // back() on an empty vector is undefined, so the test stops here if a page has no
            // body.
            ASSERT_FALSE(body.empty());
            EXPECT_FALSE(body.back()->band.startsWith(QStringLiteral("GroupHeader")))
                << "page " << page.absoluteNumber << " ends with the header " << body.back()->text.toStdString();
        }
    }
}

TEST(Paginator, AListCrossingAPageBreakGoesOnUnderItsHeadsWithEveryRowOnce)
{
    Fixture f(1);
    f.data.rows().resize(1);   // one outer row holding the list
    std::vector<test::TablePipeline::Row> many;
    // 300 boxes in three columns make 100 grid rows of 4 mm, 400 mm against the 259 a page holds,
    // so the list has to break.
    for (int i = 1; i <= 300; ++i)
        many.push_back({{"NUM", Variant::integer(5000 + i)}});
    test::TablePipeline boxes(many);
    auto sub = boxList(boxes);
    sub->columnHeader.height = 4;
    sub->columnHeader.components = {text("Caixa", 0, 0, 20)};
    f.report.detail.components.push_back(holding(sub, 5));
    const PageModel m = f.run();
    ASSERT_GE(m.pages.size(), 2u);
    // The box numbers, 5001 to 5300, are the only texts of four characters that begin with 5.
    // Counting them by value shows a box that was lost at a break as well as one printed twice.
    std::map<QString, int> printed;
    for (const Page& p : m.pages) {
        EXPECT_TRUE(has(p, "Caixa")) << p.absoluteNumber;   // the heads again on each page
        for (const Primitive& item : p.items)
            if (item.text.startsWith("5") && item.text.size() == 4)
                ++printed[item.text];
    }
    EXPECT_EQ(printed.size(), 300u);
    for (const auto& [num, times] : printed)
        EXPECT_EQ(times, 1) << num.toStdString();
    // The list's total counts its own 300 rows, after the last of them.
    const Page& last = m.pages.back();
    const Primitive* total = find(last, "Caixas:");
    ASSERT_NE(total, nullptr);
    bool counted = false;
    // The running count beside the last box is 300 too, so the text must also stand at the same
    // height as the "Caixas:" label.
    for (const Primitive& item : last.items)
        counted |= item.text == "300" && std::abs(item.rect.y() - total->rect.y()) < 1e-9;
    EXPECT_TRUE(counted);
}

TEST(Paginator, NestedGroupsTotalTheirOwnRows)
{
    std::vector<test::TablePipeline::Row> data;
    const std::vector<std::tuple<const char*, const char*, double>> boxes = {
        {"BOVINOS", "PICANHA", 10}, {"BOVINOS", "PICANHA", 12}, {"BOVINOS", "ALCATRA", 15},
        {"MIÚDOS", "FÍGADO", 5},     {"MIÚDOS", "FÍGADO", 7}};
    for (const auto& [line, product, kilos] : boxes)
        data.push_back({{"LINHA", Variant::string(line)}, {"PRODUTO", Variant::string(product)},
                        {"PESO", Variant::real(kilos)}});
    // The fixture supplies only the report here; its empty table is replaced by the rows above.
    Fixture f(0);
    f.data = test::TablePipeline(data);
    Group product;
    product.field = "PRODUTO";
    product.header.height = 5;
    product.header.components = {text("produto", 10, 0, 60, "PRODUTO")};
    product.footer.height = 5;
    product.footer.components = {text("Total produto", 0, 0, 40),
                                 calc("peso_produto", "PESO", 1, Component::CalcKind::Sum, "0.0")};
    // Groups are ordered from the outside in: index 0 is the line and index 1 this product, which
    // is the index its total starts again on.
    f.report.groups.push_back(product);
    // One decimal marks the totals. The rows keep three, as in "10,000", so the pattern below
    // skips them.
    f.report.groups[0].footer.components[2].displayFormat = "0.0";
    f.report.summary.components[1].displayFormat = "0.0";
    const PageModel m = f.run();
    // Totals in order of printing (the rows print three decimals): per
    // product, per line, then the grand total.
    std::vector<QString> totals;
    const QRegularExpression oneDecimal(QStringLiteral("^\\d+,\\d$"));
    for (const Primitive& p : m.pages[0].items)
        if (oneDecimal.match(p.text).hasMatch())
            totals.push_back(p.text);
    // Inner footers print before the outer one: 10 + 12 = 22 and 15, then 37 for the line; 5 + 7 =
    // 12 for the only product of the second line and again for the line itself; then 49 for
    // everything.
    const std::vector<QString> expected = {"22,0", "15,0", "37,0", "12,0", "12,0", "49,0"};
    EXPECT_EQ(totals, expected);
    EXPECT_EQ(m.outline.size(), 5u);   // two lines and three products
}

TEST(Paginator, LandscapeAndLetterPagesPutTheFooterAtTheirBottom)
{
    struct Case {
        QSizeF paper;
        bool landscape;
        QSizeF page;
    };
    // Landscape turns A4 into 297 × 210, so the footer belongs at 210 - 18 = 192 mm; on Letter it
    // belongs at 279.4 - 18 = 261.4 mm.
    for (const Case& c : {Case{PageSetup::a4(), true, {297, 210}}, Case{PageSetup::letter(), false, {215.9, 279.4}}}) {
        Fixture f(200);
        f.report.page.paper = c.paper;
        f.report.page.landscape = c.landscape;
        const PageModel m = f.run();
        EXPECT_EQ(m.pageSize, c.page);
        const Primitive* printed = nullptr;
        for (const Primitive& p : m.pages[0].items)
            if (p.text.startsWith("15/12/2025"))
                printed = &p;
        ASSERT_NE(printed, nullptr);
        EXPECT_NEAR(printed->rect.y(), c.page.height() - 10 - 8, 1e-9);
        // Every row lies inside the page above the footer.
        for (const Page& p : m.pages) {
            for (const Primitive& item : p.items) {
                // The print time is the page footer's own text, the one item that may stand below
                // this limit.
                if (item.text != printed->text) {
                    EXPECT_LE(item.rect.bottom(), c.page.height() - 10 - 8 + 1e-9);
                }
            }
        }
    }
}

// The rows run from 26 to 276 mm, and the line's 6 mm footer would end at 282, past the limit of
// 279, so it opens page 2. The field in that page's header must show 50, the last row printed, and
// not the 1 of the next line's first box.
TEST(Paginator, AFooterOpeningAPageShowsTheFrameFieldsOfTheLastRow)
{
    // 50 rows fill the first page to its end: the line's footer opens page 2.
    Fixture f(50);
    f.report.pageHeader.components.push_back(text("ultima_caixa", 60, 0, 20, "CAIXA"));
    const PageModel m = f.run();
    ASSERT_GE(m.pages.size(), 2u);
    ASSERT_TRUE(has(m.pages[1], "Total da linha"));
    const Primitive* box = nullptr;
    // Found by its place and not by its text, so that a wrong value is reported as such. x counts
    // from the left margin, and y below 20 keeps to the page header.
    for (const Primitive& p : m.pages[1].items)
        if (p.rect.x() == f.report.page.marginLeft + 60 && p.rect.y() < 20)
            box = &p;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, "50");
}

TEST(Paginator, AMemoBelowAnotherMovesWithBoth)
{
    Fixture f(1);
    Component sif;
    sif.kind = Component::Kind::Memo;
    sif.name = "sif";
    sif.stretch = true;
    sif.rect = QRectF(0, 10, 40, 4);
    sif.text = "1234, 2468, 3690, 1111, 2222, 3333, 4444, 5555, 6666, 7777";
    // The copy keeps the kind, the font and the stretching; what differs is set below.
    Component species = sif;
    species.name = "especie";
    species.rect = QRectF(0, 14, 40, 4);
    species.text = "PRD, TRF, DEV, AJU, PRD, TRF, DEV, AJU, PRD, TRF, DEV, AJU";
    species.below = "sif";
    Component after = make::label("Dias", {0, 18, 40, 4}, "Dias:");
    after.below = "especie";
    f.report.pageHeader.components.insert(f.report.pageHeader.components.end(), {sif, species, after});
    const PageModel m = f.run();
    const double grownSif = TextMeasurer::wrappedHeight(sif.text, sif.font, 40) - 4;
    const double grownSpecies = TextMeasurer::wrappedHeight(species.text, species.font, 40) - 4;
    ASSERT_GT(grownSif, 0);
    ASSERT_GT(grownSpecies, 0);
    // The second memo moves by the growth of the first alone. The label moves by both growths,
    // because the memo it follows has itself moved as well as grown.
    EXPECT_NEAR(find(m.pages[0], species.text)->rect.y(), 10 + 14 + grownSif, 1e-9);
    EXPECT_NEAR(find(m.pages[0], "Dias:")->rect.y(), 10 + 18 + grownSif + grownSpecies, 1e-9);
}
