/*
 * Takes a filter state through refusal checks, stores its value lists, opens the grouping's
 * summary query and hands back the report built over it. The steps share the filter state: the
 * checks and the lists write derived values and flags into it, which the query handlers read when
 * the summary opens, so their order matters. A refusal at any step shows its message and leaves by
 * an exception, and prepare() then returns nothing. Queries and reports are kept between runs and
 * owned here; callers only borrow them.
 */
#include "stockreport/ReportRun.h"

#include <QStringList>

#include <cmath>

#include "dbhelpers/RoutineQuery.h"
#include "dbhelpers/U_KERVA.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Engine.h"
#include "platform/db/Query.h"
#include "platform/db/ReadSnapshot.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageService.h"
#include "platform/variant/Conversions.h"
#include "platform/variant/FormatSettings.h"
#include "stockreport/FilterLookups.h"
#include "stockreport/FilterTable.h"
#include "stockreport/StockQueries.h"
#include "stockreport/StockReport.h"
#include "stockreport/UndatedBoxes.h"
#include "stockreport/layouts/StockLayouts.h"

namespace est03 {

namespace {

using Kind = ui::MessageService::Kind;

double number(const QString& text)
{
    return strToFloat(text.toStdString(), FormatSettings::library());
}

} // namespace

// The sources are functions, so the logo and the user are fetched when a header asks for them, not
// when the run is constructed. The filter state is held by reference and must outlive the run.
ReportRun::ReportRun(FilterState& filters)
    : m_filters(filters),
      m_sources{[] { return LogotipoEmpresa(); }, [] { return QString::fromStdString(UsuarioBanco()); }}
{
}

ReportRun::~ReportRun() = default;

const StockGrouping* ReportRun::grouping() const
{
    return StockQueries::grouping(m_filters.cmbQuebra);
}

StockReport* ReportRun::prepare()
{
    // One moment of the database from the first statement to the last label
    // list: every figure of the run, and every output of it, agrees.
    for (auto& [name, report] : m_reports)
        report->finishReading();
    db::Database* database = db::Engine::instance().findDatabase(kDataBase);
    if (!database)
        throw db::DatabaseError(std::string("Database '") + kDataBase + "' not found");
    // Opened before checks(), whose lookups must read the same moment as the summary. If a later
    // step throws, the unique_ptr destroys the snapshot on the way out.
    auto snapshot = std::make_unique<db::ReadSnapshot>(database->connection());
    m_oneMoment = snapshot->oneMoment();
    // The order is fixed: checks() derives the line sequence and the upper days bound, inLists()
    // resets the base-date flag to 0, and only then may baseDateCheck() set it to 1. openSummary()
    // comes last because its handler reads all of these.
    checks();
    inLists();
    if (m_filters.ckbDataBase)
        baseDateCheck();
    db::Query* summary = openSummary();
    if (!summary)
        return nullptr;
    const StockGrouping& g = *grouping();
    const char* name = g.reportFor(m_filters.rgTipoRelatorio);
    // The reference goes into the map, so the report built below is kept for later runs that
    // choose the same name.
    std::unique_ptr<StockReport>& report = m_reports[name];
    if (!report)
        report = std::make_unique<StockReport>(StockLayouts::find(name), g, *summary, m_filters, m_sources);
    // Counted anew on each run, also for a report that already exists, because the company in the
    // filters may have changed since.
    report->setUndatedBoxes(UndatedBoxes::count(database->connection(), strToInt(m_filters.edt_empresa.toStdString())));
    // The report takes over the snapshot, which would otherwise end with this function, before the
    // report's detail lists are read. The next prepare() makes the reports finish their reading
    // before it opens another.
    report->holdReading(std::move(snapshot));
    return report.get();
}

// Shows a refused run's message, asks for the focus and ends the action.
[[noreturn]] static void refuse(const std::function<void(const QString&)>& focus, Kind kind, const QString& text,
                                const QString& control = {})
{
    if (kind == Kind::Error)
        ui::MessageService::error(QString(), text);
    else if (kind == Kind::Information)
        ui::MessageService::information(QString(), text);
    else
        ui::MessageService::warning(QString(), text);
    if (!control.isEmpty() && focus)
        focus(control);
    throw ui::SilentAbort();
}

void ReportRun::checks()
{
    FilterState& f = m_filters;
    if (f.ckbMixProduto && f.edtMixProduto.isEmpty())
        refuse(focus, Kind::Warning, QStringLiteral("ATENÇÃO! É necessário informar o Mix de Produto. Por favor verifique."));
    if (f.Chk_Periodo) {
        // With a production period the upper days bound is computed, replacing what the edit held:
        // a period starting 10 days before the server's today gives "10". A start in the future
        // gives a negative bound, which the comparison at the end refuses against a lower bound of
        // 0 or more.
        const double days = std::trunc(DataServidor().datePart().days() - f.DT_Inicial.datePart().days());
        f.EdtDiasEstoqueFim = QString::number(static_cast<long long>(days));
    }
    if (const StockGrouping* g = StockQueries::grouping(f.cmbQuebra);
        g && g->tendalOnly && !(f.chkTendal && !f.chkDesossa && !f.chkMiudos && !f.chkSubProduto))
        refuse(focus, Kind::Warning,
               QStringLiteral("ATENÇÃO! A quebra por Classificação Abate só é possível para produtos do tipo Tendal."));
    // Blank or "0" means no line filter and gives sequence 0. Other text is looked up, since the
    // queries bind the line's sequence and not the code typed in the edit.
    const QString line = f.edLinha.trimmed();
    if (line.isEmpty() || line == QStringLiteral("0")) {
        f.v_sequencialLinha = 0;
    } else {
        const Variant seq = FilterLookups::lineSequence(f.edLinha);
        if (seq.isEmptyOrNull())
            refuse(focus, Kind::Warning,
                   QStringLiteral("Linha de Produto: a linha %1 não está cadastrada. Por favor verifique.").arg(line),
                   QStringLiteral("edLinha"));
        f.v_sequencialLinha = seq.toDouble();
    }
    // valida_periodos: an editor without a date is an invalid period.
    auto invalid = [](DateTime from, DateTime to) {
        // Times of day are ignored, so a period that starts and ends on the same day is valid.
        return from.days() == 0 || to.days() == 0 || to.datePart() < from.datePart();
    };
    if (f.Chk_Periodo && invalid(f.DT_Inicial, f.DT_Final))
        refuse(focus, Kind::Error, QStringLiteral("Período de Produção inválido!"), QStringLiteral("DT_Inicial"));
    if (f.chk_dataEmbalagem && invalid(f.DT_EmbalagemInicio, f.DT_EmbalagemFim))
        refuse(focus, Kind::Error, QStringLiteral("Período de Embalagem inválido!"), QStringLiteral("DT_EmbalagemInicio"));
    // valida_dias_estoque
    if (f.EdtDiasEstoqueIni.trimmed().isEmpty())
        refuse(focus, Kind::Warning,
               QStringLiteral("ATENÇÃO! É necessário informar a quantidade de Dias Estoque Inicial. Por favor verifique."),
               QStringLiteral("EdtDiasEstoqueIni"));
    // Can only refuse when no production period is chosen, because the period has already filled
    // this edit above.
    if (f.EdtDiasEstoqueFim.trimmed().isEmpty())
        refuse(focus, Kind::Warning,
               QStringLiteral("ATENÇÃO! É necessário informar a quantidade de Dias Estoque Final. Por favor verifique."),
               QStringLiteral("EdtDiasEstoqueFim"));
    // Compared as numbers, not as texts, so that 9 comes before 10; equal bounds, such as 5 and 5,
    // pass.
    if (number(f.EdtDiasEstoqueFim.trimmed()) < number(f.EdtDiasEstoqueIni.trimmed()))
        refuse(focus, Kind::Warning,
               QStringLiteral("ATENÇÃO! A quantidade de Dias Estoque Final não pode ser menor que a quantidade de Dias "
                              "Estoque Inicial. Por favor verifique."),
               QStringLiteral("EdtDiasEstoqueFim"));
}

// Stores each non-blank line under the key and collects refused ones instead of stopping at the
// first. The result is only the header text; whether the filter applies is told by the flag, which
// a blank memo leaves as the caller set it.
QString ReportRun::storeLines(const QString& memo, int key, bool numbers, double& flag)
{
    if (memo.trimmed().isEmpty())
        return QStringLiteral("<Todos>");
    QStringList accepted, refused;
    for (const QString& line : memo.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        // Raised before the line is stored, so a memo whose lines are all refused still counts as
        // a filter instead of quietly widening the report to everything.
        flag = 1;
        try {
            InsereClausulaIn(key, numbers ? Variant::real(number(line)) : Variant::string(line.toStdString()));
            // The first accepted line as it is, every further one trimmed.
            accepted << (accepted.isEmpty() ? line : line.trimmed());
        } catch (const std::exception&) {
            refused << line;
        }
    }
    // One warning for the memo, however many of its lines were refused: a
    // pasted list must not become a dialog per line.
    if (!refused.isEmpty()) {
        // With 12 refused lines the warning shows the first 10 and ends in "(+2)".
        constexpr int kShown = 10;
        QString shown = QStringList(refused.mid(0, kShown)).join(QLatin1Char('\n'));
        if (refused.size() > kShown)
            shown += QStringLiteral("\n... (+%1)").arg(refused.size() - kShown);
        ui::MessageService::warning(QString(), QStringLiteral("Campo Inválido: ") + shown);
    }
    return accepted.join(QStringLiteral(", "));
}

void ReportRun::inLists()
{
    FilterState& f = m_filters;
    f.vUtilizaFiltroDataBase = 0;
    const std::vector<const FilterTable::Row*> lists = FilterTable::inLists();
    // Every list is emptied and its flag lowered before any is filled, so values of the previous
    // run cannot remain under a key whose filter is now blank or unchecked.
    for (const FilterTable::Row* row : lists) {
        const FilterTable::InList& l = *row->inList;
        f.*l.used = 0;
        LimpaClausulaIn(l.key);
        if (l.header)
            (f.*l.header).clear();
    }
    for (const FilterTable::Row* row : lists) {
        const FilterTable::InList& l = *row->inList;
        if (l.source == FilterTable::ListSource::Lines) {
            const QString accepted = storeLines(f.*l.lines, l.key, l.numbers, f.*l.used);
            if (l.header)
                f.*l.header = accepted;
        } else if (f.ckbMixProduto) {
            storeMixItems(l);
        }
    }
}

void ReportRun::storeMixItems(const FilterTable::InList& list)
{
    FilterState& f = m_filters;
    // Set whether or not the mix has products: a checked mix narrows the report even when its list
    // stays empty. The row must have its header member set, as it is written here without a test.
    f.*list.used = 1;
    f.*list.header = f.edtMixProduto + QStringLiteral(" - ") + f.txtMixProduto;
    // For mix 0 the DECODE compares the column with itself, which selects the items of all mixes;
    // any other number selects that mix alone.
    RoutineQuery items({"SELECT SEQUENCIAL_PRODUTO ", "  FROM KERVA_VEN.PRODUTO_MIX_ITEM ",
                        " WHERE ID_PRODUTO_MIX = DECODE(:ID_PRODUTO_MIX, 0, ID_PRODUTO_MIX, :ID_PRODUTO_MIX)"});
    items.paramByName("ID_PRODUTO_MIX").setAsFloat(number(f.edtMixProduto));
    for (items.open(); !items.eof(); items.next())
        InsereClausulaIn(list.key, Variant::real(items.field(0).asFloat()));
}

void ReportRun::baseDateCheck()
{
    FilterState& f = m_filters;
    f.vUtilizaFiltroDataBase = 1;
    if (f.Edt_Almoxarifado.trimmed().isEmpty())
        f.Edt_Almoxarifado = QStringLiteral("0");
    // One row is enough to refuse: an entry produced in the last 100 days that is marked as
    // dispatched or cancelled but has no output date. Warehouse 0 checks all warehouses, by the
    // same DECODE pattern as the mix.
    RoutineQuery check({" select 1 existe    ", "  from kerva_pcp.lote_entrada l ", "      ,kerva_mat.almoxarifado a     ",
                  " where nvl(l.expedido,0)+nvl(l.cancelado,0) > 0 ", "   and l.data_movimentacao_saida is null ",
                  "   and l.data_producao >= sysdate-100 ", "   and a.codigo_almoxarifado = l.codigo_almoxarifado ",
                  "   and a.codigo_almoxarifado = decode(:codigo_almoxarifado,0,a.codigo_almoxarifado,:codigo_almoxarifado) ",
                        "   order by nvl(l.expedido,0)+nvl(l.cancelado,0), l.data_movimentacao_saida "});
    const auto warehouse = tryStrToFloat(f.Edt_Almoxarifado.toStdString(), FormatSettings::library());
    // Text that is no number is rewritten to "0" in the state itself, not just in this parameter,
    // because the query handlers convert the same edit again later.
    if (!warehouse)
        f.Edt_Almoxarifado = QStringLiteral("0");
    check.paramByName("codigo_almoxarifado").setAsFloat(warehouse.value_or(0));
    check.open();
    if (!check.eof())
        refuse(focus, Kind::Warning,
               QStringLiteral("OPERAÇÃO NÃO PERMITIDA!  Não é possivel utilizar a opção de Filtro por Data Base "
                              "existem etiquetas expedidas ou canceladas sem registro no campo data movimentação saída"));
}

db::Query* ReportRun::openSummary()
{
    const StockGrouping* g = grouping();
    if (!g)
        return nullptr;
    const StockQuery& query = StockQueries::find(g->summary);
    // Kept by summary name, so groupings that share a summary, such as 4, 7 and 8 with Q_Produto,
    // share one query object. It needs no new preparation when the filters change: its hook reads
    // m_filters at each opening.
    std::unique_ptr<db::Query>& summary = m_summaries[g->summary];
    if (!summary) {
        summary = std::make_unique<db::Query>();
        summary->setDatabaseName(kDataBase);
        StockQueries::prepare(query, *summary, m_filters);
    }
    // Closed first so that open() below really runs again with this run's filters, firing the hook
    // that switches the blocks. The chamber-and-address query gets no values here, since its
    // handler binds them itself.
    summary->close();
    if (query.kind != StockQueryKind::ChamberAddress)
        StockQueries::bindSummary(query, *summary, m_filters);
    summary->open();
    // Only groupings with a message refuse an empty result, currently 12 as a warning and 14 as
    // information; the others go on and print an empty report.
    if (summary->eof() && g->whenEmpty.kind != StockGrouping::EmptyKind::Printed)
        refuse(focus, g->whenEmpty.kind == StockGrouping::EmptyKind::Warning ? Kind::Warning : Kind::Information,
               QString::fromUtf8(g->whenEmpty.message));
    return summary.get();
}

} // namespace est03
