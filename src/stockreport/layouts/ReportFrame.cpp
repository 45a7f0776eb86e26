/*
 * Places, in millimetres, everything in the page header and footer and pushes it as named
 * components into a ReportDefinition. Rows of FilterTable drive the filter block: a row's line
 * number gives the height on the page, its component name gives the name. build() does the
 * placing, and bandWidth() and columnHeadTop() share its measures with code that places columns.
 * filters() and options() go the other way and read a built header back by name, so they need
 * build() to have run and the "cap" naming to hold.
 */
#include "stockreport/layouts/ReportFrame.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/report/Components.h"
#include "stockreport/FilterTable.h"

namespace est03 {

namespace {

using report::Component;
using report::PageSetup;
namespace make = report::make;

// bandWidth() takes this off both sides of the A4 widths, but its Letter width already has it
// taken off (215.9 - 12.7 = 203.2), so a new margin needs a new Letter figure too.
constexpr double kMargin = 6.35;
constexpr double kRowTop = 24.2;      // the first row of the filter block
constexpr double kRowHeight = 3.5;
constexpr double kTextHeight = 3.3;
// Left captions end 0.8 mm before this. It isn't scaled on landscape paper, unlike the two
// right-hand places below, so the left values gain the extra room.
constexpr double kLeftValue = 25.4;
constexpr double kRightCaptionEnd = 121.0;
constexpr double kRightValue = 122.0;
constexpr double kBoxWidth = 17.0;     // the "EST03" box
constexpr double kFooterHeight = 4.8;
constexpr double kAddressFooterHeight = 4.0;

constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;

double rowTop(int row)
{
    // Row 0 is at 24.2, and row 6, the box's, at 24.2 + 6 * 3.5 = 45.2.
    return kRowTop + row * kRowHeight;
}

// The row of the "EST03" box, whose option box text ends before it.
constexpr int kBoxRow = 6;

// What a value's caption is called: "lblLinha" and "memoSIF" have "capLinha" and "capSIF".
const char* const kValuePrefixes[] = {"lbl", "memo", "sys"};

int rowCount(const StockLayout& l)
{
    // Left and right values can share a line, so the count comes from the highest line, not from
    // the number of values; without values it is 0.
    int rows = 0;
    for (const FilterTable::Row* row : FilterTable::headerValues(l.addressed()))
        rows = std::max(rows, row->header->line + 1);
    return rows;
}

bool isMemo(const QString& name)
{
    // The same test makes a value stretch in build() and makes the lines under it follow it, so
    // the two stay in step.
    return name.startsWith(QStringLiteral("memo"));
}

// The memo on the nearest line above a line: the block from there down moves with it.
QString memoAbove(const std::vector<const FilterTable::Row*>& values, int line)
{
    int memoLine = -1;
    QString memo;
    for (const FilterTable::Row* row : values)
        if (isMemo(QString::fromUtf8(row->header->component)) && row->header->line < line
            && row->header->line > memoLine) {
            memoLine = row->header->line;
            memo = QString::fromUtf8(row->header->component);
        }
    return memo;
}

} // namespace

QString ReportFrame::captionName(const QString& value)
{
    for (const char* prefix : kValuePrefixes)
        if (value.startsWith(QLatin1String(prefix)))
            return QStringLiteral("cap") + value.mid(static_cast<int>(std::strlen(prefix)));
    // A name with none of the prefixes is kept whole behind "cap".
    return QStringLiteral("cap") + value;
}

QString ReportFrame::lastMemo()
{
    // The int limit stands below every line, so the lowest memo of the block is found.
    return memoAbove(FilterTable::headerValues(false), std::numeric_limits<int>::max());
}

std::vector<ReportFrame::Filter> ReportFrame::filters(const report::Band& header)
{
    // The pointers lead into the header's own components, so the band must outlive them and keep
    // its components unchanged while they are in use.
    std::vector<Filter> out;
    for (const Component& caption : header.components) {
        if (!caption.name.startsWith(QLatin1String("cap")))
            continue;
        for (const char* prefix : kValuePrefixes)
            if (const Component* value = header.find(QLatin1String(prefix) + caption.name.mid(3))) {
                // The first prefix that finds a component wins; a caption without a value is left
                // out.
                out.push_back({&caption, value});
                break;
            }
    }
    return out;
}

std::vector<ReportFrame::Option> ReportFrame::options(const report::Band& header)
{
    std::vector<Option> out;
    // Each table row gives an entry, even where find() has no match, so positions here follow
    // headerOptions().
    for (const FilterTable::Row* row : FilterTable::headerOptions())
        out.push_back({header.find(QString::fromUtf8(row->option->box)), header.find(QString::fromUtf8(row->option->text))});
    return out;
}

double ReportFrame::bandWidth(LayoutPaper paper)
{
    switch (paper) {
    case LayoutPaper::A4Landscape: return 297 - 2 * kMargin;
    case LayoutPaper::Letter: return 203.2;
    case LayoutPaper::A4: break;
    }
    return 210 - 2 * kMargin;
}

double ReportFrame::columnHeadTop(const StockLayout& layout)
{
    // The filter rule lies 0.4 under the rows, so the heads start 0.6 below it. With eight rows:
    // 24.2 + 28 + 1 = 53.2.
    return rowTop(rowCount(layout)) + 1.0;
}

// Appends without clearing, so the report must come with empty header and footer bands; a second
// call would double the components.
void ReportFrame::build(report::ReportDefinition& r, const StockLayout& layout)
{
    r.title = QString::fromUtf8(layout.report);
    PageSetup& page = r.page;
    page.paper = layout.paper == LayoutPaper::Letter ? PageSetup::letter() : PageSetup::a4();
    page.landscape = layout.paper == LayoutPaper::A4Landscape;
    page.marginLeft = page.marginTop = page.marginRight = page.marginBottom = kMargin;
    const double w = bandWidth(layout.paper);
    const bool address = layout.addressed();
    // The wider landscape paper spreads the frame's places across its width.
    const double spread = layout.paper == LayoutPaper::A4Landscape ? w / bandWidth(LayoutPaper::A4) : 1.0;
    // On landscape A4 the spread is 284.3 / 197.3, about 1.441, which takes the right values from
    // 122 to about 175.8. Caption widths and text heights aren't scaled.
    const double rightCaptionEnd = kRightCaptionEnd * spread, rightValue = kRightValue * spread;

    auto& h = r.pageHeader.components;
    // "ppHeaderBand2BeforePrint" gives "ppHeaderBand2". chopped() needs a name of at least 11
    // characters.
    r.pageHeader.name = QString::fromUtf8(layout.headerHandler).chopped(11);   // "...BeforePrint"
    Component logo;
    logo.kind = Component::Kind::Image;
    logo.name = QStringLiteral("imgLogo");
    logo.rect = QRectF(0.8, 2.1, 46.6, 14.6);
    h.push_back(logo);
    // Right-aligned up to the band's end; long titles run left over the free space beside the logo.
    h.push_back(make::label(QStringLiteral("lblTitulo"), QRectF(48.5, 13.0, w - 50.0, 6.0),
                            QString::fromUtf8(layout.titleSynthetic), make::font(14, true), kRight));
    h.push_back(make::line(QStringLiteral("linTopo"), QRectF(0, 19.6, w, 0), 0.26));

    const report::FontSpec caption = make::font(8, false, true);
    const report::FontSpec value = make::font(8);
    // The company heads the block beside the stock's time: in most layouts a
    // field of the summary's rows, so not a row of the filter table's block.
    h.push_back(make::label(QStringLiteral("capEmpresa"), QRectF(0, 20.4, kLeftValue - 0.8, kTextHeight),
                            QStringLiteral("Empresa:"), caption, kRight));
    // Both kinds carry the same name, so filters() pairs either one with capEmpresa. The label
    // starts empty; the other reads its text from the data.
    if (address)
        h.push_back(make::label(QStringLiteral("lblEmpresa"), QRectF(kLeftValue, 20.4, 120, kTextHeight), {}, value));
    else
        h.push_back(make::dataText(QStringLiteral("lblEmpresa"), QRectF(kLeftValue, 20.4, 120, kTextHeight),
                                   QStringLiteral("P_EMPRESA"), {}, value));
    h.push_back(make::label(QStringLiteral("capEstoqueEm"), QRectF(153.2 * spread, 20.4, 17, kTextHeight),
                            QStringLiteral("Estoque em:"), caption));
    h.push_back(make::system(QStringLiteral("sysEstoqueEm"), QRectF(170.4 * spread, 20.4, w - 170.4 * spread, kTextHeight),
                             Component::System::PrintDateTime, caption));

    // Each value moves down with the memo above its line, and with what that memo moves with.
    const std::vector<const FilterTable::Row*> values = FilterTable::headerValues(address);
    // Keeps clear of the "EST03" box on every row, not just the box's own: on upright A4, 197.3 -
    // 17 - 1 - 122 = 57.3.
    const double rightWidth = w - kBoxWidth - 1.0 - rightValue;
    for (const FilterTable::Row* row : values) {
        const FilterTable::HeaderValue& v = *row->header;
        const double y = rowTop(v.line);
        const QString name = QString::fromUtf8(v.component);
        const bool left = v.side == FilterTable::Side::Left;
        // Right captions fill the 26 mm before rightCaptionEnd, and left values stop where those
        // begin: on upright A4, left values run from 25.4 to 95 and right captions from 95 to 121.
        const QRectF captionRect =
            left ? QRectF(0, y, kLeftValue - 0.8, kTextHeight) : QRectF(rightCaptionEnd - 26, y, 26, kTextHeight);
        Component cap = make::label(captionName(name), captionRect, QString::fromUtf8(v.caption), caption, kRight);
        Component val = make::label(name,
                                    left ? QRectF(kLeftValue, y, rightCaptionEnd - 26 - kLeftValue, kTextHeight)
                                         : QRectF(rightValue, y, rightWidth, kTextHeight),
                                    {}, value);
        if (isMemo(name)) {
            val.kind = Component::Kind::Memo;
            val.stretch = true;
        }
        // Caption and value name the same memo, so they stay level when it grows.
        cap.below = val.below = memoAbove(values, v.line);
        h.push_back(cap);
        h.push_back(val);
    }
    // The option boxes, beside the block's lower rows.
    for (const FilterTable::Row* row : FilterTable::headerOptions()) {
        const FilterTable::HeaderOption& o = *row->option;
        const double y = rowTop(o.line);
        Component box;
        box.kind = Component::Kind::CheckBox;
        box.name = QString::fromUtf8(o.box);
        // The 0.4 drop roughly centres the 2.6 box on the 3.3 text beside it.
        box.rect = QRectF(114.0 * spread, y + 0.4, 2.6, 2.6);
        box.below = memoAbove(values, o.line);
        h.push_back(box);
        // A caption ends before the "EST03" box on that box's row.
        const double textWidth = w - 118.3 * spread - (o.line == kBoxRow ? kBoxWidth + 1.0 : 0);
        // On upright A4 the text is 79 wide, but 61 on the box's row, where it ends 1 mm short of
        // the box.
        Component text = make::label(QString::fromUtf8(o.text), QRectF(118.3 * spread, y, textWidth, kTextHeight),
                                     QString::fromUtf8(o.caption), value);
        text.below = box.below;
        h.push_back(text);
    }
    Component box = make::shape(QStringLiteral("shpEST03"), QRectF(w - kBoxWidth, rowTop(kBoxRow), kBoxWidth, 6.0), grey());
    box.below = memoAbove(values, kBoxRow);
    h.push_back(box);
    // Sharing the shape's rectangle and memo keeps the text inside it wherever the block moves.
    Component code = make::label(QStringLiteral("lblEST03"), box.rect, QStringLiteral("EST03"), make::font(10, true),
                                 Qt::AlignCenter);
    code.below = box.below;
    h.push_back(code);
    Component rule = make::line(QStringLiteral("linFiltros"), QRectF(0, rowTop(rowCount(layout)) + 0.4, w, 0), 0.26);
    // Hangs on the lowest memo, so the rule stays under the block however far the memos stretch.
    rule.below = lastMemo();
    h.push_back(rule);
    // The band ends where the column heads start, so heads put into it need their own height
    // added.
    r.pageHeader.height = columnHeadTop(layout);

    // The footer.
    auto& f = r.pageFooter.components;
    r.pageFooter.name = QStringLiteral("PageFooter");
    r.pageFooter.height = address ? kAddressFooterHeight : kFooterHeight;
    if (!address)
        f.push_back(make::line(QStringLiteral("linRodape"), QRectF(0, 0, w, 0), 0.26));
    const double y = 0.9;
    f.push_back(make::label(QStringLiteral("lblValdora"), QRectF(2.4, y, 50, kTextHeight),
                            QStringLiteral("VALDORA Software"), value));
    f.push_back(make::label(QStringLiteral("capUsuario"), QRectF(59.8, y, 12, kTextHeight), QStringLiteral("Usuário:"),
                            value));
    if (address)
        f.push_back(make::label(QStringLiteral("lblUsuario"), QRectF(72, y, 60, kTextHeight), {}, value));
    else
        f.push_back(make::dataText(QStringLiteral("lblUsuario"), QRectF(72, y, 60, kTextHeight),
                                   QStringLiteral("usuario"), {}, value));
    f.push_back(make::label(QStringLiteral("capEmissao"), QRectF(133.6 * spread, y, 12, kTextHeight), QStringLiteral("Emissão"),
                            value));
    f.push_back(make::system(QStringLiteral("sysEmissao"), QRectF(146 * spread, y, 26, kTextHeight),
                             Component::System::PrintDateTime, value));
    // Placed from the band's right end instead of by the spread, so it ends flush on each paper.
    f.push_back(make::system(QStringLiteral("sysPagina"), QRectF(w - 30, y, 30, kTextHeight),
                             Component::System::PageNofM, value, kRight, QStringLiteral("Página %1 de %2")));
}

} // namespace est03
