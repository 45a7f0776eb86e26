#pragma once

#include <QTranslator>

namespace est03::ui {

class Localizer;

// Puts the localisation file's texts on the toolkit's own texts (the context
// menus of edits, the buttons and headers of grids and dialogs): a built-in
// text whose key, "<class>.<text>" as the toolkit names it (for example
// "QLineEdit.&Undo"), the active language of the file holds is shown in that
// language; any other text stays as it is.
class LocalizerTranslator : public QTranslator {
public:
    LocalizerTranslator(const Localizer& localizer, QObject* parent = nullptr);

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;

private:
    const Localizer& m_localizer;
};

} // namespace est03::ui
