#pragma once

#include "stockreport/FilterState.h"
#include "stockreport/FilterTable.h"

class QWidget;

namespace est03 {

// The filter table's controls on a screen, found by their names: each
// read into the state member it holds, and written back from it (only
// where the value differs, so that nothing the user is typing is reset).
class PanelControls {
public:
    explicit PanelControls(QWidget* screen) : m_screen(screen) {}

    void pull(FilterState& state) const;
    void push(const FilterState& state) const;

    // The control of that name; std::logic_error when the screen has none.
    QWidget* control(const char* name) const;

private:
    void read(const FilterTable::Control& c, FilterState& state) const;
    void write(const FilterTable::Control& c, const FilterState& state) const;

    QWidget* m_screen;
};

} // namespace est03
