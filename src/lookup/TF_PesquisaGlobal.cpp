#include "lookup/TF_PesquisaGlobal.h"

namespace est03 {

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
}

} // namespace est03
