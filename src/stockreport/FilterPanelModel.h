#pragma once

#include <QString>

#include <functional>
#include <span>
#include <string>

#include "stockreport/FilterState.h"

namespace est03 {

// The rules of the EST03 filter panel without its widgets: the defaults, each
// field's check when it is left, the description captions, which panels show
// and which controls are open, and the values the checks rewrite. It works on
// a FilterState; what it refuses it says through the message service and asks
// for the focus by the control's name. The screen binds its widgets to it;
// est03-report drives it with no widget at all.
class FilterPanelModel {
public:
    // The nine code fields, in the panel's order.
    enum class Field { Company, Warehouse, Line, Chamber, Contract, Conservation, Product, Mix, Address };
    // The characters a code field takes as they are typed.
    enum class Keys { Any, Digits, DigitsAndMinus };
    // How the field's "..." button looks a value up: one pick from a list, or
    // the first of the values marked in a marking list.
    enum class Lookup { Pick, FirstMarked };

    // One code field: its caption, control names, typed keys, the caption its
    // 0 shows, where its text and description live in the state, and its lookup.
    struct CodeFieldRow {
        Field field;
        const char* caption;
        const char* edit;
        const char* button;
        const char* label;
        Keys keys;
        const char* all;
        QString FilterState::*text;
        QString FilterState::*description;
        Lookup lookup;
        int lookupOperator;   // the pick list's search operator
        bool focusFirst;      // the edit takes the focus before the list opens
        std::string (*statement)(const FilterState&);
        int lookupResult = 1;   // the list's column (from 1) a pick returns: the code, or the address's id
    };
    static std::span<const CodeFieldRow> codeFields();
    static const CodeFieldRow& rowOf(Field field);

    // What the panel shows beyond the state's values.
    struct View {
        bool lotPanel = false;         // the slaughter lots (the company prints them)
        bool addressPanel = false;     // the chamber's address (the grouping asks for it)
        bool addressCode = true;       // the address by code, kept while the panel is hidden
        bool groupAddressedEnabled = false;
    };

    explicit FilterPanelModel(FilterState& state);

    FilterState& state() { return m_state; }
    const FilterState& state() const { return m_state; }
    const View& view() const { return m_view; }

    // Where a refused value wants the focus: the control's name.
    std::function<void(const QString& control)> focus;

    // The panel as it opens: the address panel of the grouping, the company's
    // default warehouse, the addressed option, the lot panel.
    void open();
    // The field's check as the user leaves it. A code that is no number
    // where one is needed ends it with SilentAbort, after its message.
    void leave(Field field);
    // A value picked from the field's list (its lookupResult column) into
    // the field, then the field's check. The address's list gives the
    // picked address's id: its code goes into the field, its chamber is kept.
    void picked(Field field, const QString& value);
    // A days bound left empty is 0.
    void leaveDays();
    // A warehouse code checked among the company's: its description, or a
    // refusal. Picked from the list, "0" (nothing picked) also resets the field.
    void valida_almoxarifado(QString code, bool picked);

    void setMixChecked(bool checked);
    // A product type unchecked: one type always stays checked (the next one).
    void productTypeClicked(int index);
    void setBaseDate(bool checked);
    void setGrouping(int index);
    void setReportKind(int rgTipoRelatorio);

private:
    // Empty text to "0", then the description: the all caption for 0, the
    // special one for -1 where given, else the looked-up description.
    void describe(Field field, const QString& none, const std::function<QString(int)>& lookUp, bool minusAlone);
    void carrega_almoxarifado_padrao();
    void configura_lote_abate(double company);
    void exibe_endereco_camara(bool shown);
    bool groupingShowsAddress() const;
    void refuse(const QString& title, const QString& text, Field field);
    // A code that is no number where the field's check needs one: refused
    // by the field's caption, the check ended (SilentAbort).
    void refuseNonNumber(Field field);
    QString& text(Field field);
    QString& description(Field field);

    FilterState& m_state;
    View m_view;
};

} // namespace est03
