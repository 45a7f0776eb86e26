/*
 * Adds the query toolbar and a printer dialog to the base form, and re-sorts a query by a given
 * field. The base constructor has to come first, since the buttons go into its toolbar. Sorting
 * edits the SQL text itself, using marker comments to find the part it may replace, and then opens
 * the query again.
 */
#include "screens/TF_Consult_Form5.h"

#include <QToolButton>

#include "dbhelpers/SqlLines.h"
#include "platform/db/NameCompare.h"
#include "platform/db/Query.h"
#include "platform/ui/Guarded.h"
#include "platform/widgets/WaitCursor.h"
#include "screens/PrintSetupDialog.h"
#include "screens/ToolbarFrame.h"

namespace est03 {

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent)
{
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));
    B_Localiza = ToolbarFrame::button(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                      QStringLiteral("Localiza um registro"));
    b_detalhe = ToolbarFrame::button(ToolBar1, QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                                     QStringLiteral("Exibir detalhes do item selecionado"));
    b_imprime = ToolbarFrame::button(ToolBar1, QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                                     QStringLiteral("Imprimir os dados da consulta"));
    b_grafico = ToolbarFrame::button(ToolBar1, QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                                     QStringLiteral("Exibir o gráfico da consulta"), false);
    ToolButton1 = ToolbarFrame::divider(ToolBar1, QStringLiteral("ToolButton1"));
    PrintDialog1 = new PrintSetupDialog(this);
    connect(B_Localiza, &QToolButton::clicked, this, [this] { ui::guarded([this] { B_LocalizaClick(); }); });
}

void TF_Consult_Form5::B_LocalizaClick()
{
    B_Localiza->setFocus(Qt::OtherFocusReason);
}

void TF_Consult_Form5::CliqueTitulo(db::Query& query, const QString& fieldName)
{
    // Lives to the end of the method, so the hourglass also covers open().
    ui::WaitCursor wait;
    std::vector<std::string> lines = query.sql();
    const int marker = lastLineContaining(lines, "/* Clausula ORDER BY */");
    // Everything from the old ordering on is cut before the new one is added, so repeated clicks
    // replace the order instead of piling up clauses. A text without the marker gets a WHERE
    // marker first, and the next click finds the ORDER BY marker written below.
    if (marker > 0)
        lines.resize(static_cast<size_t>(marker));
    else
        lines.emplace_back("/* Clausula WHERE */");
    lines.emplace_back("/* Clausula ORDER BY */");
    // Quoting lets a field name with spaces or a reserved word stand as a column name.
    lines.push_back("ORDER BY " + db::quotedIdentifier(fieldName.toStdString()));
    query.setSql(std::move(lines));
    query.open();
}

} // namespace est03
