#include "stockreport/TF_REstoqueGeral.h"

namespace est03 {

TF_REstoqueGeral* F_REstoqueGeral = nullptr;

TF_REstoqueGeral::TF_REstoqueGeral(QWidget* parent) : TF_Print_Form5(parent)
{
    setObjectName(QStringLiteral("F_REstoqueGeral"));
    setWindowTitle(QStringLiteral("EST03 - Estoque Físico de Produto Acabado"));
    resize(800, 665);
}

} // namespace est03
