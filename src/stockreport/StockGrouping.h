#pragma once

namespace est03 {

// One entry of the grouping list: its caption, its summary query, its detail
// lists (null where it has none), the grouping flags the run binds, its
// report (a second one where the synthetic option prints another), and the
// rules of the screen and the run that hold for it alone.
struct StockGrouping {
    // How a run with no rows ends: an empty report printed, or a message.
    enum class EmptyKind { Printed, Warning, Information };
    struct Empty {
        EmptyKind kind = EmptyKind::Printed;
        const char* message = nullptr;
    };

    int index = -1;
    const char* caption = "";
    const char* summary = "";
    const char* analytic = nullptr;
    const char* addressed = nullptr;
    int agrupaSif = 0;
    int agrupaValidade = 0;
    const char* report = "";
    const char* syntheticReport = nullptr;
    // The screen shows the chamber's address panel for it.
    bool addressPanel = false;
    // It classifies slaughter, which only Tendal products carry: the run refuses other product types.
    bool tendalOnly = false;
    Empty whenEmpty = {};

    const char* reportFor(int rgTipoRelatorio) const
    {
        return rgTipoRelatorio != 0 && syntheticReport ? syntheticReport : report;
    }
};

} // namespace est03
