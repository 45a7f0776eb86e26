/*
 * Lists the recorded accounting inconsistencies in a grid and prints them as a report. One query
 * feeds both: reopen runs it and loads the grid's model, while the report reads it through a
 * pipeline. The constructor builds the widgets, the query and the report, then takes the company
 * and period texts in FormCreate and loads the rows, so creating the screen already needs a
 * working database. The header texts reach the report only while it prints, through a hook on the
 * page header.
 */
#include "session/TF_ProcessarContabilizacaoInconsistencia.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "dbhelpers/U_KERVA.h"
#include "dbhelpers/QueryPipeline.h"
#include "platform/db/Query.h"
#include "platform/report/Components.h"
#include "platform/report/DataPipeline.h"
#include "platform/preview/ReportPrinter.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/QueryTableModel.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/DisplayFormat.h"
#include "platform/variant/FormatSettings.h"
#include "screens/ToolbarFrame.h"

namespace est03 {

// TF_Erro::translateAccounting points this at its own screen and sets it back to null before that
// screen is deleted.
TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia = nullptr;

namespace {

// Ties a field of the query to its heading and width in the grid; reopen looks the field up by
// name.
struct GridColumn {
    const char* field;
    const char* title;
    int width;   // 0: takes the rest of the grid
};

// The order here is the order on screen. DESCRICAO stays last because the grid stretches its last
// visible column.
constexpr GridColumn kColumns[] = {
    {"CODIGO_EMPRESA", "Empresa", 76}, {"DATA", "Data", 74},           {"CHAVE", "Chave", 69},
    {"ESPECIE", "Espécie", 126},       {"DOCUMENTO", "Documento", 146}, {"DESCRICAO", "Descrição", 0},
};

// A4 portrait: 197.3 mm between the margins.
void buildRelatorio(report::ReportDefinition& r, report::DataPipeline& pipeline, std::function<void()> beforePrint)
{
    using namespace report::make;
    r.title = QStringLiteral("Relação Inconsistências Contabilização");
    r.page.paper = report::PageSetup::a4();
    r.page.marginLeft = r.page.marginRight = r.page.marginTop = 6.35;
    r.page.marginBottom = 19.05;
    // Only the address is kept, so the pipeline must outlive every use of the report.
    r.pipeline = &pipeline;

    // Positions count in millimetres from the left margin. With 197.3 of width, the description
    // column starting at 127 gets the remaining 70.3.
    const double width = 210 - 2 * 6.35;
    const report::FontSpec italic = font(8, false, true);
    const report::FontSpec title = font(8, true);
    r.pageHeader.name = QStringLiteral("Header");
    r.pageHeader.height = 28;
    // The labels pplbEmpresa and pplbPeriodo hold a dash until RelatorioBeforePrint finds them by
    // these names; renaming one means changing it there too.
    r.pageHeader.components = {
        label("ppLabelTitulo", {0, 0, width, 6}, QStringLiteral("Relação Inconsistências Contabilização"),
              font(12, true), Qt::AlignRight),
        label("ppLabelEmpresa", {0, 8, 16, 4.5}, QStringLiteral("Empresa:"), italic),
        label("pplbEmpresa", {17, 8, 150, 4.5}, QStringLiteral("-"), italic),
        label("ppLabelPeriodo", {0, 13, 16, 4.5}, QStringLiteral("Período:"), italic),
        label("pplbPeriodo", {17, 13, 150, 4.5}, QStringLiteral("-"), italic),
        line("ppLineTopo", {0, 19.5, width, 0.3}),
        label("ppTituloEmpresa", {0, 21, 16, 4.5}, QStringLiteral("Empresa"), title, Qt::AlignRight),
        label("ppTituloData", {19, 21, 18, 4.5}, QStringLiteral("Data"), title),
        label("ppTituloChave", {39, 21, 20, 4.5}, QStringLiteral("Chave"), title),
        label("ppTituloEspecie", {61, 21, 30, 4.5}, QStringLiteral("Espécie"), title),
        label("ppTituloDocumento", {93, 21, 32, 4.5}, QStringLiteral("Documento"), title),
        label("ppTituloDescricao", {127, 21, width - 127, 4.5}, QStringLiteral("Descrição"), title),
        line("ppLineTitulos", {0, 26.5, width, 0.3}),
    };
    // Adapts the caller's plain function to the band's hook, whose two arguments are not needed.
    r.pageHeader.beforePrint = [beforePrint](report::Band&, const report::PrintContext&) { beforePrint(); };

    r.detail.name = QStringLiteral("Detail");
    r.detail.height = 4.5;
    // Left edges and widths repeat those of the titles in the page header, so a column moved here
    // must be moved there as well. The memo prints DESCRICAO_ERRO in full, where the grid shows a
    // shortened description.
    r.detail.components = {
        dataText("ppDBEmpresa", {0, 0, 16, 4.2}, "CODIGO_EMPRESA", {}, {}, Qt::AlignRight),
        dataText("ppDBData", {19, 0, 18, 4.2}, "DATA", "dd/mm/yyyy"),
        dataText("ppDBChave", {39, 0, 20, 4.2}, "CHAVE"),
        dataText("ppDBEspecie", {61, 0, 30, 4.2}, "ESPECIE"),
        dataText("ppDBDocumento", {93, 0, 32, 4.2}, "DOCUMENTO"),
        dataMemo("ppDBDescricao", {127, 0, width - 127, 4.2}, "DESCRICAO_ERRO"),
    };

    r.pageFooter.name = QStringLiteral("Footer");
    r.pageFooter.height = 7;
    r.pageFooter.components = {
        line("ppLineRodape", {0, 0.5, width, 0.3}),
        label("ppLabelKerva", {0, 1.5, 80, 4.2}, QStringLiteral("Kerva - Sistemas Corporativos - RB")),
        label("ppLabelEmissao", {95, 1.5, 14, 4.2}, QStringLiteral("Emissão:")),
        system("ppEmissao", {109, 1.5, 30, 4.2}, report::Component::System::PrintDateTime),
        label("ppLabelPagina", {165, 1.5, 10, 4.2}, QStringLiteral("Pag.:")),
        system("ppPagina", {175, 1.5, width - 175, 4.2}, report::Component::System::PageNumber, {},
               Qt::AlignRight),
    };
}

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent),
      Q_Inconsistencia(std::make_unique<db::Query>()),
      Relatorio(std::make_unique<report::ReportDefinition>())
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(885, 560);

    ToolBar1->addSeparator();
    B_Imprime = ToolbarFrame::button(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                     QStringLiteral("Imprimir o relatório"));
    connect(B_Imprime, &QToolButton::clicked, this, [this] { ui::guarded([this] { B_ImprimeClick(); }); });

    DS_Inconsistencia = new ui::QueryTableModel(this);
    DS_Inconsistencia->setObjectName(QStringLiteral("DS_Inconsistencia"));
    cxGrid1 = new QWidget(body());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* gridLayout = new QVBoxLayout(cxGrid1);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    cxGrid1DBTableView1 = new QTableView(cxGrid1);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setModel(DS_Inconsistencia);
    cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // This is what gives the column of width 0 its room: the last visible section fills the rest.
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    cxGrid1DBTableView1->verticalHeader()->hide();
    cxGrid1DBTableView1Footer = new QLabel(cxGrid1);
    cxGrid1DBTableView1Footer->setObjectName(QStringLiteral("cxGrid1DBTableView1Footer"));
    cxGrid1DBTableView1Footer->setContentsMargins(4, 2, 4, 2);
    gridLayout->addWidget(cxGrid1DBTableView1);
    gridLayout->addWidget(cxGrid1DBTableView1Footer);
    // Field names are plain ASCII, while the titles hold accented letters and must be decoded as
    // UTF-8.
    for (const GridColumn& col : kColumns)
        DS_Inconsistencia->setColumnTitle(QString::fromLatin1(col.field), QString::fromUtf8(col.title));
    auto* bodyLayout = new QVBoxLayout(body());
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(cxGrid1);

    Q_Inconsistencia->setDatabaseName(kDataBase);
    // i.* brings the full descricao_erro for the report, and the added descricao holds its first
    // 250 characters for the grid.
    Q_Inconsistencia->setSql({"select i.*,", "       substr(i.descricao_erro, 1, 250) descricao",
                              "  from kerva_fis.inconsistencia_contabilizacao i", "order by i.data,",
                              "         i.especie", " "});
    m_pipeline = std::make_unique<QueryPipeline>(*Q_Inconsistencia);
    // The lambda captures this and runs at print time, so it picks up the header texts as they are
    // then.
    buildRelatorio(*Relatorio, *m_pipeline, [this] { RelatorioBeforePrint(); });
    FormCreate();
    reopen();
}

// Defined here, where the types held by the unique_ptr members are complete; deleting them needs
// that.
TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

// Prepares the two header texts once, at construction; later calls of reopen leave them alone.
// Both ends of the period are the server's date.
void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    const FormatSettings& fs = FormatSettings::library();
    sEmpresaContabil = QString::fromStdString(NomeEmpresa(EmpresaAtual().toDouble()));
    const std::string from = dateToStr(DataServidor(), fs);
    sPeriodoContabil = QString::fromStdString(from + " a " + dateToStr(DataServidor(), fs));
}

void TF_ProcessarContabilizacaoInconsistencia::reopen()
{
    // Closing first makes the query run again, so rows recorded since the last load are seen.
    Q_Inconsistencia->close();
    Q_Inconsistencia->open();
    DS_Inconsistencia->load(*Q_Inconsistencia);
    // The grid shows the named columns only, in their order and widths.
    QHeaderView* header = cxGrid1DBTableView1->horizontalHeader();
    // Hides all columns before showing the chosen ones, because i.* may return fields that
    // kColumns does not list.
    for (int c = 0; c < DS_Inconsistencia->columnCount(); ++c)
        cxGrid1DBTableView1->setColumnHidden(c, true);
    int visual = 0;
    for (const GridColumn& col : kColumns) {
        const int c = DS_Inconsistencia->columnOf(QString::fromLatin1(col.field));
        // A field the query did not return is skipped without using up a position, so the columns
        // after it close up.
        if (c < 0)
            continue;
        cxGrid1DBTableView1->setColumnHidden(c, false);
        // moveSection works with visual positions, and each move shifts other sections, so the
        // current one is asked for every time. If the first listed field is column 3 of the
        // result, it moves from 3 to 0 and columns 0 to 2 go one to the right. On a later reopen
        // the listed columns already stand in place and nothing moves.
        header->moveSection(header->visualIndex(c), visual++);
        if (col.width > 0)
            cxGrid1DBTableView1->setColumnWidth(c, col.width);
    }
    cxGrid1DBTableView1Footer->setText(QString::fromStdString(
        formatFloat("Total:,0", DS_Inconsistencia->rowCount(), FormatSettings::library())));
}

bool TF_ProcessarContabilizacaoInconsistencia::hasRows() const
{
    // Answers from the model as last loaded, without asking the database; translateAccounting uses
    // it to decide whether to show the screen.
    return DS_Inconsistencia->rowCount() > 0;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    report::ReportPrinter::print(*Relatorio, this);
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    // Looked up by name for each header printed. A label missing from the band is passed over, and
    // setting the same text again does no harm.
    if (auto* c = Relatorio->pageHeader.find(QStringLiteral("pplbEmpresa")))
        c->text = sEmpresaContabil;
    if (auto* c = Relatorio->pageHeader.find(QStringLiteral("pplbPeriodo")))
        c->text = sPeriodoContabil;
}

} // namespace est03
