#include "export/CNumericLocale.h"

namespace est03 {

CNumericLocale::CNumericLocale()
{
    // The thread's locale as it is (messages, character set), numbers as C's.
    const locale_t current = duplocale(uselocale(nullptr));
    if (!current)
        return;
    m_own = newlocale(LC_NUMERIC_MASK, "C", current);
    if (!m_own) {
        freelocale(current);
        return;
    }
    m_previous = uselocale(m_own);
}

CNumericLocale::~CNumericLocale()
{
    if (!m_own)
        return;
    uselocale(m_previous);
    freelocale(m_own);
}

} // namespace est03
