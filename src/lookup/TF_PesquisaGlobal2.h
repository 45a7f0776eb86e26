#pragma once

#include "lookup/LookupDialog.h"
#include "lookup/TF_PesquisaGlobal5.h"

namespace est03 {

// The second generation of the single-pick lookup: "Contendo" first among the
// operators, a Pesquisar button that is always enabled, no automatic
// confirmation, every column listed (ROWID included), no initial ordering.
class TF_PesquisaGlobal2 : public LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);
    void B_LocalizaClick() override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;

} // namespace est03
