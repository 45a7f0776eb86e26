#pragma once

#include <QString>
#include <optional>

namespace est03::ui {

// The captions of the message boxes and the texts of their buttons. They
// follow the library's language: the report screens' translator sets them.
class MessageBoxTexts {
public:
    enum Text {
        Warning, Error, Information, Confirm,
        Yes, No, Ok, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help,
        Count
    };

    static QString get(Text text);
    static void set(Text text, const QString& value);
    // The text's key, as translation tables name it ("SMsgDlgWarning", ...).
    static QString key(Text text);
    static std::optional<Text> byKey(const QString& key);
    // Back to the built-in English texts.
    static void reset();
};

} // namespace est03::ui
