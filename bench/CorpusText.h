#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "stockreport/StockQueries.h"

// The template of a stock report query, as the library holds it.
inline std::string stockTemplate(const char* query)
{
    return est03::StockQueries::templateText(est03::StockQueries::find(query));
}

// The text of a statement file of the corpus the tests and benchmarks share.
inline std::string corpus(const char* name)
{
    std::ifstream in(std::string(EST03_CORPUS_DIR) + "/" + name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
