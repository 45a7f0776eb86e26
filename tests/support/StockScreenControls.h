/*
 * Gathers pointers to the controls of the stock screen, so a test can set and read them as
 * members. Building a StockScreenControls from a window looks up each control once, through
 * control(), by object name and type. The code fields go through field(), which takes their three
 * names from FilterPanelModel's rows instead of spelling them here. The window must therefore have
 * its controls before the struct is built, and must outlive it, since the members are plain
 * pointers into the window.
 */
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QWidget>

#include <stdexcept>
#include <string>

#include "platform/widgets/DateEdit.h"
#include "platform/widgets/RadioGroup.h"
#include "stockreport/FilterPanelModel.h"

namespace est03::test {

// A control of a window by its object name, as a script driving the window
// finds it; a missing one fails the test loudly.
template <typename T>
T* control(const QWidget& window, const char* name)
{
    // The search goes through all levels below the window, not just its direct children, and needs
    // both the exact name and a type that is T or derives from it. The window itself is not a
    // candidate.
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    // A control with the right name but another type ends here too: asking for "cmbQuebra" as a
    // QCheckBox when it is a QComboBox gives "no control cmbQuebra in ...".
    if (!found)
        throw std::logic_error(std::string("no control ") + name + " in " + window.objectName().toStdString());
    return found;
}

// A code field of the EST03 panel: its edit, "..." button and description.
struct CodeFieldControls {
    // The order of these three members is the order in which field() fills them.
    QLineEdit* edit;
    QToolButton* button;
    QLabel* label;
    // Reads the edit at the time of the call, so it follows later changes.
    QString text() const { return edit->text(); }
};

// The EST03 screen's controls, by the names the screen gives them.
struct StockScreenControls {
    // The first missing control throws and no object comes to be; the window keeps its ownership,
    // so nothing has to be released.
    explicit StockScreenControls(const QWidget& s)
        : pnlFiltro(control<QWidget>(s, "pnlFiltro")), pnlLote(control<QWidget>(s, "pnlLote")),
          Pnl_CamaraEndereco(control<QWidget>(s, "Pnl_CamaraEndereco")),
          Pnl_Endereco(control<QWidget>(s, "Pnl_Endereco")),
          Pnl_EstruturaEndereco(control<QWidget>(s, "Pnl_EstruturaEndereco")),
          empresa(field(s, FilterPanelModel::Field::Company)),
          almoxarifado(field(s, FilterPanelModel::Field::Warehouse)), linha(field(s, FilterPanelModel::Field::Line)),
          camara(field(s, FilterPanelModel::Field::Chamber)), contrato(field(s, FilterPanelModel::Field::Contract)),
          conservacao(field(s, FilterPanelModel::Field::Conservation)),
          produto(field(s, FilterPanelModel::Field::Product)), mixProduto(field(s, FilterPanelModel::Field::Mix)),
          endereco(field(s, FilterPanelModel::Field::Address)),
          ckbMixProduto(control<QCheckBox>(s, "ckbMixProduto")), chkTendal(control<QCheckBox>(s, "chkTendal")),
          chkDesossa(control<QCheckBox>(s, "chkDesossa")), chkMiudos(control<QCheckBox>(s, "chkMiudos")),
          chkSubProduto(control<QCheckBox>(s, "chkSubProduto")), ckbDataBase(control<QCheckBox>(s, "ckbDataBase")),
          Chk_Periodo(control<QCheckBox>(s, "Chk_Periodo")),
          chk_dataEmbalagem(control<QCheckBox>(s, "chk_dataEmbalagem")),
          chkListarSomenteCaixasDisponivel(control<QCheckBox>(s, "chkListarSomenteCaixasDisponivel")),
          chkAgruparEnderecadas(control<QCheckBox>(s, "chkAgruparEnderecadas")),
          edtDataBase(control<ui::DateEdit>(s, "edtDataBase")), DT_Inicial(control<ui::DateEdit>(s, "DT_Inicial")),
          DT_Final(control<ui::DateEdit>(s, "DT_Final")),
          DT_EmbalagemInicio(control<ui::DateEdit>(s, "DT_EmbalagemInicio")),
          DT_EmbalagemFim(control<ui::DateEdit>(s, "DT_EmbalagemFim")),
          EdtDiasEstoqueIni(control<QLineEdit>(s, "EdtDiasEstoqueIni")),
          EdtDiasEstoqueFim(control<QLineEdit>(s, "EdtDiasEstoqueFim")),
          Edt_CamaraRua(control<QLineEdit>(s, "Edt_CamaraRua")),
          Edt_CamaraColuna(control<QLineEdit>(s, "Edt_CamaraColuna")),
          Edt_CamaraNivel(control<QLineEdit>(s, "Edt_CamaraNivel")),
          Edt_CamaraApto(control<QLineEdit>(s, "Edt_CamaraApto")), MemoSIF(control<QPlainTextEdit>(s, "MemoSIF")),
          edtEspecieMovimento(control<QPlainTextEdit>(s, "edtEspecieMovimento")),
          memoLoteAbate(control<QPlainTextEdit>(s, "memoLoteAbate")),
          btnEspecieMovimento(control<QToolButton>(s, "btnEspecieMovimento")),
          btnLoteAbate(control<QToolButton>(s, "btnLoteAbate")),
          grpbxProducaoBloqueada(control<ui::RadioGroup>(s, "grpbxProducaoBloqueada")),
          rgTipoRelatorio(control<ui::RadioGroup>(s, "rgTipoRelatorio")),
          rgOrdenacao(control<ui::RadioGroup>(s, "rgOrdenacao")), cmbQuebra(control<QComboBox>(s, "cmbQuebra"))
    {
    }

    // Looked up as plain QWidget, so a panel of any widget class fits.
    QWidget *pnlFiltro, *pnlLote, *Pnl_CamaraEndereco, *Pnl_Endereco, *Pnl_EstruturaEndereco;
    CodeFieldControls empresa, almoxarifado, linha, camara, contrato, conservacao, produto, mixProduto, endereco;
    // These pointers have no default value: one added here also needs its entry in the
    // constructor's list, or it stays uninitialized.
    QCheckBox *ckbMixProduto, *chkTendal, *chkDesossa, *chkMiudos, *chkSubProduto, *ckbDataBase, *Chk_Periodo,
        *chk_dataEmbalagem, *chkListarSomenteCaixasDisponivel, *chkAgruparEnderecadas;
    ui::DateEdit *edtDataBase, *DT_Inicial, *DT_Final, *DT_EmbalagemInicio, *DT_EmbalagemFim;
    QLineEdit *EdtDiasEstoqueIni, *EdtDiasEstoqueFim, *Edt_CamaraRua, *Edt_CamaraColuna, *Edt_CamaraNivel,
        *Edt_CamaraApto;
    QPlainTextEdit *MemoSIF, *edtEspecieMovimento, *memoLoteAbate;
    QToolButton *btnEspecieMovimento, *btnLoteAbate;
    ui::RadioGroup *grpbxProducaoBloqueada, *rgTipoRelatorio, *rgOrdenacao;
    QComboBox* cmbQuebra;

private:
    // Turns one field of the model into its three controls: Field::Company, for example, yields
    // the edit, button and label kept in empresa. None of them is null, as control() throws first.
    static CodeFieldControls field(const QWidget& s, FilterPanelModel::Field f)
    {
        const FilterPanelModel::CodeFieldRow& entry = FilterPanelModel::rowOf(f);
        return {control<QLineEdit>(s, entry.edit), control<QToolButton>(s, entry.button), control<QLabel>(s, entry.label)};
    }
};

} // namespace est03::test
