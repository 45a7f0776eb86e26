#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "platform/report/ReportDefinition.h"
#include "stockreport/layouts/StockLayout.h"

namespace est03 {

struct FilterState;

// What a stock report shows, as data below its bands: its columns (head,
// field, format, place, how it totals, the block it belongs to), its group
// levels (the fields their headers print, with their heads, and their total
// captions), the caption of the grand total and the columns of a listed box.
// The layout builder draws the bands from it; the workbook and the CSV write
// from it, so the three say the same thing.
struct StockModel {
    // Rows print in this size (pt), totals in bold at totalPoints.
    static constexpr double kRowPoints = 7;
    // What a numeric column counts, for the room its figures need.
    enum class Quantity { None, Boxes, Pieces, Kilos, Average, Days };

    // One column of the detail row. A head at a place of its own (headX >= 0)
    // lies apart from its field; a Field total prints query columns:
    // footerField in group footers, grandField in the grand total.
    struct Column {
        QString head = {};
        QString field = {};
        QString format = {};
        double x = 0, width = 0;
        int alignment = 0;
        report::ColumnTotal total = report::ColumnTotal::None;
        Quantity quantity = Quantity::None;
        double headX = -1;
        QString footerField = {}, grandField = {};
        QString block = {};   // the head printed over this column and its neighbours, if any

        // The display format of its totals (a count prints as a whole number).
        QString totalFormat() const;
    };
    // A field a group header prints, under the head a sheet gives it.
    struct HeaderField {
        QString head;
        QString field;
    };
    struct Level {
        const LayoutGroup* group = nullptr;
        std::vector<HeaderField> fields;
        QString totalCaption;   // empty: the level prints no totals
        // It prints a header or a total row.
        bool prints() const { return !fields.empty() || !totalCaption.isEmpty(); }
    };
    // A head over several columns, where the page prints it.
    struct Span {
        QString text;
        double x, width;
    };

    std::vector<Column> columns;
    std::vector<Level> levels;
    QString grandTotal;
    QString footerCaption;   // a group total's caption, unless its level says another
    // The column whose place the total captions print in; -1 where the first column totals.
    int captionColumn = -1;
    std::vector<Span> spans;
    std::vector<std::pair<double, double>> yellow;   // from, to (mm) in rows and totals
    bool headsInGroup = false;                       // in the outermost group's header, not the page header
    bool greyGroups = false;
    double detailHeight = 2.9;
    double totalPoints = 7;   // the size of the figures in group footers and the grand total

    static StockModel of(const StockLayout& layout);
    // The columns a run shows: the product report hides the SIF or the
    // validity where its grouping does not group on them.
    std::vector<const Column*> shown(const FilterState& filters) const;
    // A listed box's columns: its label, production day and weight.
    static const std::vector<Column>& boxColumns();

private:
    const StockLayout* m_layout = nullptr;
};

} // namespace est03
