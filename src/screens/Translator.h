#pragma once

#include <QObject>
#include <QString>
#include <vector>

namespace est03 {

namespace ui {
class LanguageDispatcher;
}

// The texts of a screen in the library's three languages, applied to its
// components whenever the dispatcher's language changes.
class Translator : public QObject {
public:
    // MessageBox entries name a message-box text by its key ("SMsgDlgWarning", ...).
    enum class Property { Caption, Hint, MessageBox };
    struct Entry {
        QString component;   // object name of a component, of the screen itself, or a message-box key
        Property property;
        QString texts[3];    // 1 Portuguese, 2 Spanish, 3 English
    };

    Translator(QWidget* screen, std::vector<Entry> entries, ui::LanguageDispatcher* dispatcher);
    void apply(int language);

private:
    QWidget* m_screen;
    std::vector<Entry> m_entries;
};

} // namespace est03
