#pragma once

#include <vector>

#include "lookup/LookupDialog.h"

class QRadioButton;

namespace est03 {

// The first generation of the single-pick lookup. The caller writes its own
// statement into Query, filtering by a parameter named WordSearch, sets
// ResultField and WordSearch, and calls Open. A title click toggles the
// ordering between ascending and descending.
class TF_PesquisaGlobal : public LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    int ResultField = 1;
    bool WordSearch = true;
    QRadioButton* RadioConteudo;
    QRadioButton* RadioIniciado;
    QRadioButton* RadioFinalizado;

    // Column ResultField of the confirmed row, or Null on cancel.
    Variant Open();
    // Column `index` (from 1) of the last confirmed row.
    Variant GetResults(int index) const;
    void B_LocalizaClick() override;   // B_PesquisaClick
    void ordena_por_coluna(int column);

protected:
    void showEvent(QShowEvent* event) override;
    void titleClicked(int column) override;
    void searchFromWord() override;

private:
    void bindWord();
    std::vector<Variant> m_results;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;

} // namespace est03
