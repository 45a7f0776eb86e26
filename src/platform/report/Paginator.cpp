#include "platform/report/Paginator.h"

#include <algorithm>
#include <utility>

#include "platform/report/BandWalk.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/TextMeasurer.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/DisplayFormat.h"

namespace est03::report {

namespace {

constexpr int kAlignLeftVCenter = Qt::AlignLeft | Qt::AlignVCenter;

template <typename F>
void forEachBand(ReportDefinition& r, F f)
{
    f(r.pageHeader);
    f(r.pageFooter);
    for (Group& g : r.groups) {
        f(g.header);
        f(g.footer);
    }
    f(r.detail);
    f(r.summary);
}

} // namespace

const Component* Band::find(const QString& componentName) const
{
    for (const Component& c : components)
        if (c.name == componentName)
            return &c;
    return nullptr;
}

Component* Band::find(const QString& componentName)
{
    return const_cast<Component*>(std::as_const(*this).find(componentName));
}

Paginator::Paginator(ReportDefinition& report, const FormatSettings& format, DateTime printTime)
    : m_report(report), m_format(format), m_printTime(printTime)
{
}

std::vector<const Band*> Paginator::reportBands()
{
    std::vector<const Band*> bands;
    forEachBand(m_report, [&bands](Band& b) { bands.push_back(&b); });
    return bands;
}

double Paginator::bottomLimit() const
{
    const PageSetup& p = m_report.page;
    const double footer = m_report.pageFooter.visible ? bandHeight(m_report.pageFooter) : 0;
    return p.pageSize().height() - p.marginBottom - footer;
}

double Paginator::contentTop() const
{
    return m_contentTop;
}

void Paginator::newPage()
{
    // The page frame reads the report's own rows, also in the middle of a sub-report.
    DataPipeline* source = m_source;
    m_source = m_report.pipeline;
    if (m_pageOpen) {
        // A kept group that began on this page, below its top, may still move whole
        // to the next one: the page waits until the group ends. A group that began
        // on the page before and runs over this one too is longer than a page: it
        // stays where it began.
        m_holdClosing = m_keep && m_keep->page == m_pageCount && m_keep->y > contentTop() + 1e-9;
        if (!m_holdClosing)
            m_keep.reset();
        closePage();
        m_holdClosing = false;
    }
    m_page = Page();
    m_page.absoluteNumber = static_cast<int>(++m_pageCount);
    m_page.number = ++m_pageNumber;
    m_pageOpen = true;
    m_y = m_report.page.marginTop;
    placeBand(m_report.pageHeader, true);
    m_contentTop = m_y;   // under the header as it stretched on this page
    reprintHeaders(m_groupOpen.size());
    m_bodyStart = {m_page.items.size(), m_y};
    m_source = source;
}

std::optional<Paginator::KeepMark> Paginator::keptStart(const HeldPage& held) const
{
    KeepMark start = *m_keep;
    const std::vector<Primitive>& items = held.page.items;
    // The header of an enclosing group that started right above the kept one
    // moves with it, so that no page ends with a header alone.
    while (start.level > 0) {
        const Group& outer = m_report.groups[start.level - 1];
        size_t first = start.item;
        while (first > 0 && !outer.header.name.isEmpty() && items[first - 1].band == outer.header.name)
            --first;
        const bool startedHere = start.outline > 0
            && m_outline[start.outline - 1].level == static_cast<int>(start.level - 1)
            && m_outline[start.outline - 1].page == held.page.absoluteNumber;
        if (first == start.item || !startedHere)
            break;
        start.item = first;
        start.y -= outer.header.height;
        --start.outline;
        --start.level;
    }
    if (start.y <= held.contentTop + 1e-9)
        return std::nullopt;   // under its headers at the top of the page: a new page holds no more of it
    return start;
}

void Paginator::settleKeptGroup()
{
    HeldPage held = std::move(*m_held);
    m_held.reset();
    const std::optional<KeepMark> start = keptStart(held);
    const Cut top = start ? m_frameCuts[start->level] : Cut{};
    const double heldHeight = start ? held.contentBottom - start->y : 0;
    if (!start || top.y + heldHeight + (m_y - m_bodyStart.y) > bottomLimit() + 1e-9) {
        m_sink->page(std::move(held.page));   // it does not fit a page: it stays where it began
        return;
    }
    // The open page: its frame and the headers of the groups around the kept one,
    // then the group's part from the held page, then the rest of it, without the
    // headers reprinted over the break.
    std::vector<Primitive>& from = held.page.items;
    std::vector<Primitive> items(std::make_move_iterator(m_page.items.begin()),
                                 std::make_move_iterator(m_page.items.begin() + static_cast<long>(top.item)));
    for (size_t i = start->item; i < held.contentEnd; ++i) {
        from[i].rect.translate(0, top.y - start->y);
        items.push_back(std::move(from[i]));
    }
    from.erase(from.begin() + static_cast<long>(start->item), from.begin() + static_cast<long>(held.contentEnd));
    const size_t bodyAt = items.size();
    const double shift = top.y + heldHeight - m_bodyStart.y;
    for (size_t i = m_bodyStart.item; i < m_page.items.size(); ++i) {
        m_page.items[i].rect.translate(0, shift);
        items.push_back(std::move(m_page.items[i]));
    }
    m_page.items = std::move(items);
    m_y += shift;
    for (auto d = m_deferred.begin(); d != m_deferred.end();) {
        if (d->item >= m_bodyStart.item) {
            d->item = d->item - m_bodyStart.item + bodyAt;
        } else if (d->item >= top.item) {
            d = m_deferred.erase(d);
            continue;
        }
        ++d;
    }
    // The group's outline nodes belong to the page it moved to.
    const size_t moved = m_outlineClosed - start->outline;
    held.page.outline.erase(held.page.outline.end() - static_cast<long>(moved), held.page.outline.end());
    for (size_t i = start->outline; i < m_outlineClosed; ++i)
        m_outline[i].page = m_page.absoluteNumber;
    m_outlineClosed = start->outline;
    m_sink->page(std::move(held.page));
}

void Paginator::closePage()
{
    Band& footer = m_report.pageFooter;
    const size_t contentEnd = m_page.items.size();
    const double contentBottom = m_y;
    m_y = bottomLimit();
    if (footer.beforePrint)
        footer.beforePrint(footer, contextOf(footer));
    if (footer.visible) {
        for (const Component& c : footer.components)
            if (c.visible)
                put(footer, c, m_report.page.marginLeft + c.rect.x(), m_y + c.rect.y());
    }
    m_pageOpen = false;
    // Page numbers are final now; counts are known when their numbering ends.
    const int section = static_cast<int>(m_sectionStarts.size()) - 1;
    for (const Deferred& d : m_deferred) {
        Primitive& item = m_page.items[d.item];
        switch (d.system) {
        case Component::System::PageNumber:
            item.text = QString::number(m_page.number);
            break;
        case Component::System::PageCount:
            item.text = QStringLiteral("%1");
            item.countSection = section;
            break;
        default:
            item.text = d.pattern.arg(m_page.number);
            item.countSection = section;
            break;
        }
    }
    m_deferred.clear();
    // The groups that start here go with the page, so a viewer can list them as pages come.
    for (; m_outlineClosed < m_outline.size() && m_outline[m_outlineClosed].page <= m_page.absoluteNumber;
         ++m_outlineClosed)
        m_page.outline.push_back(m_outline[m_outlineClosed]);
    if (m_holdClosing) {
        m_held = HeldPage{std::move(m_page), contentEnd, m_contentTop, contentBottom};
    } else {
        sendHeldPage();
        m_sink->page(std::move(m_page));
    }
    m_page = Page();
}

void Paginator::sendHeldPage()
{
    if (m_held)
        m_sink->page(std::move(m_held->page));
    m_held.reset();
}

double Paginator::bandHeight(const Band& band) const
{
    double height = band.height;
    for (const Component& c : band.components) {
        if (!c.visible)
            continue;
        const double shift = growthOf(band, c.below);
        if (c.stretch && (c.kind == Component::Kind::Memo || c.kind == Component::Kind::DataMemo))
            height = std::max(height, c.rect.y() + shift
                                          + std::max(c.rect.height(), TextMeasurer::wrappedHeight(
                                                                          componentText(c), c.font, c.rect.width())));
        else if (!c.below.isEmpty())
            height = std::max(height, c.rect.bottom() + shift);
    }
    return height;
}

void Paginator::placeBand(Band& band, bool forceOnPage, double xOffset)
{
    if (band.beforePrint)
        band.beforePrint(band, contextOf(band));
    if (!band.visible)
        return;
    const double height = bandHeight(band);
    if (!m_pageOpen || (!forceOnPage && m_y + std::max(height, leadIn(band)) > bottomLimit() + 1e-9))
        if (!isTotals(band) || !carryLastRow(height))
            newPage();
    const double top = m_y;
    if (&band == &m_report.detail)
        m_detailTop = RowStart{m_pageCount, {m_page.items.size(), top}, {m_page.items.size(), top}, m_outline.size()};
    for (const Component& c : band.components)
        if (c.visible && c.kind != Component::Kind::SubReport)
            put(band, c, m_report.page.marginLeft + xOffset + c.rect.x(), top + c.rect.y() + growthOf(band, c.below));
    m_y = top + height;
    // Sub-reports of one band print one below the other.
    bool stacked = false;
    for (const Component& c : band.components)
        if (c.visible && c.kind == Component::Kind::SubReport && c.subReport) {
            const double bandEnd = m_y;
            const size_t page = m_pageCount;
            if (!placeSubReport(*c.subReport, xOffset + c.rect.x(), stacked ? m_y : top + c.rect.y()))
                continue;
            if (m_pageCount == page)
                m_y = std::max(m_y, bandEnd);
            stacked = true;
        }
}

bool Paginator::isTotals(const Band& band) const
{
    return &band == &m_report.summary
        || std::any_of(m_report.groups.begin(), m_report.groups.end(), [&band](const Group& g) { return &band == &g.footer; });
}

bool Paginator::carryLastRow(double totalsHeight)
{
    if (!m_pageOpen || !m_rowStart || m_rowStart->page != m_pageCount || m_rowStart->lead.item <= m_bodyStart.item)
        return false;
    if (m_keep && m_keep->page == m_pageCount && m_keep->y > contentTop() + 1e-9)
        return false;   // the kept group moves whole instead
    const RowStart start = *m_rowStart;
    // The headers of the groups the row opened print again over the break
    // where the groups ask for it; the others go along.
    bool reprinted = true;
    for (size_t i = start.lead.item; i < start.row.item; ++i)
        reprinted = reprinted && std::any_of(m_report.groups.begin(), m_report.groups.end(), [&](const Group& g) {
            return g.reprintHeader && !g.header.name.isEmpty() && g.header.name == m_page.items[i].band;
        });
    const Cut from = reprinted ? start.row : start.lead;
    if (m_bodyStart.y + (m_y - from.y) + totalsHeight > bottomLimit() + 1e-9)
        return false;
    std::vector<Primitive> moved(std::make_move_iterator(m_page.items.begin() + static_cast<long>(from.item)),
                                 std::make_move_iterator(m_page.items.end()));
    m_page.items.erase(m_page.items.begin() + static_cast<long>(start.lead.item), m_page.items.end());
    std::vector<Deferred> movedDeferred;
    for (auto d = m_deferred.begin(); d != m_deferred.end();) {
        if (d->item >= from.item)
            movedDeferred.push_back({d->item - from.item, d->system, d->pattern});
        if (d->item >= start.lead.item)
            d = m_deferred.erase(d);
        else
            ++d;
    }
    // The row's groups start on the next page now.
    for (size_t i = start.outline; i < m_outline.size(); ++i)
        m_outline[i].page = static_cast<int>(m_pageCount + 1);
    const double carried = m_y - from.y;
    // The row is inside every group: the new page names them all, also those
    // whose footers are carried with it.
    const std::vector<bool> open = std::exchange(m_groupOpen, std::vector<bool>(m_groupOpen.size(), true));
    newPage();
    m_groupOpen = open;
    const size_t base = m_page.items.size();
    const double shift = m_y - from.y;
    for (Primitive& p : moved) {
        p.rect.translate(0, shift);
        m_page.items.push_back(std::move(p));
    }
    for (Deferred& d : movedDeferred) {
        d.item += base;
        m_deferred.push_back(std::move(d));
    }
    m_y += carried;
    m_rowStart.reset();
    return true;
}

double Paginator::leadIn(const Band& band, bool ahead) const
{
    // Ahead of its row, which of the band's lists will print is not known
    // (the row's data and the lists' visibility come with it): the longest
    // lead-in of any of them, so that what goes with the row is never short.
    double longest = 0;
    for (const Component& c : band.components) {
        if (c.kind != Component::Kind::SubReport || !c.subReport || (!ahead && !c.visible))
            continue;
        const SubReport& sub = *c.subReport;
        if (!ahead) {
            sub.pipeline->first();
            if (sub.pipeline->eof() && !sub.printWhenEmpty)
                continue;
        }
        const double lead = c.rect.y() + (sub.title.visible ? sub.title.height : 0)
            + (sub.columnHeader.visible ? sub.columnHeader.height : 0) + sub.detail.height;
        if (!ahead)
            return lead;
        longest = std::max(longest, lead);
    }
    return longest;
}

void Paginator::continueList(SubReport& sub, DataPipeline* row, double x)
{
    newPage();
    m_source = row;
    placeBand(sub.continued, true, x);
    m_source = sub.pipeline;
}

void Paginator::placeColumnHeaders(SubReport& sub, double x)
{
    const double top = m_y;
    double bottom = top;
    for (int col = 0; col < sub.columns; ++col) {
        m_y = top;
        placeBand(sub.columnHeader, true, x + col * sub.columnWidth);
        bottom = std::max(bottom, m_y);
    }
    m_y = bottom;
}

bool Paginator::placeSubReport(SubReport& sub, double x, double y)
{
    sub.pipeline->first();
    if (sub.pipeline->eof() && !sub.printWhenEmpty)
        return false;
    DataPipeline* parent = m_source;
    m_source = sub.pipeline;
    // Its own rows, also from a footer: not the master's last row.
    const bool inFooter = m_inFooter;
    m_inFooter = false;
    const std::vector<const Band*> bands = {&sub.title, &sub.columnHeader, &sub.detail, &sub.summary};
    m_totals.reset(bands, -1);
    m_y = y;
    const double rowHeight = sub.detail.height;
    const double headerHeight = sub.columnHeader.visible ? sub.columnHeader.height : 0;
    // The title and the heads go with the first row: never alone at a page's end.
    const double titleHeight = sub.title.visible ? sub.title.height : 0;
    if (m_pageOpen && m_y + titleHeight + headerHeight + rowHeight > bottomLimit() + 1e-9)
        continueList(sub, parent, x);
    placeBand(sub.title, false, x);
    if (m_y + headerHeight + rowHeight > bottomLimit() + 1e-9)
        continueList(sub, parent, x);
    placeColumnHeaders(sub, x);
    while (!sub.pipeline->eof()) {
        if (m_y + rowHeight > bottomLimit() + 1e-9) {
            continueList(sub, parent, x);
            placeColumnHeaders(sub, x);
            m_bodyStart = {m_page.items.size(), m_y};   // the heads go on: not the list's own
        }
        const double rowTop = m_y;
        for (int col = 0; col < sub.columns && !sub.pipeline->eof(); ++col) {
            m_y = rowTop;
            m_totals.add(bands, *sub.pipeline, m_format);
            placeBand(sub.detail, true, x + col * sub.columnWidth);
            sub.pipeline->next();
        }
        m_y = rowTop + rowHeight;
    }
    placeBand(sub.summary, false, x);
    m_y = std::min(m_y + sub.spaceAfter, bottomLimit());
    m_inFooter = inFooter;
    m_source = parent;
    return true;
}

PrintContext Paginator::contextOf(const Band& band) const
{
    PrintContext context;
    if (m_pageCount) {
        context.page = m_page.number;
        context.absolutePage = m_page.absoluteNumber;
    }
    for (size_t level = 0; level < m_report.groups.size(); ++level)
        if (&m_report.groups[level].header == &band || &m_report.groups[level].footer == &band)
            context.groupLevel = static_cast<int>(level);
    context.row = m_source;
    context.report = m_report.pipeline;
    return context;
}

double Paginator::growthOf(const Band& band, const QString& memo) const
{
    if (memo.isEmpty())
        return 0;
    // A memo below another moves with it: the growths add up along the chain.
    for (const Component& c : band.components)
        if (c.name == memo && c.visible && c.stretch)
            return growthOf(band, c.below)
                + std::max(0.0, TextMeasurer::wrappedHeight(componentText(c), c.font, c.rect.width()) - c.rect.height());
    return 0;
}

QString Paginator::componentText(const Component& c) const
{
    if (c.kind == Component::Kind::DataText || c.kind == Component::Kind::DataMemo)
        return QString::fromStdString(formatValue(c.displayFormat.toStdString(), fieldValue(c.field), m_format));
    return c.text;
}

Variant Paginator::fieldValue(const QString& field) const
{
    if (m_inFooter && m_source == m_report.pipeline)
        return m_lastRow.value(field).value_or(Variant::null());
    return m_source->value(field);
}

void Paginator::put(const Band& band, const Component& c, double x, double y)
{
    Primitive p;
    p.rect = QRectF(x, y, c.rect.width(), c.rect.height());
    p.font = c.font;
    p.alignment = c.alignment ? c.alignment : kAlignLeftVCenter;
    p.color = c.color;
    p.fill = c.fill;
    p.lineWidth = c.lineWidth;
    p.band = band.name;
    Page& page = m_page;
    switch (c.kind) {
    case Component::Kind::Label:
        // A caption longer than its box prints smaller, down to 6 pt, then ends in "…".
        p.text = c.text;
        while (p.font.pointSize > 6 && !TextMeasurer::fits(p.text, p.font, c.rect.width()))
            p.font.pointSize = std::max(6.0, p.font.pointSize - 0.5);
        if (!TextMeasurer::fits(p.text, p.font, c.rect.width()))
            p.text = TextMeasurer::elided(p.text, p.font, c.rect.width());
        break;
    case Component::Kind::DataText: {
        // A text on one line never runs into its neighbour: what its box
        // cannot hold ends in "…". Figures and dates are sized by their layout
        // and print whole (and are not measured row by row).
        Variant v = fieldValue(c.field);
        if (c.zeroWhenNull && v.isNull())
            v = Variant::integer(0);
        p.text = QString::fromStdString(formatValue(c.displayFormat.toStdString(), v, m_format));
        if (v.isText() && !TextMeasurer::fits(p.text, c.font, c.rect.width()))
            p.text = TextMeasurer::elided(p.text, c.font, c.rect.width());
        break;
    }
    case Component::Kind::Memo:
    case Component::Kind::DataMemo:
        p.text = componentText(c);
        p.alignment = (c.alignment ? c.alignment : Qt::AlignLeft | Qt::AlignTop) | Qt::TextWordWrap;
        if (c.stretch)
            p.rect.setHeight(std::max(c.rect.height(), TextMeasurer::wrappedHeight(p.text, c.font, c.rect.width())));
        break;
    case Component::Kind::Image:
        p.kind = Primitive::Kind::Image;
        if (c.field.isEmpty()) {
            p.image = c.image;
        } else {
            const std::string bytes = fieldValue(c.field).toString(m_format);
            p.image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
        }
        break;
    case Component::Kind::CheckBox: {
        p.kind = Primitive::Kind::CheckBox;
        if (c.field.isEmpty()) {
            p.checked = c.checked;
        } else {
            const Variant v = fieldValue(c.field);
            p.checked = !v.isEmptyOrNull() && v.toBool();
        }
        break;
    }
    case Component::Kind::Line:
        p.kind = Primitive::Kind::Line;
        break;
    case Component::Kind::Shape:
        p.kind = Primitive::Kind::Rect;
        break;
    case Component::Kind::SubReport:
        return;   // placed by the band walk, which lays out its own bands
    case Component::Kind::Calc: {
        const double total = m_totals.value(band, c);
        p.text = QString::fromStdString(c.displayFormat.isEmpty() ? floatToStr(total, m_format)
                                                                  : formatFloat(c.displayFormat.toStdString(), total,
                                                                                m_format));
        break;
    }
    case Component::Kind::SystemValue:
        switch (c.system) {
        case Component::System::PageNumber:   // filled in at the end: the item may still move
            m_deferred.push_back({page.items.size(), c.system, c.text});
            break;
        case Component::System::PrintDateTime:
            p.text = QString::fromStdString(formatDateTime("dd/mm/yyyy hh:nn", m_printTime, m_format));
            break;
        case Component::System::PageCount:
        case Component::System::PageNofM:
            // Known only when the last page of its numbering is laid out.
            m_deferred.push_back({page.items.size(), c.system, c.text});
            break;
        }
        break;
    }
    page.items.push_back(std::move(p));
}

void Paginator::reprintHeaders(size_t levels)
{
    m_frameCuts.clear();
    for (size_t level = 0; level < levels && level < m_groupOpen.size(); ++level) {
        Group& g = m_report.groups[level];
        m_frameCuts.push_back({m_page.items.size(), m_y});
        if (!m_groupOpen[level] || !g.reprintHeader)
            continue;
        if (Component* continued = g.header.find(g.continuedName); continued && !g.continuedName.isEmpty())
            continued->visible = true;
        placeBand(g.header, true);
        // Looked up again: the header's callback may have changed its components.
        if (Component* continued = g.header.find(g.continuedName); continued && !g.continuedName.isEmpty())
            continued->visible = false;
    }
    m_frameCuts.resize(m_groupOpen.size() + 1, Cut{m_page.items.size(), m_y});
}

void Paginator::keepHeadersWithRow(size_t fromLevel)
{
    // The headers of the groups that start here go with the group's first row:
    // a page never ends with a header and nothing under it.
    if (!m_pageOpen || fromLevel >= m_report.groups.size())
        return;
    double height = m_report.detail.visible ? std::max(m_report.detail.height, leadIn(m_report.detail, true)) : 0;
    for (size_t level = fromLevel; level < m_report.groups.size(); ++level) {
        const Group& g = m_report.groups[level];
        if (g.newPage || g.resetPageNumber)
            return;   // it starts a page of its own anyway
        height += g.header.visible ? g.header.height : 0;
    }
    if (m_y > contentTop() + 1e-9 && m_y + height > bottomLimit() + 1e-9)
        newPage();
}

void Paginator::startGroup(size_t level)
{
    Group& g = m_report.groups[level];
    m_totals.reset(m_bands, static_cast<int>(level));
    const bool pageHasContent = m_pageOpen && !m_page.items.empty() && m_y > contentTop() + 1e-9;
    if ((g.newPage || g.resetPageNumber) && pageHasContent)
        newPage();
    if (g.resetPageNumber) {
        if (!m_pageOpen)
            newPage();
        m_page.number = 1;
        m_pageNumber = 1;
        if (m_sectionStarts.back() != m_pageCount - 1)
            m_sectionStarts.push_back(m_pageCount - 1);
    }
    if (!m_pageOpen)
        newPage();
    // Where the whole group goes to the next page if this one runs out first.
    if (g.keepTogether && !m_keep)
        m_keep = KeepMark{level, m_pageCount, m_page.items.size(), m_y, m_outline.size()};
    placeBand(g.header);
    m_groupOpen[level] = true;
    const QString outline = g.outlineField.isEmpty() ? g.field : g.outlineField;
    m_outline.push_back({static_cast<int>(level),
                               QString::fromStdString(m_report.pipeline->value(outline).toString(m_format)),
                               static_cast<int>(m_pageCount)});
}

void Paginator::endGroup(size_t level)
{
    // Still open while its footer is placed: a footer that opens a page gets
    // the group's header above it.
    m_inFooter = true;
    placeBand(m_report.groups[level].footer);
    m_inFooter = false;
    m_groupOpen[level] = false;
    if (m_keep && m_keep->level == level) {
        if (m_held)
            settleKeptGroup();
        m_keep.reset();
    }
}

namespace {

// Keeps every page in memory; the page counts are filled in at the end.
class ModelSink : public PageSink {
public:
    explicit ModelSink(PageModel& model) : m_model(model) {}
    void page(Page&& page) override { m_model.pages.push_back(std::move(page)); }
    void finish(const std::vector<int>& sectionPages, std::vector<OutlineNode> outline) override
    {
        for (Page& page : m_model.pages)
            for (Primitive& item : page.items)
                if (item.countSection >= 0) {
                    item.text = item.text.arg(sectionPages[static_cast<size_t>(item.countSection)]);
                    item.countSection = -1;
                }
        m_model.outline = std::move(outline);
    }

private:
    PageModel& m_model;
};

} // namespace

PageModel Paginator::run(const Progress& progress)
{
    PageModel model;
    model.pageSize = m_report.page.pageSize();
    ModelSink sink(model);
    run(sink, progress);
    return model;
}

void Paginator::run(PageSink& sink, const Progress& progress)
{
    // However the layout ends, its data may go once it stops reading.
    struct AfterRead {
        const std::function<void()>& done;
        ~AfterRead()
        {
            if (done)
                done();
        }
    } afterRead{m_report.afterRead};
    m_sink = &sink;
    m_page = Page();
    m_pageCount = 0;
    m_outline.clear();
    m_outlineClosed = 0;
    m_deferred.clear();
    m_keep.reset();
    m_held.reset();
    m_source = m_report.pipeline;
    m_sectionStarts = {0};
    m_pageNumber = 0;
    m_totals.clear();
    m_groupOpen.assign(m_report.groups.size(), false);
    for (Group& g : m_report.groups)
        if (Component* continued = g.continuedName.isEmpty() ? nullptr : g.header.find(g.continuedName))
            continued->visible = false;   // only on reprints
    m_bands = reportBands();
    m_totals.reset(m_bands, -1);
    m_lastRow.gather(m_report);

    // The rows in print order: groups ending and starting, each row placed and totalled.
    struct Walk : BandWalk::Consumer {
        Paginator& p;
        const Progress& progress;
        size_t lastReported = 0;
        Walk(Paginator& p, const Progress& progress) : p(p), progress(progress) {}
        void groupEnd(size_t level) override { p.endGroup(level); }
        void groupsStarting(size_t fromLevel) override
        {
            p.keepHeadersWithRow(fromLevel);
            if (p.m_pageOpen)
                p.m_groupsStart = RowStart{p.m_pageCount, {p.m_page.items.size(), p.m_y}, {}, p.m_outline.size()};
        }
        void groupStart(size_t level) override { p.startGroup(level); }
        void row() override
        {
            p.m_totals.add(p.m_bands, *p.m_report.pipeline, p.m_format);
            p.m_detailTop.reset();
            p.placeBand(p.m_report.detail);
            p.m_lastRow.take(*p.m_report.pipeline);
            p.m_rowStart.reset();
            if (p.m_detailTop && p.m_detailTop->page == p.m_pageCount) {
                // On the page it began on (its lists did not go on past it).
                RowStart start = *p.m_detailTop;
                if (p.m_groupsStart && p.m_groupsStart->page == p.m_pageCount && p.m_groupsStart->lead.item <= start.row.item)
                    start = RowStart{p.m_pageCount, p.m_groupsStart->lead, start.row, p.m_groupsStart->outline};
                p.m_rowStart = start;
            }
            p.m_groupsStart.reset();
            if (progress && p.m_pageCount != lastReported) {
                lastReported = p.m_pageCount;
                if (!progress(static_cast<int>(lastReported)))
                    throw GenerationCancelled();
            }
        }
    } walk(*this, progress);
    BandWalk(m_report, m_format).run(walk);
    m_inFooter = true;
    placeBand(m_report.summary);
    m_inFooter = false;
    if (!m_pageOpen)
        newPage();
    closePage();
    // Each numbering section runs from its start to the next one.
    std::vector<int> sectionPages;
    for (size_t s = 0; s < m_sectionStarts.size(); ++s) {
        const size_t to = s + 1 < m_sectionStarts.size() ? m_sectionStarts[s + 1] : m_pageCount;
        sectionPages.push_back(static_cast<int>(to - m_sectionStarts[s]));
    }
    m_sink->finish(sectionPages, std::move(m_outline));
    m_sink = nullptr;
}

} // namespace est03::report
