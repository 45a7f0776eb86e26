#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/report/PageModel.h"
#include "platform/report/TextMeasurer.h"

namespace est03::test {

// Reads laid-out pages as a reader does and names what cannot be read: two
// texts on one line that overlap or touch (a reader, and pdftotext, takes them
// for one word), and a text that runs out of its box into the next one;
// with the report's bands named, also a page that ends with a header, list
// title or column heads and no row under them, and a page that goes on with
// a group without that group's header on top; and the faults of label lists
// and totals (listFaults).
class PageCheck {
public:
    // The bands a page must not end with, by the start of their names.
    inline static const QStringList kHeaders = {QStringLiteral("GroupHeader"), QStringLiteral("ListTitle"),
                                                QStringLiteral("ListHeads")};

    // One line per fault of the pages' order: "page N: ...".
    static QStringList flowFaults(const report::PageModel& model)
    {
        QStringList out;
        for (const report::Page& page : model.pages) {
            const std::vector<const report::Primitive*> content = contentOf(page);
            if (content.empty())
                continue;
            const report::Primitive* last = content.back();
            for (const QString& h : kHeaders)
                if (last->band.startsWith(h))
                    out << QStringLiteral("page %1: ends with %2 \"%3\"").arg(page.absoluteNumber).arg(last->band, last->text);
            const report::Primitive* first = content.front();
            if (page.absoluteNumber > 1 && !first->band.startsWith(kHeaders.front())
                && first->band != QStringLiteral("Summary"))
                out << QStringLiteral("page %1: goes on with %2 \"%3\" under no group header")
                           .arg(page.absoluteNumber)
                           .arg(first->band, first->text);
        }
        return out;
    }

    // One line per fault of the label lists and the totals: a row that ends a page
    // while its list opens the next, a page of list lines with no row or
    // continuation naming their row above them, a page whose only content is
    // totals (under its frame and reprinted group headers), and a line that
    // prints some figures as zeros and leaves others blank.
    static QStringList listFaults(const report::PageModel& model)
    {
        QStringList out;
        const report::Primitive* lastOfPrevious = nullptr;
        for (const report::Page& page : model.pages) {
            const std::vector<const report::Primitive*> content = withoutHeaders(contentOf(page));
            if (content.empty())
                continue;
            const QString& opening = content.front()->band;
            if (lastOfPrevious && isRow(*lastOfPrevious) && (opening == kListTitle || opening == kListHeads))
                out << QStringLiteral("page %1: row \"%2\" ends the page, its list opens page %3")
                           .arg(page.absoluteNumber - 1)
                           .arg(lastOfPrevious->text)
                           .arg(page.absoluteNumber);
            lastOfPrevious = contentOf(page).back();
            for (const report::Primitive* p : content) {
                if (isRow(*p) || p->band == kListContinued)
                    break;
                if (p->band == kListRow) {
                    out << QStringLiteral("page %1: list line \"%2\" under no row").arg(page.absoluteNumber).arg(p->text);
                    break;
                }
            }
            if (std::all_of(content.begin(), content.end(), [](const report::Primitive* p) { return isTotal(p->band); }))
                out << QStringLiteral("page %1: totals alone (\"%2\")").arg(page.absoluteNumber).arg(content.front()->text);
            out += mixedZeroFaults(page, content);
        }
        return out;
    }

    // A group kept together moves to a new page only when it fits there whole: a
    // page left with room above a kept group's header, on a next page that does
    // not close the group, is a group longer than a page that jumped.
    static QStringList keptGroupFaults(const report::PageModel& model, int level, double pageBottom)
    {
        const QString header = QStringLiteral("GroupHeader%1").arg(level);
        const QString footer = QStringLiteral("GroupFooter%1").arg(level);
        QStringList out;
        for (size_t i = 0; i + 1 < model.pages.size(); ++i) {
            const std::vector<const report::Primitive*> here = contentOf(model.pages[i]);
            const std::vector<const report::Primitive*> next = contentOf(model.pages[i + 1]);
            if (here.empty() || next.empty())
                continue;
            double bottom = 0;
            for (const report::Primitive* p : here)
                bottom = std::max(bottom, p->rect.bottom());
            const auto opened = std::find_if(next.begin(), next.end(),
                                             [&](const report::Primitive* p) { return p->band == header; });
            const bool closed = std::any_of(opened, next.end(),
                                            [&](const report::Primitive* p) { return p->band == footer; });
            if (opened != next.end() && !closed && pageBottom - bottom > kLeftRoom)
                out << QStringLiteral("page %1: %2 mm left above \"%3\", which runs past page %4")
                           .arg(i + 1)
                           .arg(pageBottom - bottom, 0, 'f', 0)
                           .arg((*opened)->text)
                           .arg(i + 2);
        }
        return out;
    }

    // More room than a header, a row and a footer take.
    static constexpr double kLeftRoom = 30;

    // Texts closer than this read as one word (a space at 6 pt is 0.6 mm).
    static constexpr double kMinimumGap = 0.5;

    // Every fault of the pages: texts, order, lists and totals.
    static QStringList allFaults(const report::PageModel& model)
    {
        return faults(model) + flowFaults(model) + listFaults(model);
    }

    // One line per fault: "page N: ..." naming the texts.
    static QStringList faults(const report::PageModel& model)
    {
        QStringList out;
        for (const report::Page& page : model.pages)
            for (const QString& fault : faultsOf(page))
                out << QStringLiteral("page %1: %2").arg(page.absoluteNumber).arg(fault);
        return out;
    }

private:
    inline static const QString kListTitle = QStringLiteral("ListTitle");
    inline static const QString kListHeads = QStringLiteral("ListHeads");
    inline static const QString kListRow = QStringLiteral("ListRow");
    inline static const QString kListContinued = QStringLiteral("ListContinued");

    static bool isTotal(const QString& band)
    {
        return band.startsWith(QStringLiteral("GroupFooter")) || band == QStringLiteral("Summary");
    }

    // A report row: any band of the content that is not a group's, a list's or the summary.
    static bool isRow(const report::Primitive& p)
    {
        return !p.band.startsWith(QStringLiteral("Group")) && !p.band.startsWith(QStringLiteral("List"))
            && p.band != QStringLiteral("Summary");
    }

    static std::vector<const report::Primitive*> withoutHeaders(std::vector<const report::Primitive*> content)
    {
        std::erase_if(content, [](const report::Primitive* p) { return p->band.startsWith(kHeaders.front()); });
        return content;
    }

    static bool isZero(const QString& text)
    {
        return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
            return c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
        });
    }

    // The figures of a line (right-aligned texts of one band at one height)
    // that print zeros beside others left blank.
    static QStringList mixedZeroFaults(const report::Page& page, const std::vector<const report::Primitive*>& content)
    {
        QStringList out;
        for (const report::Primitive* zero : content) {
            if (zero->kind != report::Primitive::Kind::Text || !(zero->alignment & Qt::AlignRight) || !isZero(zero->text))
                continue;
            const bool blankBeside = std::any_of(content.begin(), content.end(), [zero](const report::Primitive* p) {
                return p->kind == report::Primitive::Kind::Text && p->band == zero->band
                    && (p->alignment & Qt::AlignRight) && p->text.isEmpty()
                    && std::abs(p->rect.top() - zero->rect.top()) < 0.05;
            });
            if (blankBeside)
                out << QStringLiteral("page %1: \"%2\" at %3 mm beside blank figures")
                           .arg(page.absoluteNumber)
                           .arg(zero->text)
                           .arg(zero->rect.left(), 0, 'f', 1);
        }
        out.removeDuplicates();
        return out;
    }

    // The items of the page between its header and its footer, in the order laid out.
    static std::vector<const report::Primitive*> contentOf(const report::Page& page)
    {
        std::vector<const report::Primitive*> content;
        if (page.items.empty())
            return content;
        const QString frameTop = page.items.front().band;
        for (const report::Primitive& p : page.items)
            if (p.band != frameTop && p.band != QStringLiteral("PageFooter"))
                content.push_back(&p);
        return content;
    }

    struct Drawn {
        const report::Primitive* item;
        double left, right;
    };

    // How wide the text's ink is: a text that wraps its words to its box is
    // as wide as its widest word (the words wrap to lines that fit).
    static double inkWidth(const report::Primitive& p)
    {
        if (!(p.alignment & Qt::TextWordWrap))
            return report::TextMeasurer::width(p.text, p.font);
        double widest = 0;
        for (const QString& word : p.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            widest = std::max(widest, report::TextMeasurer::width(word, p.font));
        return widest;
    }

    // Where the text's ink goes across its box, by its alignment.
    static Drawn drawn(const report::Primitive& p)
    {
        const double width = inkWidth(p);
        const QRectF& r = p.rect;
        if (p.alignment & Qt::AlignRight)
            return {&p, r.right() - width, r.right()};
        if (p.alignment & Qt::AlignHCenter)
            return {&p, r.center().x() - width / 2, r.center().x() + width / 2};
        return {&p, r.left(), r.left() + width};
    }

    static bool sameLine(const QRectF& a, const QRectF& b)
    {
        const double shared = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
        return shared > 0.5 * std::min(a.height(), b.height());
    }

    static QStringList faultsOf(const report::Page& page)
    {
        std::vector<Drawn> texts;
        for (const report::Primitive& p : page.items)
            if (p.kind == report::Primitive::Kind::Text && !p.text.trimmed().isEmpty())
                texts.push_back(drawn(p));
        QStringList out;
        for (const Drawn& t : texts)
            if (t.right - t.left > t.item->rect.width() + 0.05)
                out << QStringLiteral("\"%1\" is %2 mm wide in a box of %3 mm")
                           .arg(t.item->text)
                           .arg(t.right - t.left, 0, 'f', 1)
                           .arg(t.item->rect.width(), 0, 'f', 1);
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j) {
                const Drawn& a = texts[i];
                const Drawn& b = texts[j];
                if (!sameLine(a.item->rect, b.item->rect))
                    continue;
                const double gap = std::max(a.left, b.left) - std::min(a.right, b.right);
                if (gap < kMinimumGap)
                    out << QStringLiteral("\"%1\" and \"%2\" run together at %3 mm")
                               .arg(a.item->text, b.item->text)
                               .arg(std::min(a.right, b.right), 0, 'f', 1);
            }
        return out;
    }
};

} // namespace est03::test
