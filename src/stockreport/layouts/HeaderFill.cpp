/*
 * Writes the filter state into the page header of a stock report and reads it back as text. The
 * handler set by install calls fill before each header prints; describe calls that same handler
 * once and then collects the captions and values left visible. Components are found by name in the
 * frame, and which ones are filled comes from the filter table, so the frame and the table must
 * agree on names.
 */
#include "stockreport/layouts/HeaderFill.h"

#include "platform/report/DataPipeline.h"
#include "platform/report/ReportDefinition.h"
#include "platform/variant/DisplayFormat.h"
#include "platform/variant/FormatSettings.h"
#include "stockreport/FilterState.h"
#include "stockreport/FilterTable.h"
#include "stockreport/StockQueries.h"
#include "stockreport/UnknownName.h"
#include "stockreport/layouts/FilterStatement.h"
#include "stockreport/layouts/StockLayouts.h"
#include "stockreport/layouts/ReportFrame.h"

namespace est03 {

namespace {

using report::Band;
using report::Component;

// A missing name throws instead of giving null, so callers use the reference without a check.
Component& component(Band& band, const char* name)
{
    if (Component* c = band.find(QString::fromUtf8(name)))
        return *c;
    throw UnknownName("report frame component", name);
}

// The company as the summary query writes it: "(NN) - name", "(0) - Todas " for every company.
QString companyCaption(const FilterState& f)
{
    // toInt gives 0 for an empty or non-numeric text, so such a code reads as every company. Code
    // 7 becomes "( 07) - " and the description.
    const int code = f.edt_empresa.trimmed().toInt();
    return code == 0 ? QStringLiteral("(0) - Todas ")
                     : QStringLiteral("( %1) - %2").arg(code, 2, 10, QLatin1Char('0')).arg(f.lbl_EmpresaDescricao);
}

// Caption and value are switched together, so neither is left on the page alone.
void show(Band& band, const char* caption, const char* value, bool visible)
{
    component(band, caption).visible = visible;
    component(band, value).visible = visible;
}

// The filter block and the option boxes, each by its row of the filter table.
void fillFilters(Band& h, const StockLayout& layout, const FilterState& f)
{
    for (const FilterTable::Row* row : FilterTable::headerValues(layout.addressed())) {
        const FilterTable::HeaderValue& v = *row->header;
        Component& c = component(h, v.component);
        if (v.shown)
            show(h, ReportFrame::captionName(c.name).toUtf8().constData(), v.component, v.shown(f));
        const QString text = v.text(f);
        // Only a memo is cut to its few lines; the value marked as restrictions is printed whole,
        // however long.
        c.text = c.kind == Component::Kind::Memo && !v.restrictions ? FilterStatement::fitted(text, c.font, c.rect.width())
                                                                    : text;
    }
    for (const FilterTable::Row* row : FilterTable::headerOptions())
        row->option->fill(component(h, row->option->box), component(h, row->option->text), f);
}

// The title the header prints: fixed in the address layouts, by the grouping's
// columns in the product lists, by the run's kind in the others.
QString printedTitle(const StockLayout& layout, const FilterState& f)
{
    // The address layouts count as analytic whatever the run's kind, so their synthetic title is
    // not used.
    const bool analytic = f.rgTipoRelatorio == 0 || layout.addressed();
    if (layout.family == LayoutFamily::ProductList) {
        const StockGrouping* g = StockQueries::grouping(f.cmbQuebra);
        // A grouping that is not found gives a null pointer and takes the columns without validity
        // and SIF.
        const ProductColumns& p = StockLayouts::productColumns(g && g->agrupaValidade != 0, g && g->agrupaSif != 0);
        return QString::fromUtf8(analytic ? p.titleAnalytic : p.titleSynthetic);
    }
    return QString::fromUtf8(analytic ? layout.titleAnalytic : layout.titleSynthetic);
}

} // namespace

// The handler keeps the addresses of the report and the layout as well as of the filters. Neither
// may be moved or destroyed while the report can still print.
void HeaderFill::install(report::ReportDefinition& report, const StockLayout& layout, const FilterState& filters,
                         Sources sources)
{
    report.title = printedTitle(layout, filters);   // the document's title too
    report::ReportDefinition* r = &report;
    const StockLayout* l = &layout;
    const FilterState* f = &filters;
    report.pageHeader.beforePrint = [r, l, f, sources = std::move(sources)](Band&, const report::PrintContext&) {
        fill(*r, *l, *f, sources);
    };
}

HeaderFill::Description HeaderFill::describe(report::ReportDefinition& report,
                                             const std::function<QString(const QString& field)>& fieldText,
                                             DateTime emitted)
{
    Band& header = report.pageHeader;
    // This changes the report itself, not a copy. The empty context is enough because the
    // installed handler ignores both of its arguments.
    if (header.beforePrint)
        header.beforePrint(header, report::PrintContext{});
    const Component* title = header.find(QStringLiteral("lblTitulo"));
    Description d;
    d.title = title ? title->text : report.title;
    d.emitted = emitted;
    // The text depends on the component's kind: a data field is asked of fieldText, a system value
    // gives the emission time, and the rest give their own text.
    auto shown = [&fieldText, emitted](const Component& value) {
        if (value.kind == Component::Kind::DataText)
            return fieldText(value.field);
        if (value.kind == Component::Kind::SystemValue)
            return QString::fromStdString(formatDateTime("dd/mm/yyyy hh:nn", emitted, FormatSettings::library()));
        return value.text;
    };
    // Recognises the values marked as restrictions in the filter table, so that they stay out of
    // the caption and value pairs.
    auto restated = [](const Component& value) {
        for (const FilterTable::Row* row : FilterTable::headerValues(true))
            if (row->header->restrictions && value.name == QLatin1String(row->header->component))
                return true;
        return false;
    };
    // A pair counts only when both halves are visible and the caption has text, so rows hidden by
    // fill drop out here.
    for (const ReportFrame::Filter& f : ReportFrame::filters(header))
        if (f.caption->visible && f.value->visible && !f.caption->text.isEmpty() && !restated(*f.value))
            d.filters.emplace_back(f.caption->text, shown(*f.value));
    for (const ReportFrame::Option& o : ReportFrame::options(header))
        if (o.box && o.text && o.box->visible && !o.text->text.isEmpty())
            d.filters.emplace_back(o.text->text, o.box->checked ? QStringLiteral("Sim") : QStringLiteral("Não"));
    // Only the title, the filters and the emission time are set here; restrictions and
    // outsideTotals are returned empty.
    return d;
}

// Choice 0 lists blocked boxes too, 1 hides the option and clears its caption, 2 lists blocked
// boxes only. Any other choice touches neither component.
void HeaderFill::exibe_producao_bloqueada(Component& box, Component& label, int choice)
{
    switch (choice) {
    case 0:
        box.visible = box.checked = label.visible = true;
        label.text = QStringLiteral("Listar Caixas com produção \"Bloqueada\"");
        break;
    case 1:
        box.visible = box.checked = label.visible = false;
        label.text.clear();
        break;
    case 2:
        box.visible = box.checked = label.visible = true;
        label.text = QStringLiteral("Listar Caixas somente com produção \"Bloqueada\"");
        break;
    default:
        break;
    }
}

QString HeaderFill::structuredAddress(const FilterState& f)
{
    // A part of blanks alone counts as empty; a filled part is kept as typed, outer spaces
    // included.
    auto part = [](const QString& text, const char* all) {
        return text.trimmed().isEmpty() ? QString::fromUtf8(all) : text;
    };
    // With only the street "05" filled, the text starts "Rua: 05 Coluna:  <Todas> ".
    return QStringLiteral("Rua: ") + part(f.Edt_CamaraRua, " <Todas> ") + QStringLiteral(" Coluna: ")
        + part(f.Edt_CamaraColuna, " <Todas> ") + QStringLiteral(" Nível: ") + part(f.Edt_CamaraNivel, " <Todos> ")
        + QStringLiteral(" Apto: ") + part(f.Edt_CamaraApto, " <Todos> ");
}

void HeaderFill::fill(report::ReportDefinition& report, const StockLayout& layout, const FilterState& f,
                      const Sources& sources)
{
    Band& h = report.pageHeader;
    // Without a source the image is set empty, which also clears a logo put there before.
    component(h, "imgLogo").image = sources.logo ? sources.logo() : QImage();
    fillFilters(h, layout, f);
    // The stock-as-of line shows only when neither a period nor a base date is chosen.
    show(h, "capEstoqueEm", "sysEstoqueEm", !f.Chk_Periodo && !f.ckbDataBase);

    component(h, "lblTitulo").text = report.title = printedTitle(layout, f);
    // The address layouts take the company from the panel and the user from the sources, then
    // leave: the data-bound company and the product columns below are not for them.
    if (layout.addressed()) {
        component(h, "lblEmpresa").text =
            QStringLiteral("( ") + f.edt_empresa + QStringLiteral(" )") + QStringLiteral(" - ") + f.lbl_EmpresaDescricao;
        component(report.pageFooter, "lblUsuario").text = sources.user ? sources.user() : QString();
        return;
    }
    // The company comes with the summary's rows; a run without rows names it as the panel does.
    Component& company = component(h, "lblEmpresa");
    // The kind is set both ways, since the same component may print a run with rows after one
    // without. With no pipeline at all it stays a data text.
    const bool noRow = report.pipeline && report.pipeline->value(company.field).isEmptyOrNull();
    company.kind = noRow ? Component::Kind::Label : Component::Kind::DataText;
    company.text = noRow ? companyCaption(f) : QString();
    if (layout.family == LayoutFamily::ProductList)
        placeProductColumns(report, f);
}

// The column heads are looked for in the first group's header, so the report must have at least
// one group.
void HeaderFill::placeProductColumns(report::ReportDefinition& report, const FilterState& f)
{
    const StockGrouping* g = StockQueries::grouping(f.cmbQuebra);
    const ProductColumns* p = &StockLayouts::productColumns(g && g->agrupaValidade != 0, g && g->agrupaSif != 0);
    Band& heads = report.groups.front().header;
    Band& detail = report.detail;
    // A negative headX means the grouping has no such column: head and field are hidden and keep
    // their old place. Otherwise both are shown and moved, each to its own x, with width and
    // height unchanged.
    auto place = [&](const char* head, const char* field, double headX, double fieldX) {
        Component& h = component(heads, head);
        Component& d = component(detail, field);
        h.visible = d.visible = headX >= 0;
        if (headX >= 0) {
            h.rect.moveLeft(headX);
            d.rect.moveLeft(fieldX);
        }
    };
    place("CODIGO_SIF", "CODIGO_SIF", p->sifX, p->sifX);
    place("DATA_VALIDADE", "DATA_VALIDADE", p->validityX, p->validityX);
    place("QTDE_DIAS", "QTDE_DIAS", p->daysHead, p->daysField);
    place("DIAS_VALIDADE", "DIAS_VALIDADE", p->validHead, p->validField);
}

} // namespace est03
