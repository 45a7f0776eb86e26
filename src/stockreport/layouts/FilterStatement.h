#pragma once

#include <QString>

#include "platform/report/PageModel.h"

namespace est03 {

// A filter's list of values ("1, 2, 3") as its memo in the page header shows
// it. The memo grows with its text, and the header with it: a pasted list of
// thousands of values would fill pages with the header alone, and the
// workbook's cell that repeats it would pass what a cell holds. A list longer
// than kMaxLines lines of its box keeps the first values that fit and ends in
// "… (N valores)", N the count of all of them.
class FilterStatement {
public:
    static constexpr int kMaxLines = 4;

    static QString fitted(const QString& list, const report::FontSpec& font, double widthMm);
};

} // namespace est03
