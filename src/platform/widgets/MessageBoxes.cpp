/*
 * Shows the messages of the message service in Qt message boxes and returns the button chosen.
 * install() registers one shared instance, and present() blocks in a modal box until the user
 * answers.
 */
#include "platform/widgets/MessageBoxes.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/MessageBoxTexts.h"

namespace est03::ui {

namespace {

QMessageBox::Icon iconOf(MessageService::Kind kind)
{
    using Kind = MessageService::Kind;
    switch (kind) {
    case Kind::Warning: return QMessageBox::Warning;
    case Kind::Error: return QMessageBox::Critical;
    case Kind::Information: return QMessageBox::Information;
    case Kind::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void MessageBoxes::install()
{
    // The static's initializer runs once, even with several threads, so a later call does not
    // replace a service set in the meantime.
    static const bool installed = [] {
        MessageService::setStandard(std::make_shared<MessageBoxes>());
        return true;
    }();
    (void)installed;
}

MessageService::Button MessageBoxes::present(const Box& message, QWidget* parent)
{
    QMessageBox box(parent);
    box.setWindowTitle(message.title);
    box.setText(message.text);
    box.setIcon(iconOf(message.kind));
    // A plain message answers Ok however the box is closed.
    if (!message.question) {
        box.addButton(MessageBoxTexts::get(MessageBoxTexts::Ok), QMessageBox::AcceptRole);
        box.exec();
        return Button::Ok;
    }
    QPushButton* yes = box.addButton(MessageBoxTexts::get(MessageBoxTexts::Yes), QMessageBox::YesRole);
    QPushButton* no = box.addButton(MessageBoxTexts::get(MessageBoxTexts::No), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Escape or closing the window counts as No, while Enter on the default button means Yes.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? Button::Yes : Button::No;
}

} // namespace est03::ui
