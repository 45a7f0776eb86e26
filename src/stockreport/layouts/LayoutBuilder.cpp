/*
 * Turns a stock layout and its column model into a report definition, band by band. The frame is
 * built first, because the column heads are then added to its page header, or to the first group's
 * header when the model asks for that. Groups, the detail row with its label lists, and the grand
 * total follow. The same model columns drive the detail and the totals, so a figure and its total
 * share x and width. The label lists are sub-reports under the detail row, each with its own
 * pipeline.
 */
#include "stockreport/layouts/LayoutBuilder.h"

#include <algorithm>

#include "platform/report/Components.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/TextMeasurer.h"
#include "platform/variant/DisplayFormat.h"
#include "platform/variant/FormatSettings.h"
#include "stockreport/layouts/ReportFrame.h"
#include "stockreport/layouts/StockModel.h"

namespace est03 {

namespace {

using report::Band;
using report::Component;
using report::FontSpec;
using report::Group;
namespace make = report::make;

const char* const kWeight = "#,0.000;-#,0.000";
const char* const kDate = "dd/mm/yyyy";
const QColor kYellow(255, 255, 128);
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;

using Total = report::ColumnTotal;
using Quantity = StockModel::Quantity;


// Column heads at a height of a band: the spanning heads, the heads, a rule.
double addHeads(Band& band, const StockModel& f, double top, double width, const QString& below)
{
    const FontSpec font = make::font(8, true);
    double y = top;
    // Each head and the rule are tied to the component named by below, the frame's last memo when
    // the heads stand in the page header. In a group header the name is empty.
    auto add = [&band, &below](Component c) {
        c.below = below;
        band.components.push_back(std::move(c));
    };
    // The row of spanning heads takes its 3.6 only when there are spans. From a top of 30 the
    // function returns 37.6 with them and 34.0 without.
    if (!f.spans.empty()) {
        for (const StockModel::Span& s : f.spans)
            add(make::label(QStringLiteral("span") + s.text, QRectF(s.x, y, s.width, 3.4), s.text, font, kCentre));
        y += 3.6;
    }
    // A column with a headX of 0 or more has its head there, left-aligned and 20 wide, instead of
    // over its own rectangle.
    for (const StockModel::Column& c : f.columns)
        add(make::label(c.field, QRectF(c.headX >= 0 ? c.headX : c.x, y, c.headX >= 0 ? 20 : c.width, 3.4), c.head,
                        font, c.headX >= 0 ? kLeft : c.alignment));
    y += 3.6;
    add(make::line(QStringLiteral("linCabecalho"), QRectF(0, y, width, 0), 0.2));
    return y + 0.4;
}

// The row of totals of a group footer (resetGroup = its level) or of the grand total (-1).
void addTotals(Band& band, const StockModel& f, const QString& caption, int resetGroup, double width)
{
    const FontSpec bold = make::font(7, true);
    const FontSpec figures = make::font(f.totalPoints, true);
    // This replaces whatever height the band had, so a caller that wants another must set it after
    // the call.
    band.height = 3.6;
    for (const auto& [from, to] : f.yellow)
        band.components.push_back(make::shape(QStringLiteral("shpTotal%1").arg(from), QRectF(from, 0, to - from, 3.4),
                                        kYellow));
    band.components.push_back(make::line(QStringLiteral("linTotal"), QRectF(0, 0, width, 0), 0.15));
    // A negative captionColumn puts the caption at the left edge; otherwise it starts at that
    // column's x, and the index must lie within the columns.
    const double captionX = f.captionColumn < 0 ? 0 : f.columns[static_cast<size_t>(f.captionColumn)].x;
    band.components.push_back(make::label(QStringLiteral("lblTotal"), QRectF(captionX, 0.2, 40, 3.2), caption, bold));
    for (const StockModel::Column& c : f.columns) {
        const QRectF rect(c.x, 0.2, c.width, 3.2);
        Component t;
        switch (c.total) {
        case Total::None: continue;
        case Total::Field:
            // The total is read from a field of the row rather than added up here: the grand total
            // and the group footers have separate fields for it.
            t = make::dataText(c.field, rect, resetGroup < 0 ? c.grandField : c.footerField, c.format, figures, kRight);
            break;
        case Total::Sum:
        case Total::Count:
            // The label gives only place and font. Changing its kind to Calc makes the report add
            // up or count the column's field, and resetGroup says at which group level it starts
            // over, -1 for the whole report.
            t = make::label(c.field, rect, {}, figures, kRight);
            t.kind = Component::Kind::Calc;
            t.calc = c.total == Total::Count ? Component::CalcKind::Count : Component::CalcKind::Sum;
            t.field = c.field;
            t.displayFormat = c.totalFormat();
            t.resetGroup = resetGroup;
            break;
        }
        band.components.push_back(std::move(t));
    }
}

// A group header: its pieces left to right in 10 pt, fields bold.
void addHeaderPieces(Band& band, const LayoutGroup& g, const StockModel& f, double width)
{
    // A group without pieces gets no grey bar and keeps the height its band already has.
    if (g.header.empty())
        return;
    band.height = 5.0;
    if (f.greyGroups)
        band.components.push_back(make::shape(QStringLiteral("shpGrupo"), QRectF(0, 0.3, width, 4.4), ReportFrame::grey()));
    // x runs along the line and each piece moves it on, so the order of the pieces is their order
    // on paper. The running index keeps the component names distinct.
    double x = 0.5;
    int index = 0;
    for (const HeaderPiece& p : g.header) {
        const QString name = QStringLiteral("grp%1").arg(index++);
        if (p.caption) {
            const QString text = QString::fromUtf8(p.caption);
            const FontSpec font = make::font(10, p.boldCaption);
            // A caption has no width in the layout, so its text is measured in its own font and
            // given 1.5 more. One measuring 12 at x 0.5 puts the next piece at 14.0. Fields take
            // the width the layout states plus a gap of 1.0.
            const double w = report::TextMeasurer::width(text, font) + 1.5;
            band.components.push_back(make::label(name, QRectF(x, 0.5, w, 4.2), text, font));
            x += w;
        } else if (p.memo) {
            band.components.push_back(make::dataMemo(name, QRectF(x, 0.5, p.width, 4.2), QString::fromUtf8(p.field),
                                                     make::font(10)));
            x += p.width + 1.0;
        } else {
            band.components.push_back(make::dataText(name, QRectF(x, 0.5, p.width, 4.2), QString::fromUtf8(p.field),
                                                     {}, make::font(10, true)));
            x += p.width + 1.0;
        }
    }
}

// The room a label list's column takes at least: a box line and the gap to the next.
constexpr double kListColumn = 49.32;

// A label list: the caption, the column heads and the box line, in as many
// columns as the band's width holds (four on portrait paper).
std::shared_ptr<report::SubReport> labelList(LabelForm form, report::DataPipeline* rows, const QString& caption,
                                             double width)
{
    auto sub = std::make_shared<report::SubReport>();
    sub->pipeline = rows;
    // The 1e-6 keeps a width of exactly four columns, 197.28, from falling to three through
    // rounding. A band narrower than one column still gets one.
    sub->columns = std::max(1, static_cast<int>(width / kListColumn + 1e-6));
    // What is left over is shared out: a width of 200 gives four columns of 50 each.
    sub->columnWidth = width / sub->columns;
    sub->printWhenEmpty = false;   // a row without such boxes shows no empty list
    const FontSpec bold = make::font(7, true);
    const FontSpec font = make::font(7);
    sub->title.name = QString::fromUtf8(LayoutBuilder::kListTitleBand);
    sub->columnHeader.name = QString::fromUtf8(LayoutBuilder::kListHeadsBand);
    sub->detail.name = QStringLiteral("ListRow");
    // Without a caption the title band is hidden and has no height, yet its label is still added
    // below, so a lookup of kListCaption finds it either way.
    sub->title.height = caption.isEmpty() ? 0 : 3.2;
    sub->title.visible = !caption.isEmpty();
    sub->title.components.push_back(
        make::label(QString::fromUtf8(LayoutBuilder::kListCaption), QRectF(0, 0, 60, 3.0), caption, bold));
    sub->columnHeader.height = 3.0;
    sub->detail.height = 2.8;
    // The two dated forms print production date and label, the others label and weight. Heads and
    // line use the same x positions in each branch, so a change to one needs the same change to
    // the other.
    const bool dated = form == LabelForm::DateLabel || form == LabelForm::DateLabelDash;
    auto& heads = sub->columnHeader.components;
    auto& line = sub->detail.components;
    if (dated) {
        heads.push_back(make::label(QStringLiteral("hProducao"), QRectF(0, 0, 16, 2.8), QStringLiteral("Produção"), bold,
                                    kCentre));
        heads.push_back(make::label(QStringLiteral("hEtiqueta"), QRectF(19, 0, 26, 2.8), QStringLiteral("Etiqueta"), bold,
                                    kRight));
        line.push_back(make::dataText(QStringLiteral("DATA_PRODUCAO"), QRectF(0, 0, 16, 2.6),
                                      QStringLiteral("DATA_PRODUCAO"), QString::fromUtf8(kDate), font, kCentre));
        // The dash stands in the gap between the date, which ends at 16, and the label, which
        // starts at 19.
        if (form == LabelForm::DateLabelDash)
            line.push_back(make::label(QStringLiteral("lblTraco"), QRectF(16.5, 0, 2, 2.6), QStringLiteral("-"), font,
                                       kCentre));
        line.push_back(make::dataText(QStringLiteral("NUMERO_CAIXA"), QRectF(19, 0, 26, 2.6),
                                      QStringLiteral("NUMERO_CAIXA"), {}, font, kRight));
    } else {
        heads.push_back(make::label(QStringLiteral("hEtiqueta"), QRectF(0, 0, 24, 2.8),
                                    form == LabelForm::LabelWeightN ? QStringLiteral("N.") : QStringLiteral("Etiqueta"),
                                    bold, kRight));
        heads.push_back(make::label(QStringLiteral("hPeso"), QRectF(26, 0, 18, 2.8), QStringLiteral("Peso"), bold, kRight));
        line.push_back(make::dataText(QStringLiteral("NUMERO_CAIXA"), QRectF(0, 0, 24, 2.6),
                                      QStringLiteral("NUMERO_CAIXA"), {}, font, kRight));
        line.push_back(make::dataText(QStringLiteral("PESO"), QRectF(26, 0, 18, 2.6), QStringLiteral("PESO"),
                                      QString::fromUtf8(kWeight), font, kRight));
    }
    return sub;
}

// The columns that name a row: its texts and dates, not its figures.
std::vector<StockModel::Column> namingColumns(const StockModel& f)
{
    std::vector<StockModel::Column> naming;
    // A column qualifies only with no quantity, no total and no separately placed head.
    for (const StockModel::Column& c : f.columns)
        if (c.quantity == Quantity::None && c.total == Total::None && c.headX < 0)
            naming.push_back(c);
    return naming;
}

// The line over a list's heads on each page it goes on: its row's names, "(continuação)".
void addContinuation(report::SubReport& sub, const StockModel& f)
{
    sub.continued.name = QString::fromUtf8(LayoutBuilder::kListContinuedBand);
    sub.continued.height = 3.4;
    // Its text stays empty until beforePrint writes it. The width spans all of the list's columns,
    // so those must be set before this is called.
    sub.continued.components.push_back(make::label(QStringLiteral("lblContinuacao"),
                                                   QRectF(0, 0.2, sub.columns * sub.columnWidth, 3.0),
                                                   {}, make::font(7, true)));
    // The handler holds its own copy of the naming columns and does not need the model later. It
    // reads the values through context.row when it runs, so that row must be there.
    sub.continued.beforePrint = [naming = namingColumns(f)](Band& band, const report::PrintContext& context) {
        QStringList names;
        for (const StockModel::Column& c : naming)
            names << QString::fromStdString(formatValue(c.format.toStdString(), context.row->value(c.field),
                                                        FormatSettings::library()))
                         .trimmed();
        // Empty values are dropped so that they leave no double blanks: "12", "" and "Extra" give
        // "12 Extra (continuação)".
        names.removeAll(QString());
        band.components.front().text = names.join(QLatin1Char(' ')) + QStringLiteral(" (continuação)");
    };
}

// A list right under its row, with room below it before the next row.
Component listComponent(const char* name, std::shared_ptr<report::SubReport> sub, const StockModel& f)
{
    addContinuation(*sub, f);
    sub->spaceAfter = 1.6;
    Component c;
    c.kind = Component::Kind::SubReport;
    c.name = QString::fromUtf8(name);
    // The list starts 0.4 under the row's height and has no height of its own here. The sub-report
    // is still read for the width, so it may only be moved into the component afterwards.
    c.rect = QRectF(0, f.detailHeight + 0.4, sub->columns * sub->columnWidth, 0);
    c.visible = false;   // the detail band shows the lists an analytic run asks for
    c.subReport = std::move(sub);
    return c;
}

} // namespace

// These texts are the names given to the components and bands below; code that looks one up should
// use the constant.
const char* const LayoutBuilder::kAnalyticList = "srAnalitico";
const char* const LayoutBuilder::kAddressedList = "srEnderecadas";
const char* const LayoutBuilder::kListCaption = "lblEtiquetas";
const char* const LayoutBuilder::kOutsideTotals = "memoForaDosTotais";
const char* const LayoutBuilder::kListTitleBand = "ListTitle";
const char* const LayoutBuilder::kListHeadsBand = "ListHeads";
const char* const LayoutBuilder::kListContinuedBand = "ListContinued";

void LayoutBuilder::build(report::ReportDefinition& r, const StockLayout& layout, report::DataPipeline* rows,
                          Lists lists)
{
    // Derives the column model from the layout; the overload below takes a model the caller has
    // already made or changed.
    build(r, layout, StockModel::of(layout), rows, lists);
}

void LayoutBuilder::build(report::ReportDefinition& r, const StockLayout& layout, const StockModel& f,
                          report::DataPipeline* rows, Lists lists)
{
    // The frame comes first: the heads below are added to its page header, and that header's
    // height is then set anew from where they end.
    ReportFrame::build(r, layout);
    r.pipeline = rows;
    const double width = ReportFrame::bandWidth(layout.paper);
    const QString below = ReportFrame::lastMemo();

    if (!f.headsInGroup) {
        r.pageHeader.height = addHeads(r.pageHeader, f, ReportFrame::columnHeadTop(layout), width, below);
    }

    // The level's index serves as the number in the band names, as the index into the model's
    // levels and as the reset level of the totals, so layout and model must list the groups in the
    // same order.
    for (size_t level = 0; level < layout.groups.size(); ++level) {
        const LayoutGroup& lg = layout.groups[level];
        Group g;
        g.field = QString::fromUtf8(lg.field);
        g.keepTogether = lg.keepTogether;
        g.reprintHeader = true;   // a page that goes on with a group names it again
        g.resetPageNumber = lg.restartPages;
        g.header.name = QStringLiteral("GroupHeader%1").arg(level);
        g.footer.name = QStringLiteral("GroupFooter%1").arg(level);
        // The last piece with a field wins, so after a code and a name the outline shows the name.
        // An outline field stated by the layout overrides it.
        for (const HeaderPiece& p : lg.header)
            if (p.field)
                g.outlineField = QString::fromUtf8(p.field);
        if (lg.outline)
            g.outlineField = QString::fromUtf8(lg.outline);
        addHeaderPieces(g.header, lg, f, width);
        // Only the outermost group carries the heads. With header pieces the band is 5.0 high, so
        // the heads start at 5.5 and, without spans, end at 9.5.
        if (f.headsInGroup && level == 0) {
            g.header.height = addHeads(g.header, f, g.header.height + 0.5, width, {});
        }
        if (lg.totals) {
            addTotals(g.footer, f, f.levels[level].totalCaption, static_cast<int>(level), width);
        } else {
            // A group without totals has an empty footer whose height is just the gap after the
            // group.
            g.footer.height = lg.spacer;
        }
        r.groups.push_back(std::move(g));
    }

    // The detail row: the summary row's columns on the yellow blocks, then the label lists.
    Band& d = r.detail;
    // The band is named after its handler without the suffix: "DetailBeforePrint" gives "Detail".
    d.name = QString::fromUtf8(layout.detailHandler ? layout.detailHandler : "Detail");
    d.name.remove(QStringLiteral("BeforePrint"));
    d.height = f.detailHeight;
    for (const auto& [from, to] : f.yellow)
        d.components.push_back(make::shape(QStringLiteral("shpDetalhe%1").arg(from), QRectF(from, 0, to - from, f.detailHeight),
                                     kYellow));
    for (const StockModel::Column& c : f.columns) {
        d.components.push_back(make::dataText(c.field, QRectF(c.x, 0.1, c.width, f.detailHeight - 0.2), c.field,
                                              c.format, make::font(StockModel::kRowPoints), c.alignment));
        // A block without boxes prints its zeros as the totals do.
        d.components.back().zeroWhenNull =
            (c.total == Total::Sum || c.total == Total::Field) && c.quantity != Quantity::Average;
    }
    // Without a pipeline, or with a form of None, the list is not created at all, so a lookup by
    // its name must expect to find nothing.
    if (lists.analytic && layout.analyticForm != LabelForm::None)
        d.components.push_back(listComponent(
            kAnalyticList, labelList(layout.analyticForm, lists.analytic,
                                     layout.analyticTitled ? QStringLiteral("Etiquetas") : QString(), width),
            f));
    // Added after the analytic list and at the same top, just under the row.
    if (lists.addressed && layout.addressedForm != LabelForm::None)
        d.components.push_back(
            listComponent(kAddressedList, labelList(layout.addressedForm, lists.addressed, QStringLiteral("Endereçadas"), width),
                          f));

    addTotals(r.summary, f, f.grandTotal, -1, width);
    r.summary.name = QStringLiteral("Summary");
    // Set after addTotals, which had made the band 3.6 high. The memo below starts at this same
    // 4.0, so the two numbers belong together.
    r.summary.height = 4.0;
    // Under the grand total, the boxes in stock that no total holds; it takes room only when it shows.
    Component outside = make::label(QString::fromUtf8(kOutsideTotals), QRectF(0, 4.0, width, 0), {}, make::font(7, false, true));
    // Made as a label and turned into a memo that stretches: it starts with no height and grows
    // with the text it is given. It stays hidden until it is made visible.
    outside.kind = Component::Kind::Memo;
    outside.stretch = true;
    outside.visible = false;
    r.summary.components.push_back(std::move(outside));
}

} // namespace est03
