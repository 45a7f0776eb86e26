/*
 * Builds the stock report's filter screen and runs the report from it. User actions go through
 * refresh(): pull() copies the controls into m_panel, the panel model changes that state by its
 * rules, and push() writes state and view flags back to the controls. For a report, prepareRun()
 * copies the panel into m_filters, which m_run works on, and the result is previewed, printed,
 * exported or mailed before finishReading() ends its reading. Controls are tied to the filter
 * table by object name, so names given while building must match it.
 */
#include "stockscreen/TF_REstoqueGeral.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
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
#include "platform/preview/ReportPrinter.h"
#include "platform/widgets/DateEdit.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageService.h"
#include "platform/widgets/RadioGroup.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/FormatSettings.h"
#include "screens/TF_RelatorioExportar.h"
#include "screens/ToolbarFrame.h"
#include "stockscreen/CodeField.h"
#include "stockscreen/PanelControls.h"
#include "stockreport/FilterLookups.h"
#include "stockreport/ReportRun.h"
#include "stockreport/StockQueries.h"
#include "stockreport/StockReport.h"
#include "stockreport/StockReportFiles.h"

namespace est03 {

TF_REstoqueGeral* F_REstoqueGeral = nullptr;

namespace {

// The window is 727 high with the lot panel and 727 - 62 = 665 without it; push() switches between
// the two.
constexpr int kHeightWithLots = 727;
constexpr int kLotPanelHeight = 62;
constexpr int kMemoWidth = 260;
constexpr int kCaptionWidth = 140;   // the captions' column, the same in every panel

// The object name is how PanelControls and the focus callback find the control later, so it is
// more than a label.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, bool checked)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    c->setChecked(checked);
    return c;
}

// Starts disabled because its check box starts unchecked; push() opens it once the box's member is
// true.
ui::DateEdit* dateEdit(QWidget* parent, const char* name)
{
    auto* d = new ui::DateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setFixedWidth(90);
    d->setEnabled(false);
    return d;
}

QPlainTextEdit* memo(QWidget* parent, const char* name, int height)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setFixedHeight(height);
    return m;
}

// A height of 0 leaves the height to the layout.
QWidget* panel(QWidget* parent, const char* name, int height = 0)
{
    auto* p = new QWidget(parent);
    p->setObjectName(QLatin1String(name));
    if (height > 0)
        p->setFixedHeight(height);
    return p;
}

QToolButton* lookupButton(QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("..."));
    // Without focus of its own, a click on the button does not take the focus from the edit being
    // typed in.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A row of widgets in one grid cell span.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    auto* r = new QWidget(parent);
    auto* h = new QHBoxLayout(r);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) {
        // Widgets made without a parent, such as the label between two dates, get their owner
        // here.
        w->setParent(r);
        h->addWidget(w);
    }
    h->addStretch();
    return r;
}

} // namespace

// The model is built on m_panel itself, so what a rule changes there is what push() shows. The
// filter panel has to be built before the grouping panel, which connects a radio group made in the
// first, and both before the loop below, which needs all the code fields, the address included.
TF_REstoqueGeral::TF_REstoqueGeral(QWidget* parent) : TF_Print_Form5(parent), m_model(m_panel)
{
    setObjectName(QStringLiteral("F_REstoqueGeral"));
    setWindowTitle(QStringLiteral("EST03 - Estoque Físico de Produto Acabado"));
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(0);
    buildFilterPanel(body());
    buildGroupingPanel(body());
    // Each code field's exit check and lookup, by the panel model's table.
    for (const FilterPanelModel::CodeFieldRow& entry : FilterPanelModel::codeFields()) {
        CodeField* field = codeField(entry.field);
        field->onExit = [this, f = entry.field] { leave(f); };
        // entry is held by reference into the model's table, which has to outlive the screen; the
        // exit handler above copies the field instead.
        field->onLookup = [this, &entry] { lookUp(entry); };
    }
    resize(640, kHeightWithLots - kLotPanelHeight);
    setFixedHeight(kHeightWithLots - kLotPanelHeight);
    // The run is bound to m_filters, so prepareRun() assigns into that same object and never
    // replaces it.
    m_run = std::make_unique<ReportRun>(m_filters);
    // One callback serves both the run and the model, which know controls by name. An unknown,
    // disabled or hidden control is passed over and the focus stays where it is.
    m_run->focus = m_model.focus = [this](const QString& control) {
        if (auto* w = findChild<QWidget*>(control); w && w->isEnabled() && w->isVisible())
            w->setFocus();
    };
    // Preview and print share one handler, which tells them apart by the sender.
    EventoVisualizaFilho = EventoImprimeFilho = [this](QObject* sender) { Imprime_Visualiza(sender); };
    // Exportar: the report as est03-report writes it, a workbook, a PDF or a CSV file.
    ToolbarFrame::setButtonVisible(ToolBar1, B_Exportar, true);
    connect(B_Exportar, &QToolButton::clicked, this, [this] { guard(B_Exportar, [this](QObject*) { Exportar(); }); });
    // Envia: the report as a PDF attached to a new message of the desktop's mail program.
    ToolbarFrame::setButtonVisible(ToolBar1, B_Envia, true);
    connect(B_Envia, &QToolButton::clicked, this, [this] { guard(B_Envia, [this](QObject*) { Envia(); }); });
}

void TF_REstoqueGeral::Envia()
{
    // A null report means the run stopped, and no message is made.
    if (StockReport* report = prepareRun()) {
        enviar_relatorio(report->definition());
        report->finishReading();
    }
}

void TF_REstoqueGeral::Exportar()
{
    StockReport* report = prepareRun();
    if (!report)
        return;
    // The files est03-report writes for the same filters.
    auto dialog = std::make_unique<TF_RelatorioExportar>(this);
    // The dialog calls this while exec() runs, so the report has to stay open until
    // finishReading() after it. The workbook's flag is true for report kind 0, Analítico, the
    // first button of the group.
    dialog->writeReport = [this, report](TF_RelatorioExportar::Format format, OutputFile& out) {
        switch (format) {
        case TF_RelatorioExportar::Excel: StockReportFiles::xlsx(*report, out, m_filters.rgTipoRelatorio == 0); break;
        case TF_RelatorioExportar::Pdf: StockReportFiles::pdf(*report, out, {}); break;
        case TF_RelatorioExportar::Csv: StockReportFiles::csv(*report, out); break;
        }
    };
    dialog->exec();
    // A dialog cancelled without a file lets the run's moment of the database go too.
    report->finishReading();
}

void TF_REstoqueGeral::Imprime_Visualiza(QObject* sender)
{
    StockReport* report = prepareRun();
    if (!report)
        return;
    // Only the preview button previews; any other sender prints.
    if (sender == B_Visualiza)
        Preview(sender, report->definition());
    else
        report::ReportPrinter::print(report->definition(), this);
    // Laying out lets it go as the last page is made; a preview closed before it began too.
    report->finishReading();
}

StockReport* TF_REstoqueGeral::prepareRun()
{
    // filterState() pulls first, so the run sees what is in the controls now, including a field
    // not yet left.
    m_filters = filterState();
    // The run rewrites the upper days bound and an empty warehouse: the edits
    // show what it used, also when it stops on a later check.
    struct WriteBack {
        TF_REstoqueGeral* screen;
        // Runs after prepare() has returned, and also when it throws. Just the two values the run
        // may rewrite are copied back to the panel, then all controls are refreshed from it.
        ~WriteBack()
        {
            screen->m_panel.EdtDiasEstoqueFim = screen->m_filters.EdtDiasEstoqueFim;
            screen->m_panel.Edt_Almoxarifado = screen->m_filters.Edt_Almoxarifado;
            screen->push();
        }
    } writeBack{this};
    return m_run->prepare();
}

TF_REstoqueGeral::~TF_REstoqueGeral()
{
    if (F_REstoqueGeral == this)
        F_REstoqueGeral = nullptr;
}

void TF_REstoqueGeral::buildFilterPanel(QWidget* body)
{
    // The controls' places are the screen's layout; their names, kinds and values
    // are the filter table's, which pull() and push() walk.
    pnlFiltro = panel(body, "pnlFiltro", 416);
    auto* grid = new QGridLayout(pnlFiltro);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(0, kCaptionWidth);
    int r = 0;
    // r counts the grid rows through the whole function; each block places its widgets on r and
    // then moves it on.
    for (const FilterPanelModel::CodeFieldRow& entry : FilterPanelModel::codeFields()) {
        if (entry.field == Field::Address)
            continue;   // in the grouping panel
        // codeField() returns a reference to the member pointer, so this assignment is what fills
        // empresa, linha and the others. Code that uses them, like the line after the loop, has to
        // come later.
        codeField(entry.field) = new CodeField(pnlFiltro, grid, r++, entry, m_panel);
    }
    linha->edit->setMaxLength(10);
    // Stepping back one row is right only while the mix is the last code field the loop places
    // here.
    --r;   // the mix's row: its check box stands for the caption
    ckbMixProduto = checkBox(pnlFiltro, "ckbMixProduto", QStringLiteral("    Mix de Produto"), false);
    grid->addWidget(ckbMixProduto, r++, 0);
    // Enter goes from the check box to its mix, not the other way round.
    setTabOrder(ckbMixProduto, mixProduto->edit);
    setTabOrder(mixProduto->edit, mixProduto->button);
    // Matches the unchecked box above until the first push() sets it from the state.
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
    // clicked comes from the user and not from setChecked(), so push() can set these boxes without
    // coming back into the handler. The same holds for the other check boxes connected here.
    for (QCheckBox* c : {chkTendal, chkDesossa, chkMiudos, chkSubProduto})
        connect(c, &QCheckBox::clicked, this, [this, c] { ui::guarded([this, c] { productTypeClick(c); }); });

    ckbDataBase = checkBox(pnlFiltro, "ckbDataBase", QStringLiteral("           Data Base"), false);
    edtDataBase = dateEdit(pnlFiltro, "edtDataBase");
    grid->addWidget(ckbDataBase, r, 0);
    grid->addWidget(row(pnlFiltro, {edtDataBase}), r++, 1, 1, 3);
    connect(ckbDataBase, &QCheckBox::clicked, this, [this] { ui::guarded([this] { ckbDataBaseClick(); }); });

    // Adds one row with a check box and the two dates it opens, and hands the widgets back through
    // the reference parameters. It captures r by reference and is called just below, while r is
    // alive.
    auto period = [&](const char* boxName, const QString& caption, const char* from, const char* to,
                      QCheckBox*& box, ui::DateEdit*& first, ui::DateEdit*& last) {
        box = checkBox(pnlFiltro, boxName, caption, false);
        first = dateEdit(pnlFiltro, from);
        last = dateEdit(pnlFiltro, to);
        grid->addWidget(box, r, 0);
        grid->addWidget(row(pnlFiltro, {first, new QLabel(QStringLiteral("a")), last}), r++, 1, 1, 3);
        // No rule of the model is needed: the pull reads the box, and the push enables or disables
        // its two dates.
        connect(box, &QCheckBox::clicked, this, [this] { ui::guarded([this] { refresh([] {}); }); });
    };
    period("Chk_Periodo", QStringLiteral("    Data Produção"), "DT_Inicial", "DT_Final", Chk_Periodo, DT_Inicial, DT_Final);
    period("chk_dataEmbalagem", QStringLiteral(" Data Embalagem"), "DT_EmbalagemInicio", "DT_EmbalagemFim",
           chk_dataEmbalagem, DT_EmbalagemInicio, DT_EmbalagemFim);

    // A date is checked as its field is left, by the caption of the check box that opens it.
    const PanelControls controls(this);
    // The table's controls that have an opener, and the openers themselves, must exist by now,
    // since control() throws for a missing name. A new date field therefore has to be built above
    // this loop.
    for (const FilterTable::Row& row : FilterTable::rows())
        for (const FilterTable::Control& c : row.controls)
            if (c.enabledBy) {
                QWidget* edit = controls.control(c.name);
                const auto* box = qobject_cast<QCheckBox*>(controls.control(FilterTable::opener(row, c).name));
                // The captions carry leading spaces for their place on the screen; trimmed, "
                // Data Base" gives "Data Base" for the message in checkDate().
                m_dateCaptions.insert(edit, box->text().trimmed());
                edit->installEventFilter(this);
            }

    // The defaults 0 to 9999 are the starting range of days.
    EdtDiasEstoqueIni = new QLineEdit(QStringLiteral("0"), pnlFiltro);
    EdtDiasEstoqueIni->setObjectName(QStringLiteral("EdtDiasEstoqueIni"));
    EdtDiasEstoqueFim = new QLineEdit(QStringLiteral("9999"), pnlFiltro);
    EdtDiasEstoqueFim->setObjectName(QStringLiteral("EdtDiasEstoqueFim"));
    for (QLineEdit* e : {EdtDiasEstoqueIni, EdtDiasEstoqueFim}) {
        e->setFixedWidth(71);
        // The event filter limits what can be typed here and puts 0 into a field left empty.
        e->installEventFilter(this);
    }
    grid->addWidget(new QLabel(QStringLiteral("Dias Estoque"), pnlFiltro), r, 0);
    grid->addWidget(row(pnlFiltro, {EdtDiasEstoqueIni, new QLabel(QStringLiteral("à")), EdtDiasEstoqueFim}), r++, 1, 1, 3);

    edtEspecieMovimento = memo(pnlFiltro, "edtEspecieMovimento", 40);
    btnEspecieMovimento = lookupButton(pnlFiltro, "btnEspecieMovimento");
    edtEspecieMovimento->setFixedWidth(kMemoWidth);
    grid->addWidget(new QLabel(QStringLiteral("Espécie Movimento"), pnlFiltro), r, 0);
    grid->addWidget(row(pnlFiltro, {edtEspecieMovimento, btnEspecieMovimento}), r++, 1, 1, 3);
    // The empty row after the last one takes the spare height, which keeps the rows above together
    // at the top.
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
    // Stays hidden until the model's view asks for it; push() then shows it and makes the window
    // higher by the same 62.
    pnlLote->hide();
    body->layout()->addWidget(pnlLote);

    // The event filter gives these memos F3 for the lookup and Enter for the next control.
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
    // Untitled and flat, it draws nothing: its buttons get the panel's whole height.
    grpbxProducaoBloqueada->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }"));
    // Starts at Listar, the first button.
    grpbxProducaoBloqueada->setItemIndex(0);
    auto* blockedRow = new QHBoxLayout(blocked);
    blockedRow->setContentsMargins(4, 0, 0, 0);
    blockedRow->addWidget(new QLabel(QStringLiteral("Produção Bloqueada"), blocked));
    blockedRow->addWidget(grpbxProducaoBloqueada, 1);
    body->layout()->addWidget(blocked);

    connect(ckbMixProduto, &QCheckBox::clicked, this, [this] { ui::guarded([this] { ckbMixProdutoClick(); }); });
}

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
    // Items are added in the order of the groupings table, so the combo's index, which goes into
    // the state, is also the position in that table.
    for (const StockGrouping& g : StockQueries::groupings())
        cmbQuebra->addItem(QString::fromUtf8(g.caption));
    // Filled and set before the signal is connected, so building the list does not call
    // cmbQuebraChange() on a half-built screen.
    cmbQuebra->setCurrentIndex(0);
    q->addWidget(new QLabel(QStringLiteral("Quebra"), pnlQuebra));
    q->addWidget(cmbQuebra, 1);
    v->addWidget(pnlQuebra);
    // Unlike clicked, this signal also fires when push() moves the index, not just when the user
    // picks an item.
    connect(cmbQuebra, &QComboBox::currentIndexChanged, this, [this] { ui::guarded([this] { cmbQuebraChange(); }); });
    // The list closing up is seen on its popup window going away.
    m_quebraPopup = cmbQuebra->view()->window();
    // Hiding the popup reaches eventFilter() even when the user picks the same item again, which
    // gives no index change.
    m_quebraPopup->installEventFilter(this);

    Pnl_CamaraEndereco = panel(quebra, "Pnl_CamaraEndereco", 26);
    auto* addressRows = new QHBoxLayout(Pnl_CamaraEndereco);
    addressRows->setContentsMargins(0, 0, 0, 0);
    Pnl_Endereco = panel(Pnl_CamaraEndereco, "Pnl_Endereco");
    auto* addressGrid = new QGridLayout(Pnl_Endereco);
    addressGrid->setContentsMargins(0, 0, 0, 0);
    addressGrid->setColumnStretch(3, 1);
    // The one code field the filter panel's loop leaves out. It sits alone in its own grid, hence
    // row 0.
    codeField(Field::Address) = new CodeField(Pnl_Endereco, addressGrid, 0, FilterPanelModel::rowOf(Field::Address), m_panel);
    Pnl_EstruturaEndereco = panel(Pnl_CamaraEndereco, "Pnl_EstruturaEndereco");
    auto* structure = new QHBoxLayout(Pnl_EstruturaEndereco);
    structure->setContentsMargins(0, 0, 0, 0);
    // Adds a caption and a narrow edit to the address structure, and returns the edit for its
    // member.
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
    // The outer panel holds two alternatives, the address code and its parts. push() decides about
    // the outer one and each inner one separately.
    Pnl_CamaraEndereco->hide();
    v->addWidget(Pnl_CamaraEndereco);

    auto* opcao = new QGroupBox(QStringLiteral("Opção"), quebra);
    opcao->setObjectName(QStringLiteral("Pnl_Opcao"));
    auto* options = new QGridLayout(opcao);
    rgTipoRelatorio = new ui::RadioGroup(QString(), {QStringLiteral("Analítico"), QStringLiteral("Sintético")}, 2, opcao);
    rgTipoRelatorio->setObjectName(QStringLiteral("rgTipoRelatorio"));
    // Starts at Sintético, index 1; index 0 is Analítico, which Exportar() tests for.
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
    // A click on the blocked production group runs the report kind's handler too, so the model's
    // rule for the current kind is applied again.
    connect(grpbxProducaoBloqueada, &ui::RadioGroup::clicked, this,
            [this] { ui::guarded([this] { rgTipoRelatorioClick(); }); });
}

void TF_REstoqueGeral::showEvent(QShowEvent* event)
{
    // The flag is set before FormShow() runs, so opening happens once per screen, even if it fails
    // or the window is hidden and shown again.
    if (!m_shown) {
        m_shown = true;
        ui::guarded([this] { FormShow(); });
    }
    TF_Print_Form5::showEvent(event);
}

// Returning true swallows the event; false lets the control handle it. Key presses in the days
// fields and list memos are decided here and do not reach the base class's filter, while focus
// events go on to it.
bool TF_REstoqueGeral::eventFilter(QObject* watched, QEvent* event)
{
    // Applies the grouping again as the list closes, whether or not the index changed.
    if (watched == m_quebraPopup && event->type() == QEvent::Hide)
        ui::guarded([this] { cmbQuebraCloseUp(); });
    const bool days = watched == EdtDiasEstoqueIni || watched == EdtDiasEstoqueFim;
    const bool listMemo = watched == edtEspecieMovimento || watched == memoLoteAbate;
    if (event->type() == QEvent::KeyPress && (days || listMemo)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (listMemo) {
            // F3 presses the lookup button that belongs to the memo with the focus.
            if (key->key() == Qt::Key_F3) {
                (watched == memoLoteAbate ? btnLoteAbate : btnEspecieMovimento)->click();
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                focusNextChild();   // a list memo takes one value a line, typed or picked
                return true;
            }
            // Other keys are ordinary typing for the memo.
            return false;
        }
        const QString typed = key->text();
        // Swallows a single printable character that is neither a digit nor a minus: "7" and "-"
        // pass, "a" does not. Keys without printable text, such as the arrows or Backspace, pass
        // as well, so editing still works.
        return typed.size() == 1 && typed.at(0).isPrint() && !typed.at(0).isDigit() && typed.at(0) != '-';
    }
    if (event->type() == QEvent::FocusOut && m_dateCaptions.contains(watched)) {
        // Leaving for another control of the screen; not a window change or a popup.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The cast holds because m_dateCaptions has just the controls with an opener, which are
        // date edits. Giving another kind of control an opener in the filter table would break it.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ui::guarded([this, watched] { checkDate(static_cast<ui::DateEdit*>(watched)); });
    }
    // An empty bound becomes "0" as the field is left, and the event still goes on to the base
    // filter.
    if (event->type() == QEvent::FocusOut && days) {
        auto* e = static_cast<QLineEdit*>(watched);
        if (e->text().isEmpty())
            e->setText(QStringLiteral("0"));
    }
    return TF_Print_Form5::eventFilter(watched, event);
}

void TF_REstoqueGeral::checkDate(ui::DateEdit* edit)
{
    try {
        // Read for its exception alone; the value is dropped. A field that gives no date without
        // throwing passes.
        edit->date();
    } catch (const ConversionError&) {
        ui::MessageService::warning(QString(), QStringLiteral("%1: \"%2\" não é uma data válida.")
                                                   .arg(m_dateCaptions.value(edit), edit->text()));
        // Sends the user back to the field, whose text is kept so that it can be corrected.
        edit->setFocus(Qt::OtherFocusReason);
    }
}

// Searches for one code and puts it into the field. The search form is shared with other callers,
// so each call hands over everything it needs.
void TF_REstoqueGeral::pick(CodeField* field, const std::string& statement, int defaultOperator, bool focusFirst)
{
    if (focusFirst)
        field->edit->setFocus();
    const Variant value = sharedForm(F_PesquisaGlobal5, "F_PesquisaGlobal5")
                              .Open(statement, 1, 2, defaultOperator, pgWordSearch, QString());
    if (value.isEmptyOrNull())
        return;   // cancelled: the field stays as it was
    field->setText(QString::fromStdString(value.toString()));
    // Runs the field's exit check, so a picked code is treated like a typed one and gets its
    // description.
    field->exit();
}

// The lookup lets several rows be marked, but only the first is used. No value comes back when the
// user cancels or marks nothing, so callers need not tell the two apart.
std::optional<QString> TF_REstoqueGeral::firstMarked(const std::string& statement, int resultColumn)
{
    TF_PesquisaGlobal5Report& lookup = sharedForm(F_PesquisaGlobal5Report, "F_PesquisaGlobal5Report");
    // The shared form keeps its parameters between calls, so both are set again before each
    // Open().
    lookup.parametrosPesquisa.Sql = statement;
    lookup.parametrosPesquisa.ResultField = Variant::integer(resultColumn);
    const std::optional<QStringList> picked = lookup.Open();
    if (!picked || picked->isEmpty())
        return std::nullopt;
    return picked->first();
}

void TF_REstoqueGeral::appendPicks(QPlainTextEdit* memo, const std::string& statement)
{
    memo->setFocus();
    auto lookup = std::make_unique<TF_PesquisaMultiplaSelecao5>(this);
    const std::optional<QStringList> picked = lookup->Open(statement, 1, 2, 3, pgWordSearchMultiplaSelecao);
    if (!picked)
        return;
    // Each value goes on a line of its own after what the memo already holds. Nothing is compared,
    // so a value picked twice stands there twice.
    for (const QString& value : *picked)
        memo->appendPlainText(value);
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
    // An empty company or "0" falls back to the current company. Its double goes through long long
    // because std::to_string of a double would write 3 as "3.000000". A typed code is turned into
    // a number and back, so what joins the SQL below is the number and not the raw text.
    const std::string code = company.isEmpty() || company == QStringLiteral("0")
        ? std::to_string(static_cast<long long>(EmpresaAtual().toDouble()))
        : std::to_string(strToInt(empresa->text().toStdString()));
    // The newest lots come first.
    appendPicks(memoLoteAbate, "select lo.numero_lote \"Número Lote\", lo.data \"Data Abate\", lo.sequencia "
                               "\"Sequência\" from kerva_pec.lote_abate lo, kerva_pec.ordem_compra_gado oc where "
                               "oc.id_ordem_compra_gado = lo.id_ordem_compra_gado and oc.codigo_empresa = "
                                   + code + " order by lo.data desc");
}

void TF_REstoqueGeral::FormShow()
{
    // Opening is a change like any other: the controls' starting values are pulled, the model adds
    // its own, and the result is shown.
    refresh([this] { m_model.open(); });
}

void TF_REstoqueGeral::refresh(const std::function<void()>& change)
{
    // The pull must come first. Without it the model would work on old values, and the push would
    // overwrite what the user has just typed.
    pull();
    struct Push {
        TF_REstoqueGeral* screen;
        // Pushing from a destructor shows the state also when the change throws, so what the model
        // had set by then is visible and the controls agree with m_panel.
        ~Push() { screen->push(); }
    } push{this};
    change();
}

void TF_REstoqueGeral::leave(Field field)
{
    refresh([this, field] { m_model.leave(field); });
}

void TF_REstoqueGeral::lookUp(const FilterPanelModel::CodeFieldRow& entry)
{
    // The statements below are built from the panel's values, so these have to be current before
    // the search opens.
    pull();
    CodeField* field = codeField(entry.field);
    // The warehouse has a check with a search built in, which needs the company code and does its
    // own refresh.
    if (entry.field == Field::Warehouse) {
        valida_almoxarifado(strToInt(m_panel.edt_empresa.toStdString()), m_panel.Edt_Almoxarifado, true);
        return;
    }
    const std::string statement = entry.statement(m_panel);
    // A plain pick fills the field and runs its exit check; the other kind marks rows in the
    // report lookup and hands the first one to the model.
    if (entry.lookup == FilterPanelModel::Lookup::Pick) {
        pick(field, statement, entry.lookupOperator, entry.focusFirst);
        return;
    }
    field->edit->setFocus();
    // Capturing picked by reference is fine because refresh() calls the lambda before it returns.
    // A cancelled search leaves the panel as it was.
    if (const std::optional<QString> picked = firstMarked(statement, entry.lookupResult))
        refresh([this, &entry, &picked] { m_model.picked(entry.field, *picked); });
}

// Named entries to leave(), one per code field. The fields themselves get there through the onExit
// handler set in the constructor.
void TF_REstoqueGeral::edt_empresaExit() { leave(Field::Company); }
void TF_REstoqueGeral::Edt_AlmoxarifadoExit() { leave(Field::Warehouse); }
void TF_REstoqueGeral::edLinhaExit() { leave(Field::Line); }
void TF_REstoqueGeral::edCamaraExit() { leave(Field::Chamber); }
void TF_REstoqueGeral::edContratoExit() { leave(Field::Contract); }
void TF_REstoqueGeral::edtConservacaoExit() { leave(Field::Conservation); }
void TF_REstoqueGeral::EdtProdutoExit() { leave(Field::Product); }
void TF_REstoqueGeral::edtMixProdutoExit() { leave(Field::Mix); }
void TF_REstoqueGeral::Edt_EnderecoExit() { leave(Field::Address); }

void TF_REstoqueGeral::ckbMixProdutoClick()
{
    // The member is read inside the lambda, so after the pull, and holds the box's new state.
    // Passing it in from outside would give the state before the click. The handlers below rely on
    // the same order.
    refresh([this] { m_model.setMixChecked(m_panel.ckbMixProduto); });
}

void TF_REstoqueGeral::productTypeClick(QCheckBox* clicked)
{
    // The model knows the four types by position, so this order has to match its own: a click on
    // chkMiudos is reported as 2.
    const QCheckBox* const cycle[] = {chkTendal, chkDesossa, chkMiudos, chkSubProduto};
    const int index = static_cast<int>(std::find(std::begin(cycle), std::end(cycle), clicked) - std::begin(cycle));
    refresh([this, index] { m_model.productTypeClicked(index); });
}

void TF_REstoqueGeral::ckbDataBaseClick()
{
    refresh([this] { m_model.setBaseDate(m_panel.ckbDataBase); });
}

void TF_REstoqueGeral::cmbQuebraChange()
{
    refresh([this] { m_model.setGrouping(m_panel.cmbQuebra); });
}

void TF_REstoqueGeral::cmbQuebraCloseUp()
{
    // Repeats the change handler on purpose: picking the current item again fires no index signal
    // but still applies the grouping.
    cmbQuebraChange();
}

void TF_REstoqueGeral::rgTipoRelatorioClick()
{
    refresh([this] { m_model.setReportKind(m_panel.rgTipoRelatorio); });
}

void TF_REstoqueGeral::valida_almoxarifado(int codigoEmpresa, QString codigo, bool abrirPesquisa)
{
    // With the search, the passed code is replaced by the picked one, or by "0" when nothing was
    // picked, and the model handles that. Without it, the passed code is checked as it is.
    if (abrirPesquisa)
        codigo = firstMarked(FilterLookups::warehouseStatement(codigoEmpresa)).value_or(QStringLiteral("0"));
    refresh([&] { m_model.valida_almoxarifado(codigo, abrirPesquisa); });
}

// Returns the member pointer by reference, so the builders can assign through it and all others
// read it. The value of Field is the index into the table: a new field needs its member at the
// matching position.
CodeField*& TF_REstoqueGeral::codeField(Field field)
{
    // The panel model's fields, in its order.
    static constexpr CodeField* TF_REstoqueGeral::*kFields[] = {
        &TF_REstoqueGeral::empresa,     &TF_REstoqueGeral::almoxarifado, &TF_REstoqueGeral::linha,
        &TF_REstoqueGeral::camara,      &TF_REstoqueGeral::contrato,     &TF_REstoqueGeral::conservacao,
        &TF_REstoqueGeral::produto,     &TF_REstoqueGeral::mixProduto,   &TF_REstoqueGeral::endereco};
    return this->*kFields[static_cast<size_t>(field)];
}

void TF_REstoqueGeral::setMixEditable(bool on)
{
    // Read-only and not disabled, so the text can still be selected and copied.
    mixProduto->edit->setReadOnly(!on);
    // An edit paints its Base role: the button face goes there while it is read-only.
    QPalette palette = mixProduto->edit->palette();
    // The colour comes from the application's palette, because the edit's own one may already hold
    // the button face from an earlier call and could not give the normal colour back.
    palette.setColor(QPalette::Base, QApplication::palette(mixProduto->edit).color(on ? QPalette::Base : QPalette::Button));
    mixProduto->edit->setPalette(palette);
    mixProduto->button->setEnabled(on);
    mixProduto->label->setVisible(on);
}

void TF_REstoqueGeral::pull()
{
    // The code fields are copied through their own table, the remaining controls through the
    // filter table.
    for (const FilterPanelModel::CodeFieldRow& entry : FilterPanelModel::codeFields())
        m_panel.*entry.text = codeField(entry.field)->text();
    PanelControls(this).pull(m_panel);
}

void TF_REstoqueGeral::push()
{
    const FilterState& f = m_panel;
    const FilterPanelModel::View& v = m_model.view();
    for (const FilterPanelModel::CodeFieldRow& entry : FilterPanelModel::codeFields()) {
        // Equal text is not set again, which keeps the cursor in the field the user is in.
        // Descriptions are not typed, so they are set each time.
        if (codeField(entry.field)->text() != f.*entry.text)
            codeField(entry.field)->setText(f.*entry.text);
        codeField(entry.field)->setDescription(f.*entry.description);
    }
    PanelControls(this).push(f);
    setMixEditable(f.ckbMixProduto);
    // This and the panels' visibility come from the model's view, not from filter values, apart
    // from the address structure, whose flag is kept in the state.
    chkAgruparEnderecadas->setEnabled(v.groupAddressedEnabled);
    pnlLote->setVisible(v.lotPanel);
    // A single-border window: its height is the panel's, not the user's.
    setFixedHeight(v.lotPanel ? kHeightWithLots : kHeightWithLots - kLotPanelHeight);
    Pnl_CamaraEndereco->setVisible(v.addressPanel);
    Pnl_Endereco->setVisible(v.addressCode);
    Pnl_EstruturaEndereco->setVisible(f.Pnl_EstruturaEndereco);
}

// Returns a copy taken after a pull, so what the run rewrites in it reaches the panel only through
// the write-back in prepareRun().
FilterState TF_REstoqueGeral::filterState()
{
    pull();
    return m_panel;
}

} // namespace est03
