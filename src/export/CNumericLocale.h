#pragma once

#include <locale.h>

namespace est03 {

// While it lives, the calling thread formats and reads numbers as the C
// locale does (a decimal point, no grouping), whatever the process's locale:
// a library that writes numbers with the C library (the spreadsheet writer)
// then writes the same bytes on a Brazilian desktop as anywhere. Only this
// thread changes; the host's global locale stays as it is.
class CNumericLocale {
public:
    CNumericLocale();
    ~CNumericLocale();
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t m_own = nullptr;
    locale_t m_previous = nullptr;
};

} // namespace est03
