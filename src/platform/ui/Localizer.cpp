/*
 * Loads translations from an INI file into one map per section and looks texts up in the selected
 * section. A lookup needs load(), selectLanguage() and setActive(true) first; until then text()
 * returns the fallback.
 */
#include "platform/ui/Localizer.h"

#include <QFile>
#include <QTextStream>
#include <stdexcept>

namespace est03::ui {

void Localizer::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(("Cannot read the localisation file " + path + ": " + file.errorString())
                                     .toStdString());
    // Cleared only once the file is open, so a failed open keeps the old texts.
    m_order.clear();
    m_texts.clear();
    QTextStream in(&file);
    QString section;
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']'))
                throw std::runtime_error(
                    QStringLiteral("%1:%2: malformed section").arg(path).arg(lineNo).toStdString());
            section = line.mid(1, line.size() - 2).trimmed();
            if (!m_order.contains(section))
                m_order << section;
            continue;
        }
        // Only the first equals sign divides: "a=b=c" gives key "a" and value "b=c". A repeated
        // key takes the later value.
        const qsizetype eq = line.indexOf('=');
        if (section.isEmpty() || eq <= 0)
            throw std::runtime_error(QStringLiteral("%1:%2: expected key=value in a section").arg(path).arg(lineNo)
                                         .toStdString());
        m_texts[section][line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
    }
}

void Localizer::selectLanguage(int index)
{
    if (m_order.isEmpty())
        return;
    // With three sections, 5 selects index 2 and -1 index 0. The check for an empty list must come
    // first, as the clamp needs an upper bound of at least 0.
    m_selected = m_order.at(std::clamp<qsizetype>(index, 0, m_order.size() - 1));
}

QString Localizer::text(const QString& key, const QString& fallback) const
{
    if (!m_active)
        return fallback;
    return m_texts.value(m_selected).value(key, fallback);
}

} // namespace est03::ui
