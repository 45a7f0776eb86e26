#include "platform/ui/LocalizerTranslator.h"

#include "platform/ui/Localizer.h"

namespace est03::ui {

LocalizerTranslator::LocalizerTranslator(const Localizer& localizer, QObject* parent)
    : QTranslator(parent), m_localizer(localizer)
{
}

QString LocalizerTranslator::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (!m_localizer.isActive() || !context || !sourceText)
        return {};
    // An empty answer leaves the text to the next translator, or as it is.
    return m_localizer.text(QLatin1String(context) + QLatin1Char('.') + QString::fromUtf8(sourceText), QString());
}

} // namespace est03::ui
