// The EST03 filter panel's rules without any widget (no application object
// in this binary), on the hand-counted plant and both backends: what the
// report command drives.
#include <gtest/gtest.h>

#include <QStringList>

#include "StockPlant.h"
#include "stockreport/FilterPanelModel.h"
#include "support/RecordingMessageService.h"

using namespace est03;
using Field = FilterPanelModel::Field;

namespace {

class FilterPanelModelTest : public test::StockPlant {
protected:
    void SetUp() override
    {
        StockPlant::SetUp();
        if (IsSkipped())
            return;
        for (const char* sql : {
                 "INSERT INTO KERVA_VEN.PARAMETROS VALUES (1, 10)",
                 "INSERT INTO KERVA_VEN.PARAMETROS VALUES (2, 20)",
                 "INSERT INTO KERVA_PCP.PARAMETROS VALUES (2, 1, NULL)",
                 "UPDATE KERVA_MAT.CAMARA SET POSICAO_RUA = 1, TAMANHO_RUA = 2 WHERE CODIGO_CAMARA = 102",
                 "BEGIN KERVA.PKG_KERVA.SET_EMPRESA(1); END;",
             })
            exec(sql);
        messages = test::RecordingMessageService::install();
        panel.focus = [this](const QString& control) { focused << control; };
        panel.open();
    }

    void TearDown() override
    {
        ui::MessageService::setInstance(nullptr);
        StockPlant::TearDown();
    }

    // Types a code into a field and leaves it.
    void enter(Field field, const QString& text)
    {
        state.*FilterPanelModel::rowOf(field).text = text;
        panel.leave(field);
    }

    FilterState state;
    FilterPanelModel panel{state};
    std::shared_ptr<test::RecordingMessageService> messages;
    QStringList focused;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, FilterPanelModelTest, ::testing::Values(test::Backend::Sqlite, test::Backend::Postgres),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

TEST_P(FilterPanelModelTest, OpensWithTheSessionCompanysDefaults)
{
    EXPECT_EQ(state.edt_empresa, "0");
    EXPECT_EQ(state.lbl_EmpresaDescricao, "<Todas>");
    EXPECT_EQ(state.Edt_Almoxarifado, "10");
    EXPECT_EQ(state.lbl_AlmoxarifadoDescricao, "EXPEDICAO");
    EXPECT_EQ(state.lblLinhaDescricao, "<Todas>");
    EXPECT_EQ(state.txtProduto, "<Todos>");
    EXPECT_EQ(state.V_Id_EnderecoAlmoxarifado, "0");
    EXPECT_FALSE(panel.view().lotPanel);
    EXPECT_FALSE(panel.view().addressPanel);
    EXPECT_FALSE(panel.view().groupAddressedEnabled);   // synthetic
    EXPECT_TRUE(messages->boxes.empty());
}

TEST_P(FilterPanelModelTest, EachFieldIsCheckedAsItIsLeft)
{
    struct Case {
        Field field;
        const char* typed;
        const char* text;          // as the field shows it after its check
        const char* description;
    };
    const Case cases[] = {
        {Field::Chamber, "-", "0", "<Todas>"},
        {Field::Chamber, "-1", "-1", "<Sem Câmara>"},
        {Field::Chamber, "101", "101", "CAMARA UM"},
        {Field::Contract, "-1", "-1", " <Sem Contrato>"},
        {Field::Contract, "7", "7", "CONTRATO SETE"},
        {Field::Line, "", "0", "<Todas>"},
        {Field::Line, "10", "10", "BOVINOS"},
        {Field::Product, "1001", "1001", "PICANHA"},
        {Field::Conservation, "2", "2", "CONGELADO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(FilterPanelModel::rowOf(c.field).edit) + " " + c.typed);
        enter(c.field, QString::fromUtf8(c.typed));
        EXPECT_EQ(state.*FilterPanelModel::rowOf(c.field).text, QString::fromUtf8(c.text));
        EXPECT_EQ(state.*FilterPanelModel::rowOf(c.field).description, QString::fromUtf8(c.description));
    }
    EXPECT_TRUE(messages->boxes.empty());
    EXPECT_TRUE(focused.isEmpty());
}

TEST_P(FilterPanelModelTest, ARefusedValueSaysWhyAndAsksForItsField)
{
    enter(Field::Line, "10");
    enter(Field::Product, "2001");   // a product of the other line
    ASSERT_EQ(messages->texts(), QStringList{"Produto não encontrado para esta linha ou não cadastrado no sistema!"});
    EXPECT_EQ(state.EdtProduto, "0");
    EXPECT_EQ(focused, QStringList{"EdtProduto"});

    enter(Field::Company, "1");
    enter(Field::Warehouse, "20");   // company 2's
    EXPECT_EQ(messages->boxes.back().title, "..:: Atenção ::..");
    EXPECT_EQ(messages->boxes.back().text, "Almoxarifado não localizado!");
    EXPECT_EQ(state.Edt_Almoxarifado, "20");
    EXPECT_EQ(state.lbl_AlmoxarifadoDescricao, "");
    EXPECT_EQ(focused.back(), "Edt_Almoxarifado");
    // Nothing picked from the list: all warehouses.
    panel.valida_almoxarifado(QStringLiteral("0"), true);
    EXPECT_EQ(state.Edt_Almoxarifado, "0");
    EXPECT_EQ(state.lbl_AlmoxarifadoDescricao, "<Todos>");
}

TEST_P(FilterPanelModelTest, ACompanyBringsItsWarehouseAndLotPanel)
{
    enter(Field::Company, "2");
    EXPECT_EQ(state.lbl_EmpresaDescricao, "FRIGO DOIS");
    EXPECT_EQ(state.Edt_Almoxarifado, "20");
    EXPECT_EQ(state.lbl_AlmoxarifadoDescricao, "FILIAL");
    EXPECT_TRUE(panel.view().lotPanel);
    state.memoLoteAbate = QStringLiteral("501\n502");
    enter(Field::Company, "1");
    EXPECT_EQ(state.Edt_Almoxarifado, "10");
    EXPECT_FALSE(panel.view().lotPanel);
    // The list hides with its panel, and its lots go with it: nothing unseen narrows the report.
    EXPECT_TRUE(state.memoLoteAbate.isEmpty());
}

TEST_P(FilterPanelModelTest, TheAddressGroupingFollowsTheChamber)
{
    panel.setGrouping(14);
    EXPECT_TRUE(panel.view().addressPanel);
    EXPECT_TRUE(panel.view().addressCode);
    enter(Field::Chamber, "102");   // a chamber whose addresses have a structure
    EXPECT_TRUE(state.Pnl_EstruturaEndereco);
    EXPECT_FALSE(panel.view().addressCode);
    enter(Field::Chamber, "101");
    EXPECT_FALSE(state.Pnl_EstruturaEndereco);
    EXPECT_TRUE(panel.view().addressCode);
    // Another grouping hides the panel and resets the address.
    state.Edt_Endereco = QStringLiteral("3");
    panel.setGrouping(0);
    EXPECT_FALSE(panel.view().addressPanel);
    EXPECT_EQ(state.Edt_Endereco, "0");
    EXPECT_EQ(state.lblEnderecoDescricao, "<Todos>");
    // Listing addressed boxes apart is for analytic runs outside the address grouping.
    panel.setReportKind(0);
    EXPECT_TRUE(panel.view().groupAddressedEnabled);
    panel.setReportKind(1);
    EXPECT_FALSE(panel.view().groupAddressedEnabled);
}

TEST_P(FilterPanelModelTest, SwitchesFollowTheirRules)
{
    // The base date leaves blocked production out; unchecked, it forgets its date.
    panel.setBaseDate(true);
    EXPECT_EQ(state.grpbxProducaoBloqueada, 1);
    state.edtDataBase = DateTime(45000);
    panel.setBaseDate(false);
    EXPECT_EQ(state.edtDataBase.days(), 0);
    // One product type always stays: unchecking the last checks the next one.
    state.chkTendal = state.chkDesossa = state.chkMiudos = state.chkSubProduto = false;
    panel.productTypeClicked(3);
    EXPECT_TRUE(state.chkTendal);
    // The mix starts empty whenever its box is switched.
    state.edtMixProduto = QStringLiteral("1");
    state.txtMixProduto = QStringLiteral("MIX");
    panel.setMixChecked(true);
    EXPECT_TRUE(state.ckbMixProduto);
    EXPECT_EQ(state.edtMixProduto, "");
    EXPECT_EQ(state.txtMixProduto, "");
    // Empty days bounds are 0.
    state.EdtDiasEstoqueIni.clear();
    panel.leaveDays();
    EXPECT_EQ(state.EdtDiasEstoqueIni, "0");
}
