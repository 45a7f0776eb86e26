#pragma once

#include <QString>
#include <memory>

#include "screens/TF_Single_Form5.h"

class QLabel;
class QTableView;

namespace est03 {

class QueryPipeline;
namespace db {
class Query;
}
namespace report {
struct ReportDefinition;
}
namespace ui {
class QueryTableModel;
}

// The accounting inconsistencies that a failed on-line accounting recorded:
// a grid of them and a printed list for the accountant.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    // Reads the recorded rows again into the grid.
    void reopen();
    bool hasRows() const;

    std::unique_ptr<db::Query> Q_Inconsistencia;
    ui::QueryTableModel* DS_Inconsistencia;
    QWidget* cxGrid1;
    QTableView* cxGrid1DBTableView1;
    QLabel* cxGrid1DBTableView1Footer;   // the row count under "Empresa"
    QToolButton* B_Imprime;
    std::unique_ptr<report::ReportDefinition> Relatorio;
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void B_ImprimeClick();
    void RelatorioBeforePrint();

private:
    void FormCreate();

    std::unique_ptr<QueryPipeline> m_pipeline;
};

extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;

} // namespace est03
