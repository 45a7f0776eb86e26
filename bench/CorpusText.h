#pragma once

#include <fstream>
#include <sstream>
#include <string>

// The text of a statement file of the corpus the tests and benchmarks share.
inline std::string corpus(const char* name)
{
    std::ifstream in(std::string(EST03_CORPUS_DIR) + "/" + name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
