#pragma once

#include <vector>

namespace est03 {

// The paper a stock report prints on.
enum class LayoutPaper { A4, A4Landscape, Letter };

// The column families of the stock reports: the stock block (not addressed,
// addressed and total boxes, pieces and kilos), the product and separation-lot
// lists (column heads in the group header), and the two chamber-and-address
// layouts.
enum class LayoutFamily { StockBlock, ProductList, LotList, AddressSynthetic, AddressAnalytic };

// How a label list prints one box.
enum class LabelForm {
    None,
    DateLabel,        // "Produção", "Etiqueta"
    DateLabelDash,    // the same with "-" between them
    LabelWeightN,     // "N.", "Peso"
    LabelWeight,      // "Etiqueta", "Peso"
};

// One piece of a group header, left to right: a caption, or a field (bold).
struct HeaderPiece {
    const char* caption = nullptr;
    const char* field = nullptr;
    double width = 0;          // mm for a field; a caption takes its text's width
    bool boldCaption = false;
    bool memo = false;         // a wrapping field (10 pt) that makes the header grow
    const char* head = nullptr;   // a field's head in a sheet (default: the caption before it)
};

// A group level of a layout: its break field and header, whether its footer
// totals, keeps together on one page, or restarts the page numbers.
struct LayoutGroup {
    const char* field;
    std::vector<HeaderPiece> header = {};
    bool totals = true;
    bool keepTogether = false;
    bool restartPages = false;
    const char* outline = nullptr;   // the text of its outline node (default: the last field of the header)
    double spacer = 0;               // without totals: the height of a footer that only spaces the groups
    const char* totalCaption = nullptr;   // its footer's caption where it is not the family's
};

// Where the product report's SIF, validity and day columns go, in mm (a
// negative place hides the column), and its titles, by what the grouping
// groups on besides the product and day: its validity, its SIF, or neither.
struct ProductColumns {
    bool validity;
    bool sif;
    double sifX, validityX;
    double daysHead, daysField, validHead, validField;
    const char* titleAnalytic;
    const char* titleSynthetic;
};

// A column of the stock block placed after the description.
struct ExtraColumn {
    const char* head;
    const char* field;
    const char* format;   // null: the value's standard text
    double width;
};

// One stock report: its name, its handlers, the titles its header writes, the
// paper, the column family and what varies inside it, the groups, and its
// label lists.
struct StockLayout {
    const char* report = "";
    const char* headerHandler = "";
    const char* detailHandler = nullptr;  // null: no label lists
    const char* titleAnalytic = "";
    const char* titleSynthetic = "";      // equal to the analytic one where the title is fixed
    LayoutPaper paper = LayoutPaper::A4;
    LayoutFamily family = LayoutFamily::StockBlock;
    std::vector<LayoutGroup> groups;
    // Stock block.
    std::vector<ExtraColumn> extraColumns = {};
    const char* piecesHead = "Pçs";
    const char* piecesFields[3] = {"QTDE_NAO_ENDERECADAS", "QTDE_ENDERECADA", "QUANTIDADE"};
    const char* averageFormat = "#,0.00;-#,0.00";
    const char* grandTotal = "Total Geral";
    // Label lists: the form of each, and whether the analytic list has the
    // title the detail band rewrites ("Etiquetas" / "Não Endereçadas").
    LabelForm analyticForm = LabelForm::None;
    LabelForm addressedForm = LabelForm::None;
    bool analyticTitled = true;

    // The chamber-and-address reports, whose frame differs a little.
    bool addressed() const { return family == LayoutFamily::AddressSynthetic || family == LayoutFamily::AddressAnalytic; }
};

} // namespace est03
