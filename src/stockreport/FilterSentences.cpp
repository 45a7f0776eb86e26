#include "stockreport/FilterSentences.h"

#include <QStringList>
#include <functional>

#include "platform/variant/DisplayFormat.h"
#include "platform/variant/FormatSettings.h"
#include "stockreport/FilterState.h"

namespace est03 {

namespace {

QString day(DateTime d)
{
    return QString::fromStdString(formatDateTime("dd/mm/yyyy", d, FormatSettings::library()));
}

// A code filter: empty at "0" (all).
QString code(const char* caption, const QString& value, const QString& description)
{
    const QString v = value.trimmed();
    if (v.isEmpty() || v == QLatin1String("0"))
        return {};
    return QString::fromUtf8(caption) + QStringLiteral(": ") + v
        + (description.trimmed().isEmpty() ? QString() : QStringLiteral(" - ") + description.trimmed());
}

// A list of values, one a line: its values in a row, the first twenty and the count of the rest.
QString list(const char* caption, const QString& lines)
{
    QStringList values;
    for (const QString& l : lines.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            values << l.trimmed();
    if (values.isEmpty())
        return {};
    constexpr int kShown = 20;
    const qsizetype all = values.size();
    if (all > kShown) {
        values = values.mid(0, kShown);
        values << QStringLiteral("… (%1 valores)").arg(all);
    }
    return QString::fromUtf8(caption) + QStringLiteral(": ") + values.join(QStringLiteral(", "));
}

QString period(const char* caption, bool on, DateTime from, DateTime to)
{
    return on ? QString::fromUtf8(caption) + QStringLiteral(" de ") + day(from) + QStringLiteral(" a ") + day(to)
              : QString();
}

using Sentence = std::function<QString(const FilterState&)>;

// One row per filter, in the panel's order.
const std::vector<Sentence>& sentences()
{
    static const std::vector<Sentence> rows = {
        [](const FilterState& f) { return code("Empresa", f.edt_empresa, f.lbl_EmpresaDescricao); },
        [](const FilterState& f) { return code("Almoxarifado", f.Edt_Almoxarifado, f.lbl_AlmoxarifadoDescricao); },
        [](const FilterState& f) { return code("Linha", f.edLinha, f.lblLinhaDescricao); },
        [](const FilterState& f) { return code("Câmara", f.edCamara, f.lblCamaraDescricao); },
        [](const FilterState& f) { return code("Endereço", f.Edt_Endereco, f.lblEnderecoDescricao); },
        [](const FilterState& f) { return code("Contrato", f.edContrato, f.lblContratoDescricao); },
        [](const FilterState& f) { return code("Tipo Conservação", f.edtConservacao, f.txtConservacao); },
        [](const FilterState& f) { return code("Produto", f.EdtProduto, f.txtProduto); },
        [](const FilterState& f) {
            return f.ckbMixProduto ? code("Mix de Produto", f.edtMixProduto, f.txtMixProduto) : QString();
        },
        [](const FilterState& f) {
            QStringList types;
            const std::pair<bool, const char*> all[] = {
                {f.chkTendal, "Tendal"}, {f.chkDesossa, "Desossa"}, {f.chkMiudos, "Miúdos"}, {f.chkSubProduto, "Sub-Produto"}};
            for (const auto& [on, name] : all)
                if (on)
                    types << QString::fromUtf8(name);
            return types.size() == 4 ? QString()
                                     : QStringLiteral("Somente os tipos de produto: ")
                    + (types.isEmpty() ? QStringLiteral("nenhum") : types.join(QStringLiteral(", ")));
        },
        [](const FilterState& f) {
            return f.ckbDataBase ? QStringLiteral("Estoque na data base ") + day(f.edtDataBase) : QString();
        },
        [](const FilterState& f) { return period("Produção", f.Chk_Periodo, f.DT_Inicial, f.DT_Final); },
        [](const FilterState& f) {
            return period("Embalagem", f.chk_dataEmbalagem, f.DT_EmbalagemInicio, f.DT_EmbalagemFim);
        },
        [](const FilterState& f) {
            const bool all = f.EdtDiasEstoqueIni.trimmed() == QLatin1String("0")
                && f.EdtDiasEstoqueFim.trimmed() == QLatin1String("9999");
            return all ? QString()
                       : QStringLiteral("Dias de estoque de %1 a %2").arg(f.EdtDiasEstoqueIni.trimmed(),
                                                                          f.EdtDiasEstoqueFim.trimmed());
        },
        [](const FilterState& f) { return list("Lotes de abate", f.memoLoteAbate); },
        [](const FilterState& f) { return list("SIF", f.MemoSIF); },
        [](const FilterState& f) { return list("Espécies de movimento", f.edtEspecieMovimento); },
        [](const FilterState& f) {
            return f.chkListarSomenteCaixasDisponivel
                ? QStringLiteral("Somente caixas em câmaras disponíveis para venda")
                : QString();
        },
        [](const FilterState& f) {
            switch (f.grpbxProducaoBloqueada) {
            case 1: return QStringLiteral("Sem as caixas de produção bloqueada");
            case 2: return QStringLiteral("Somente as caixas de produção bloqueada");
            default: return QString();
            }
        },
    };
    return rows;
}

} // namespace

std::vector<QString> FilterSentences::of(const FilterState& filters)
{
    std::vector<QString> out;
    for (const Sentence& s : sentences())
        if (const QString text = s(filters); !text.isEmpty())
            out.push_back(text);
    return out;
}

} // namespace est03
