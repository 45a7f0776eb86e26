#pragma once

#include "lookup/LookupDialog.h"

namespace est03 {

enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// The single-pick lookup of the screens' filter fields: a caller's statement
// in a grid, narrowed by a search word; returns one column of the confirmed
// row. A search that leaves exactly one row confirms it at once.
class TF_PesquisaGlobal5 : public LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // The value of column ResultField (from 1) of the confirmed row, or Null on cancel.
    Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                 const QString& OrderField = {});
    void B_LocalizaClick() override;

protected:
    void showEvent(QShowEvent* event) override;
    void afterOpen() override;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

} // namespace est03
