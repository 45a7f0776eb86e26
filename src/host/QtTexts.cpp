/*
 * Picks one of Qt's own translation files by language number and installs it in the running
 * application.
 */
#include "host/QtTexts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool QtTexts::install(int language)
{
    const char* const files[] = {"qtbase_pt_BR", "qtbase_es"};
    if (language < 1 || language > 2)
        return false;
    // Owned by qApp once loaded, so it lives as long as the application.
    auto* translator = new QTranslator(qApp);
    if (!translator->load(QLatin1String(files[language - 1]), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}
