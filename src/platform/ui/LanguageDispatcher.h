#pragma once

#include <QObject>
#include <QStringList>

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

    QStringList languageNames() const { return m_names; }
    int activeLanguage() const { return m_active; }
    QString activeLanguageName() const { return m_names.value(m_active - 1); }
    // 1 to 3; other numbers are refused (the language stays).
    bool setActiveLanguage(int language);

signals:
    void languageChanged(int language);

private:
    QStringList m_names = {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
    int m_active = 1;
};

} // namespace est03::ui
