#pragma once

// A worksheet of a written workbook read back as rows of cells: each cell's
// text (a number as written, a text as is) by its column.
#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QXmlStreamReader>

#include <map>
#include <string>
#include <vector>

#include "support/CommandOutput.h"

namespace est03::test {

struct SheetCell {
    QString text;          // a number as the file holds it ("24.63")
    bool number = false;
};

struct SheetRow {
    int number = 0;                    // the sheet's row number, from 1
    std::map<int, SheetCell> cells;    // by column, from 0
};

// The rows of sheet N (from 1) of a workbook file.
inline std::vector<SheetRow> sheetRows(const QString& workbook, int sheet)
{
    const std::string xml = commandOutput("unzip -p '" + workbook.toStdString() + "' xl/worksheets/sheet"
                                          + std::to_string(sheet) + ".xml");
    QXmlStreamReader r(QByteArray::fromStdString(xml));
    std::vector<SheetRow> rows;
    int col = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("row")) {
            rows.push_back({r.attributes().value(QLatin1String("r")).toInt(), {}});
        } else if (r.isStartElement() && r.name() == QLatin1String("c")) {
            const QString ref = r.attributes().value(QLatin1String("r")).toString().remove(QRegularExpression("[0-9]"));
            col = 0;
            for (QChar ch : ref)
                col = col * 26 + (ch.unicode() - 'A' + 1);
            --col;
        } else if (r.isStartElement() && (r.name() == QLatin1String("t") || r.name() == QLatin1String("v"))) {
            const bool number = r.name() == QLatin1String("v");
            const QString text = r.readElementText();
            if (!rows.empty())
                rows.back().cells[col] = {text, number};
        }
    }
    return rows;
}

} // namespace est03::test
