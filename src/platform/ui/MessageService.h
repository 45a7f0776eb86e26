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

    static MessageService& instance();
    // Replaces the service (tests); null restores the standard boxes.
    static void setInstance(std::shared_ptr<MessageService> service);

    static void warning(const QString& title, const QString& text, QWidget* parent = nullptr)
    {
        instance().show(Kind::Warning, title, text, parent);
    }
    static void error(const QString& title, const QString& text, QWidget* parent = nullptr)
    {
        instance().show(Kind::Error, title, text, parent);
    }
};

} // namespace est03::ui
