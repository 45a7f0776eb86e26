#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace est03 {

// A statement template's optional blocks: a block on reads
//   /*NAME(I)*/ ... /*NAME(F)*/
// and the same block off is a comment,
//   /*NAME(R) ... NAME(R)*/
// whose colons are doubled so that its parameters stay out of the statement.
// Switching a block that is already so, or a start marker with no end marker
// after it, leaves the text as it is.
std::string switchSqlBlocks(std::string_view text, const std::vector<std::string>& names, bool on);

} // namespace est03
