#include "platform/ui/MessageService.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/MessageBoxTexts.h"

namespace est03::ui {

namespace {

// Qt's message box with the captions and button texts of the library's language.
class BoxMessageService : public MessageService {
protected:
    Button present(const Box& message, QWidget* parent) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(message.title);
        box.setText(message.text);
        box.setIcon(icon(message.kind));
        if (!message.question) {
            box.addButton(MessageBoxTexts::get(MessageBoxTexts::Ok), QMessageBox::AcceptRole);
            box.exec();
            return Button::Ok;
        }
        QPushButton* yes = box.addButton(MessageBoxTexts::get(MessageBoxTexts::Yes), QMessageBox::YesRole);
        QPushButton* no = box.addButton(MessageBoxTexts::get(MessageBoxTexts::No), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? Button::Yes : Button::No;
    }

private:
    static QMessageBox::Icon icon(Kind kind)
    {
        switch (kind) {
        case Kind::Warning: return QMessageBox::Warning;
        case Kind::Error: return QMessageBox::Critical;
        case Kind::Information: return QMessageBox::Information;
        case Kind::Confirmation: return QMessageBox::Question;
        }
        return QMessageBox::NoIcon;
    }
};

std::shared_ptr<MessageService>& current()
{
    static std::shared_ptr<MessageService> service = std::make_shared<BoxMessageService>();
    return service;
}

} // namespace

MessageService& MessageService::instance()
{
    return *current();
}

void MessageService::setInstance(std::shared_ptr<MessageService> service)
{
    current() = service ? std::move(service) : std::make_shared<BoxMessageService>();
}

void MessageService::tell(Kind kind, const QString& title, const QString& text, QWidget* parent)
{
    instance().present({kind, title.isEmpty() ? defaultTitle(kind) : title, text, false}, parent);
}

bool MessageService::ask(Kind kind, const QString& title, const QString& text, QWidget* parent)
{
    return instance().present({kind, title.isEmpty() ? defaultTitle(kind) : title, text, true}, parent)
        == Button::Yes;
}

QString MessageService::defaultTitle(Kind kind)
{
    switch (kind) {
    case Kind::Warning: return MessageBoxTexts::get(MessageBoxTexts::Warning);
    case Kind::Error: return MessageBoxTexts::get(MessageBoxTexts::Error);
    case Kind::Information: return MessageBoxTexts::get(MessageBoxTexts::Information);
    case Kind::Confirmation: return MessageBoxTexts::get(MessageBoxTexts::Confirm);
    }
    return {};
}

} // namespace est03::ui
