#pragma once

#include "platform/ui/MessageService.h"

namespace est03::ui {

// The message service of a program with widgets: Qt's message box with the
// captions and button texts of the library's language.
class MessageBoxes : public MessageService {
public:
    // Makes the boxes the standard message service (once; again is harmless).
    static void install();

protected:
    Button present(const Box& box, QWidget* parent) override;
};

} // namespace est03::ui
