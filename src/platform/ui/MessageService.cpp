/*
 * Sends messages and questions to a replaceable service. tell() and ask() fill a box, with a
 * default title if none is given, and hand it to present() of the current service. Two shared
 * pointers decide which that is: the standard one and the current one, which starts out as the
 * standard.
 */
#include "platform/ui/MessageService.h"

#include <cstdio>

#include "platform/ui/MessageBoxTexts.h"

namespace est03::ui {

namespace {

// Where no one can be asked (a program without widgets that installed nothing
// of its own): the text goes to standard error and a question is answered No.
class UnattendedMessageService : public MessageService {
protected:
    Button present(const Box& box, QWidget*) override
    {
        std::fprintf(stderr, "%s: %s\n", box.title.toLocal8Bit().constData(), box.text.toLocal8Bit().constData());
        return box.question ? Button::No : Button::Ok;
    }
};

std::shared_ptr<MessageService>& standard()
{
    static std::shared_ptr<MessageService> service = std::make_shared<UnattendedMessageService>();
    return service;
}

std::shared_ptr<MessageService>& current()
{
    static std::shared_ptr<MessageService> service = standard();
    return service;
}

} // namespace

MessageService& MessageService::instance()
{
    return *current();
}

void MessageService::setInstance(std::shared_ptr<MessageService> service)
{
    // A null service brings the standard one back.
    current() = service ? std::move(service) : standard();
}

void MessageService::setStandard(std::shared_ptr<MessageService> service)
{
    // Compared before the standard changes, since afterwards it could not be told whether the
    // current service was the standard. One installed through setInstance() stays. The new service
    // must not be null, as instance() dereferences it.
    if (current() == standard())
        current() = service;
    standard() = std::move(service);
}

void MessageService::tell(Kind kind, const QString& title, const QString& text, QWidget* parent)
{
    instance().present({kind, title.isEmpty() ? defaultTitle(kind) : title, text, false}, parent);
}

bool MessageService::ask(Kind kind, const QString& title, const QString& text, QWidget* parent)
{
    // Any answer but Yes counts as a refusal.
    return instance().present({kind, title.isEmpty() ? defaultTitle(kind) : title, text, true}, parent)
        == Button::Yes;
}

QString MessageService::defaultTitle(Kind kind)
{
    // Read at each call, so titles follow texts changed through MessageBoxTexts::set().
    switch (kind) {
    case Kind::Warning: return MessageBoxTexts::get(MessageBoxTexts::Warning);
    case Kind::Error: return MessageBoxTexts::get(MessageBoxTexts::Error);
    case Kind::Information: return MessageBoxTexts::get(MessageBoxTexts::Information);
    case Kind::Confirmation: return MessageBoxTexts::get(MessageBoxTexts::Confirm);
    }
    return {};
}

} // namespace est03::ui
