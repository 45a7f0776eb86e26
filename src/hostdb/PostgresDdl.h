#pragma once

#include <string>
#include <string_view>

namespace est03::hostdb {

// The stand-in's table definitions, written once in SQLite's form ("SCHEMA.TABLE"
// as one name, Oracle's type names), as PostgreSQL DDL: real schemas, names
// quoted in upper case as the host's server keeps them, NUMBER as numeric,
// VARCHAR2 as varchar, DATE as timestamp(0), BLOB as bytea. A TEMP table is
// the session's own and keeps its whole dotted name ("KERVA.CLAUSULA_IN").
// CREATE TABLE and CREATE INDEX statements are converted; views are left out
// (each backend writes its own); comments are dropped; any other statement is
// refused, since it would need writing for the server by hand.
std::string postgresDdl(std::string_view sqliteDdl);

} // namespace est03::hostdb
