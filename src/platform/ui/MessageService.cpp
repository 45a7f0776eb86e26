#include "platform/ui/MessageService.h"

#include <QMessageBox>

namespace est03::ui {

namespace {

class BoxMessageService : public MessageService {
public:
    Button show(Kind kind, const QString& title, const QString& text, QWidget* parent) override
    {
        switch (kind) {
        case Kind::Warning:
            QMessageBox::warning(parent, title, text, QMessageBox::Ok);
            return Button::Ok;
        case Kind::Error:
            QMessageBox::critical(parent, title, text, QMessageBox::Ok);
            return Button::Ok;
        case Kind::Information:
            QMessageBox::information(parent, title, text, QMessageBox::Ok);
            return Button::Ok;
        case Kind::Confirmation:
            return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
                ? Button::Yes
                : Button::No;
        }
        return Button::Ok;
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

} // namespace est03::ui
