/*
 * Writes the texts of one language into a screen's widgets and into the shared message-box texts.
 * The constructor keeps the entries, applies the dispatcher's active language at once and then
 * follows its change signal; without a dispatcher, nothing happens until apply is called.
 */
#include "screens/Translator.h"

#include <QAbstractButton>
#include <QWidget>

#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageBoxTexts.h"

namespace est03 {

Translator::Translator(QWidget* screen, std::vector<Entry> entries, ui::LanguageDispatcher* dispatcher)
    : QObject(screen), m_screen(screen), m_entries(std::move(entries))
{
    // The name is read here, so the screen must already carry its object name.
    setObjectName(QStringLiteral("siLang_") + screen->objectName());
    if (dispatcher) {
        connect(dispatcher, &ui::LanguageDispatcher::languageChanged, this, &Translator::apply);
        apply(dispatcher->activeLanguage());
    }
}

void Translator::apply(int language)
{
    // Languages count from 1 and the array from 0: language 3 reads texts[2]. Other numbers leave
    // the present texts standing.
    if (language < 1 || language > 3)
        return;
    for (const Entry& e : m_entries) {
        const QString& text = e.texts[language - 1];
        if (e.property == Property::MessageBox) {
            if (auto which = ui::MessageBoxTexts::byKey(e.component))
                ui::MessageBoxTexts::set(*which, text);
            continue;
        }
        // The screen's own entry names the base screen: a derived screen keeps its caption.
        QWidget* target =
            e.component == m_screen->objectName() ? m_screen : m_screen->findChild<QWidget*>(e.component);
        if (!target)
            continue;
        if (e.property == Property::Hint)
            target->setToolTip(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(target))
            button->setText(text);
        else
            target->setWindowTitle(text);
    }
}

} // namespace est03
