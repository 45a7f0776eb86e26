#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/report/PageModel.h"

namespace est03::report {

class DataPipeline;
struct SubReport;

// How a column totals in group footers and the grand total: the sum or the
// count of its rows, or a total the data itself delivers in a field.
enum class ColumnTotal { None, Sum, Count, Field };

// A printable element of a band, positioned in millimetres from the band's top-left corner.
struct Component {
    enum class Kind {
        Label,        // fixed text
        DataText,     // a field of the pipeline's current row, with a display format
        Line,         // a line along the rectangle's top edge (or left edge when taller than wide)
        Shape,        // a rectangle, optionally filled
        SystemValue,  // page number, page count, "page N of M", print date-time
        Calc,         // a running sum or count of a field
        Memo,         // fixed text, word-wrapped
        DataMemo,     // a field's text, word-wrapped
        Image,        // a picture (fixed, or a field holding image bytes), stretched to the rectangle
        CheckBox,     // a field read as true or false, or a fixed state
        SubReport,    // rows of another pipeline in columns, below the band's other components
    };
    enum class System { PageNumber, PageCount, PageNofM, PrintDateTime };
    // Average: the sum over the count of rows with a value; Expression: a value
    // computed from the band's other totals (kilos ÷ boxes), by their names.
    enum class CalcKind { Sum, Count, Average, Expression };
    using TotalOf = std::function<double(const QString& totalName)>;

    Kind kind = Kind::Label;
    QString name;
    QRectF rect;                  // mm within the band
    QString text;                 // Label; the pattern of PageNofM ("Página %1 de %2")
    QString field;                // DataText, Calc
    QString displayFormat;        // DataText, Calc
    FontSpec font;
    int alignment = 0x0001;       // Qt::AlignLeft
    QColor color = Qt::black;
    QColor fill = Qt::transparent;
    double lineWidth = 0.2;
    bool visible = true;
    System system = System::PageNumber;
    CalcKind calc = CalcKind::Sum;
    int resetGroup = -1;          // Calc: the group level whose header resets it; -1 the whole report
                                  // (a total is known by its band and its name, which it must have)
    bool checked = false;         // CheckBox without a field
    bool zeroWhenNull = false;    // DataText: a field without a value prints as zero, in its format
    bool stretch = false;         // Memo, DataMemo: grows, and its band with it, to hold the whole text
    QString below;                // the stretching memo of the band this component moves down with
    std::function<double(const TotalOf&)> expression;   // Calc of kind Expression
    QImage image;                 // Image without a field
    std::shared_ptr<SubReport> subReport;   // SubReport: starts at rect.y() below the band's top
};

// Where a band is about to print: the page (its number within its numbering
// and from the start), the group level the band belongs to (-1 for the others),
// the pipeline whose current row it prints and the report's own pipeline.
struct PrintContext {
    int page = 0;
    int absolutePage = 0;
    int groupLevel = -1;
    const DataPipeline* row = nullptr;
    const DataPipeline* report = nullptr;
};

// A horizontal strip of the report printed as a whole.
struct Band {
    QString name;
    double height = 0;            // mm
    bool visible = true;
    std::vector<Component> components;
    // Runs right before the band is laid out for the current row; it may set
    // captions, visibility, positions, and reopen detail queries.
    std::function<void(Band&, const PrintContext&)> beforePrint;

    Component* find(const QString& componentName);
    const Component* find(const QString& componentName) const;
};

// A grouping level: breaks when its field's value changes.
struct Group {
    QString field;
    Band header;
    Band footer;
    bool newPage = false;          // each new value starts a page
    bool keepTogether = false;     // move the whole group to a new page when it does not fit
    bool resetPageNumber = false;  // page numbers restart at each new value
    bool reprintHeader = false;    // a page break inside the group prints its header again
    QString continuedName;         // a header component shown only on those reprints ("continuação")
    QString outlineField;          // the text of the group's outline node (default: field)
};

// Rows of their own pipeline printed inside a band: a title once, then the
// items in `columns` columns filled left to right, row by row, each column
// headed by the column-head band (again after a page break, under the
// continuation band, which reads the band's own row and names it), then a
// summary. Every grid row is one detail height, so columns never drift apart.
// Totals in its bands count its own rows, from zero at each printing. The band
// that holds it starts a page rather than leave its first line for the next.
struct SubReport {
    DataPipeline* pipeline = nullptr;
    int columns = 1;
    double columnWidth = 0;        // mm
    bool printWhenEmpty = true;    // false: without rows it prints nothing, not even its title
    Band title;
    Band columnHeader;
    Band detail;
    Band summary;
    Band continued;
    double spaceAfter = 0;         // mm left below it, apart from what follows
};

struct PageSetup {
    QSizeF paper = QSizeF(210, 297);   // mm, portrait
    bool landscape = false;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;

    QSizeF pageSize() const { return landscape ? paper.transposed() : paper; }
    static QSizeF a4() { return {210, 297}; }
    static QSizeF letter() { return {215.9, 279.4}; }
};

struct ReportDefinition {
    QString title;
    PageSetup page;
    Band pageHeader;
    Band pageFooter;
    std::vector<Group> groups;     // outermost first
    Band detail;
    Band summary;
    DataPipeline* pipeline = nullptr;
    // Runs once a layout has read the rows to their end, or stopped: what
    // the rows were read from may be let go. It must not throw.
    std::function<void()> afterRead;
};

} // namespace est03::report
