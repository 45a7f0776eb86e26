#include "platform/ui/LanguageDispatcher.h"

namespace est03::ui {

LanguageDispatcher::LanguageDispatcher(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("siLangDispatcher_Main"));
}

bool LanguageDispatcher::setActiveLanguage(int language)
{
    if (language < 1 || language > m_names.size())
        return false;
    m_active = language;
    emit languageChanged(language);
    return true;
}

} // namespace est03::ui
