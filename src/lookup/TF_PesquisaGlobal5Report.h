#pragma once

#include <QStringList>
#include <exception>
#include <optional>
#include <string>

#include "lookup/LookupDialog.h"
#include "lookup/TF_PesquisaGlobal5.h"

class QCheckBox;

namespace est03 {

class MarkingTableModel;

// The parameters of one use of the marking lookup; back to these defaults
// after every use.
struct TParametrosPesquisa {
    std::string Sql;
    Variant ResultField = Variant::integer(1);
    Variant DefaultField = Variant::integer(2);
    Variant DefaultOperator = Variant::integer(3);   // "Contendo"
    std::string nomeCampoAtivo;                      // found by the dialog when empty
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;            // marking mode
};

// The lookup of report filters: like the single pick, plus the active /
// inactive filter when the statement has an active-state column, inactive
// rows in red, and a marking mode that returns every ticked row.
class TF_PesquisaGlobal5Report : public LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    QWidget* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QWidget* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;
    MarkingTableModel* cxGrid1DBTableView1Model;

    // The values of the confirmed row (or of the ticked rows), or nothing on cancel or error.
    std::optional<QStringList> Open();
    void B_LocalizaClick() override;
    void cxGrid1DBTableView1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void titleClicked(int column) override;

private:
    void search(bool confirmOnOneRow);
    void setEveryMark(int (*change)(int));
    void mapColumns();

    int m_activeColumn = -1;
    int m_selColumn = -1;
    std::exception_ptr m_showFailure;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

} // namespace est03
