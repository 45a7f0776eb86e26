#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/variant/DateTime.h"
#include "stockreport/FilterPanelModel.h"
#include "stockreport/FilterState.h"

namespace est03 {

namespace report {
struct Component;
}

// The controls of the EST03 panel as data, one row each: the controls that
// hold it and the FilterState members they fill, the est03-report flags that
// set it with their help, where the page header prints it, the IN-list the
// run stores it under, and the sentence that states it when it narrows the
// report. The screen's pull and push, the command's flags, help and apply,
// the header's filter block and its fill, the run's IN-lists, the filter
// sentences and the unmatched-code warnings walk this table.
class FilterTable {
public:
    // A control of the panel by its name, and the state member it holds;
    // enabledBy, when set, is the check box that opens it.
    using Member = std::variant<QString FilterState::*, bool FilterState::*, int FilterState::*, DateTime FilterState::*>;
    struct Control {
        const char* name;
        Member member;
        bool FilterState::*enabledBy = nullptr;
    };

    // A flag of est03-report: its name, the value it names in the help (null:
    // it takes none), and how it sets the panel, checking as the user's
    // leaving the field does; a value it cannot take is a UsageError.
    struct Flag {
        const char* name;
        const char* value;
        std::function<void(FilterPanelModel& panel, const std::string& flag, const std::string& value)> apply;
    };
    enum class Section { Report, Filters };   // where the help lists the row

    // A value of the page header's filter block: its caption and component,
    // its line and side, its text, and when it shows (null: always).
    enum class Side { Left, Right };
    struct HeaderValue {
        const char* caption;
        const char* component;
        int line;
        Side side;
        std::function<QString(const FilterState&)> text;
        bool (*shown)(const FilterState&) = nullptr;
        bool addressedOnly = false;   // printed by the address layouts only
        // The restrictions that no other value of the header shows: printed
        // whole however many lines they take, and left out of the filters
        // read back for the files, which state every restriction apart.
        bool restrictions = false;
    };
    // An option box of the header beside the block: the box, its text
    // component and fixed caption, its line, and how the state sets them.
    struct HeaderOption {
        const char* box;
        const char* text;
        const char* caption;
        int line;
        void (*fill)(report::Component& box, report::Component& text, const FilterState& f);
    };

    // The IN-list the run stores the filter's values under.
    enum class ListSource {
        Lines,      // the memo's lines, one value each
        MixItems,   // the products of the checked mix
    };
    struct InList {
        int key = 0;
        ListSource source = ListSource::Lines;
        QString FilterState::*lines = nullptr;
        bool numbers = true;                    // stored as numbers, else as texts
        double FilterState::*used = nullptr;     // set when the list holds a value
        QString FilterState::*header = nullptr;  // the accepted values as the header states them
        const char* known = nullptr;             // the values that exist, as a statement of one column
    };

    struct Row {
        std::vector<Control> controls = {};
        std::optional<FilterPanelModel::Field> codeField = {};   // a code field: its controls and rules are the panel model's
        Section section = Section::Filters;
        std::vector<Flag> flags = {};
        const char* help = nullptr;
        std::optional<HeaderValue> header = {};
        std::optional<HeaderOption> option = {};
        std::optional<InList> inList = {};
        const char* matchesNothing = nullptr;   // the warning's end for a code or list that matches nothing
        std::function<QString(const FilterState&)> sentence = {};   // empty text: the filter does not narrow
        int stated = -1;                                       // the sentence's place among them
    };

    static std::span<const Row> rows();
    // In words, each restriction of the rows whose header value does not show
    // it: the header prints them on a line of their own, after the rows' values.
    static QString restrictionsNotShown(const FilterState& f);

    // The product types: their check boxes, the words --types takes, their captions.
    struct ProductType {
        bool FilterState::*box;
        const char* word;
        const char* caption;
    };
    static std::span<const ProductType> productTypes();
    // The check box among the row's controls that opens a control.
    static const Control& opener(const Row& row, const Control& control);

    // The rows of a part, in the order that part shows them.
    static std::vector<const Row*> headerValues(bool addressed);   // by line, left before right
    static std::vector<const Row*> headerOptions();                // by line
    static std::vector<const Row*> inLists();                      // by key
    static std::vector<const Row*> sentences();                    // by their place
};

} // namespace est03
