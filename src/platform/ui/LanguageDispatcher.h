#pragma once

#include <QObject>

namespace est03::ui {

// Switches the captions of every linked screen among the library's three
// languages (1 Portuguese, 2 Spanish, 3 English).
class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LanguageDispatcher(QObject* parent = nullptr);
    ~LanguageDispatcher() override;

    // The library's main dispatcher, which every report screen's translator
    // follows; null while there is none. The session module installs it.
    static LanguageDispatcher* main();
    static void setMain(LanguageDispatcher* dispatcher);

    int activeLanguage() const { return m_active; }
    // 1 to 3; other numbers are refused (the language stays).
    bool setActiveLanguage(int language);

signals:
    void languageChanged(int language);

private:
    static constexpr int kLanguages = 3;   // 1 Portuguese, 2 Spanish, 3 English
    int m_active = 1;
};

} // namespace est03::ui
