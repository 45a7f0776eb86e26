#include "stockreport/layouts/StockModel.h"

#include <algorithm>

#include "platform/report/Components.h"
#include "platform/report/TextMeasurer.h"
#include "platform/variant/DisplayFormat.h"
#include "platform/variant/FormatSettings.h"
#include "stockreport/FilterState.h"
#include "stockreport/StockQueries.h"
#include "stockreport/layouts/ReportFrame.h"
#include "stockreport/layouts/StockLayouts.h"

namespace est03 {

namespace {

const char* const kCount = "#,0;-#,0";
const char* const kWeight = "#,0.000;-#,0.000";
const char* const kDate = "dd/mm/yyyy";
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignCenter;

using Total = report::ColumnTotal;
using Quantity = StockModel::Quantity;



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

constexpr double kRowPoints = StockModel::kRowPoints;
// Text that ends within this of its box's edge still reads apart from its neighbour.
constexpr double kPadding = 0.4;

// The room a column's texts need: its head, its widest row value and, when it
// totals, its widest total at the totals' size.
double neededWidth(const StockModel::Column& c, double totalPoints, double rowScale = 1)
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

// Widens each column that cannot hold its widest figures, keeping its right
// edge (the families with room to spare give it from the left).
void fitColumns(StockModel& f)
{
    for (StockModel::Column& c : f.columns) {
        const double need = neededWidth(c, f.totalPoints);
        if (need > c.width) {
            c.x -= need - c.width;
            c.width = need;
        }
    }
}

StockModel stockBlock(const StockLayout& l, double bandWidth)
{
    StockModel f;
    f.footerCaption = QStringLiteral("Total");
    const QString pieces = QString::fromUtf8(l.piecesHead);
    struct Block {
        const char* boxes;
        const char* weight;
    };
    const Block blocks[] = {{"CAIXAS_NAO_END", "PESO_NAO_END"}, {"CAIXAS_END", "PESO_END"}, {"CAIXAS", "PESO"}};
    std::vector<StockModel::Column> figures;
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
    std::vector<StockModel::Column> extras;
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
        const StockModel::Column& first = figures[3 * b];
        const StockModel::Column& last = figures[3 * b + 2];
        const double from = first.x - kGap / 2, to = last.x + last.width;
        f.spans.push_back({QString::fromUtf8(spans[b]), from, to - from});
        for (int i = 0; i < 3; ++i)
            f.columns[f.columns.size() - figures.size() + 3 * b + i].block = QString::fromUtf8(spans[b]);
        if (b != 1)
            f.yellow.push_back({from, to});
    }
    return f;
}

StockModel productList(const StockLayout& l)
{
    StockModel f;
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

StockModel addressSynthetic()
{
    StockModel f;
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
    for (size_t i = 2; i < f.columns.size(); ++i)
        f.columns[i].block = f.spans.front().text;
    return f;
}

StockModel addressAnalytic()
{
    StockModel f;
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

StockModel familyOf(const StockLayout& l, double bandWidth)
{
    StockModel f;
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

// The fields a group header prints, each under the head of its own piece,
// else of the caption printed before it.
std::vector<StockModel::HeaderField> headerFields(const LayoutGroup& g)
{
    std::vector<StockModel::HeaderField> fields;
    QString caption;
    for (const HeaderPiece& p : g.header) {
        if (p.caption) {
            caption = QString::fromUtf8(p.caption).remove(QLatin1Char(':')).trimmed();
            continue;
        }
        fields.push_back({p.head ? QString::fromUtf8(p.head) : caption, QString::fromUtf8(p.field)});
        caption.clear();
    }
    return fields;
}

} // namespace

QString StockModel::Column::totalFormat() const
{
    return total == Total::Count ? QString::fromUtf8(kCount) : format;
}

StockModel StockModel::of(const StockLayout& layout)
{
    StockModel m = familyOf(layout, ReportFrame::bandWidth(layout.paper));
    m.m_layout = &layout;
    m.grandTotal = QString::fromUtf8(layout.grandTotal);
    // The captions print over the last text column left of the figures.
    for (size_t i = 0; i < m.columns.size(); ++i)
        if (m.columns[i].total == Total::None && m.columns[i].x < 60)
            m.captionColumn = static_cast<int>(i);
    const auto totalled =
        std::count_if(layout.groups.begin(), layout.groups.end(), [](const LayoutGroup& g) { return g.totals; });
    for (const LayoutGroup& g : layout.groups) {
        Level level{&g, headerFields(g), {}};
        if (g.totals) {
            level.totalCaption = g.totalCaption ? QString::fromUtf8(g.totalCaption) : m.footerCaption;
            // Nested totals say which group each closes ("Total Família", "Total Grupo").
            if (layout.family == LayoutFamily::StockBlock && totalled > 1 && !g.header.empty() && g.header.front().caption)
                level.totalCaption +=
                    QLatin1Char(' ') + QString::fromUtf8(g.header.front().caption).remove(QLatin1Char(':')).trimmed();
        }
        m.levels.push_back(std::move(level));
    }
    return m;
}

std::vector<const StockModel::Column*> StockModel::shown(const FilterState& filters) const
{
    std::vector<const Column*> out;
    const StockGrouping* g = StockQueries::grouping(filters.cmbQuebra);
    const ProductColumns& p = StockLayouts::productColumns(g && g->agrupaValidade != 0, g && g->agrupaSif != 0);
    const bool placed = m_layout && m_layout->family == LayoutFamily::ProductList;
    for (const Column& c : columns) {
        if (placed && ((c.field == QLatin1String("CODIGO_SIF") && p.sifX < 0)
                       || (c.field == QLatin1String("DATA_VALIDADE") && p.validityX < 0)))
            continue;
        out.push_back(&c);
    }
    return out;
}

const std::vector<StockModel::Column>& StockModel::boxColumns()
{
    static const std::vector<Column> columns = {
        {QStringLiteral("Etiqueta"), QStringLiteral("NUMERO_CAIXA"), {}, 0, 0, kRight},
        {QStringLiteral("Produção"), QStringLiteral("DATA_PRODUCAO"), kDate, 0, 0, kCentre},
        {QStringLiteral("Peso"), QStringLiteral("PESO"), kWeight, 0, 0, kRight},
    };
    return columns;
}

} // namespace est03
