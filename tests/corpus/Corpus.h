#pragma once

// The statements the plug-in sends, as the corpus files hold them, and the
// values their parameters get: shared by the acceptance test and the
// comparison of the two backends.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/db/NameCompare.h"
#include "platform/db/Query.h"
#include "platform/variant/DateTime.h"

namespace est03::test {

using db::Param;
using db::Query;
using db::sameName;
using db::upperName;

inline std::string readCorpus(const std::string& name)
{
    std::ifstream in(std::string(EST03_CORPUS_DIR) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The value each parameter name gets, with the type the plug-in binds it with.
inline void bindAll(Query& q)
{
    const double today = std::floor(DateTime::now().days());
    static const std::map<std::string, double> numbers = {
        {"EMPRESA", 1}, {"P_CODIGO_EMPRESA", 1}, {"P_LINHA", 1}, {"P_CONTRATO", 1}, {"P_CAMARA", 101},
        {"P_ALMOXARIFADO", 2}, {"P_ID_TIPO_CONSERVACAO", 1}, {"P_CODIGO_PRODUTO", 0}, {"P_SEQUENCIAL_PRODUTO", 1},
        {"P_TENDAL", 1}, {"P_DESOSSA", 1}, {"P_MIUDO", 1}, {"P_SUBPRODUTO", 1}, {"FILTRA_DATA_BASE", 0},
        {"FILTRA_SIF", 0}, {"FILTRA_PROD_BLOQ", 0}, {"P_DIA_ESTOQUE_INI", 0}, {"P_DIA_ESTOQUE_FIM", 9999},
        {"TIPO_RELATORIO", 0}, {"ID_TIPO_CONSERVACAO", 0}, {"CODIGO_PRODUTO", 1007}, {"CODIGO_EMPRESA", 1},
        {"CODIGO_CAMARA", 101}, {"CODIGO_ENDERECO", 3}, {"ID_PRODUTO_MIX", 1}, {"CHAVE", 2},
    };
    static const std::map<std::string, std::string> texts = {
        {"1", "10"}, {"DADOS", "12"}, {"CODIGO_LINHA", "10"}, {"CODIGO_ALMOXARIFADO", "2"},
        {"ID_ENDERECO_ALMOXARIFADO", "5"}, {"P_PESQUISA_CAMARA_RUA", " r1 "}, {"P_PESQUISA_CAMARA_COLUNA", "03"},
        {"P_PESQUISA_CAMARA_NIVEL", "2"}, {"P_PESQUISA_CAMARA_APTO", "01"},
    };
    static const std::map<std::string, double> daysAgo = {
        {"P_DATA_INICIAL", 60}, {"P_DATA_FINAL", 0}, {"DATA_BASE", 0}, {"P_DATA_EMBALAGEM_INI", 60},
        {"P_DATA_EMBALAGEM_FIM", 0},
    };
    for (int i = 0; i < q.params().count(); ++i) {
        Param& p = q.params().at(i);
        const std::string name = upperName(p.name());
        if (auto n = numbers.find(name); n != numbers.end())
            p.setAsFloat(n->second);
        else if (auto t = texts.find(name); t != texts.end())
            p.setAsString(t->second);
        else if (auto d = daysAgo.find(name); d != daysAgo.end())
            p.setAsDate(DateTime(today - d->second));
        else
            ADD_FAILURE() << "no value for parameter " << name;
    }
}

inline bool isQuery(const std::string& sql)
{
    const size_t b = sql.find_first_not_of(" \n");
    return sameName(sql.substr(b, 6), "SELECT");
}

inline const std::vector<std::string> kSummaryBlocks = {
    "P_LINHA", "P_CONTRATO", "SEM_CONTRATO", "P_CAMARA", "P_SEM_CAMARA", "P_DATA", "P_CODIGO_EMPRESA",
    "P_ALMOXARIFADO", "P_LOTE_ABATE", "P_ESPECIE_MOVIMENTO", "P_MIX_PRODUTO", "P_DATA_BASE",
    "P_ID_TIPO_CONSERVACAO", "P_DISPONIVEL_VENDA", "P_ORDER_CODIGO", "P_ORDER_DESCRICAO", "P_DATA_EMBALAGEM"};

inline std::vector<std::string> withBlocks(std::vector<std::string> names, std::vector<std::string> more)
{
    names.insert(names.end(), more.begin(), more.end());
    return names;
}


// A template of the corpus with some of its blocks on.
struct TemplateCase {
    std::string label;
    std::string file;
    std::vector<std::string> blocks;   // every block of the template
    std::vector<std::string> on;       // the blocks switched on
    bool allOff = false;               // every block off: the plain summary, which has rows
};

// Each template with every block off, with every filter block on, and with
// each block on alone (of the ordering blocks only the template's own).
inline std::vector<TemplateCase> templateCases()
{
    struct Template {
        const char* file;
        std::vector<std::string> blocks;
        const char* order;   // the ordering block left on, if any
    };
    const Template templates[] = {
        {"Q_Linha.sql", kSummaryBlocks, "P_ORDER_CODIGO"},
        {"Q_ContratoAna.sql", withBlocks(kSummaryBlocks, {"P_QUEBRA_ENDERECAMENTO"}), nullptr},
        {"Q_CamaraEndereco.sql",
         withBlocks(kSummaryBlocks, {"P_ENDERECO_ALMOXARIFADO", "P_PESQUISA_CAMARA_RUA", "P_PESQUISA_CAMARA_COLUNA",
                                     "P_PESQUISA_CAMARA_NIVEL", "P_PESQUISA_CAMARA_APTO"}),
         nullptr},
    };
    std::vector<TemplateCase> cases;
    for (const Template& t : templates) {
        std::vector<std::string> allOn;
        for (const std::string& block : t.blocks)
            if (block.rfind("P_ORDER_", 0) != 0 || (t.order && block == t.order))
                allOn.push_back(block);
        cases.push_back({std::string(t.file) + " with every block off", t.file, t.blocks, {}, true});
        cases.push_back({std::string(t.file) + " with every filter block on", t.file, t.blocks, allOn});
        for (const std::string& block : allOn)
            cases.push_back({std::string(t.file) + " with " + block, t.file, t.blocks, {block}});
    }
    return cases;
}

} // namespace est03::test
