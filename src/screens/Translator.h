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
    enum class Property { Caption, Hint };
    struct Entry {
        QString component;   // object name of a component, or of the screen itself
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
