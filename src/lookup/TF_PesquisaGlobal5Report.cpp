#include "lookup/TF_PesquisaGlobal5Report.h"

namespace est03 {

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
}

} // namespace est03
