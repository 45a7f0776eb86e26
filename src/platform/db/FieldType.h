#pragma once

namespace est03::db {

// Type of a result column as the engine hands it back.
enum class FieldType { Unknown, Number, DateTime, Text, Blob };

// Type a parameter is bound with (Blob: bytes, for loading data).
enum class ParamType { Unknown, Real, Integer, Date, DateTime, Text, Blob };

} // namespace est03::db
