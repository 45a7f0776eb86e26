#pragma once

// The engine's C interface, for a host program that opens the connection it
// later hands to the plug-in. A handle is the address of an engine connection.
// Functions that can fail return 0 (or null) and write the error text, cut to
// errorSize, into error when it is not null.

#include <stddef.h>

#include "platform/variant/Export.h"

#ifdef __cplusplus
extern "C" {
#endif

// params: "NAME=value" lines (BACKEND, DATABASE, ...).
EST03DB_EXPORT void* est03db_open(const char* params, char* error, size_t errorSize);
EST03DB_EXPORT int est03db_close(void* handle, char* error, size_t errorSize);
// Runs one statement of the host's dialect, without parameters.
EST03DB_EXPORT int est03db_exec(void* handle, const char* sql, char* error, size_t errorSize);

#ifdef __cplusplus
}
#endif
