#pragma once

// The lookup forms the library makes when it loads, made for as long as this
// object lives (a screen's lookup buttons open them).
#include "lookup/TF_PesquisaGlobal5.h"
#include "lookup/TF_PesquisaGlobal5Report.h"

namespace est03::test {

class LookupForms {
public:
    LookupForms()
    {
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5;
        F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report;
    }
    ~LookupForms()
    {
        delete F_PesquisaGlobal5;
        F_PesquisaGlobal5 = nullptr;
        delete F_PesquisaGlobal5Report;
        F_PesquisaGlobal5Report = nullptr;
    }
    LookupForms(const LookupForms&) = delete;
    LookupForms& operator=(const LookupForms&) = delete;
};

} // namespace est03::test
