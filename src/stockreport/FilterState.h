#pragma once

#include <QString>

#include "platform/variant/DateTime.h"

namespace est03 {

// What the EST03 filter panel holds when a report runs, without its widgets:
// the texts of the edits and memos as typed, the check boxes, the radio and
// combo indexes, the dates, the description captions, and the fields the run
// derives from them. The screen fills it from its controls; the run, the query
// handlers and the report headers read only this value, so a report can be
// produced without a screen. Member names are the controls' names; the
// filter table names, for each filter, the members its controls hold.
struct FilterState {
    // Code edits, as typed ("0" = no restriction; -1 in chamber and contract:
    // boxes without chamber / without sales order).
    QString edt_empresa = QStringLiteral("0");
    QString Edt_Almoxarifado = QStringLiteral("0");
    QString edLinha = QStringLiteral("0");
    QString edCamara = QStringLiteral("0");
    QString edContrato = QStringLiteral("0");
    QString edtConservacao = QStringLiteral("0");
    QString EdtProduto = QStringLiteral("0");
    QString edtMixProduto;
    QString Edt_Endereco = QStringLiteral("0");
    QString EdtDiasEstoqueIni = QStringLiteral("0");
    QString EdtDiasEstoqueFim = QStringLiteral("9999");

    // The chamber's structured address (shown when the chamber has one).
    bool Pnl_EstruturaEndereco = false;   // visible
    QString Edt_CamaraRua, Edt_CamaraColuna, Edt_CamaraNivel, Edt_CamaraApto;

    // Multi-line filters: one value a line.
    QString memoLoteAbate, MemoSIF, edtEspecieMovimento;

    // Periods and the base date (a date of 0 is an empty editor).
    bool Chk_Periodo = false;
    DateTime DT_Inicial, DT_Final;
    bool chk_dataEmbalagem = false;
    DateTime DT_EmbalagemInicio, DT_EmbalagemFim;
    bool ckbDataBase = false;
    DateTime edtDataBase;

    // Product types, mix and the box options.
    bool chkTendal = true, chkDesossa = true, chkMiudos = true, chkSubProduto = true;
    bool ckbMixProduto = false;
    bool chkListarSomenteCaixasDisponivel = false;
    bool chkAgruparEnderecadas = false;

    int grpbxProducaoBloqueada = 0;   // 0 list all, 1 leave blocked out, 2 blocked only
    int rgOrdenacao = 0;              // 0 by code, 1 alphabetical
    int rgTipoRelatorio = 1;          // 0 analytic, 1 synthetic
    int cmbQuebra = 0;                // the grouping

    // Description captions of the code fields.
    QString lbl_EmpresaDescricao, lbl_AlmoxarifadoDescricao, lblLinhaDescricao, lblCamaraDescricao,
        lblContratoDescricao, txtConservacao, txtProduto, txtMixProduto, lblEnderecoDescricao;

    // Derived by the run before anything opens.
    double v_sequencialLinha = 0;
    double vUtilizaFiltroLote = 0;
    double vUtilizaFiltroSIF = 0;
    double vUtilizaFiltroEspecieMovimento = 0;
    double vUtilizaFiltroMixProduto = 0;
    double vUtilizaFiltroDataBase = 0;
    QString cabecalhoSIF, cabecalhoEspecieMovimento, cabecalhoMixProduto;
    QString V_Id_EnderecoAlmoxarifado;
    QString V_CodigoCamara;
    // The address picked from its list: its code and chamber. Address codes
    // repeat in every chamber; while the field holds this code, its check
    // keeps the picked chamber's address.
    QString pickedAddressCode, pickedAddressChamber;
};

} // namespace est03
