#pragma once

// The statements the plug-in sends, as the corpus files hold them, and the
// values their parameters get: shared by the acceptance test and the
// comparison of the two backends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/db/NameCompare.h"
#include "platform/db/Query.h"
#include "platform/variant/DateTime.h"
#include "stockreport/StockQueries.h"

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
        {"P_QUEBRA_SIF", 0}, {"AGRUPA_SIF", 0}, {"AGRUPA_VALIDADE", 0}, {"P_LINHA_ABATE", 1}, {"P_NOMENCLATURA", 10},
    };
    static const std::map<std::string, std::string> texts = {
        {"1", "10"}, {"DADOS", "12"}, {"CODIGO_LINHA", "10"}, {"CODIGO_ALMOXARIFADO", "2"},
        {"ID_ENDERECO_ALMOXARIFADO", "5"}, {"P_PESQUISA_CAMARA_RUA", " r1 "}, {"P_PESQUISA_CAMARA_COLUNA", "03"},
        {"P_PESQUISA_CAMARA_NIVEL", "2"}, {"P_PESQUISA_CAMARA_APTO", "01"}, {"P_CODIGO_SIF", "1234"},
        {"P_RASTREABILIDADE", "A1"}, {"P_ETIQUETA_LOTE", "1"},
    };
    static const std::map<std::string, double> daysAgo = {
        {"P_DATA_INICIAL", 60}, {"P_DATA_FINAL", 0}, {"DATA_BASE", 0}, {"P_DATA_EMBALAGEM_INI", 60},
        {"P_DATA_EMBALAGEM_FIM", 0}, {"P_DATA", 3}, {"P_DIA_EMBALAGEM", 3}, {"P_DIA_VALIDADE", -42},
        {"P_DATA_VALIDADE", -42},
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

// The blocks a template carries, in the order they first appear.
inline std::vector<std::string> blocksOf(const std::string& text)
{
    std::vector<std::string> names;
    for (size_t at = text.find("/*"); at != std::string::npos; at = text.find("/*", at + 2)) {
        const size_t end = text.find("(I)*/", at);
        if (end == std::string::npos || text.find("*/", at) < end)
            continue;
        const std::string name = text.substr(at + 2, end - at - 2);
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

// A stock report template with some of its blocks on.
struct TemplateCase {
    std::string label;
    std::string text;
    std::vector<std::string> blocks;   // every block of the template
    std::vector<std::string> on;       // the blocks switched on
    bool allOff = false;               // every block off on a summary: the plain statement, which has rows
};

// The stock report's queries by name: one test each, so they run side by side.
inline std::vector<std::string> templateNames()
{
    std::vector<std::string> names;
    for (const StockQuery& q : StockQueries::handlers())
        names.push_back(q.name);
    return names;
}

// A template with every block off, with every filter block on, and with each
// block on alone (of the ordering blocks only the plain code ordering).
inline std::vector<TemplateCase> templateCases(const std::string& name)
{
    const StockQuery& q = StockQueries::find(name);
    const std::string text = StockQueries::templateText(q);
    const std::vector<std::string> blocks = blocksOf(text);
    std::vector<std::string> allOn;
    for (const std::string& block : blocks)
        if (block.rfind("P_ORDER_", 0) != 0 || block == "P_ORDER_CODIGO")
            allOn.push_back(block);
    std::vector<TemplateCase> cases;
    cases.push_back({name + " with every block off", text, blocks, {}, !q.isDetail()});
    cases.push_back({name + " with every filter block on", text, blocks, allOn});
    for (const std::string& block : allOn)
        cases.push_back({name + " with " + block, text, blocks, {block}});
    return cases;
}

} // namespace est03::test
