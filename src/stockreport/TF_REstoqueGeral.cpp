/*
 * Builds the filter screen of the finished-goods stock report and turns what the user set into a
 * report that is previewed, printed, exported or mailed. The widgets are made once in the
 * constructor, and defaults that need the database are loaded on the first show. Leaving a code
 * field checks its code and refreshes the description beside it; company, chamber and grouping
 * also decide which panels are open. A toolbar action copies the widgets into m_filters through
 * filterState, lets m_run prepare the report from that copy, and stops when it gets null. Values
 * the run changed are written back to the edits, so m_filters must be filled before prepare is
 * called.
 */
#include "stockreport/TF_REstoqueGeral.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include "dbhelpers/U_KERVA.h"
#include "lookup/SharedForm.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "lookup/TF_PesquisaGlobal5Report.h"
#include "lookup/TF_PesquisaMultiplaSelecao5.h"
#include "platform/report/ReportPrinter.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/RadioGroup.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/FormatSettings.h"
#include "screens/ToolbarFrame.h"
#include "stockreport/CodeField.h"
#include "stockreport/FilterLookups.h"
#include "stockreport/ReportRun.h"
#include "stockreport/StockQueries.h"
#include "stockreport/StockReport.h"

namespace est03 {

// The destructor sets this back to null, but only while it still points at the screen being
// destroyed, so a newer instance stored here is left alone.
TF_REstoqueGeral* F_REstoqueGeral = nullptr;

namespace {

const QString kAllF = QStringLiteral("<Todas>");
const QString kAllM = QStringLiteral("<Todos>");
// The window's height with the lot panel open. Without it the height is 727 - 62 = 665, so a
// change to kLotPanelHeight moves the panel and the window together.
constexpr int kHeightWithLots = 727;
constexpr int kLotPanelHeight = 62;
constexpr int kMemoWidth = 260;
constexpr int kCaptionWidth = 140;   // the captions' column, the same in every panel

// The other fields' values enter the lookup statements as integers.
std::string integerOf(const QLineEdit* edit)
{
    // The text passes through a number and back, so "007" enters a statement as "7" and no other
    // character of the edit can reach the SQL.
    return std::to_string(strToInt(edit->text().toStdString()));
}

// The object name matters beyond styling: the run's focus callback finds controls by it with
// findChild.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, bool checked)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    c->setChecked(checked);
    return c;
}

// Dates start disabled because the check box that governs them starts unchecked; that box's click
// handler enables them.
ui::DateEdit* dateEdit(QWidget* parent, const char* name)
{
    auto* d = new ui::DateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setFixedWidth(90);
    d->setEnabled(false);
    return d;
}

// The fixed height shows about two lines, so the scroll bar stays on to tell that a longer list
// continues below.
QPlainTextEdit* memo(QWidget* parent, const char* name, int height)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setFixedHeight(height);
    return m;
}

// A height of 0 leaves the panel free to take the size its layout asks for; a positive one pins
// it, as the window's fixed height counts on.
QWidget* panel(QWidget* parent, const char* name, int height = 0)
{
    auto* p = new QWidget(parent);
    p->setObjectName(QLatin1String(name));
    if (height > 0)
        p->setFixedHeight(height);
    return p;
}

// Without focus of its own the button stays out of the tab order, and a click on it does not pull
// the focus away from the edit it serves.
QToolButton* lookupButton(QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("..."));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A row of widgets in one grid cell span.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    // The widgets may come with another parent or with none, like the "a" label between two dates;
    // setParent moves them under the row, which then owns them. The stretch at the end keeps them
    // packed to the left.
    auto* r = new QWidget(parent);
    auto* h = new QHBoxLayout(r);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) {
        w->setParent(r);
        h->addWidget(w);
    }
    h->addStretch();
    return r;
}

} // namespace

// The filter panel has to be built before the grouping panel: the latter connects
// grpbxProducaoBloqueada, which the former creates. The toolbar handlers use m_run when clicked,
// long after it has been made here.
TF_REstoqueGeral::TF_REstoqueGeral(QWidget* parent) : TF_Print_Form5(parent)
{
    setObjectName(QStringLiteral("F_REstoqueGeral"));
    setWindowTitle(QStringLiteral("EST03 - Estoque Físico de Produto Acabado"));
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(0);
    buildFilterPanel(body());
    buildGroupingPanel(body());
    resize(640, kHeightWithLots - kLotPanelHeight);
    // The lot panel starts hidden, so the window starts at 665; configura_lote_abate sets the
    // height again once the company is known.
    setFixedHeight(kHeightWithLots - kLotPanelHeight);
    m_run = std::make_unique<ReportRun>(m_filters);
    // The run names the control at fault by its object name. A name that is not found, or a
    // control that is disabled or not on screen, leaves the focus where it is.
    m_run->focus = [this](const QString& control) {
        if (auto* w = findChild<QWidget*>(control); w && w->isEnabled() && w->isVisible())
            w->setFocus();
    };
    // Preview and print share one handler, which tells them apart by the sender.
    EventoVisualizaFilho = EventoImprimeFilho = [this](QObject* sender) { Imprime_Visualiza(sender); };
    // Exportar: the chosen grouping's rows as a workbook, or its report as a PDF file.
    ToolbarFrame::setButtonVisible(ToolBar1, B_Exportar, true);
    connect(B_Exportar, &QToolButton::clicked, this, [this] { guard(B_Exportar, [this](QObject*) { Exportar(); }); });
    // Envia: the report as a PDF attached to a new message of the desktop's mail program.
    ToolbarFrame::setButtonVisible(ToolBar1, B_Envia, true);
    connect(B_Envia, &QToolButton::clicked, this, [this] { guard(B_Envia, [this](QObject*) { Envia(); }); });
}

// A null report means the run stopped during its checks, so nothing is mailed. The same test
// guards exporting and printing.
void TF_REstoqueGeral::Envia()
{
    if (StockReport* report = prepareRun())
        enviar_relatorio(report->definition());
}

// The summary's rows go along with the page definition because the user may choose a workbook,
// made from the rows, or a PDF, made from the definition.
void TF_REstoqueGeral::Exportar()
{
    if (StockReport* report = prepareRun())
        exportar_relatorio(&report->summary(), &report->definition(), 0);
}

// B_Visualiza opens the preview; any other sender prints. The report is prepared afresh for both,
// so a print after a preview follows the filters as they stand now.
void TF_REstoqueGeral::Imprime_Visualiza(QObject* sender)
{
    StockReport* report = prepareRun();
    if (!report)
        return;
    if (sender == B_Visualiza)
        Preview(sender, report->definition());
    else
        report::ReportPrinter::print(report->definition(), this);
}

// Takes a fresh snapshot of the screen and lets the run check it and build the report. Returns
// null when the run stopped; the callers use the pointer without deleting it.
StockReport* TF_REstoqueGeral::prepareRun()
{
    m_filters = filterState();
    // The run rewrites the upper days bound and an empty warehouse: the edits
    // show what it used, also when it stops on a later check.
    struct WriteBack {
        TF_REstoqueGeral* screen;
        ~WriteBack()
        {
            screen->EdtDiasEstoqueFim->setText(screen->m_filters.EdtDiasEstoqueFim);
            screen->almoxarifado->setText(screen->m_filters.Edt_Almoxarifado);
        }
    } writeBack{this};
    // The return value is computed before writeBack is destroyed, so the edits receive what
    // prepare left in m_filters. This holds for a null result and for an exception as well.
    return m_run->prepare();
}

TF_REstoqueGeral::~TF_REstoqueGeral()
{
    if (F_REstoqueGeral == this)
        F_REstoqueGeral = nullptr;
}

// Creates the filter widgets from top to bottom and then attaches their handlers. The counter r is
// the next free grid row: a step that fills a row must advance it once, after its last widget, or
// two filters land on the same row.
void TF_REstoqueGeral::buildFilterPanel(QWidget* body)
{
    pnlFiltro = panel(body, "pnlFiltro", 416);
    auto* grid = new QGridLayout(pnlFiltro);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(0, kCaptionWidth);
    using K = CodeField::Keys;
    int r = 0;
    empresa = new CodeField(pnlFiltro, grid, r++, QStringLiteral("Empresa"), {"edt_empresa", "btn_empresa", "Label4"},
                            K::Any, QStringLiteral("0"), kAllF);
    almoxarifado = new CodeField(pnlFiltro, grid, r++, QStringLiteral("Almoxarifado"),
                                 {"Edt_Almoxarifado", "b_almoxarifado", "lbl_AlmoxarifadoDescricao"}, K::Any,
                                 QStringLiteral("0"), kAllM);
    linha = new CodeField(pnlFiltro, grid, r++, QStringLiteral("Linha de Produto"), {"edLinha", "b_Linha", "lblLinha"},
                          K::Digits, QStringLiteral("0"), kAllF);
    linha->edit->setMaxLength(10);
    camara = new CodeField(pnlFiltro, grid, r++, QStringLiteral("Câmara"), {"edCamara", "b_Camara", "lblCamara"},
                           K::DigitsAndMinus, QStringLiteral("0"), kAllF);
    contrato = new CodeField(pnlFiltro, grid, r++, QStringLiteral("Contrato"), {"edContrato", "b_Contrato", "lblContrato"},
                             K::DigitsAndMinus, QStringLiteral("0"), kAllM);
    conservacao = new CodeField(pnlFiltro, grid, r++, QStringLiteral("Tipo Conservação"),
                                {"edtConservacao", "btnConservacao", "txtConservacao"}, K::DigitsAndMinus,
                                QStringLiteral("0"), kAllM);
    produto = new CodeField(pnlFiltro, grid, r++, QStringLiteral("Código Produto"), {"EdtProduto", "SpeedButton1", "Label8"},
                            K::Any, QStringLiteral("0"), kAllM);
    // This row does not advance r yet: the field has no caption of its own, and the check box
    // added just below takes the caption's cell in the same row.
    mixProduto = new CodeField(pnlFiltro, grid, r, QString(), {"edtMixProduto", "btnMixProduto", "txtMixProduto"}, K::Any,
                               QString(), QString());
    ckbMixProduto = checkBox(pnlFiltro, "ckbMixProduto", QStringLiteral("    Mix de Produto"), false);
    grid->addWidget(ckbMixProduto, r++, 0);
    // Enter goes from the check box to its mix, not the other way round.
    setTabOrder(ckbMixProduto, mixProduto->edit);
    setTabOrder(mixProduto->edit, mixProduto->button);
    // Matches the unchecked box above, so the mix cannot be typed until the box is ticked.
    setMixEditable(false);

    MemoSIF = memo(pnlFiltro, "MemoSIF", 40);
    MemoSIF->setFixedWidth(kMemoWidth);
    grid->addWidget(new QLabel(QStringLiteral("SIF"), pnlFiltro), r, 0);
    grid->addWidget(row(pnlFiltro, {MemoSIF}), r++, 1, 1, 3);

    chkTendal = checkBox(pnlFiltro, "chkTendal", QStringLiteral("Tendal"), true);
    chkDesossa = checkBox(pnlFiltro, "chkDesossa", QStringLiteral("Desossa"), true);
    chkMiudos = checkBox(pnlFiltro, "chkMiudos", QStringLiteral("Miúdos"), true);
    chkSubProduto = checkBox(pnlFiltro, "chkSubProduto", QStringLiteral("Sub-Produto"), true);
    grid->addWidget(new QLabel(QStringLiteral("Tipo Produto"), pnlFiltro), r, 0);
    grid->addWidget(row(pnlFiltro, {chkTendal, chkDesossa, chkMiudos, chkSubProduto}), r++, 1, 1, 3);
    // The handler hangs on clicked, which the user's action raises but setChecked does not.
    // productTypeClick can therefore tick another box without calling itself again.
    for (QCheckBox* c : {chkTendal, chkDesossa, chkMiudos, chkSubProduto})
        connect(c, &QCheckBox::clicked, this, [this, c] { ui::guarded([this, c] { productTypeClick(c); }); });

    ckbDataBase = checkBox(pnlFiltro, "ckbDataBase", QStringLiteral("           Data Base"), false);
    edtDataBase = dateEdit(pnlFiltro, "edtDataBase");
    grid->addWidget(ckbDataBase, r, 0);
    grid->addWidget(row(pnlFiltro, {edtDataBase}), r++, 1, 1, 3);
    connect(ckbDataBase, &QCheckBox::clicked, this, [this] { ui::guarded([this] { ckbDataBaseClick(); }); });

    // Builds one row with a check box and two dates, and hands the widgets back through the
    // reference parameters. The handler copies the three pointers, so it does not depend on those
    // parameters after the call. Unticking disables the dates but keeps their values.
    auto period = [&](const char* boxName, const QString& caption, const char* from, const char* to,
                      QCheckBox*& box, ui::DateEdit*& first, ui::DateEdit*& last) {
        box = checkBox(pnlFiltro, boxName, caption, false);
        first = dateEdit(pnlFiltro, from);
        last = dateEdit(pnlFiltro, to);
        grid->addWidget(box, r, 0);
        grid->addWidget(row(pnlFiltro, {first, new QLabel(QStringLiteral("a")), last}), r++, 1, 1, 3);
        connect(box, &QCheckBox::clicked, this, [box, first, last] {
            first->setEnabled(box->isChecked());
            last->setEnabled(box->isChecked());
        });
    };
    period("Chk_Periodo", QStringLiteral("    Data Produção"), "DT_Inicial", "DT_Final", Chk_Periodo, DT_Inicial, DT_Final);
    period("chk_dataEmbalagem", QStringLiteral(" Data Embalagem"), "DT_EmbalagemInicio", "DT_EmbalagemFim",
           chk_dataEmbalagem, DT_EmbalagemInicio, DT_EmbalagemFim);

    EdtDiasEstoqueIni = new QLineEdit(QStringLiteral("0"), pnlFiltro);
    EdtDiasEstoqueIni->setObjectName(QStringLiteral("EdtDiasEstoqueIni"));
    EdtDiasEstoqueFim = new QLineEdit(QStringLiteral("9999"), pnlFiltro);
    EdtDiasEstoqueFim->setObjectName(QStringLiteral("EdtDiasEstoqueFim"));
    // The filter installed here is what keeps letters out of these edits and puts "0" into one
    // left empty; see eventFilter.
    for (QLineEdit* e : {EdtDiasEstoqueIni, EdtDiasEstoqueFim}) {
        e->setFixedWidth(71);
        e->installEventFilter(this);
    }
    grid->addWidget(new QLabel(QStringLiteral("Dias Estoque"), pnlFiltro), r, 0);
    grid->addWidget(row(pnlFiltro, {EdtDiasEstoqueIni, new QLabel(QStringLiteral("à")), EdtDiasEstoqueFim}), r++, 1, 1, 3);

    edtEspecieMovimento = memo(pnlFiltro, "edtEspecieMovimento", 40);
    btnEspecieMovimento = lookupButton(pnlFiltro, "btnEspecieMovimento");
    edtEspecieMovimento->setFixedWidth(kMemoWidth);
    grid->addWidget(new QLabel(QStringLiteral("Espécie Movimento"), pnlFiltro), r, 0);
    grid->addWidget(row(pnlFiltro, {edtEspecieMovimento, btnEspecieMovimento}), r++, 1, 1, 3);
    // The row after the last filter takes the spare height, so the filters stay together at the
    // top.
    grid->setRowStretch(r, 1);
    body->layout()->addWidget(pnlFiltro);

    pnlLote = panel(body, "pnlLote", kLotPanelHeight);
    auto* lot = new QGridLayout(pnlLote);
    lot->setContentsMargins(2, 2, 2, 2);
    memoLoteAbate = memo(pnlLote, "memoLoteAbate", 52);
    btnLoteAbate = lookupButton(pnlLote, "btnLoteAbate");
    lot->addWidget(new QLabel(QStringLiteral("Lote Abate"), pnlLote), 0, 0);
    memoLoteAbate->setFixedWidth(kMemoWidth);
    lot->addWidget(row(pnlLote, {memoLoteAbate, btnLoteAbate}), 0, 1);
    lot->setColumnStretch(1, 1);
    lot->setColumnMinimumWidth(0, kCaptionWidth);
    // Hidden until configura_lote_abate learns whether the company shows slaughter lots.
    pnlLote->hide();
    body->layout()->addWidget(pnlLote);

    // MemoSIF is left out on purpose of these keys: it has no lookup button for F3 to press, and
    // Enter in it keeps starting a new line.
    for (QPlainTextEdit* m : {edtEspecieMovimento, memoLoteAbate})
        m->installEventFilter(this);
    connect(btnEspecieMovimento, &QToolButton::clicked, this, [this] { ui::guarded([this] { btnEspecieMovimentoClick(); }); });
    connect(btnLoteAbate, &QToolButton::clicked, this, [this] { ui::guarded([this] { btnLoteAbateClick(); }); });

    auto* chekCamara = panel(body, "pnlChekCamara", 25);
    chkListarSomenteCaixasDisponivel =
        checkBox(chekCamara, "chkListarSomenteCaixasDisponivel",
                 QStringLiteral("Listar Somente Caixas em Câmaras Disponíveis para Venda"), false);
    (new QHBoxLayout(chekCamara))->addWidget(chkListarSomenteCaixasDisponivel);
    chekCamara->layout()->setContentsMargins(4, 0, 0, 0);
    body->layout()->addWidget(chekCamara);

    auto* blocked = panel(body, "pnlListarCaixasProducaoBloqueada", 20);
    grpbxProducaoBloqueada = new ui::RadioGroup(QString(), {QStringLiteral("Listar"), QStringLiteral("Não Listar"),
                                                            QStringLiteral("Lista somente bloqueadas")},
                                                3, blocked);
    grpbxProducaoBloqueada->setObjectName(QStringLiteral("grpbxProducaoBloqueada"));
    grpbxProducaoBloqueada->setFlat(true);
    // The index goes into the filter state as it is: 0 lists blocked production, 1 leaves it out,
    // 2 lists nothing else. ckbDataBaseClick relies on 1, so the captions' order must not change.
    grpbxProducaoBloqueada->setItemIndex(0);
    auto* blockedRow = new QHBoxLayout(blocked);
    blockedRow->setContentsMargins(4, 0, 0, 0);
    blockedRow->addWidget(new QLabel(QStringLiteral("Produção Bloqueada"), blocked));
    blockedRow->addWidget(grpbxProducaoBloqueada, 1);
    body->layout()->addWidget(blocked);

    // The exit checks and lookups of the code fields.
    empresa->onExit = [this] { edt_empresaExit(); };
    // The permission function in the statement keeps the list to companies for which it returns 1.
    empresa->onLookup = [this] {
        pick(empresa,
             "select codigo_empresa \"Código Empresa\", razao_social \"Razão Social\" from kerva_fis.empresa  where "
             "kerva.permissao_empresa(empresa.codigo_empresa) = 1",
             1, false);
    };
    almoxarifado->onExit = [this] { Edt_AlmoxarifadoExit(); };
    // The warehouse does not use pick: valida_almoxarifado opens the search itself when its last
    // argument is true, and then checks the result in the same way as a typed code.
    almoxarifado->onLookup = [this] { valida_almoxarifado(strToInt(empresa->text().toStdString()), almoxarifado->text(), true); };
    linha->onExit = [this] { edLinhaExit(); };
    linha->onLookup = [this] {
        // The second half of the union adds a row with code 0, which makes "all lines" a choice in
        // the list. Under a binary sort its leading blank puts it before the real descriptions.
        pick(linha,
             "SELECT /*PRG# 8303*/ * from( select codigo_linha \"Código\",        descricao  \"Linha\"   from "
             "kerva_ven.linha  union all select '0' \"Código\",        ' <Todas>' \"Linha\"   from dual ) order by "
             "\"Linha\"  ",
             1);
    };
    camara->onExit = [this] { edCamaraExit(); };
    camara->onLookup = [this] {
        // Two rows are added to the real chambers: 0 for all and -1 for boxes without a chamber,
        // the same two codes edCamaraExit describes without a lookup. The first has two leading
        // blanks and the second one, which under a binary sort lists them in that order at the
        // top.
        pick(camara,
             "SELECT /*PRG# 8303*/ * from( select codigo_camara \"Código\",        descricao||' - '||codigo_camara "
             "\"Câmara\" , numero_camara \"Número Câmara\"   from kerva_mat.camara  union all select 0 \"Id\",        '  "
             "<Todas>' \"Câmara\" ,0 \"Número Câmara\"   from dual  union all select -1 \"Id\",        ' <Sem Câmara>' "
             "\"Câmara\" ,0 \"Número Câmara\"  from dual ) order by \"Câmara\"  ",
             1);
    };
    contrato->onExit = [this] { edContratoExit(); };
    contrato->onLookup = [this] {
        const std::string company = integerOf(empresa->edit);
        // The decode makes one statement serve both cases. With company 5 it compares
        // codigo_empresa with 5; with company 0 it compares the column with itself, so orders of
        // any company pass.
        pick(contrato,
             "SELECT * FROM ( select id_ordem_venda \"Id\", substr(descricao, 1, 55) \"Ordem venda\", "
             "numero_referencia_cliente \"Número ref.\" from kerva_ven.ordem_venda where codigo_empresa = decode("
                 + company + ", 0, codigo_empresa, " + company
                 + ") union all select 0, '  <Todos>', ' ' from dual union all select -1, ' <Sem Contrato>', ' ' from "
                   "dual ) order by \"Ordem venda\"",
             1);
    };
    conservacao->onExit = [this] { edtConservacaoExit(); };
    conservacao->onLookup = [this] {
        // This list has no row for 0, so the way back to all types is to type 0 or to empty the
        // field.
        pick(conservacao,
             "select id_tipo_conservacao \"Código\",          descricao           \"Descrição\"  from "
             "kerva_ven.tipo_conservacao        order by id_tipo_conservacao          ",
             3);
    };
    produto->onExit = [this] { EdtProdutoExit(); };
    produto->onLookup = [this] {
        std::string where;
        if (linha->text() != QStringLiteral("0"))
            where += " and l.codigo_linha = " + integerOf(linha->edit);
        if (conservacao->text() != QStringLiteral("0"))
            where += " and p.id_tipo_conservacao = " + integerOf(conservacao->edit);
        pick(produto,
             "SELECT * FROM ( select p.codigo_produto \"Código Produto\", p.descricao \"Descrição\" from "
             "kerva_ven.produto p, kerva_ven.linha l where l.sequencial_linha = p.sequencial_linha"
                 + where + " union all select '0', '<Todos>' from dual ) order by \"Código Produto\"",
             1, false);
    };
    mixProduto->onExit = [this] { edtMixProdutoExit(); };
    mixProduto->onLookup = [this] {
        pick(mixProduto,
             "SELECT pm.id_produto_mix \"Código\",        pm.descricao \"Descrição\"    FROM kerva_ven.produto_mix pm  "
             "ORDER BY pm.id_produto_mix ASC",
             1, false);
    };
    connect(ckbMixProduto, &QCheckBox::clicked, this, [this] { ui::guarded([this] { ckbMixProdutoClick(); }); });
}

// Creates the grouping combo, the address panels that some groupings open, and the report options.
// It uses fields of the filter panel, which must already exist.
void TF_REstoqueGeral::buildGroupingPanel(QWidget* body)
{
    auto* quebra = panel(body, "pnlquebra");
    auto* v = new QVBoxLayout(quebra);
    v->setContentsMargins(2, 2, 2, 2);

    auto* pnlQuebra = panel(quebra, "Pnl_Quebra");
    auto* q = new QHBoxLayout(pnlQuebra);
    q->setContentsMargins(0, 0, 0, 0);
    cmbQuebra = new QComboBox(pnlQuebra);
    cmbQuebra->setObjectName(QStringLiteral("cmbQuebra"));
    // The combo's index is later passed to StockQueries::grouping and stored in the filter state,
    // so the items must keep the order of groupings(): no sorting and no extra item in front.
    for (const StockGrouping& g : StockQueries::groupings())
        cmbQuebra->addItem(QString::fromUtf8(g.caption));
    cmbQuebra->setCurrentIndex(0);
    q->addWidget(new QLabel(QStringLiteral("Quebra"), pnlQuebra));
    q->addWidget(cmbQuebra, 1);
    v->addWidget(pnlQuebra);
    // Connected after the items are in. Adding the first item changes the current index, and the
    // handler would then touch address panels that are created further down.
    connect(cmbQuebra, &QComboBox::currentIndexChanged, this, [this] { ui::guarded([this] { cmbQuebraChange(); }); });
    // The list closing up is seen on its popup window going away.
    m_quebraPopup = cmbQuebra->view()->window();
    m_quebraPopup->installEventFilter(this);

    // Two panels share this strip, and exibe_endereco_camara shows one of them: a single address
    // code, or the four parts street, column, level and apartment for chambers with a structure.
    Pnl_CamaraEndereco = panel(quebra, "Pnl_CamaraEndereco", 26);
    auto* addressRows = new QHBoxLayout(Pnl_CamaraEndereco);
    addressRows->setContentsMargins(0, 0, 0, 0);
    Pnl_Endereco = panel(Pnl_CamaraEndereco, "Pnl_Endereco");
    auto* addressGrid = new QGridLayout(Pnl_Endereco);
    addressGrid->setContentsMargins(0, 0, 0, 0);
    addressGrid->setColumnStretch(3, 1);
    endereco = new CodeField(Pnl_Endereco, addressGrid, 0, QStringLiteral("Endereço"),
                             {"Edt_Endereco", "SpB_Endereco", "Lbl_Endereco"}, CodeField::Keys::DigitsAndMinus,
                             QStringLiteral("0"), kAllM);
    endereco->onExit = [this] { Edt_EnderecoExit(); };
    endereco->onLookup = [this] {
        endereco->edit->setFocus();
        std::string where;
        // Warehouse and chamber narrow the address list when they are not 0. Both go through
        // integerOf, so "00" also counts as 0 here.
        const std::string warehouse = integerOf(almoxarifado->edit), chamber = integerOf(camara->edit);
        if (warehouse != "0")
            where += " and e.codigo_almoxarifado = " + warehouse;
        if (chamber != "0")
            where += " and c.codigo_camara = " + chamber;
        const std::optional<QString> picked =
            firstMarked("select e.busca \"Código\", e.descricao \"Descrição\", e.ATIVO from kerva_mat.camara c, "
                        "kerva_mat.endereco_almoxarifado e where c.id_camara = e.id_camara" + where + " order by e.descricao");
        // A cancelled search leaves the address untouched. A picked one is followed by the field's
        // exit, so that it is checked like a typed one.
        if (picked) {
            endereco->setText(*picked);
            endereco->exit();
        }
    };
    Pnl_EstruturaEndereco = panel(Pnl_CamaraEndereco, "Pnl_EstruturaEndereco");
    auto* structure = new QHBoxLayout(Pnl_EstruturaEndereco);
    structure->setContentsMargins(0, 0, 0, 0);
    // Adds a caption and its edit to the strip from left to right, so the order of the four calls
    // below is the order on screen.
    auto part = [&](const char* name, const QString& caption) {
        auto* e = new QLineEdit(Pnl_EstruturaEndereco);
        e->setObjectName(QLatin1String(name));
        e->setFixedWidth(60);
        structure->addWidget(new QLabel(caption, Pnl_EstruturaEndereco));
        structure->addWidget(e);
        return e;
    };
    Edt_CamaraRua = part("Edt_CamaraRua", QStringLiteral("Rua"));
    Edt_CamaraColuna = part("Edt_CamaraColuna", QStringLiteral("Coluna"));
    Edt_CamaraNivel = part("Edt_CamaraNivel", QStringLiteral("Nível"));
    Edt_CamaraApto = part("Edt_CamaraApto", QStringLiteral("Apto"));
    structure->addStretch();
    Pnl_EstruturaEndereco->hide();
    addressRows->addWidget(Pnl_Endereco);
    addressRows->addWidget(Pnl_EstruturaEndereco);
    Pnl_CamaraEndereco->hide();
    v->addWidget(Pnl_CamaraEndereco);

    auto* opcao = new QGroupBox(QStringLiteral("Opção"), quebra);
    opcao->setObjectName(QStringLiteral("Pnl_Opcao"));
    auto* options = new QGridLayout(opcao);
    // The index is the option's meaning elsewhere: 0 is Analítico and 1, the default, is
    // Sintético. The tests that open chkAgruparEnderecadas compare with 0.
    rgTipoRelatorio = new ui::RadioGroup(QString(), {QStringLiteral("Analítico"), QStringLiteral("Sintético")}, 2, opcao);
    rgTipoRelatorio->setObjectName(QStringLiteral("rgTipoRelatorio"));
    rgTipoRelatorio->setItemIndex(1);
    rgOrdenacao = new ui::RadioGroup(QString(), {QStringLiteral("Ordem Código"), QStringLiteral("Ordem Alfabética")}, 2, opcao);
    rgOrdenacao->setObjectName(QStringLiteral("rgOrdenacao"));
    rgOrdenacao->setItemIndex(0);
    chkAgruparEnderecadas = checkBox(opcao, "chkAgruparEnderecadas", QStringLiteral("Agrupar Etiquetas Endereçadas"), false);
    options->addWidget(rgTipoRelatorio, 0, 0);
    options->addWidget(rgOrdenacao, 0, 1);
    options->addWidget(chkAgruparEnderecadas, 1, 0, 1, 2);
    v->addWidget(opcao);
    v->addStretch();
    body->layout()->addWidget(quebra);
    connect(rgTipoRelatorio, &ui::RadioGroup::clicked, this, [this] { ui::guarded([this] { rgTipoRelatorioClick(); }); });
    connect(grpbxProducaoBloqueada, &ui::RadioGroup::clicked, this,
            [this] { ui::guarded([this] { rgTipoRelatorioClick(); }); });
}

// A window can be shown many times, but the defaults belong to the first. The flag is set before
// FormShow, so a further show event raised while it runs does not start it again.
void TF_REstoqueGeral::showEvent(QShowEvent* event)
{
    if (!m_shown) {
        m_shown = true;
        ui::guarded([this] { FormShow(); });
    }
    TF_Print_Form5::showEvent(event);
}

// An index without a grouping, such as -1 for an empty combo, counts as one without an address
// panel.
bool TF_REstoqueGeral::showsAddressPanel() const
{
    const StockGrouping* g = StockQueries::grouping(cmbQuebra->currentIndex());
    return g && g->addressPanel;
}

// Brings the panels in line with the defaults. This waits for the first show because it queries
// the database for the warehouse and the lots. The lot panel follows the current company here,
// whatever the company edit holds.
void TF_REstoqueGeral::FormShow()
{
    exibe_endereco_camara(showsAddressPanel());
    carrega_almoxarifado_padrao(empresa->text());
    rgTipoRelatorioClick();
    configura_lote_abate(EmpresaAtual().toDouble());
}

// Handles three kinds of watched object: the combo's popup, the two days edits and the two list
// memos. Returning true swallows the event, so the widget never sees it.
bool TF_REstoqueGeral::eventFilter(QObject* watched, QEvent* event)
{
    // The popup also hides when the user picks the item that was already current, a case in which
    // currentIndexChanged stays silent. The event is not swallowed.
    if (watched == m_quebraPopup && event->type() == QEvent::Hide)
        ui::guarded([this] { cmbQuebraCloseUp(); });
    const bool days = watched == EdtDiasEstoqueIni || watched == EdtDiasEstoqueFim;
    const bool listMemo = watched == edtEspecieMovimento || watched == memoLoteAbate;
    if (event->type() == QEvent::KeyPress && (days || listMemo)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (listMemo) {
            // click() goes through the button's own handler and does nothing when the button is
            // disabled, so F3 obeys the same state as the mouse.
            if (key->key() == Qt::Key_F3) {
                (watched == memoLoteAbate ? btnLoteAbate : btnEspecieMovimento)->click();
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                focusNextChild();   // a list memo takes one value a line, typed or picked
                return true;
            }
            return false;
        }
        // Swallows a printable character that is neither a digit nor a minus: "a" is stopped, "7"
        // and "-" pass. Backspace and the shortcuts pass too, since their text is empty or not
        // printable; pasted text is therefore not filtered here.
        const QString typed = key->text();
        return typed.size() == 1 && typed.at(0).isPrint() && !typed.at(0).isDigit() && typed.at(0) != '-';
    }
    // The edit's text goes into the filter state as it stands, so an emptied edit becomes "0" as
    // soon as it loses the focus.
    if (event->type() == QEvent::FocusOut && days) {
        auto* e = static_cast<QLineEdit*>(watched);
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0"));
    }
    return TF_Print_Form5::eventFilter(watched, event);
}

// Opens the single-choice search and puts the chosen code into the field. With focusFirst the edit
// has the focus before the search opens.
void TF_REstoqueGeral::pick(CodeField* field, const std::string& statement, int defaultOperator, bool focusFirst)
{
    if (focusFirst)
        field->edit->setFocus();
    const Variant value = sharedForm(F_PesquisaGlobal5, "F_PesquisaGlobal5")
                              .Open(statement, 1, 2, defaultOperator, pgWordSearch, QString());
    if (value.isEmptyOrNull())
        return;   // cancelled: the field stays as it was
    field->setText(QString::fromStdString(value.toString()));
    // Runs the field's exit after the code is in place, so a picked code goes through the same
    // check and description as a typed one.
    field->exit();
}

// Opens the marking search but hands back just the first value, as its callers fill a field that
// holds one code. Cancelling and confirming without a mark both give nullopt.
std::optional<QString> TF_REstoqueGeral::firstMarked(const std::string& statement)
{
    TF_PesquisaGlobal5Report& lookup = sharedForm(F_PesquisaGlobal5Report, "F_PesquisaGlobal5Report");
    lookup.parametrosPesquisa.Sql = statement;
    const std::optional<QStringList> picked = lookup.Open();
    if (!picked || picked->isEmpty())
        return std::nullopt;
    return picked->first();
}

// Adds the picked values below what the memo already holds, one a line. Nothing is compared, so
// picking 10 when 10 is already listed gives a second line with 10. The callers build the
// statement, whose order sets how the choices are listed.
void TF_REstoqueGeral::appendPicks(QPlainTextEdit* memo, const std::string& statement)
{
    memo->setFocus();
    // The screen is the dialog's parent, yet unique_ptr deletes it at the end of this method; a
    // deleted QObject leaves its parent's list, so it is not deleted twice.
    auto lookup = std::make_unique<TF_PesquisaMultiplaSelecao5>(this);
    const std::optional<QStringList> picked = lookup->Open(statement, 1, 2, 3, pgWordSearchMultiplaSelecao);
    if (!picked)
        return;
    for (const QString& value : *picked)
        memo->appendPlainText(value);
}

// The shared exit step of fields with integer codes. For the chamber, "" and "-" both become "0"
// and show "<Todas>", "-1" shows "<Sem Câmara>" and "15" shows what lookUp(15) returns. A field
// with an empty none has no special -1, so that code is looked up like the others. minusAlone
// belongs to fields where -1 can be typed and the minus may be left by itself.
void TF_REstoqueGeral::describe(CodeField* field, const QString& all, const QString& none,
                                const std::function<QString(int)>& lookUp, bool minusAlone)
{
    QString text = field->text();
    if (text.isEmpty() || (minusAlone && text == QStringLiteral("-"))) {
        text = QStringLiteral("0");
        field->setText(text);
    }
    const int code = strToInt(text.toStdString());
    if (code == 0)
        field->setDescription(all);
    else if (code == -1 && !none.isEmpty())
        field->setDescription(none);
    else
        field->setDescription(lookUp(code));
}

// describe has to come first, since it turns an empty field into "0" and the lines after it
// compare and convert that text. Leaving the field also loads the company's default warehouse,
// which replaces one chosen before.
void TF_REstoqueGeral::edt_empresaExit()
{
    describe(empresa, kAllF, QString(), [this](int) { return FilterLookups::companyName(empresa->text()); }, false);
    // Company 0 means all of them and has no lot setting of its own, so the current company
    // decides whether the lot panel shows.
    const bool all = empresa->text() == QStringLiteral("0");
    configura_lote_abate(all ? EmpresaAtual().toDouble() : strToFloat(empresa->text().toStdString(), FormatSettings::library()));
    carrega_almoxarifado_padrao(empresa->text());
}

void TF_REstoqueGeral::Edt_AlmoxarifadoExit()
{
    if (almoxarifado->text().isEmpty())
        almoxarifado->setText(QStringLiteral("0"));
    valida_almoxarifado(strToInt(empresa->text().toStdString()), almoxarifado->text(), false);
}

// The code stays text for the lookup and is compared as text, so unlike the fields that use
// describe it is not converted to an integer.
void TF_REstoqueGeral::edLinhaExit()
{
    if (linha->text().isEmpty())
        linha->setText(QStringLiteral("0"));
    linha->setDescription(linha->text() == QStringLiteral("0") ? kAllF : FilterLookups::lineDescription(linha->text()));
}

// A chamber decides which address panel fits, so the panels are refreshed here, provided the
// grouping uses them at all.
void TF_REstoqueGeral::edCamaraExit()
{
    describe(camara, kAllF, QStringLiteral("<Sem Câmara>"), FilterLookups::chamberDescription, true);
    if (showsAddressPanel())
        exibe_endereco_camara(true);
}

void TF_REstoqueGeral::edContratoExit()
{
    describe(contrato, kAllM, QStringLiteral(" <Sem Contrato>"), FilterLookups::contractDescription, true);
}

void TF_REstoqueGeral::edtConservacaoExit()
{
    describe(conservacao, kAllM, QString(), FilterLookups::conservationDescription, false);
}

// A product must exist and also fit the chosen line and conservation type, so a code that was
// valid before can be refused after those change. A refused code becomes "0" and the focus returns
// to the field.
void TF_REstoqueGeral::EdtProdutoExit()
{
    if (produto->text().isEmpty())
        produto->setText(QStringLiteral("0"));
    if (produto->text() == QStringLiteral("0")) {
        produto->setDescription(kAllM);
        return;
    }
    const FormatSettings& fs = FormatSettings::library();
    const std::optional<QString> found =
        FilterLookups::productDescription(strToFloat(produto->text().toStdString(), fs), linha->text(),
                                          strToFloat(conservacao->text().toStdString(), fs));
    if (found) {
        produto->setDescription(*found);
        return;
    }
    ui::MessageService::warning(QString(), QStringLiteral("Produto não encontrado para esta linha ou não cadastrado no sistema!"));
    produto->setText(QStringLiteral("0"));
    produto->edit->setFocus();
}

// Switching in either direction clears the mix, so no code stays behind in the closed field and
// the filter state gets an empty one.
void TF_REstoqueGeral::ckbMixProdutoClick()
{
    setMixEditable(ckbMixProduto->isChecked());
    mixProduto->edit->clear();
    mixProduto->setDescription(QString());
}

// Closes the edit by making it read-only, not disabled, and paints it to look closed. The search
// button and the description follow the same switch.
void TF_REstoqueGeral::setMixEditable(bool on)
{
    mixProduto->edit->setReadOnly(!on);
    // An edit paints its Base role: the button face goes there while it is read-only.
    QPalette palette = mixProduto->edit->palette();
    // The colour comes from the application's palette and not from the edit's own, which may
    // already hold the grey of the last call; this is what lets the field regain its normal
    // background.
    palette.setColor(QPalette::Base, QApplication::palette(mixProduto->edit).color(on ? QPalette::Base : QPalette::Button));
    mixProduto->edit->setPalette(palette);
    mixProduto->button->setEnabled(on);
    mixProduto->label->setVisible(on);
}

// With the box unticked there is nothing to check. An empty mix is accepted while the box is
// ticked; a code that is not found is cleared after the warning.
void TF_REstoqueGeral::edtMixProdutoExit()
{
    if (!ckbMixProduto->isChecked())
        return;
    if (mixProduto->text().isEmpty()) {
        mixProduto->setDescription(QString());
        return;
    }
    const std::optional<QString> found =
        FilterLookups::productMixDescription(strToFloat(mixProduto->text().toStdString(), FormatSettings::library()));
    if (found) {
        mixProduto->setDescription(*found);
        return;
    }
    ui::MessageService::warning(QString(), QStringLiteral("Mix de Produto não encontrado ou não cadastrado no sistema!"));
    mixProduto->edit->clear();
    mixProduto->setDescription(QString());
}

// Keeps at least one product type ticked. When the user unticks the last one, the next in the list
// is ticked in its place: after chkTendal comes chkDesossa, and after chkSubProduto, at index 3,
// (3 + 1) % 4 = 0 leads back to chkTendal.
void TF_REstoqueGeral::productTypeClick(QCheckBox* clicked)
{
    QCheckBox* const cycle[] = {chkTendal, chkDesossa, chkMiudos, chkSubProduto};
    for (const QCheckBox* c : cycle)
        if (c->isChecked())
            return;
    for (int i = 0; i < 4; ++i)
        if (cycle[i] == clicked)
            cycle[(i + 1) % 4]->setChecked(true);
}

// Ticking the base date also moves blocked production to index 1, "Não Listar". Unticking clears
// the date but leaves that choice as it is, so the former one does not come back by itself.
void TF_REstoqueGeral::ckbDataBaseClick()
{
    const bool on = ckbDataBase->isChecked();
    edtDataBase->setEnabled(on);
    if (on)
        grpbxProducaoBloqueada->setItemIndex(1);
    else
        edtDataBase->setDate(std::nullopt);
}

void TF_REstoqueGeral::btnEspecieMovimentoClick()
{
    if (!btnEspecieMovimento->isEnabled())
        return;
    appendPicks(edtEspecieMovimento, "SELECT E.CODIGO_ESPECIE \"Espécie\",        E.DESCRICAO \"Descrição\"   FROM "
                                     "KERVA_MAT.ESPECIE E ORDER BY E.CODIGO_ESPECIE");
}

void TF_REstoqueGeral::btnLoteAbateClick()
{
    const QString company = empresa->text().trimmed();
    // The lots belong to one company, so an empty or zero company falls back to the current one.
    // The cast drops the decimals: 12.0 enters the statement as "12", where to_string on the
    // double would give "12.000000".
    const std::string code = company.isEmpty() || company == QStringLiteral("0")
        ? std::to_string(static_cast<long long>(EmpresaAtual().toDouble()))
        : integerOf(empresa->edit);
    appendPicks(memoLoteAbate, "select lo.numero_lote \"Número Lote\", lo.data \"Data Abate\", lo.sequencia "
                               "\"Sequência\" from kerva_pec.lote_abate lo, kerva_pec.ordem_compra_gado oc where "
                               "oc.id_ordem_compra_gado = lo.id_ordem_compra_gado and oc.codigo_empresa = "
                                   + code + " order by lo.data desc");
}

// Checks a typed warehouse or, with abrirPesquisa, searches for one first. codigo is taken by
// value because the search overwrites it. A code that is not found stays in the edit with an empty
// description, and the focus goes back there for correction.
void TF_REstoqueGeral::valida_almoxarifado(int codigoEmpresa, QString codigo, bool abrirPesquisa)
{
    if (codigo.trimmed() == QStringLiteral("0") && !abrirPesquisa) {
        almoxarifado->setDescription(kAllM);
        return;
    }
    // A cancelled search counts as "0", so it resets the field to all warehouses and does not keep
    // the code that was there.
    if (abrirPesquisa)
        codigo = firstMarked(FilterLookups::warehouseStatement(codigoEmpresa)).value_or(QStringLiteral("0"));
    if (codigo == QStringLiteral("0")) {
        almoxarifado->setDescription(kAllM);
        almoxarifado->setText(QStringLiteral("0"));
        return;
    }
    // The code found replaces the typed one, so the edit then shows it as the lookup returns it.
    if (const auto found = FilterLookups::warehouse(codigoEmpresa, codigo)) {
        almoxarifado->setDescription(found->description);
        almoxarifado->setText(found->code);
        return;
    }
    ui::MessageService::warning(QStringLiteral("..:: Atenção ::.."), QStringLiteral("Almoxarifado não localizado!"));
    almoxarifado->edit->setFocus();
    almoxarifado->setDescription(QString());
}

// The default goes into the edit first and is then checked like a typed code, which also sets its
// description.
void TF_REstoqueGeral::carrega_almoxarifado_padrao(const QString& codigoEmpresa)
{
    almoxarifado->setText(FilterLookups::defaultWarehouse(codigoEmpresa));
    valida_almoxarifado(strToInt(codigoEmpresa.toStdString()), almoxarifado->text(), false);
}

// Panel and height must change together: 727 with the lots, 665 without. Since the height is
// fixed, showing the panel alone would squeeze the others.
void TF_REstoqueGeral::configura_lote_abate(double codigoEmpresa)
{
    const bool shown = FilterLookups::showsSlaughterLots(codigoEmpresa);
    pnlLote->setVisible(shown);
    // A single-border window: its height is the panel's, not the user's.
    setFixedHeight(shown ? kHeightWithLots : kHeightWithLots - kLotPanelHeight);
}

// Decides between the two address panels from the chamber, and clears the values of the one being
// closed so that they do not reach the filter state. It is called from several events, often twice
// for one choice, so calling it again with the same chamber must change nothing.
void TF_REstoqueGeral::exibe_endereco_camara(bool exibir)
{
    Pnl_CamaraEndereco->setVisible(exibir);
    if (exibir) {
        Pnl_CamaraEndereco->setFixedHeight(26);
        const QString chamber = camara->text();
        // Text that is not a number counts as chamber 0 here and raises no error.
        if (FilterLookups::chamberHasStructure(static_cast<double>(tryStrToInt64(chamber.toStdString()).value_or(0)))) {
            Pnl_EstruturaEndereco->show();
            Pnl_Endereco->hide();
            endereco->setText(QStringLiteral("0"));
            endereco->setDescription(kAllM);
        } else {
            // A typed address survives as long as the chamber is the same. If the chamber goes
            // from 3 to 4, the address returns to "0"; opening and closing the combo with chamber
            // 3 keeps it.
            if (V_CodigoCamara != chamber) {
                endereco->setText(QStringLiteral("0"));
                endereco->setDescription(kAllM);
            }
            Pnl_Endereco->show();
            Pnl_EstruturaEndereco->hide();
            for (QLineEdit* e : {Edt_CamaraRua, Edt_CamaraColuna, Edt_CamaraNivel, Edt_CamaraApto})
                e->clear();
        }
        // Stored after the comparison above, so that the next call can tell whether the chamber
        // changed. The filter state carries it too.
        V_CodigoCamara = chamber;
    } else {
        endereco->setText(QStringLiteral("0"));
        Edt_EnderecoExit();
    }
    // Pnl_Endereco keeps its own visibility while its parent is hidden.
    const bool allow = rgTipoRelatorio->itemIndex() == 0 && Pnl_Endereco->isHidden();
    chkAgruparEnderecadas->setEnabled(allow);
    // A disabled box can still be ticked, and filterState reads the tick alone, so it is removed
    // here.
    if (!allow)
        chkAgruparEnderecadas->setChecked(false);
}

// Checks the address against the chamber and the warehouse as well as its own code. Unreadable
// text counts as 0, which means all addresses and needs no lookup.
void TF_REstoqueGeral::Edt_EnderecoExit()
{
    const auto number = [](const QLineEdit* e) {
        return static_cast<int>(tryStrToInt64(e->text().toStdString()).value_or(0));
    };
    const int code = number(endereco->edit);
    if (code == 0) {
        endereco->setText(QStringLiteral("0"));
        endereco->setDescription(kAllM);
        return;
    }
    if (const auto found = FilterLookups::address(number(camara->edit), number(almoxarifado->edit), code)) {
        // Keeps the code returned by the lookup apart from the one typed in the edit; the filter
        // state carries both.
        V_Id_EnderecoAlmoxarifado = found->code;
        endereco->setDescription(found->description);
        return;
    }
    ui::MessageService::warning(QString(), QStringLiteral("Endereço inválido ou não cadastrado."));
    // The refused code stays in the edit for correction, while the stored one falls to "0" so that
    // the last valid address is not kept in its place.
    V_Id_EnderecoAlmoxarifado = QStringLiteral("0");
    endereco->setDescription(QString());
    endereco->edit->setFocus();
}

// Covers changes made with the keyboard or the wheel while the list is closed. A choice from the
// open list runs this and cmbQuebraCloseUp, which ends in the same state.
void TF_REstoqueGeral::cmbQuebraChange()
{
    exibe_endereco_camara(showsAddressPanel());
}

void TF_REstoqueGeral::cmbQuebraCloseUp()
{
    exibe_endereco_camara(showsAddressPanel());
}

// Grouping addressed labels needs the Analítico report and a closed address strip. The blocked
// production group calls this as well.
void TF_REstoqueGeral::rgTipoRelatorioClick()
{
    chkAgruparEnderecadas->setEnabled(rgTipoRelatorio->itemIndex() == 0 && Pnl_CamaraEndereco->isHidden());
}

// Copies the widgets into plain values, so the run works on a state that later typing cannot
// change. It reads the screen as it is and checks nothing; a new filter widget has no effect on
// the report until it is copied here.
FilterState TF_REstoqueGeral::filterState() const
{
    // An empty date becomes a default DateTime, so the date alone does not tell that it was left
    // out; the check box copied beside it says whether the period was asked for.
    auto dateOf = [](const ui::DateEdit* d) { return d->date().value_or(DateTime()); };
    FilterState f;
    f.edt_empresa = empresa->text();
    f.Edt_Almoxarifado = almoxarifado->text();
    f.edLinha = linha->text();
    f.edCamara = camara->text();
    f.edContrato = contrato->text();
    f.edtConservacao = conservacao->text();
    f.EdtProduto = produto->text();
    f.edtMixProduto = mixProduto->text();
    f.Edt_Endereco = endereco->text();
    f.EdtDiasEstoqueIni = EdtDiasEstoqueIni->text();
    f.EdtDiasEstoqueFim = EdtDiasEstoqueFim->text();
    // isHidden asks for the panel's own flag, not whether it can be seen, so a hidden parent does
    // not alter the answer.
    f.Pnl_EstruturaEndereco = !Pnl_EstruturaEndereco->isHidden();
    f.Edt_CamaraRua = Edt_CamaraRua->text();
    f.Edt_CamaraColuna = Edt_CamaraColuna->text();
    f.Edt_CamaraNivel = Edt_CamaraNivel->text();
    f.Edt_CamaraApto = Edt_CamaraApto->text();
    // The memos keep their line breaks, which are what separates one value from the next.
    f.memoLoteAbate = memoLoteAbate->toPlainText();
    f.MemoSIF = MemoSIF->toPlainText();
    f.edtEspecieMovimento = edtEspecieMovimento->toPlainText();
    f.Chk_Periodo = Chk_Periodo->isChecked();
    f.DT_Inicial = dateOf(DT_Inicial);
    f.DT_Final = dateOf(DT_Final);
    f.chk_dataEmbalagem = chk_dataEmbalagem->isChecked();
    f.DT_EmbalagemInicio = dateOf(DT_EmbalagemInicio);
    f.DT_EmbalagemFim = dateOf(DT_EmbalagemFim);
    f.ckbDataBase = ckbDataBase->isChecked();
    f.edtDataBase = dateOf(edtDataBase);
    f.chkTendal = chkTendal->isChecked();
    f.chkDesossa = chkDesossa->isChecked();
    f.chkMiudos = chkMiudos->isChecked();
    f.chkSubProduto = chkSubProduto->isChecked();
    f.ckbMixProduto = ckbMixProduto->isChecked();
    f.chkListarSomenteCaixasDisponivel = chkListarSomenteCaixasDisponivel->isChecked();
    f.chkAgruparEnderecadas = chkAgruparEnderecadas->isChecked();
    f.grpbxProducaoBloqueada = grpbxProducaoBloqueada->itemIndex();
    f.rgOrdenacao = rgOrdenacao->itemIndex();
    f.rgTipoRelatorio = rgTipoRelatorio->itemIndex();
    f.cmbQuebra = cmbQuebra->currentIndex();
    // The descriptions travel with the codes as they were shown on screen, so the run can name the
    // filters in words.
    f.lbl_EmpresaDescricao = empresa->label->text();
    f.lbl_AlmoxarifadoDescricao = almoxarifado->label->text();
    f.lblLinhaDescricao = linha->label->text();
    f.lblCamaraDescricao = camara->label->text();
    f.lblContratoDescricao = contrato->label->text();
    f.txtConservacao = conservacao->label->text();
    f.txtProduto = produto->label->text();
    f.txtMixProduto = mixProduto->label->text();
    f.lblEnderecoDescricao = endereco->label->text();
    f.V_Id_EnderecoAlmoxarifado = V_Id_EnderecoAlmoxarifado;
    f.V_CodigoCamara = V_CodigoCamara;
    return f;
}

} // namespace est03
