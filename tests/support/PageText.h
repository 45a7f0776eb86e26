#pragma once

// Reading a laid-out report as a person reads it: the texts of a page, the
// numbers printed on a captioned line, where a grand total prints its boxes
// and kilos.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/report/PageModel.h"

namespace est03::test {

// The visible texts of a page, in the order they were laid out (of one size only, if given).
inline QStringList textsOf(const report::Page& page, double pointSize = 0)
{
    QStringList out;
    for (const report::Primitive& p : page.items)
        if (p.kind == report::Primitive::Kind::Text && !p.text.isEmpty() && (!pointSize || p.font.pointSize == pointSize))
            out << p.text;
    return out;
}

inline double number(QString text)
{
    text.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return v;
}

// The numbers printed on each line that starts with a caption, left to right, in page order.
inline std::vector<std::vector<double>> linesAfter(const report::PageModel& model, const QString& caption)
{
    std::vector<std::vector<double>> lines;
    for (const report::Page& page : model.pages)
        for (const report::Primitive& found : page.items) {
            if (found.kind != report::Primitive::Kind::Text || found.text != caption)
                continue;
            std::vector<const report::Primitive*> line;
            for (const report::Primitive& p : page.items)
                if (p.kind == report::Primitive::Kind::Text && &p != &found && !p.text.isEmpty()
                    && std::abs(p.rect.center().y() - found.rect.center().y()) < 0.8
                    && p.rect.left() > found.rect.left())
                    line.push_back(&p);
            std::sort(line.begin(), line.end(), [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
            std::vector<double> numbers;
            for (const report::Primitive* p : line)
                numbers.push_back(number(p->text));
            lines.push_back(std::move(numbers));
        }
    return lines;
}

// The numbers printed on the line of the last occurrence of a caption, left to right.
inline std::vector<double> lineAfter(const report::PageModel& model, const QString& caption)
{
    std::vector<std::vector<double>> lines = linesAfter(model, caption);
    if (lines.empty()) {
        ADD_FAILURE() << "no " << caption.toStdString() << " in the report";
        return {};
    }
    return lines.back();
}

// Where the grand-total line prints the boxes and the kilos, by column family:
// the stock block's nine sums (total boxes 7th, kilos 9th), the product lists'
// two, the address layouts' boxes, pieces, kilos (and average).
struct Family {
    QString caption;
    size_t boxes, kilos;
};
inline const Family kStockBlock{QStringLiteral("Total Geral"), 6, 8};
inline const Family kNomenclature{QStringLiteral("TOTAL"), 6, 8};
inline const Family kList{QStringLiteral("Total Geral"), 0, 1};
inline const Family kAddress{QStringLiteral("TOTAL:"), 0, 2};

} // namespace est03::test
