/*
 * Builds formatting settings from a Qt locale and keeps one shared set for the library. The shared
 * set is made from the user's locale on first use unless setLibrary() has put one in place before,
 * and a mutex guards its creation and replacement.
 */
#include "platform/variant/FormatSettings.h"

#include <QLocale>
#include <mutex>

namespace est03 {

namespace {

FormatSettings fromQLocale(const QLocale& locale)
{
    FormatSettings fs;
    const QString dec = locale.decimalPoint();
    const QString grp = locale.groupSeparator();
    // Separators that are not single 8-bit characters (such as a narrow no-break
    // space) fall back to the nearest plain character.
    fs.decimalSeparator = dec.size() == 1 && dec.at(0).unicode() < 0x80 ? dec.at(0).toLatin1() : '.';
    // A French locale has a decimal comma and a no-break space for groups, so it gets ' '. With a
    // decimal point the fallback is ',', and the two separators differ.
    if (grp.size() == 1 && grp.at(0).unicode() < 0x80)
        fs.thousandSeparator = grp.at(0).toLatin1();
    else
        fs.thousandSeparator = fs.decimalSeparator == '.' ? ',' : (grp.isEmpty() ? '.' : ' ');
    return fs;
}

std::mutex g_libraryMutex;
FormatSettings* g_library = nullptr;

} // namespace

FormatSettings FormatSettings::forLocale(const std::string& name)
{
    return fromQLocale(QLocale(QString::fromStdString(name)));
}

FormatSettings FormatSettings::system()
{
    return fromQLocale(QLocale::system());
}

const FormatSettings& FormatSettings::library()
{
    std::lock_guard lock(g_libraryMutex);
    if (!g_library)
        g_library = new FormatSettings(system());
    return *g_library;
}

void FormatSettings::setLibrary(const FormatSettings& fs)
{
    std::lock_guard lock(g_libraryMutex);
    // Later calls overwrite the same object, so references from library() keep pointing at it.
    if (!g_library)
        g_library = new FormatSettings(fs);
    else
        *g_library = fs;
}

} // namespace est03
