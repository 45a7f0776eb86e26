#pragma once

#include "screens/TF_Print_Form5.h"

namespace est03 {

// The EST03 screen, "EST03 - Estoque Físico de Produto Acabado". (The filter
// panel and the report run come with the stock report's work.)
class TF_REstoqueGeral : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_REstoqueGeral(QWidget* parent = nullptr);
};

extern TF_REstoqueGeral* F_REstoqueGeral;

} // namespace est03
