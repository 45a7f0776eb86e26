#pragma once

#include <QPrintDialog>
#include <QPrinter>

namespace est03 {

// Keeps the printer alive before the dialog that works on it is built.
struct PrintSetupPrinter {
    QPrinter setupPrinter;
};

// A screen's printer setup ("PrintDialog1"): the system's print dialog over a
// printer of its own, a page range allowed.
class PrintSetupDialog : private PrintSetupPrinter, public QPrintDialog {
public:
    explicit PrintSetupDialog(QWidget* parent) : QPrintDialog(&setupPrinter, parent)
    {
        setObjectName(QStringLiteral("PrintDialog1"));
        setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
};

} // namespace est03
