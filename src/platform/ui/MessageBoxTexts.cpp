/*
 * Holds the current message box captions and button texts in one array shared by the whole
 * program, filled from a table of English defaults on first use. Callers replace single texts with
 * set(), finding the index for a translation key through byKey(), and reset() copies the defaults
 * back.
 */
#include "platform/ui/MessageBoxTexts.h"

#include <array>

namespace est03::ui {

namespace {

struct Default {
    const char* key;
    const char* text;
};

// The position is the enum value, so entries must keep the order of Text: Yes is 4 and finds
// "&Yes" at index 4. A new enum value needs its entry at the same place.
constexpr std::array<Default, MessageBoxTexts::Count> kDefaults = {{
    {"SMsgDlgWarning", "Warning"},
    {"SMsgDlgError", "Error"},
    {"SMsgDlgInformation", "Information"},
    {"SMsgDlgConfirm", "Confirm"},
    {"SMsgDlgYes", "&Yes"},
    {"SMsgDlgNo", "&No"},
    {"SMsgDlgOK", "OK"},
    {"SMsgDlgCancel", "Cancel"},
    {"SMsgDlgAbort", "&Abort"},
    {"SMsgDlgRetry", "&Retry"},
    {"SMsgDlgIgnore", "&Ignore"},
    {"SMsgDlgAll", "&All"},
    {"SMsgDlgNoToAll", "N&o to All"},
    {"SMsgDlgYesToAll", "Yes to &All"},
    {"SMsgDlgHelp", "&Help"},
}};

std::array<QString, MessageBoxTexts::Count>& current()
{
    static std::array<QString, MessageBoxTexts::Count> texts = [] {
        std::array<QString, MessageBoxTexts::Count> t;
        for (size_t i = 0; i < t.size(); ++i)
            t[i] = QString::fromUtf8(kDefaults[i].text);
        return t;
    }();
    return texts;
}

} // namespace

QString MessageBoxTexts::get(Text text)
{
    // Count is no text: at() throws std::out_of_range for it.
    return current().at(text);
}

void MessageBoxTexts::set(Text text, const QString& value)
{
    current().at(text) = value;
}

QString MessageBoxTexts::key(Text text)
{
    return QString::fromLatin1(kDefaults.at(text).key);
}

std::optional<MessageBoxTexts::Text> MessageBoxTexts::byKey(const QString& key)
{
    // The match is exact, upper and lower case included.
    for (int i = 0; i < Count; ++i)
        if (key == QLatin1String(kDefaults[static_cast<size_t>(i)].key))
            return static_cast<Text>(i);
    return std::nullopt;
}

void MessageBoxTexts::reset()
{
    for (int i = 0; i < Count; ++i)
        set(static_cast<Text>(i), QString::fromUtf8(kDefaults[static_cast<size_t>(i)].text));
}

} // namespace est03::ui
