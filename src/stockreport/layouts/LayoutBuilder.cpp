#include "stockreport/layouts/LayoutBuilder.h"

#include <algorithm>

#include "platform/report/Components.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/TextMeasurer.h"
#include "platform/variant/DisplayFormat.h"
#include "platform/variant/FormatSettings.h"
#include "stockreport/layouts/ReportFrame.h"
#include "stockreport/layouts/StockLayouts.h"

namespace est03 {

namespace {

using report::Band;
using report::Component;
using report::FontSpec;
using report::Group;
namespace make = report::make;

const char* const kCount = "#,0;-#,0";
const char* const kWeight = "#,0.000;-#,0.000";
const char* const kDate = "dd/mm/yyyy";
const QColor kYellow(255, 255, 128);
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;

using Total = report::ColumnTotal;

// What a numeric column counts, for the room its figures need.
enum class Quantity { None, Boxes, Pieces, Kilos, Average, Days };

// The largest figure of a quantity on a report row (a product within its
// groups) and in a total (a group may hold the whole plant): a plant of 10^6
// boxes, 10^7 pieces and 10^8 kg.
struct Reach {
    double row, total;
};

Reach reachOf(Quantity q)
{
    switch (q) {
    case Quantity::Boxes: return {1e5, 1e6};
    case Quantity::Pieces: return {1e6, 1e7};
    case Quantity::Kilos: return {1e7, 1e8};
    case Quantity::Average: return {999.99, 999.99};
    case Quantity::Days: return {99999, 99999};
    case Quantity::None: break;
    }
    return {0, 0};
}

// Rows print in 7 pt, totals in bold at their family's size.
constexpr double kRowPoints = 7;
// Text that ends within this of its box's edge still reads apart from its neighbour.
constexpr double kPadding = 0.4;

// One column of a family's grid. A head at a place of its own (headX >= 0)
// lies apart from its field; a Field total prints query columns: footerField
// in group footers, grandField in the grand total.
struct GridColumn {
    GridColumn(QString head, QString field, QString format, double x, double width, int alignment = kLeft,
               Total total = Total::None, Quantity quantity = Quantity::None, double headX = -1,
               QString footerField = {}, QString grandField = {})
        : head(std::move(head)), field(std::move(field)), format(std::move(format)), x(x), width(width),
          alignment(alignment), total(total), quantity(quantity), headX(headX), footerField(std::move(footerField)),
          grandField(std::move(grandField))
    {
    }
    QString head;
    QString field;
    QString format;
    double x, width;
    int alignment;
    Total total;
    Quantity quantity;
    double headX;
    QString footerField, grandField;
};

// The room a column's texts need: its head, its widest row value and, when it
// totals, its widest total at the totals' size.
double neededWidth(const GridColumn& c, double totalPoints, double rowScale = 1)
{
    double need = c.headX >= 0 ? 0 : report::TextMeasurer::width(c.head, report::make::font(8, true));
    const Reach reach = reachOf(c.quantity);
    const std::string format = (c.total == Total::Count ? QString::fromUtf8(kCount) : c.format).toStdString();
    auto widthOf = [&](double value, const report::FontSpec& font) {
        return report::TextMeasurer::width(QString::fromStdString(formatFloat(format, value, FormatSettings::library())),
                                           font);
    };
    if (c.quantity != Quantity::None) {
        need = std::max(need, widthOf(reach.row * rowScale, report::make::font(kRowPoints)));
        if (c.total != Total::None)
            need = std::max(need, widthOf(reach.total, report::make::font(totalPoints, true)));
    }
    return need + kPadding;
}

// A head over several columns.
struct SpanHead {
    QString text;
    double x, width;
};

// A family: its columns, where the heads go, the heads spanning columns, the
// coloured spans of its total rows, the look of its group bands.
struct Family {
    std::vector<GridColumn> columns;
    bool headsInGroup = false;      // in the outermost group's header, not the page header
    std::vector<SpanHead> spans;
    std::vector<std::pair<double, double>> yellow;   // from, to (mm) in rows and totals
    bool greyGroups = false;
    QString footerCaption;
    double detailHeight = 2.9;
    double totalPoints = 7;         // the size of the figures in group footers and the grand total
};

// Widens each column that cannot hold its widest figures, keeping its right
// edge (the families with room to spare give it from the left).
void fitColumns(Family& f)
{
    for (GridColumn& c : f.columns) {
        const double need = neededWidth(c, f.totalPoints);
        if (need > c.width) {
            c.x -= need - c.width;
            c.width = need;
        }
    }
}

Family stockBlock(const StockLayout& l, double bandWidth)
{
    Family f;
    f.footerCaption = QStringLiteral("Total");
    const QString pieces = QString::fromUtf8(l.piecesHead);
    struct Block {
        const char* boxes;
        const char* weight;
    };
    const Block blocks[] = {{"CAIXAS_NAO_END", "PESO_NAO_END"}, {"CAIXAS_END", "PESO_END"}, {"CAIXAS", "PESO"}};
    std::vector<GridColumn> figures;
    for (int b = 0; b < 3; ++b) {
        figures.push_back({QStringLiteral("Cx"), QString::fromUtf8(blocks[b].boxes), kCount, 0, 0, kRight, Total::Sum,
                           Quantity::Boxes});
        figures.push_back({pieces, QString::fromUtf8(l.piecesFields[b]), kCount, 0, 0, kRight, Total::Sum,
                           Quantity::Pieces});
        figures.push_back({QStringLiteral("Kg"), QString::fromUtf8(blocks[b].weight), kWeight, 0, 0, kRight, Total::Sum,
                           Quantity::Kilos});
    }
    figures.push_back({QStringLiteral("Média"), QStringLiteral("MEDIA"), QString::fromUtf8(l.averageFormat), 0, 0,
                       kRight, Total::None, Quantity::Average});
    std::vector<GridColumn> extras;
    for (const ExtraColumn& e : l.extraColumns)
        extras.push_back({QString::fromUtf8(e.head), QString::fromUtf8(e.field),
                          e.format ? QString::fromUtf8(e.format) : QString(), 0, e.width, kCentre});
    // Rows split by an extra column (a day, an origin) hold a decade less than a product's.
    const double rowScale = extras.empty() ? 1 : 0.1;
    // The figures from the right edge leftwards, each column as wide as its
    // widest figure, then the extra columns, each at least as wide as its head;
    // the description takes the room that is left. Nine columns of plant-sized
    // figures leave it too little at 7 pt: the totals print at 6 pt, or at 5 pt
    // where the description would otherwise get less than its least room.
    constexpr double kGap = 0.8;
    constexpr double kLeastDescription = 40;
    double right = bandWidth;
    for (const double points : {6.0, 5.0}) {
        f.totalPoints = points;
        right = bandWidth;
        for (auto c = figures.rbegin(); c != figures.rend(); ++c) {
            c->width = neededWidth(*c, points, rowScale);
            c->x = right - c->width;
            right = c->x - kGap;
        }
        for (auto c = extras.rbegin(); c != extras.rend(); ++c) {
            c->width = std::max(c->width, neededWidth(*c, points));
            c->x = right - c->width;
            right = c->x - kGap;
        }
        if (right - 13.5 >= kLeastDescription)
            break;
    }
    f.columns.push_back({QStringLiteral("Produto"), QStringLiteral("CODIGO_PRODUTO"), {}, 0.0, 12.4, kRight});
    f.columns.push_back({QStringLiteral("Descrição"), QStringLiteral("DESCRICAO_PRODUTO"), {}, 13.5, right - 13.5});
    f.columns.insert(f.columns.end(), extras.begin(), extras.end());
    f.columns.insert(f.columns.end(), figures.begin(), figures.end());
    // Each block's head spans its three columns; the not-addressed and total blocks are yellow.
    const char* const spans[] = {"Não Endereçadas", "Endereçadas", "TOTAL"};
    for (int b = 0; b < 3; ++b) {
        const GridColumn& first = figures[3 * b];
        const GridColumn& last = figures[3 * b + 2];
        const double from = first.x - kGap / 2, to = last.x + last.width;
        f.spans.push_back({QString::fromUtf8(spans[b]), from, to - from});
        if (b != 1)
            f.yellow.push_back({from, to});
    }
    return f;
}

Family productList(const StockLayout& l)
{
    Family f;
    f.headsInGroup = true;
    f.footerCaption = QStringLiteral("Total");
    f.detailHeight = 3.2;
    auto col = [&f](const char* head, const char* field, const char* format, double x, double w, int align,
                    Total total = Total::None, Quantity quantity = Quantity::None, double headX = -1) {
        f.columns.push_back({QString::fromUtf8(head), QString::fromUtf8(field),
                             format ? QString::fromUtf8(format) : QString(), x, w, align, total, quantity, headX});
    };
    col("Qtde Caixas", "CAIXAS", kCount, 20, 18, kRight, Total::Sum, Quantity::Boxes);
    col("Quilos", "PESO", kWeight, 42, 22, kRight, Total::Sum, Quantity::Kilos);
    col("Dt. Produção", "DATA_PRODUCAO", kDate, 70, 18, kCentre);
    if (l.family == LayoutFamily::ProductList) {
        // The header places the SIF, validity and day columns for the grouping;
        // they start where the groupings that show them put them.
        const ProductColumns& days = StockLayouts::productColumns(false, false);
        const double sif = StockLayouts::productColumns(false, true).sifX;
        const double validity = StockLayouts::productColumns(true, false).validityX;
        col("SIF", "CODIGO_SIF", nullptr, sif, 14, kLeft, Total::None, Quantity::None, sif);
        col("Dias Produção", "QTDE_DIAS", kCount, days.daysField, 12, kRight, Total::None, Quantity::Days, days.daysHead);
        col("Dias Validade", "DIAS_VALIDADE", kCount, days.validField, 12, kRight, Total::None, Quantity::Days,
            days.validHead);
        col("Data Validade", "DATA_VALIDADE", kDate, validity, 18, kCentre, Total::None, Quantity::None, validity);
    } else {
        col("Qtde Dias", "QTDE_DIAS", kCount, 92, 14, kRight, Total::None, Quantity::Days);
        col("SIF", "CODIGO_SIF", nullptr, 110, 14, kLeft);
        col("Data Validade", "DATA_VALIDADE", kDate, 128, 18, kCentre);
    }
    return f;
}

Family addressSynthetic()
{
    Family f;
    f.greyGroups = true;
    f.footerCaption = QStringLiteral("Total Câmara:");
    f.columns = {
        {QStringLiteral("Produto"), QStringLiteral("CODIGO_PRODUTO"), {}, 0, 20, kLeft},
        {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO_PRODUTO"), {}, 22, 95, kLeft},
        {QStringLiteral("Cx"), QStringLiteral("CAIXAS"), kCount, 120, 14, kRight, Total::Field, Quantity::Boxes, -1,
         QStringLiteral("TOTAL_CAIXA_CAMARA"), QStringLiteral("TOTAL_GERAL_CAIXA")},
        {QStringLiteral("Pçs"), QStringLiteral("QUANTIDADE"), kCount, 136, 14, kRight, Total::Field, Quantity::Pieces, -1,
         QStringLiteral("TOTAL_QUANTIDADE_CAMARA"), QStringLiteral("TOTAL_GERAL_QUANTIDADE")},
        {QStringLiteral("Kg"), QStringLiteral("PESO"), kWeight, 152, 24, kRight, Total::Field, Quantity::Kilos, -1,
         QStringLiteral("TOTAL_PESO_CAMARA"), QStringLiteral("TOTAL_GERAL_PESO")},
        {QStringLiteral("Média"), QStringLiteral("MEDIA"), QStringLiteral("#,0.00;-#,0.00"), 178, 18, kRight,
         Total::Field, Quantity::Average, -1, QStringLiteral("TOTAL_MEDIA_CAMARA"), QStringLiteral("TOTAL_GERAL_MEDIA")},
    };
    f.spans = {{QStringLiteral("SALDO ESTOQUE"), 120, 76}};
    return f;
}

Family addressAnalytic()
{
    Family f;
    f.greyGroups = true;
    f.footerCaption = QStringLiteral("Total Câmara:");
    f.columns = {
        {QStringLiteral("Endereço"), QStringLiteral("DESCRICAO_ENDERECO"), {}, 0, 52, kLeft},
        {QStringLiteral("Pallet"), QStringLiteral("DESCRICAO_PALLET"), {}, 53, 30, kLeft},
        {QStringLiteral("Data Produção"), QStringLiteral("DATA_PRODUCAO"), kDate, 84, 20, kCentre},
        {QStringLiteral("Data Validade"), QStringLiteral("DATA_VALIDADE"), kDate, 105, 20, kCentre},
        {QStringLiteral("Etiqueta"), QStringLiteral("NUMERO_CAIXA"), {}, 126, 26, kRight, Total::Count, Quantity::Boxes},
        {QStringLiteral("Pçs"), QStringLiteral("QUANTIDADE"), kCount, 154, 14, kRight, Total::Sum, Quantity::Pieces},
        {QStringLiteral("Peso"), QStringLiteral("PESO"), kWeight, 170, 24, kRight, Total::Sum, Quantity::Kilos},
    };
    return f;
}

Family familyOf(const StockLayout& l, double bandWidth)
{
    Family f;
    switch (l.family) {
    case LayoutFamily::StockBlock: return stockBlock(l, bandWidth);
    case LayoutFamily::ProductList:
    case LayoutFamily::LotList: f = productList(l); break;
    case LayoutFamily::AddressSynthetic: f = addressSynthetic(); break;
    case LayoutFamily::AddressAnalytic: f = addressAnalytic(); break;
    }
    fitColumns(f);
    return f;
}

// Column heads at a height of a band: the spanning heads, the heads, a rule.
double addHeads(Band& band, const Family& f, double top, double width, const QString& below)
{
    const FontSpec font = make::font(8, true);
    double y = top;
    auto add = [&band, &below](Component c) {
        c.below = below;
        band.components.push_back(std::move(c));
    };
    if (!f.spans.empty()) {
        for (const SpanHead& s : f.spans)
            add(make::label(QStringLiteral("span") + s.text, QRectF(s.x, y, s.width, 3.4), s.text, font, kCentre));
        y += 3.6;
    }
    for (const GridColumn& c : f.columns)
        add(make::label(c.field, QRectF(c.headX >= 0 ? c.headX : c.x, y, c.headX >= 0 ? 20 : c.width, 3.4), c.head,
                        font, c.headX >= 0 ? kLeft : c.alignment));
    y += 3.6;
    add(make::line(QStringLiteral("linCabecalho"), QRectF(0, y, width, 0), 0.2));
    return y + 0.4;
}

// The row of totals of a group footer (resetGroup = its level) or of the grand total (-1).
void addTotals(Band& band, const Family& f, const QString& caption, int resetGroup, double width)
{
    const FontSpec bold = make::font(7, true);
    const FontSpec figures = make::font(f.totalPoints, true);
    band.height = 3.6;
    for (const auto& [from, to] : f.yellow)
        band.components.push_back(make::shape(QStringLiteral("shpTotal%1").arg(from), QRectF(from, 0, to - from, 3.4),
                                        kYellow));
    band.components.push_back(make::line(QStringLiteral("linTotal"), QRectF(0, 0, width, 0), 0.15));
    double captionX = 0;
    for (const GridColumn& c : f.columns)
        if (c.total == Total::None && c.x < 60)
            captionX = c.x;
    band.components.push_back(make::label(QStringLiteral("lblTotal"), QRectF(captionX, 0.2, 40, 3.2), caption, bold));
    for (const GridColumn& c : f.columns) {
        const QRectF rect(c.x, 0.2, c.width, 3.2);
        Component t;
        switch (c.total) {
        case Total::None: continue;
        case Total::Field:
            t = make::dataText(c.field, rect, resetGroup < 0 ? c.grandField : c.footerField, c.format, figures, kRight);
            break;
        case Total::Sum:
        case Total::Count:
            t = make::label(c.field, rect, {}, figures, kRight);
            t.kind = Component::Kind::Calc;
            t.calc = c.total == Total::Count ? Component::CalcKind::Count : Component::CalcKind::Sum;
            t.field = c.field;
            t.displayFormat = c.total == Total::Count ? QString::fromUtf8(kCount) : c.format;
            t.resetGroup = resetGroup;
            break;
        }
        band.components.push_back(std::move(t));
    }
}

// A group header: its pieces left to right in 10 pt, fields bold.
void addHeaderPieces(Band& band, const LayoutGroup& g, const Family& f, double width)
{
    if (g.header.empty())
        return;
    band.height = 5.0;
    if (f.greyGroups)
        band.components.push_back(make::shape(QStringLiteral("shpGrupo"), QRectF(0, 0.3, width, 4.4), ReportFrame::grey()));
    double x = 0.5;
    int index = 0;
    for (const HeaderPiece& p : g.header) {
        const QString name = QStringLiteral("grp%1").arg(index++);
        if (p.caption) {
            const QString text = QString::fromUtf8(p.caption);
            const FontSpec font = make::font(10, p.boldCaption);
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
    sub->columns = std::max(1, static_cast<int>(width / kListColumn + 1e-6));
    sub->columnWidth = width / sub->columns;
    sub->printWhenEmpty = false;   // a row without such boxes shows no empty list
    const FontSpec bold = make::font(7, true);
    const FontSpec font = make::font(7);
    sub->title.name = QString::fromUtf8(LayoutBuilder::kListTitleBand);
    sub->columnHeader.name = QString::fromUtf8(LayoutBuilder::kListHeadsBand);
    sub->detail.name = QStringLiteral("ListRow");
    sub->title.height = caption.isEmpty() ? 0 : 3.2;
    sub->title.visible = !caption.isEmpty();
    sub->title.components.push_back(
        make::label(QString::fromUtf8(LayoutBuilder::kListCaption), QRectF(0, 0, 60, 3.0), caption, bold));
    sub->columnHeader.height = 3.0;
    sub->detail.height = 2.8;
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
std::vector<GridColumn> namingColumns(const Family& f)
{
    std::vector<GridColumn> naming;
    for (const GridColumn& c : f.columns)
        if (c.quantity == Quantity::None && c.total == Total::None && c.headX < 0)
            naming.push_back(c);
    return naming;
}

// The line over a list's heads on each page it goes on: its row's names, "(continuação)".
void addContinuation(report::SubReport& sub, const Family& f)
{
    sub.continued.name = QString::fromUtf8(LayoutBuilder::kListContinuedBand);
    sub.continued.height = 3.4;
    sub.continued.components.push_back(make::label(QStringLiteral("lblContinuacao"),
                                                   QRectF(0, 0.2, sub.columns * sub.columnWidth, 3.0),
                                                   {}, make::font(7, true)));
    sub.continued.beforePrint = [naming = namingColumns(f)](Band& band, const report::PrintContext& context) {
        QStringList names;
        for (const GridColumn& c : naming)
            names << QString::fromStdString(formatValue(c.format.toStdString(), context.row->value(c.field),
                                                        FormatSettings::library()))
                         .trimmed();
        names.removeAll(QString());
        band.components.front().text = names.join(QLatin1Char(' ')) + QStringLiteral(" (continuação)");
    };
}

// A list right under its row, with room below it before the next row.
Component listComponent(const char* name, std::shared_ptr<report::SubReport> sub, const Family& f)
{
    addContinuation(*sub, f);
    sub->spaceAfter = 1.6;
    Component c;
    c.kind = Component::Kind::SubReport;
    c.name = QString::fromUtf8(name);
    c.rect = QRectF(0, f.detailHeight + 0.4, sub->columns * sub->columnWidth, 0);
    c.visible = false;   // the detail band shows the lists an analytic run asks for
    c.subReport = std::move(sub);
    return c;
}

} // namespace

const char* const LayoutBuilder::kAnalyticList = "srAnalitico";
const char* const LayoutBuilder::kAddressedList = "srEnderecadas";
const char* const LayoutBuilder::kListCaption = "lblEtiquetas";
const char* const LayoutBuilder::kListTitleBand = "ListTitle";
const char* const LayoutBuilder::kListHeadsBand = "ListHeads";
const char* const LayoutBuilder::kListContinuedBand = "ListContinued";

void LayoutBuilder::build(report::ReportDefinition& r, const StockLayout& layout, report::DataPipeline* rows,
                          Lists lists)
{
    ReportFrame::build(r, layout);
    r.pipeline = rows;
    const double width = ReportFrame::bandWidth(layout.paper);
    const Family f = familyOf(layout, width);
    const QString below = QString::fromUtf8(ReportFrame::kLastMemo);

    if (!f.headsInGroup) {
        r.pageHeader.height = addHeads(r.pageHeader, f, ReportFrame::columnHeadTop(layout), width, below);
    }

    for (size_t level = 0; level < layout.groups.size(); ++level) {
        const LayoutGroup& lg = layout.groups[level];
        Group g;
        g.field = QString::fromUtf8(lg.field);
        g.keepTogether = lg.keepTogether;
        g.reprintHeader = true;   // a page that goes on with a group names it again
        g.resetPageNumber = lg.restartPages;
        g.header.name = QStringLiteral("GroupHeader%1").arg(level);
        g.footer.name = QStringLiteral("GroupFooter%1").arg(level);
        for (const HeaderPiece& p : lg.header)
            if (p.field)
                g.outlineField = QString::fromUtf8(p.field);
        if (lg.outline)
            g.outlineField = QString::fromUtf8(lg.outline);
        addHeaderPieces(g.header, lg, f, width);
        if (f.headsInGroup && level == 0) {
            g.header.height = addHeads(g.header, f, g.header.height + 0.5, width, {});
        }
        if (lg.totals) {
            QString caption = lg.totalCaption ? QString::fromUtf8(lg.totalCaption) : f.footerCaption;
            // Nested totals say which group each closes ("Total Família", "Total Grupo").
            const auto totalled = std::count_if(layout.groups.begin(), layout.groups.end(),
                                                [](const LayoutGroup& g) { return g.totals; });
            if (layout.family == LayoutFamily::StockBlock && totalled > 1 && !lg.header.empty() && lg.header.front().caption)
                caption += QLatin1Char(' ') + QString::fromUtf8(lg.header.front().caption).remove(QLatin1Char(':')).trimmed();
            addTotals(g.footer, f, caption, static_cast<int>(level), width);
        } else {
            g.footer.height = lg.spacer;
        }
        r.groups.push_back(std::move(g));
    }

    // The detail row: the summary row's columns on the yellow blocks, then the label lists.
    Band& d = r.detail;
    d.name = QString::fromUtf8(layout.detailHandler ? layout.detailHandler : "Detail");
    d.name.remove(QStringLiteral("BeforePrint"));
    d.height = f.detailHeight;
    for (const auto& [from, to] : f.yellow)
        d.components.push_back(make::shape(QStringLiteral("shpDetalhe%1").arg(from), QRectF(from, 0, to - from, f.detailHeight),
                                     kYellow));
    for (const GridColumn& c : f.columns) {
        d.components.push_back(make::dataText(c.field, QRectF(c.x, 0.1, c.width, f.detailHeight - 0.2), c.field,
                                              c.format, make::font(kRowPoints), c.alignment));
        // A block without boxes prints its zeros as the totals do.
        d.components.back().zeroWhenNull =
            (c.total == Total::Sum || c.total == Total::Field) && c.quantity != Quantity::Average;
    }
    if (lists.analytic && layout.analyticForm != LabelForm::None)
        d.components.push_back(listComponent(
            kAnalyticList, labelList(layout.analyticForm, lists.analytic,
                                     layout.analyticTitled ? QStringLiteral("Etiquetas") : QString(), width),
            f));
    if (lists.addressed && layout.addressedForm != LabelForm::None)
        d.components.push_back(
            listComponent(kAddressedList, labelList(layout.addressedForm, lists.addressed, QStringLiteral("Endereçadas"), width),
                          f));

    addTotals(r.summary, f, QString::fromUtf8(layout.grandTotal), -1, width);
    r.summary.name = QStringLiteral("Summary");
    r.summary.height = 4.0;
}

} // namespace est03
