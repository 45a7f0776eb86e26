#pragma once

#include <memory>
#include <QString>

class QWidget;

namespace est03::ui {

// Every message box of the library goes through here, so the texts are the
// system's own and tests can record and answer them.
class MessageService {
public:
    enum class Kind { Warning, Error, Information, Confirmation };
    enum class Button { Ok, Yes, No, Cancel };

    virtual ~MessageService() = default;
    // Shows the box and returns the button pressed (Ok for one-button boxes).
    virtual Button show(Kind kind, const QString& title, const QString& text, QWidget* parent = nullptr) = 0;

    // The caption a box of that kind gets when the caller names none, in the library's language.
    static QString defaultTitle(Kind kind);

    static MessageService& instance();
    // Replaces the service (tests); null restores the standard boxes.
    static void setInstance(std::shared_ptr<MessageService> service);

    // The boxes of each kind; an empty title stands for the kind's caption.
    static void warning(const QString& title, const QString& text, QWidget* parent = nullptr)
    {
        ask(Kind::Warning, title, text, parent);
    }
    static void error(const QString& title, const QString& text, QWidget* parent = nullptr)
    {
        ask(Kind::Error, title, text, parent);
    }
    static void information(const QString& title, const QString& text, QWidget* parent = nullptr)
    {
        ask(Kind::Information, title, text, parent);
    }
    // Yes or No.
    static bool confirm(const QString& title, const QString& text, QWidget* parent = nullptr)
    {
        return ask(Kind::Confirmation, title, text, parent) == Button::Yes;
    }

private:
    static Button ask(Kind kind, const QString& title, const QString& text, QWidget* parent)
    {
        return instance().show(kind, title.isEmpty() ? defaultTitle(kind) : title, text, parent);
    }
};

} // namespace est03::ui
