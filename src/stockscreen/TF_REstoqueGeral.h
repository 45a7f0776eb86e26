#pragma once

#include <QHash>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "screens/TF_Print_Form5.h"
#include "stockreport/FilterPanelModel.h"
#include "stockreport/FilterState.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace est03 {

namespace ui {
class DateEdit;
class RadioGroup;
}
class CodeField;
class ReportRun;
class StockReport;

// The EST03 screen, "EST03 - Estoque Físico de Produto Acabado": the filter
// panel over the inherited report toolbar. Its controls carry the names the
// run, the queries and the headers know them by. The panel's rules are the
// filter model's: each handler reads the controls into the model's state,
// runs the rule and shows the state back; filterState() hands the values on,
// so nothing downstream reads a widget.
class TF_REstoqueGeral : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_REstoqueGeral(QWidget* parent = nullptr);
    ~TF_REstoqueGeral() override;

    // The panel as a value: texts, checks, choices, dates and captions, and
    // the fields the screen keeps (address id, last laid-out chamber).
    FilterState filterState();

    // Visualiza and Imprime: the report run on the panel's values, then the
    // grouping's report in the preview (Visualiza) or on the printer.
    void Imprime_Visualiza(QObject* sender);
    // Exportar: the same run's checks and lists, then the export dialog
    // writing the report's workbook, PDF or CSV as est03-report does.
    void Exportar();
    // Envia: the same run's checks, then the report attached to a new message.
    void Envia();

    // Handlers.
    void FormShow();
    void edt_empresaExit();
    void Edt_AlmoxarifadoExit();
    void edLinhaExit();
    void edCamaraExit();
    void edContratoExit();
    void edtConservacaoExit();
    void EdtProdutoExit();
    void edtMixProdutoExit();
    void Edt_EnderecoExit();
    void ckbMixProdutoClick();
    void productTypeClick(QCheckBox* clicked);
    void ckbDataBaseClick();
    void cmbQuebraChange();
    void cmbQuebraCloseUp();
    void rgTipoRelatorioClick();
    void btnEspecieMovimentoClick();
    void btnLoteAbateClick();

    // The warehouse's check; with abrirPesquisa, on the code picked from the company's warehouse list.
    void valida_almoxarifado(int codigoEmpresa, QString codigo, bool abrirPesquisa);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls, by the names tests and the headers know them by.
    // pnlFiltro
    QWidget* pnlFiltro;
    CodeField* empresa;
    CodeField* almoxarifado;
    CodeField* linha;
    CodeField* camara;
    CodeField* contrato;
    CodeField* conservacao;
    CodeField* produto;
    QCheckBox* ckbMixProduto;
    CodeField* mixProduto;
    QPlainTextEdit* MemoSIF;
    QCheckBox *chkTendal, *chkDesossa, *chkMiudos, *chkSubProduto;
    QCheckBox* ckbDataBase;
    ui::DateEdit* edtDataBase;
    QCheckBox* Chk_Periodo;
    ui::DateEdit *DT_Inicial, *DT_Final;
    QCheckBox* chk_dataEmbalagem;
    ui::DateEdit *DT_EmbalagemInicio, *DT_EmbalagemFim;
    QLineEdit *EdtDiasEstoqueIni, *EdtDiasEstoqueFim;
    QPlainTextEdit* edtEspecieMovimento;
    QToolButton* btnEspecieMovimento;
    // pnlLote
    QWidget* pnlLote;
    QPlainTextEdit* memoLoteAbate;
    QToolButton* btnLoteAbate;
    // pnlChekCamara, pnlListarCaixasProducaoBloqueada
    QCheckBox* chkListarSomenteCaixasDisponivel;
    ui::RadioGroup* grpbxProducaoBloqueada;
    // pnlquebra
    QComboBox* cmbQuebra;
    QWidget* Pnl_CamaraEndereco;
    QWidget* Pnl_Endereco;
    CodeField* endereco;
    QWidget* Pnl_EstruturaEndereco;
    QLineEdit *Edt_CamaraRua, *Edt_CamaraColuna, *Edt_CamaraNivel, *Edt_CamaraApto;
    ui::RadioGroup* rgTipoRelatorio;
    ui::RadioGroup* rgOrdenacao;
    QCheckBox* chkAgruparEnderecadas;

    using Field = FilterPanelModel::Field;

    // The controls into the model's state; the state (and what the model
    // says to show) back into the controls.
    void pull();
    void push();
    // A rule of the model run between the two; the controls show its result
    // also when it stops.
    void refresh(const std::function<void()>& change);
    void leave(Field field);
    // The field's "..." button: its list, and the pick into the field.
    void lookUp(const FilterPanelModel::CodeFieldRow& entry);
    CodeField*& codeField(Field field);
    // The run's checks on the panel's values; the grouping's report, or none
    // when a check stopped it. The rewritten days bound and warehouse show in
    // their edits either way.
    StockReport* prepareRun();
    // A complete or half-typed date that is no date: refused by its row's
    // caption, the focus back in the field.
    void checkDate(ui::DateEdit* edit);
    // The mix edit and its button open to input, or read-only with the button-face colour.
    void setMixEditable(bool on);
    void buildFilterPanel(QWidget* body);
    void buildGroupingPanel(QWidget* body);
    // The single-pick lookup's value into a field, whose exit check runs at once.
    void pick(CodeField* field, const std::string& statement, int defaultOperator, bool focusFirst = true);
    // The first value picked in the marking lookup over a statement, from
    // its resultColumn (from 1); nothing on cancel.
    static std::optional<QString> firstMarked(const std::string& statement, int resultColumn = 1);
    // Appends the picks of a multiple-selection lookup to a list memo.
    void appendPicks(QPlainTextEdit* memo, const std::string& statement);
    QHash<const QObject*, QString> m_dateCaptions;   // each date field's row caption
    FilterState m_panel;                // what the controls hold
    FilterPanelModel m_model;           // the panel's rules over it
    bool m_shown = false;
    QWidget* m_quebraPopup = nullptr;   // the grouping list's drop-down window
    FilterState m_filters;              // the last run's values, which its reports read
    std::unique_ptr<ReportRun> m_run;   // keeps the summary queries and reports between runs
};

extern TF_REstoqueGeral* F_REstoqueGeral;

} // namespace est03
