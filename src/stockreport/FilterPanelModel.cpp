/*
 * Applies the rules of the stock report's filter panel to a FilterState, without touching a
 * widget. A table row per code field ties its texts, state members and lookup statement together,
 * and leave() is the central check, reached from typed values and, through picked(), from the
 * lookups. One field's check can change others: the company reloads the default warehouse and the
 * lot panel, and the chamber or grouping reshapes the address fields. Visibility and enabling are
 * kept in m_view, apart from most filter values. Call open() once the state is filled, since it
 * derives the view from the grouping, company and report kind.
 */
#include "stockreport/FilterPanelModel.h"

#include <algorithm>
#include <array>
#include <vector>

#include <QStringList>
#include <stdexcept>

#include "dbhelpers/U_KERVA.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageService.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/FormatSettings.h"
#include "stockreport/FilterLookups.h"
#include "stockreport/StockQueries.h"

namespace est03 {

namespace {

using Field = FilterPanelModel::Field;
using Keys = FilterPanelModel::Keys;
using Lookup = FilterPanelModel::Lookup;

const char* const kAllF = "<Todas>";
const char* const kAllM = "<Todos>";

// The other fields' values enter the lookup statements as integers.
std::string integerOf(const QString& text)
{
    // The number is read and printed back, so what reaches the SQL is digits with at most a minus
    // sign: "007" enters as 7.
    return std::to_string(strToInt(text.toStdString()));
}

// The lenient reading: an empty text or one that is no number gives 0, where strToInt() expects a
// number.
int numberOr0(const QString& text)
{
    return static_cast<int>(tryStrToInt64(text.toStdString()).value_or(0));
}

std::string companies(const FilterState&)
{
    // The permission function is called in the statement, so the list shows only companies for
    // which it returns 1.
    return "select codigo_empresa \"Código Empresa\", razao_social \"Razão Social\" from kerva_fis.empresa  where "
           "kerva.permissao_empresa(empresa.codigo_empresa) = 1";
}

std::string warehouses(const FilterState& s)
{
    // Uses the statement that FilterLookups::warehouse() checks against, with the company now in
    // the state, so the list and the check agree on what belongs to the company.
    return FilterLookups::warehouseStatement(strToInt(s.edt_empresa.toStdString()));
}

std::string lines(const FilterState&)
{
    // The union adds a row with code 0, which takes the line filter off. Its caption starts with a
    // space so that plain character order puts it ahead of the real lines.
    return "SELECT /*PRG# 8303*/ * from( select codigo_linha \"Código\",        descricao  \"Linha\"   from "
           "kerva_ven.linha  union all select '0' \"Código\",        ' <Todas>' \"Linha\"   from dual ) order by "
           "\"Linha\"  ";
}

std::string chambers(const FilterState&)
{
    // Two rows are added to the chambers: 0 for all and -1 for none. The sort is by caption, where
    // two leading spaces against one keep "all" before "no chamber" in plain character order.
    return "SELECT /*PRG# 8303*/ * from( select codigo_camara \"Código\",        descricao||' - '||codigo_camara "
           "\"Câmara\" , numero_camara \"Número Câmara\"   from kerva_mat.camara  union all select 0 \"Id\",        '  "
           "<Todas>' \"Câmara\" ,0 \"Número Câmara\"   from dual  union all select -1 \"Id\",        ' <Sem Câmara>' "
           "\"Câmara\" ,0 \"Número Câmara\"  from dual ) order by \"Câmara\"  ";
}

std::string contracts(const FilterState& s)
{
    const std::string company = integerOf(s.edt_empresa);
    // Company 0 makes decode compare codigo_empresa with itself, so contracts of all companies are
    // listed; company 3 gives decode(3, 0, codigo_empresa, 3) and lists its own only.
    return "SELECT * FROM ( select id_ordem_venda \"Id\", substr(descricao, 1, 55) \"Ordem venda\", "
           "numero_referencia_cliente \"Número ref.\" from kerva_ven.ordem_venda where codigo_empresa = decode("
        + company + ", 0, codigo_empresa, " + company
        + ") union all select 0, '  <Todos>', ' ' from dual union all select -1, ' <Sem Contrato>', ' ' from "
          "dual ) order by \"Ordem venda\"";
}

std::string conservations(const FilterState&)
{
    return "select id_tipo_conservacao \"Código\",          descricao           \"Descrição\"  from "
           "kerva_ven.tipo_conservacao        order by id_tipo_conservacao          ";
}

std::string products(const FilterState& s)
{
    std::string where;
    if (s.edLinha != QStringLiteral("0"))
        where += " and l.codigo_linha = " + integerOf(s.edLinha);
    if (s.edtConservacao != QStringLiteral("0"))
        where += " and p.id_tipo_conservacao = " + integerOf(s.edtConservacao);
    return "SELECT * FROM ( select p.codigo_produto \"Código Produto\", p.descricao \"Descrição\" from "
           "kerva_ven.produto p, kerva_ven.linha l where l.sequencial_linha = p.sequencial_linha"
        + where + " union all select '0', '<Todos>' from dual ) order by \"Código Produto\"";
}

std::string mixes(const FilterState&)
{
    return "SELECT pm.id_produto_mix \"Código\",        pm.descricao \"Descrição\"    FROM kerva_ven.produto_mix pm  "
           "ORDER BY pm.id_produto_mix ASC";
}

std::string addresses(const FilterState& s)
{
    std::string where;
    // Compared after conversion, so "00" counts as no restriction as well.
    const std::string warehouse = integerOf(s.Edt_Almoxarifado), chamber = integerOf(s.edCamara);
    if (warehouse != "0")
        where += " and e.codigo_almoxarifado = " + warehouse;
    if (chamber != "0")
        where += " and c.codigo_camara = " + chamber;
    // The id is listed beside the code because the same code can occur in several chambers;
    // picked() resolves an address by its id.
    return "select e.busca \"Código\", e.descricao \"Descrição\", c.codigo_camara \"Câmara\", "
           "e.id_endereco_almoxarifado \"Id\", e.ATIVO from kerva_mat.camara c, "
           "kerva_mat.endereco_almoxarifado e where c.id_camara = e.id_camara"
        + where + " order by e.descricao";
}

using S = FilterState;
// rowOf() indexes this table with the numeric value of Field, so the rows must stay in the order
// of that enumeration, and a new field needs its row at the matching position. The text and
// description members named here are the ones that text(), description() and the flags read and
// write.
const std::array<FilterPanelModel::CodeFieldRow, 9> kCodeFields = {{
    {Field::Company, "Empresa", "edt_empresa", "btn_empresa", "Label4", Keys::Any, kAllF, &S::edt_empresa,
     &S::lbl_EmpresaDescricao, Lookup::Pick, 1, false, companies},
    {Field::Warehouse, "Almoxarifado", "Edt_Almoxarifado", "b_almoxarifado", "lbl_AlmoxarifadoDescricao", Keys::Any,
     kAllM, &S::Edt_Almoxarifado, &S::lbl_AlmoxarifadoDescricao, Lookup::FirstMarked, 0, false, warehouses},
    {Field::Line, "Linha de Produto", "edLinha", "b_Linha", "lblLinha", Keys::Digits, kAllF, &S::edLinha,
     &S::lblLinhaDescricao, Lookup::Pick, 1, true, lines},
    {Field::Chamber, "Câmara", "edCamara", "b_Camara", "lblCamara", Keys::DigitsAndMinus, kAllF, &S::edCamara,
     &S::lblCamaraDescricao, Lookup::Pick, 1, true, chambers},
    {Field::Contract, "Contrato", "edContrato", "b_Contrato", "lblContrato", Keys::DigitsAndMinus, kAllM,
     &S::edContrato, &S::lblContratoDescricao, Lookup::Pick, 1, true, contracts},
    {Field::Conservation, "Tipo Conservação", "edtConservacao", "btnConservacao", "txtConservacao",
     Keys::DigitsAndMinus, kAllM, &S::edtConservacao, &S::txtConservacao, Lookup::Pick, 3, true, conservations},
    {Field::Product, "Código Produto", "EdtProduto", "SpeedButton1", "Label8", Keys::Any, kAllM, &S::EdtProduto,
     &S::txtProduto, Lookup::Pick, 1, false, products},
    {Field::Mix, "", "edtMixProduto", "btnMixProduto", "txtMixProduto", Keys::Any, "", &S::edtMixProduto,
     &S::txtMixProduto, Lookup::Pick, 1, false, mixes},
    {Field::Address, "Endereço", "Edt_Endereco", "SpB_Endereco", "Lbl_Endereco", Keys::DigitsAndMinus, kAllM,
     &S::Edt_Endereco, &S::lblEnderecoDescricao, Lookup::FirstMarked, 0, true, addresses, 4},
}};

} // namespace

std::span<const FilterPanelModel::CodeFieldRow> FilterPanelModel::codeFields()
{
    return kCodeFields;
}

const FilterPanelModel::CodeFieldRow& FilterPanelModel::rowOf(Field field)
{
    return kCodeFields[static_cast<size_t>(field)];
}

FilterPanelModel::FilterPanelModel(FilterState& state) : m_state(state)
{
    // "0" stands for no particular address, so an empty id is never left here.
    if (m_state.V_Id_EnderecoAlmoxarifado.isEmpty())
        m_state.V_Id_EnderecoAlmoxarifado = QStringLiteral("0");
    // The captions of the fields that open on 0.
    for (const CodeFieldRow& f : kCodeFields)
        if (m_state.*f.text == QStringLiteral("0") && (m_state.*f.description).isEmpty())
            m_state.*f.description = QString::fromUtf8(f.all);
}

QString& FilterPanelModel::text(Field field)
{
    return m_state.*rowOf(field).text;
}

QString& FilterPanelModel::description(Field field)
{
    return m_state.*rowOf(field).description;
}

// Warns and asks for the focus back, but does not throw, so the caller must return by itself. The
// focus callback may be unset, in which case only the warning is given.
void FilterPanelModel::refuse(const QString& title, const QString& text, Field field)
{
    ui::MessageService::warning(title, text);
    if (focus)
        focus(QString::fromUtf8(rowOf(field).edit));
}

void FilterPanelModel::open()
{
    // Comes before setReportKind(), which reads the panel's visibility to decide whether grouping
    // of addressed stock is enabled.
    exibe_endereco_camara(groupingShowsAddress());
    carrega_almoxarifado_padrao();
    setReportKind(m_state.rgTipoRelatorio);
    configura_lote_abate(EmpresaAtual().toDouble());
}

// Normalises a numeric code field and sets its caption. An empty text becomes "0", and so does a
// lone "-" where minusAlone allows it. Then 0 takes the row's "all" caption, -1 takes the none
// caption if one was passed, and other codes are looked up. For the chamber, "-1" gives "<Sem
// Câmara>"; for the company, which passes no such caption, -1 goes to the lookup.
void FilterPanelModel::describe(Field field, const QString& none, const std::function<QString(int)>& lookUp,
                                bool minusAlone)
{
    QString& t = text(field);
    if (t.isEmpty() || (minusAlone && t == QStringLiteral("-")))
        t = QStringLiteral("0");
    const int code = strToInt(t.toStdString());
    if (code == 0)
        description(field) = QString::fromUtf8(rowOf(field).all);
    else if (code == -1 && !none.isEmpty())
        description(field) = none;
    else
        description(field) = lookUp(code);
}

void FilterPanelModel::refuseNonNumber(Field field)
{
    // The fields whose checks read the code as a number; the others look
    // their text up as it is, or read a text that is no number as 0.
    static constexpr Field kNumbers[] = {Field::Company, Field::Chamber, Field::Contract,
                                         Field::Conservation, Field::Product, Field::Mix};
    if (std::find(std::begin(kNumbers), std::end(kNumbers), field) == std::end(kNumbers))
        return;
    const QString code = text(field).trimmed();
    // A lone minus is let through only for the two fields whose describe() call turns it into "0".
    // For the conservation type it is refused, because there it would reach the number conversion.
    const bool minusAlone = code == QStringLiteral("-") && (field == Field::Chamber || field == Field::Contract);
    if (code.isEmpty() || minusAlone || tryStrToInt64(code.toStdString()))
        return;
    // The mix row has an empty caption, so the message needs a name of its own.
    const QString caption = field == Field::Mix ? QStringLiteral("Mix de Produto") : QString::fromUtf8(rowOf(field).caption);
    ui::MessageService::warning(QString(),
                                QStringLiteral("%1: \"%2\" não é um código válido. Informe um número.").arg(caption, code));
    // Ends the check: the field's edit takes the focus back on the abort,
    // before the control the focus went to checks anything.
    throw ui::SilentAbort();
}

// Checks one field as the focus leaves it and writes the normalised code, its caption and
// dependent fields back to the state. It can end in three ways: normally, after a warning with the
// state adjusted, or with a SilentAbort thrown before this field's own check has changed anything.
void FilterPanelModel::leave(Field field)
{
    FilterState& s = m_state;
    const FormatSettings& fs = FormatSettings::library();
    refuseNonNumber(field);
    switch (field) {
    case Field::Company: {
        describe(field, QString(), [&s](int) { return FilterLookups::companyName(s.edt_empresa); }, false);
        // Read after describe(), which has turned an empty company into "0" by now. With "0" the
        // lot panel follows the session's current company.
        const bool all = s.edt_empresa == QStringLiteral("0");
        configura_lote_abate(all ? EmpresaAtual().toDouble() : strToFloat(s.edt_empresa.toStdString(), fs));
        // Replaces the warehouse in the state, even one the user had typed, since it may not
        // belong to the new company.
        carrega_almoxarifado_padrao();
        return;
    }
    case Field::Warehouse:
        if (s.Edt_Almoxarifado.isEmpty())
            s.Edt_Almoxarifado = QStringLiteral("0");
        valida_almoxarifado(s.Edt_Almoxarifado, false);
        return;
    case Field::Line:
        if (s.edLinha.isEmpty())
            s.edLinha = QStringLiteral("0");
        // An unknown line is not refused here: its caption just stays empty. Callers that need a
        // real line must test it themselves, as the line flag does.
        s.lblLinhaDescricao =
            s.edLinha == QStringLiteral("0") ? QString::fromUtf8(kAllF) : FilterLookups::lineDescription(s.edLinha);
        return;
    case Field::Chamber:
        describe(field, QStringLiteral("<Sem Câmara>"), FilterLookups::chamberDescription, true);
        // Whether an address is entered by code or by its parts depends on the chamber, so a new
        // chamber has to rebuild the panel while it is shown.
        if (groupingShowsAddress())
            exibe_endereco_camara(true);
        return;
    case Field::Contract:
        describe(field, QStringLiteral(" <Sem Contrato>"), FilterLookups::contractDescription, true);
        return;
    case Field::Conservation:
        describe(field, QString(), FilterLookups::conservationDescription, false);
        return;
    case Field::Product: {
        if (s.EdtProduto.isEmpty())
            s.EdtProduto = QStringLiteral("0");
        if (s.EdtProduto == QStringLiteral("0")) {
            s.txtProduto = QString::fromUtf8(kAllM);
            return;
        }
        // The search is limited to the line and conservation type now in the state, so these must
        // be set before the product. Either of them on 0 does not restrict it.
        const std::optional<QString> found = FilterLookups::productDescription(
            strToFloat(s.EdtProduto.toStdString(), fs), s.edLinha, strToFloat(s.edtConservacao.toStdString(), fs));
        if (found) {
            s.txtProduto = *found;
            return;
        }
        s.EdtProduto = QStringLiteral("0");
        refuse(QString(), QStringLiteral("Produto não encontrado para esta linha ou não cadastrado no sistema!"), field);
        return;
    }
    case Field::Mix: {
        // An unchecked mix is not validated and its texts are left alone.
        if (!s.ckbMixProduto)
            return;
        if (!s.edtMixProduto.isEmpty()) {
            if (const std::optional<QString> found =
                    FilterLookups::productMixDescription(strToFloat(s.edtMixProduto.toStdString(), fs))) {
                s.txtMixProduto = *found;
                return;
            }
            // Warns without refuse(), so no focus is asked for. The code and caption are both
            // cleared, and the box stays checked.
            ui::MessageService::warning(QString(),
                                        QStringLiteral("Mix de Produto não encontrado ou não cadastrado no sistema!"));
            s.edtMixProduto.clear();
        }
        s.txtMixProduto.clear();
        return;
    }
    case Field::Address: {
        const int code = numberOr0(s.Edt_Endereco);
        // The chamber remembered from a pick is valid only for that very code. Once the text
        // differs it is dropped, so that a newly typed code is not searched in the old chamber.
        if (s.Edt_Endereco != s.pickedAddressCode)
            s.pickedAddressCode = s.pickedAddressChamber = QString();
        if (code == 0) {
            s.Edt_Endereco = QStringLiteral("0");
            s.lblEnderecoDescricao = QString::fromUtf8(kAllM);
            return;
        }
        // The chamber typed, else the one the address was picked in.
        const int chamber = numberOr0(s.edCamara) != 0 ? numberOr0(s.edCamara) : numberOr0(s.pickedAddressChamber);
        const std::vector<FilterLookups::Address> found =
            FilterLookups::addresses(chamber, numberOr0(s.Edt_Almoxarifado), code);
        // What counts is the number of different chambers, not of rows. Two rows in chamber 3 give
        // one entry and the first row is taken; rows in chambers 3 and 7 give two entries, and the
        // user is asked to choose between "3, 7".
        QStringList chambers;
        for (const FilterLookups::Address& a : found)
            if (!chambers.contains(QString::number(a.chamber)))
                chambers << QString::number(a.chamber);
        if (chambers.size() == 1) {
            s.V_Id_EnderecoAlmoxarifado = found.front().id;
            s.lblEnderecoDescricao = found.front().description;
            return;
        }
        // Takes back the id of an address accepted earlier, which would otherwise stay behind a
        // code that was refused.
        s.V_Id_EnderecoAlmoxarifado = QStringLiteral("0");
        s.lblEnderecoDescricao.clear();
        refuse(QString(),
               found.empty() ? QStringLiteral("Endereço inválido ou não cadastrado.")
                             : QStringLiteral("O endereço %1 existe nas câmaras %2. Informe a Câmara ou escolha o "
                                              "endereço na lista.")
                                   .arg(code)
                                   .arg(chambers.join(QStringLiteral(", "))),
               field);
        return;
    }
    }
    // Reached only by a value outside the cases above, each of which returns.
    throw std::logic_error("FilterPanelModel::leave: no such field");
}

// Takes the value chosen in a lookup and runs the same check as for typed text. For an address the
// value is its id, not its code.
void FilterPanelModel::picked(Field field, const QString& value)
{
    if (field != Field::Address) {
        text(field) = value;
    } else if (const std::optional<FilterLookups::Address> address = FilterLookups::address(value)) {
        // Both codes are set to the same text so that leave() keeps the chamber stored next. If
        // the id finds no address, the fields stay as they were and are checked again.
        m_state.Edt_Endereco = m_state.pickedAddressCode = address->code;
        m_state.pickedAddressChamber = QString::number(address->chamber);
    }
    leave(field);
}

void FilterPanelModel::leaveDays()
{
    // Only an empty bound is filled in; whether the text is a number or the range is in order is
    // not checked here.
    for (QString* bound : {&m_state.EdtDiasEstoqueIni, &m_state.EdtDiasEstoqueFim})
        if (bound->isEmpty())
            *bound = QStringLiteral("0");
}

// The code is taken by value because callers pass Edt_Almoxarifado itself, which is overwritten
// below. With picked false, a zero with blanks around it sets only the caption; with picked true,
// "0" is also written to the field.
void FilterPanelModel::valida_almoxarifado(QString code, bool picked)
{
    FilterState& s = m_state;
    if (code.trimmed() == QStringLiteral("0") && !picked) {
        s.lbl_AlmoxarifadoDescricao = QString::fromUtf8(kAllM);
        return;
    }
    if (code == QStringLiteral("0")) {
        s.lbl_AlmoxarifadoDescricao = QString::fromUtf8(kAllM);
        s.Edt_Almoxarifado = QStringLiteral("0");
        return;
    }
    if (const auto found = FilterLookups::warehouse(strToInt(s.edt_empresa.toStdString()), code)) {
        s.lbl_AlmoxarifadoDescricao = found->description;
        // Stores the code as the database spells it, which may differ from the typed text.
        s.Edt_Almoxarifado = found->code;
        return;
    }
    // The refused code stays in the field for correction; only its caption is cleared.
    s.lbl_AlmoxarifadoDescricao.clear();
    refuse(QStringLiteral("..:: Atenção ::.."), QStringLiteral("Almoxarifado não localizado!"), Field::Warehouse);
}

void FilterPanelModel::carrega_almoxarifado_padrao()
{
    m_state.Edt_Almoxarifado = FilterLookups::defaultWarehouse(m_state.edt_empresa);
    // Run through the usual check so that the caption follows the new code. A default of "0" ends
    // there without a query and shows all warehouses.
    valida_almoxarifado(m_state.Edt_Almoxarifado, false);
}

void FilterPanelModel::configura_lote_abate(double company)
{
    m_view.lotPanel = FilterLookups::showsSlaughterLots(company);
    // Lots nobody can see any more must not narrow the report: a company
    // that prints no lots hides the list, and its lines go with it.
    if (!m_view.lotPanel)
        m_state.memoLoteAbate.clear();
}

bool FilterPanelModel::groupingShowsAddress() const
{
    // An index for which there is no grouping gives a null pointer and counts as showing no
    // address.
    const StockGrouping* g = StockQueries::grouping(m_state.cmbQuebra);
    return g && g->addressPanel;
}

// Shows or hides the address panel and chooses between its two forms: address parts for a chamber
// with a structure, a single code for others. Each form empties the fields of the other, so that a
// value no longer visible does not go on filtering.
void FilterPanelModel::exibe_endereco_camara(bool shown)
{
    FilterState& s = m_state;
    m_view.addressPanel = shown;
    if (shown) {
        const QString chamber = s.edCamara;
        if (FilterLookups::chamberHasStructure(static_cast<double>(tryStrToInt64(chamber.toStdString()).value_or(0)))) {
            s.Pnl_EstruturaEndereco = true;
            m_view.addressCode = false;
            s.Edt_Endereco = QStringLiteral("0");
            s.lblEnderecoDescricao = QString::fromUtf8(kAllM);
        } else {
            // The typed code survives a refresh for the same chamber, such as a change between two
            // groupings that show addresses. It is reset when the chamber differs from the one
            // remembered in V_CodigoCamara at the last showing.
            if (s.V_CodigoCamara != chamber) {
                s.Edt_Endereco = QStringLiteral("0");
                s.lblEnderecoDescricao = QString::fromUtf8(kAllM);
            }
            m_view.addressCode = true;
            s.Pnl_EstruturaEndereco = false;
            for (QString* part : {&s.Edt_CamaraRua, &s.Edt_CamaraColuna, &s.Edt_CamaraNivel, &s.Edt_CamaraApto})
                part->clear();
        }
        s.V_CodigoCamara = chamber;
    } else {
        s.Edt_Endereco = QStringLiteral("0");
        // With the code on "0" this runs no query; it sets the "all" caption and forgets a picked
        // address unless its code was that same text.
        leave(Field::Address);
    }
    // The address by code keeps its own visibility while the panel is hidden.
    const bool allow = s.rgTipoRelatorio == 0 && !m_view.addressCode;
    m_view.groupAddressedEnabled = allow;
    // A disabled box must not stay checked, or the grouping would go on applying with no way to
    // switch it off.
    if (!allow)
        s.chkAgruparEnderecadas = false;
}

// Clears the code and caption in both directions, so a code has to be set after the box, as the
// mix flag does.
void FilterPanelModel::setMixChecked(bool checked)
{
    m_state.ckbMixProduto = checked;
    m_state.edtMixProduto.clear();
    m_state.txtMixProduto.clear();
}

// Keeps at least one of the four types checked, and has to run after the click has changed its
// box. If none is left, the type after the clicked one is checked: index 1 selects chkMiudos, and
// index 3 wraps round to chkTendal, as (3 + 1) % 4 is 0.
void FilterPanelModel::productTypeClicked(int index)
{
    bool* const cycle[] = {&m_state.chkTendal, &m_state.chkDesossa, &m_state.chkMiudos, &m_state.chkSubProduto};
    for (const bool* c : cycle)
        if (*c)
            return;
    *cycle[(index + 1) % 4] = true;
}

void FilterPanelModel::setBaseDate(bool checked)
{
    m_state.ckbDataBase = checked;
    // Checking the box forces the blocked-production choice to 1. Unchecking clears the date but
    // does not restore the earlier choice.
    if (checked)
        m_state.grpbxProducaoBloqueada = 1;
    else
        m_state.edtDataBase = DateTime();
}

void FilterPanelModel::setGrouping(int index)
{
    // Stored first, because groupingShowsAddress() reads the grouping from the state.
    m_state.cmbQuebra = index;
    exibe_endereco_camara(groupingShowsAddress());
}

void FilterPanelModel::setReportKind(int rgTipoRelatorio)
{
    m_state.rgTipoRelatorio = rgTipoRelatorio;
    // Only kind 0 can group addressed stock, and here only while the address panel is hidden.
    m_view.groupAddressedEnabled = rgTipoRelatorio == 0 && !m_view.addressPanel;
}

} // namespace est03
