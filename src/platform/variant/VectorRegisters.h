#pragma once

#include "platform/variant/Export.h"

namespace est03::VectorRegisters {

// Marks the upper halves of the processor's 256-bit vector registers unused.
//
// Qt's string hash, on processors with the VAES instructions, returns with
// them in use and does not clear them. Until something does, every SSE
// instruction that follows (SQLite's, the C library's, our own arithmetic)
// waits on those halves: the 10^6-box report ran 25-30 % slower after the
// first QHash lookup of a long text. The row fetch and the text measurer, the
// two places that run after such lookups in a loop, call this. It costs a
// cycle, and nothing where the processor has no AVX.
EST03DB_EXPORT void clearUpperHalves() noexcept;

} // namespace est03::VectorRegisters
