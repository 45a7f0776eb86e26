#pragma once

#include <memory>
#include <QString>

class QWidget;

namespace est03::ui {

// Every message box of the library goes through here, so the texts are the
// system's own and tests can record and answer them. A box either tells
// (one OK button) or asks (Yes and No): a question cannot be put to a box
// that offers no answer to it.
class MessageService {
public:
    // The icon of the box.
    enum class Kind { Warning, Error, Information, Confirmation };
    enum class Button { Ok, Yes, No };

    // A box as it is shown: icon, caption, text, and whether it asks Yes or No.
    struct Box {
        Kind kind;
        QString title;
        QString text;
        bool question = false;
    };

    virtual ~MessageService() = default;

    // The caption a box of that kind gets when the caller names none, in the library's language.
    static QString defaultTitle(Kind kind);

    static MessageService& instance();
    // Replaces the service (tests, a program with no one at it); null restores the standard one.
    static void setInstance(std::shared_ptr<MessageService> service);
    // The standard service: message boxes once a program with widgets installs
    // them (MessageBoxes::install), standard error before.
    static void setStandard(std::shared_ptr<MessageService> service);

    // The boxes that tell, each with its OK button; an empty title stands for the kind's caption.
    static void warning(const QString& title, const QString& text, QWidget* parent = nullptr)
    {
        tell(Kind::Warning, title, text, parent);
    }
    static void error(const QString& title, const QString& text, QWidget* parent = nullptr)
    {
        tell(Kind::Error, title, text, parent);
    }
    static void information(const QString& title, const QString& text, QWidget* parent = nullptr)
    {
        tell(Kind::Information, title, text, parent);
    }
    // A question with Yes and No under the kind's icon (a warning that asks, or a
    // plain question). True on Yes; closing the box answers No.
    static bool ask(Kind kind, const QString& title, const QString& text, QWidget* parent = nullptr);
    // A plain question.
    static bool confirm(const QString& title, const QString& text, QWidget* parent = nullptr)
    {
        return ask(Kind::Confirmation, title, text, parent);
    }

protected:
    // Shows the box and returns the button pressed: Yes or No for a question, Ok otherwise.
    virtual Button present(const Box& box, QWidget* parent) = 0;

private:
    static void tell(Kind kind, const QString& title, const QString& text, QWidget* parent);
};

} // namespace est03::ui
