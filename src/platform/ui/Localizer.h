#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace est03::ui {

// The built-in texts of the library's grids and editors in another language,
// read from an INI file: one section per language (in file order), keys the
// texts' identifiers, values the translations.
class Localizer {
public:
    // Reads the file; raises std::runtime_error when it exists but cannot be read.
    void load(const QString& path);
    QStringList languages() const { return m_order; }
    // Selects by index (0 is the first section); beyond the last, the last.
    void selectLanguage(int index);
    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }
    // The translation of a built-in text, or the fallback when inactive or unknown.
    QString text(const QString& key, const QString& fallback) const;

private:
    QStringList m_order;
    QMap<QString, QMap<QString, QString>> m_texts;
    QString m_selected;
    bool m_active = false;
};

} // namespace est03::ui
