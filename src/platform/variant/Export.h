#pragma once

// The engine library exports its public API only; everything else (the SQL
// front-end, the backends, the caches) is hidden from its users.
#if defined(EST03DB_BUILDING)
#define EST03DB_EXPORT __attribute__((visibility("default")))
#else
#define EST03DB_EXPORT
#endif
