/*
 * Holds the active language and signals its changes, with a non-owning global pointer to the main
 * dispatcher.
 */
#include "platform/ui/LanguageDispatcher.h"

namespace est03::ui {

namespace {
LanguageDispatcher* g_main = nullptr;
}

LanguageDispatcher::LanguageDispatcher(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("siLangDispatcher_Main"));
}

LanguageDispatcher::~LanguageDispatcher()
{
    // Another dispatcher may have become the main one since, and must stay so.
    if (g_main == this)
        g_main = nullptr;
}

LanguageDispatcher* LanguageDispatcher::main()
{
    return g_main;
}

void LanguageDispatcher::setMain(LanguageDispatcher* dispatcher)
{
    g_main = dispatcher;
}

bool LanguageDispatcher::setActiveLanguage(int language)
{
    if (language < 1 || language > kLanguages)
        return false;
    // Set before the signal, so that slots calling activeLanguage() see the new value.
    m_active = language;
    emit languageChanged(language);
    return true;
}

} // namespace est03::ui
