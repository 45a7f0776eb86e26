#pragma once

namespace est03::db {

// The value types a statement's expressions and columns are told apart by.
enum class SqlType { Unknown, Number, Text, Date };

} // namespace est03::db
