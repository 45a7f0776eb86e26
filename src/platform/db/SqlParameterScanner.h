#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/variant/Export.h"

namespace est03::db {

// A statement text split into the text the server receives and its named
// parameters. Rules of the data-access layer:
//  - ":name" outside quoted text ('...' or "...") is a parameter, also inside
//    comments; a name is letters, digits and underscores (":1" is valid);
//  - "::" is an escaped colon: no parameter, one ":" reaches the server;
//  - names match without regard to case, so a name written several times is
//    one parameter (the first spelling is kept);
//  - any other colon (":=") is copied as it stands.
// Each occurrence becomes the placeholder "?N", N the 1-based position of its
// name in `names`.
struct EST03DB_EXPORT ScannedSql {
    std::string text;
    std::vector<std::string> names;
};

EST03DB_EXPORT ScannedSql scanParameters(std::string_view sql);

} // namespace est03::db
