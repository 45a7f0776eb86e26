/*
 * Fills a plant database inside one transaction. Rows go in from the general to the particular:
 * companies and warehouses, chambers and addresses, products and orders, slaughter and production
 * days, and last the stock items, which draw on the earlier ones. Inserter hides the differences
 * between the two backends and between date and number columns, while lists and maps in memory
 * keep the ids that later rows refer to. Random values come from one seeded generator, so the
 * order of the draws is part of the result: adding or moving one changes what follows it.
 */
#include "hostdb/DemoPlant.h"

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/BackendConnection.h"
#include "platform/db/Catalog.h"
#include "platform/variant/DateTime.h"

namespace est03::hostdb {

namespace {

using db::DatabaseError;

// A prepared INSERT fed with values in column order, on either backend. Day
// numbers go into date columns as dates, to the second.
class Inserter {
public:
    // The table comes as SCHEMA.TABLE. PostgreSQL gets it split, "KERVA_MAT"."CAMARA" with $1, $2;
    // the other backend gets one quoted name holding the dot, "KERVA_MAT.CAMARA" with ?1, ?2. The
    // INSERT names no columns, so values must be given in the table's own column order.
    Inserter(db::Connection& connection, const std::string& table, int columns)
    {
        const bool postgres = connection.dialect() == "postgres";
        const size_t dot = table.find('.');
        std::string sql = "INSERT INTO "
            + (postgres ? "\"" + table.substr(0, dot) + "\".\"" + table.substr(dot + 1) + "\"" : "\"" + table + "\"")
            + " VALUES (";
        for (int i = 1; i <= columns; ++i)
            sql += (i > 1 ? ", " : "") + std::string(postgres ? "$" : "?") + std::to_string(i);
        m_stmt = connection.backend().prepare(sql + ")");
        // The catalog tells which columns hold dates, so that callers can pass day numbers through
        // num() without knowing the column's type.
        const db::CatalogTable* info =
            connection.backend().catalog().table({table.substr(0, dot), table.substr(dot + 1)});
        if (!info)
            throw DatabaseError("demo data: no table " + table);
        for (const auto& c : info->columns)
            m_dates.push_back(c.type == db::SqlType::Date);
    }

    // In a date column the day number is rounded to a whole second: 0.500003 days is 43200.26
    // seconds, which becomes 43200 and so exactly 0.5.
    Inserter& num(double v)
    {
        // The host's dates hold whole seconds.
        return isDate() ? bind(Variant::date(DateTime(std::round(v * 86400.0) / 86400.0)), db::ParamType::DateTime)
                        : bind(Variant::real(v), db::ParamType::Real);
    }
    // In a date column a whole number takes the path through double and becomes midnight of that
    // day.
    Inserter& num(long long v) { return isDate() ? num(double(v)) : bind(Variant::int64(v), db::ParamType::Integer); }
    // Needed because a plain int converts equally well to double and to long long, so num(1) would
    // be ambiguous without it.
    Inserter& num(int v) { return num(static_cast<long long>(v)); }
    Inserter& text(const std::string& v) { return bind(Variant::string(v), db::ParamType::Text); }
    Inserter& blob(const std::vector<unsigned char>& v)
    {
        // The bytes travel in a string, which keeps zero bytes because its length is counted; the
        // parameter type marks them as binary.
        return bind(Variant::string(std::string(v.begin(), v.end())), db::ParamType::Blob);
    }
    Inserter& null() { return bind(Variant::null(), db::ParamType::Unknown); }
    // The value is computed by the caller even when it is not present, so a random draw passed as
    // v is consumed either way.
    template <typename T>
    Inserter& numOrNull(bool present, T v) { return present ? num(v) : null(); }
    // Stepping to the end executes the INSERT. The reset, the cleared bindings and the column
    // count of 0 then make the statement ready for the next row, so a row may be built over
    // several statements as long as it ends here.
    void row()
    {
        while (m_stmt->step()) {
        }
        m_stmt->reset();
        m_stmt->clearBindings();
        m_col = 0;
    }

private:
    // Asks about the column to be bound next: m_col counts the values already bound, so after two
    // of them it is 2, the zero-based index of the third column.
    bool isDate() const { return static_cast<size_t>(m_col) < m_dates.size() && m_dates[size_t(m_col)]; }
    Inserter& bind(const Variant& v, db::ParamType type)
    {
        // Parameters are numbered from 1, so the count is raised before it is used.
        m_stmt->bind(++m_col, v, type);
        return *this;
    }

    std::unique_ptr<db::BackendStatement> m_stmt;
    std::vector<bool> m_dates;   // by column
    // Values bound so far in the current row; 0 between rows.
    int m_col = 0;
};

// A small 8x8 24-bit bitmap, the company logo.
std::vector<unsigned char> logoBitmap()
{
    // The pixels follow 54 bytes of headers, 14 for the file and 40 for the image. Bitmap rows
    // must fill a multiple of four bytes; 8 pixels take 24, so no padding is needed, but another
    // width could need it. The size comes to 54 + 24 * 8 = 246.
    const int w = 8, h = 8, row = w * 3, size = 54 + row * h;
    std::vector<unsigned char> b(static_cast<size_t>(size), 0);
    // Writes the lowest byte first, as the format requires: 246 becomes F6 00 00 00.
    auto put32 = [&](int at, int v) {
        for (int i = 0; i < 4; ++i)
            b[static_cast<size_t>(at + i)] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    // One colour plane and, below, 24 bits per pixel. Both are two-byte fields whose high byte is
    // already 0.
    b[26] = 1;
    b[28] = 24;
    put32(34, row * h);
    // The format stores the bottom row first. The two diagonals drawn here look the same upside
    // down, so y needs no reversing.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t p = static_cast<size_t>(54 + y * row + x * 3);
            const bool mark = x == y || x == w - 1 - y;
            b[p] = mark ? 0x20 : 0xF0;       // blue
            b[p + 1] = mark ? 0x20 : 0xF0;   // green
            b[p + 2] = mark ? 0xC0 : 0xF0;   // red
        }
    return b;
}

// What the stock items need to know of a product already written. Its seq is its position in the
// products list plus 1.
struct Product {
    long long seq;
    int line;            // 1..5
    int conservation;    // 1 chilled, 2 frozen, 3 salted
    std::string classification;
};

struct Warehouse {
    int code, company;
    bool active;
    // Chamber ids, running from 1 to 8 without gaps over the whole warehouse list.
    std::vector<int> chambers;
};

// A chamber with the ids of its address rows, from which an item's place is drawn.
struct Chamber {
    int id;
    std::vector<long long> addresses;
};

} // namespace

// Ids are assigned here from fixed starting points, so the tables must be empty. With no items and
// no history the master data, lots and slaughter records are still written. A failure undoes all
// rows and passes the exception on.
void DemoPlant::generate(db::Connection& connection, const DemoOptions& options)
{
    if (options.items < 0)
        throw DatabaseError("The number of items cannot be negative");
    std::mt19937_64 rng(options.seed);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto pick = [&](long long a, long long b) { return std::uniform_int_distribution<long long>(a, b)(rng); };
    // chance(0.08) is true in about 8 calls of 100. Where it stands behind && or in a branch not
    // taken, nothing is drawn.
    auto chance = [&](double p) { return uniform(0, 1) < p; };

    connection.executeScript("BEGIN");
    try {
        Inserter empresa(connection, "KERVA_FIS.EMPRESA", 3);
        empresa.num(1).text("FRIGORÍFICO BOM CORTE LTDA").blob(logoBitmap()).row();
        empresa.num(2).text("frigorífico vale verde s.a.").null().row();
        empresa.num(3).text("Cooperativa Carnes do Sul").null().row();

        Inserter usuario(connection, "KERVA.USUARIO_EMPRESA", 2);
        usuario.text("OPERADOR").num(1).row();

        // Code, company, active flag and chambers. Codes run from 1 in list order, and each
        // company has at least one active warehouse.
        const std::vector<Warehouse> warehouses = {
            {1, 1, true, {}}, {2, 1, true, {1, 2, 3, 4}}, {3, 1, false, {}},
            {4, 2, true, {5, 6}}, {5, 2, true, {}}, {6, 3, true, {7, 8}}, {7, 3, false, {}},
        };
        // Indexed by warehouse code, so entry 0 is only a filler.
        const char* warehouseNames[] = {"", "Expedição Central", "Câmaras Frias", "Depósito Antigo",
                                        "Almoxarifado Vale Verde", "Expedição Vale Verde", "Entreposto Sul",
                                        "Depósito Sul (desativado)"};
        Inserter almox(connection, "KERVA_MAT.ALMOXARIFADO", 4);
        for (const Warehouse& w : warehouses)
            almox.num(w.code).num(w.company).text(warehouseNames[w.code]).num(w.active ? 1 : 0).row();

        Inserter venParam(connection, "KERVA_VEN.PARAMETROS", 2);
        venParam.num(1).num(2).row();
        venParam.num(2).num(4).row();
        venParam.num(3).num(6).row();
        Inserter pcpParam(connection, "KERVA_PCP.PARAMETROS", 3);
        pcpParam.num(1).num(1).text("###.###-##").row();
        pcpParam.num(2).num(0).null().row();
        pcpParam.num(3).num(0).text("##-######").row();

        // Chambers 1, 2 and 5 have structured addresses: street (2), column (2), level (1), apartment (2).
        std::vector<Chamber> chambers;
        // The 16 columns are filled in three steps below: six values, two nulls and eight address
        // positions or nulls.
        Inserter camara(connection, "KERVA_MAT.CAMARA", 16);
        Inserter endereco(connection, "KERVA_MAT.ENDERECO_ALMOXARIFADO", 6);
        long long addressId = 0;
        for (const Warehouse& w : warehouses) {
            for (int id : w.chambers) {
                const bool structured = id == 1 || id == 2 || id == 5;
                char name[40];
                std::snprintf(name, sizeof name, "Câmara Fria %02d", id);
                camara.num(id).num(100 + id).num(id).text(name).num(id == 4 || id == 8 ? 1 : 0).num(w.code);
                camara.null().null();   // the chamber's own position in the address
                // Pairs of start and length into the address text built below. R203102 splits into
                // R2 at 1, 03 at 3, 1 at 5 and 02 at 6, so these numbers and the text's format
                // have to change together.
                if (structured)
                    camara.num(1).num(2).num(3).num(2).num(5).num(1).num(6).num(2);
                else
                    for (int k = 0; k < 8; ++k)
                        camara.null();
                camara.row();
                Chamber ch{id, {}};
                // Counts from 1 again in each chamber, while addressId runs on over all of them.
                long long busca = 0;
                if (structured) {
                    // Gives 3 * 5 * 3 * 2 = 90 addresses for a structured chamber, against 10 for
                    // the others.
                    for (int rua = 1; rua <= 3; ++rua)
                        for (int col = 1; col <= 5; ++col)
                            for (int nivel = 1; nivel <= 3; ++nivel)
                                for (int apto = 1; apto <= 2; ++apto) {
                                    char d[16];
                                    std::snprintf(d, sizeof d, "R%d%02d%d%02d", rua, col, nivel, apto);
                                    endereco.num(++addressId).num(id).num(w.code).num(++busca).text(d).num(1).row();
                                    ch.addresses.push_back(addressId);
                                }
                } else {
                    for (int p = 1; p <= 10; ++p) {
                        char d[16];
                        std::snprintf(d, sizeof d, "Posição %02d", p);
                        endereco.num(++addressId).num(id).num(w.code).num(++busca).text(d).num(1).row();
                        ch.addresses.push_back(addressId);
                    }
                }
                // Chambers are met in the order of their ids, so chamber n lands at index n - 1,
                // which the item loop relies on.
                chambers.push_back(std::move(ch));
            }
        }

        Inserter linha(connection, "KERVA_VEN.LINHA", 3);
        const char* lines[] = {"BOVINOS - CORTES RESFRIADOS", "BOVINOS - CORTES CONGELADOS", "MIÚDOS",
                               "SUB-PRODUTOS", "TENDAL - CARCAÇAS"};
        for (int i = 1; i <= 5; ++i)
            linha.num(i).num(i * 10).text(lines[i - 1]).row();
        Inserter conserv(connection, "KERVA_VEN.TIPO_CONSERVACAO", 2);
        conserv.num(1).text("Resfriado").row();
        conserv.num(2).text("Congelado").row();
        conserv.num(3).text("Salgado").row();

        Inserter familia(connection, "KERVA_MAT.FAMILIA", 2);
        familia.num(1).text("Carnes Bovinas").row();
        familia.num(2).text("Miúdos Bovinos").row();
        familia.num(3).text("Subprodutos").row();
        Inserter grupo(connection, "KERVA_MAT.GRUPO", 3);
        grupo.num(1).num(1).text("Cortes Dianteiros").row();
        grupo.num(1).num(2).text("Cortes Traseiros").row();
        grupo.num(1).num(5).text("Carcaças").row();
        grupo.num(2).num(3).text("Vísceras").row();
        grupo.num(3).num(4).text("Ossos e Sebo").row();

        const char* cuts[] = {"PICANHA", "ALCATRA", "CONTRA FILÉ", "FILÉ MIGNON", "MAMINHA", "FRALDINHA",
                              "COSTELA", "ACÉM", "PALETA", "CUPIM", "MÚSCULO", "PATINHO"};
        const char* offal[] = {"FÍGADO", "CORAÇÃO", "LÍNGUA", "RABADA", "BUCHO"};
        const char* byproducts[] = {"SEBO INDUSTRIAL", "OSSO SERRADO", "FARINHA DE OSSO"};
        const char* carcasses[] = {"MEIA CARCAÇA BOI", "MEIA CARCAÇA VACA", "QUARTO TRASEIRO", "QUARTO DIANTEIRO"};
        std::vector<Product> products;
        Inserter produto(connection, "KERVA_VEN.PRODUTO", 6);
        Inserter material(connection, "KERVA_MAT.MATERIAL", 4);
        // Writes the material and the product that refers to it, then remembers the product. The
        // number comes from the list's size, so the first product gets seq 1, code 1007 and
        // material 5001.
        auto addProduct = [&](const std::string& name, int line, int conservation, const char* cls, int family,
                              int group) {
            const long long seq = static_cast<long long>(products.size()) + 1;
            const std::string code = std::to_string(1000 + seq * 7);
            material.num(5000 + seq).num(family).num(group).text(name).row();
            produto.num(seq).text(code).text(name).num(line).num(conservation).num(5000 + seq).row();
            products.push_back({seq, line, conservation, cls});
        };
        // Each cut gives two products in a row, chilled with an odd seq and frozen with an even
        // one: the first cut has 1 and 2, the last 23 and 24. The mixes below name products by
        // these numbers.
        for (int i = 0; i < 12; ++i) {
            addProduct(std::string(cuts[i]) + " RESFRIADO", 1, 1, "CSO", 1, i < 6 ? 2 : 1);
            addProduct(std::string(cuts[i]) + " CONGELADO", 2, 2, "CSO", 1, i < 6 ? 2 : 1);
        }
        for (const char* o : offal)
            addProduct(std::string(o) + " CONGELADO", 3, 2, "MIU", 2, 3);
        for (const char* b : byproducts)
            addProduct(b, 4, 3, "SUB", 3, 4);
        // These four must stay the last products added, because the item loop takes carcasses from
        // the end of the list.
        for (const char* c : carcasses)
            addProduct(c, 5, 1, "CCO", 1, 5);

        Inserter mix(connection, "KERVA_VEN.PRODUTO_MIX", 2);
        Inserter mixItem(connection, "KERVA_VEN.PRODUTO_MIX_ITEM", 2);
        mix.num(1).text("Mix Churrasco").row();
        // With the numbering above these are chilled cuts: PICANHA, FRALDINHA, COSTELA and CUPIM.
        // The second mix takes the first six cuts frozen, the third the first three of the offal
        // list. Inserting a product earlier would shift them.
        for (long long s : {1, 11, 13, 19})
            mixItem.num(1).num(s).row();
        mix.num(2).text("Mix Exportação Congelados").row();
        for (long long s : {2, 4, 6, 8, 10, 12})
            mixItem.num(2).num(s).row();
        mix.num(3).text("Mix Miúdos").row();
        for (long long s : {25, 26, 27})
            mixItem.num(3).num(s).row();

        Inserter especie(connection, "KERVA_MAT.ESPECIE", 2);
        const std::vector<std::pair<const char*, const char*>> species = {
            {"PRD", "Produção"}, {"TRF", "Transferência"}, {"DEV", "Devolução"}, {"REP", "Reprocesso"}};
        for (const auto& [code, name] : species)
            especie.text(code).text(name).row();

        Inserter destino(connection, "KERVA_PEC.DESTINO_ABATE", 3);
        destino.num(1).text("Mercado Interno").text("DDMMAA-P-S").row();
        destino.num(2).text("Exportação União Europeia").text("AAAAMMDD/S").row();
        destino.num(3).text("Exportação Ásia").null().row();

        Inserter ordem(connection, "KERVA_VEN.ORDEM_VENDA", 5);
        // Order 0 is a real row meaning no contract, so items without an order need another mark
        // than 0.
        ordem.num(0).text("SEM CONTRATO").null().null().num(1).row();
        const char* customers[] = {"SUPERMERCADOS PAULISTA", "CHURRASCARIA GAÚCHA", "DISTRIBUIDORA NORTE",
                                   "ATACADÃO CENTRO-OESTE", "EXPORT TRADING LTD", "RESTAURANTE SABOR MINEIRO"};
        std::map<int, std::vector<long long>> ordersByCompany;
        for (int i = 1; i <= 30; ++i) {
            // Deals the 30 orders out in turn, 10 to each company: order 1 goes to company 2,
            // order 2 to company 3, order 3 to company 1.
            const int company = 1 + (i % 3);
            char ref[24];
            std::snprintf(ref, sizeof ref, "PED-2026-%04d", i * 37);
            ordem.num(i).text(std::string("CONTRATO ") + customers[i % 6] + " " + std::to_string(i)).num(company);
            ordem.text(ref).num(1 + (i % 3)).row();
            ordersByCompany[company].push_back(i);
        }

        Inserter linhaAbate(connection, "KERVA_PEC.LINHA_ABATE", 3);
        const char* slaughterLines[] = {"Linha Boi", "Linha Vaca", "Linha Novilho", "Linha Exportação"};
        for (int i = 1; i <= 4; ++i)
            linhaAbate.num(i).num(i).text(slaughterLines[i - 1]).row();
        Inserter nomenclatura(connection, "KERVA_PEC.NOMENCLATURA_ABATE", 4);
        const char* nomenclatures[] = {"Boi Inteiro", "Vaca Inteira", "Novilho Precoce", "Boi Casado",
                                       "Vaca Descarte", "Novilha"};
        for (int i = 1; i <= 6; ++i)
            nomenclatura.num(i).num(i * 10).text(nomenclatures[i - 1]).num(1 + (i - 1) % 4).row();

        Inserter compra(connection, "KERVA_PEC.ORDEM_COMPRA_GADO", 2);
        for (int c = 1; c <= 3; ++c)
            compra.num(c).num(c).row();

        // Read once, so that all dates are measured from the same moment even if writing takes
        // long. Its whole part, today, is midnight of that day.
        const double now = (options.now ? *options.now : DateTime::now()).days();
        const double today = std::floor(now);
        const int days = 120;
        // The history's days, before the stock's.
        const int historyDays = options.history > 0 ? 5 * 365 : 0;
        const int allDays = days + historyDays;
        Inserter loteAbate(connection, "KERVA_PEC.LOTE_ABATE", 5);
        for (int d = 0; d <= allDays; ++d)
            for (int c = 1; c <= 3; ++c) {
                // One lot for each day and company, numbered so that the id can be computed
                // without a lookup: today's lots are 1 to 3, and day 120 of company 3 is 363. The
                // production tables below use the same formula.
                const long long id = d * 3 + c;
                loteAbate.num(id).num(20000 + id).num(today - d).num(static_cast<long long>(d % 4 + 1)).num(c).row();
            }
        // One record for 40 stock items, 2500 for 100000, but at least 50, so that the draw from 1
        // to this number further down has a valid range.
        const long long carcassRecords = std::max<long long>(50, options.items / 40);
        Inserter registro(connection, "KERVA_PEC.REGISTRO_ABATE", 6);
        for (long long r = 1; r <= carcassRecords; ++r) {
            const int nomA = static_cast<int>(pick(1, 6));
            const bool otherSide = chance(0.2);
            const int lineA = static_cast<int>(pick(1, 4));
            // Draws only from the lots of the stock's own days, ids 1 to 363. About a fifth of the
            // records also fill the second nomenclature and the second line; one flag decides
            // both, so they are present or null together.
            registro.num(r).num(pick(1, (days + 1) * 3)).num(nomA).numOrNull(otherSide, static_cast<int>(pick(1, 6)));
            registro.num(lineA).numOrNull(otherSide, static_cast<int>(pick(1, 4))).row();
        }

        Inserter tabela(connection, "KERVA_PCP.TABELA_PCP", 3);
        for (int d = 0; d <= allDays; ++d)
            for (int c = 1; c <= 3; ++c)
                tabela.num(d * 3 + c).num(today - d).num(c).row();

        Inserter loteSep(connection, "KERVA_PCP.LOTE_SEPARACAO", 3);
        for (int s = 1; s <= 20; ++s)
            loteSep.num(s).num(today - static_cast<double>(s * 5 % days)).num(s % 7 + 1).row();

        // Production items (table of the day x product), created as items use them.
        Inserter item(connection, "KERVA_PCP.ITEM_TABELA_PCP", 6);
        // Ids of the production items written so far, by table and product.
        std::map<std::pair<long long, long long>, long long> items;
        // Returns the production item for a table and product, writing its row on first use. The
        // order is stored from that first use; a later stock item with another order gets the same
        // id and leaves the row as it is.
        auto itemOf = [&](long long table, int company, const Product& p, long long order) {
            const auto key = std::make_pair(table, p.seq);
            auto it = items.find(key);
            if (it != items.end())
                return it->second;
            const long long id = static_cast<long long>(items.size()) + 1;
            char trace[16];
            // Spreads the numbers out and keeps eight digits: table 1 with product 1 gives 7919 +
            // 104729 = 112648, written as 00112648.
            std::snprintf(trace, sizeof trace, "%08lld", (table * 7919 + p.seq * 104729) % 100000000);
            item.num(id).num(table).num(p.seq).num(company).text(trace);
            item.numOrNull(order >= 0, order).row();
            items.emplace(key, id);
            return id;
        };
        Inserter preEtiqueta(connection, "KERVA_PCP.PRE_ETIQUETA", 4);
        long long preLabels = 0;
        Inserter producao(connection, "KERVA_PCP.PRODUCAO_AUTOMATICA", 3);
        Inserter quarteio(connection, "KERVA_PCP.QUARTEIO", 4);
        long long quarterings = 0;

        // Indexed by company, with entry 0 unused.
        const long long sifByCompany[] = {0, 1234, 2468, 3690};
        Inserter lote(connection, "KERVA_PCP.LOTE_ENTRADA", 26);
        const long long total = options.items + options.history;
        long long withoutExit = 0;
        for (long long id = 1; id <= total; ++id) {
            // The stock first, so that a seed gives the same stock with or without history.
            const bool past = id > options.items;
            const Warehouse* w = nullptr;
            // Draws again while the warehouse is inactive, but lets about one in fifty of those
            // draws through, so that inactive warehouses hold a few items too.
            do {
                w = &warehouses[static_cast<size_t>(pick(0, static_cast<long long>(warehouses.size()) - 1))];
            } while (!w->active && !chance(0.02));
            const bool tendalCarcass = chance(0.10);
            // A tenth of the items come from the last four products, the carcasses. The other draw
            // covers the whole list, so it can yield a carcass as well.
            const Product& p = tendalCarcass
                ? products[static_cast<size_t>(pick(static_cast<long long>(products.size()) - 4,
                                                    static_cast<long long>(products.size()) - 1))]
                : products[static_cast<size_t>(pick(0, static_cast<long long>(products.size()) - 1))];
            // Only carcasses from the first draw can become type G. Those get the weight of a
            // whole piece, 95 to 140, and a piece count of 1.
            const bool typeG = tendalCarcass && chance(0.6);
            // Stock is 0 to 120 days old and history 121 to 1945, so the two never share a day.
            // The history range is valid because past items exist only when history was asked for.
            const int ageDays = static_cast<int>(past ? pick(days + 1, allDays) : pick(0, days));
            // Nothing is produced, packed or shipped in the future.
            const double produced = std::min(today - ageDays + uniform(0.2, 0.9), now - uniform(0.002, 0.05));
            // Nine in ten are packed within two hours, the rest half a day to 1.2 days later. As
            // production lies before now, the limit cannot put packing before production.
            const double packed = std::min(produced + (chance(0.9) ? uniform(0.0, 0.08) : uniform(0.5, 1.2)), now);
            const double shelf = p.conservation == 2 ? 365 : (p.conservation == 3 ? 180 : 45);
            // Counted in whole days from the day of production: 365 for frozen, 180 for salted, 45
            // for chilled.
            const double expiry = std::floor(produced) + shelf;
            const bool cancelled = chance(past ? 0.05 : 0.01);
            // Never both shipped and cancelled. A history item that is not cancelled is shipped,
            // so history adds nothing to the current stock.
            bool shipped = !cancelled && (past || chance(0.08));
            double exitDate = 0;
            bool hasExit = shipped || cancelled;
            if (hasExit) {
                exitDate = std::min(now, packed + uniform(0.5, 20));
                // A few recent shipped or cancelled labels lack their exit date.
                if (!past && withoutExit < 5 && ageDays < 60 && chance(0.05)) {
                    hasExit = false;
                    ++withoutExit;
                }
            }
            // 0 stands for no chamber and no address, as their ids start at 1; both become null in
            // the row. An address is drawn only within the chosen chamber, so there is none
            // without a chamber.
            int chamber = 0;
            long long address = 0;
            if (!w->chambers.empty() && chance(0.85)) {
                chamber = w->chambers[static_cast<size_t>(pick(0, static_cast<long long>(w->chambers.size()) - 1))];
                const Chamber& ch = chambers[static_cast<size_t>(chamber - 1)];
                if (chance(0.8))
                    address = ch.addresses[static_cast<size_t>(pick(0, static_cast<long long>(ch.addresses.size()) - 1))];
            }
            const auto& orders = ordersByCompany[w->company];
            // Seven in ten items get an order of their warehouse's company, one in ten gets order
            // 0 and the rest keep -1, which is written as null.
            long long order = -1;
            const double o = uniform(0, 1);
            if (o < 0.7)
                order = orders[static_cast<size_t>(pick(0, static_cast<long long>(orders.size()) - 1))];
            else if (o < 0.8)
                order = 0;
            // The same formula as for the table rows: an item 10 days old of company 2 belongs to
            // table 32, which exists because ages stay within allDays.
            const long long table = ageDays * 3 + w->company;
            // Called before the stock row is begun, so that the production item it refers to is
            // already there.
            const long long itemId = itemOf(table, w->company, p, order);
            const double weight = typeG ? uniform(95, 140) : (p.line == 4 ? uniform(20, 30) : uniform(8, 32));

            // One row of 26 values over the next statements. Their order is the table's column
            // order and their number must match the Inserter's, so a value added or dropped shifts
            // the ones after it.
            lote.num(id).text(typeG ? "G" : "E").text(typeG ? std::string("CCO") : p.classification);
            lote.num(cancelled ? 1 : 0).num(shipped ? 1 : 0);
            lote.num(typeG ? (chance(0.9) ? 1 : 0) : 1).num(typeG ? (chance(0.1) ? 1 : 0) : 0);
            // The weight is kept to three decimals: 12.34567 becomes 12.346.
            lote.num(chance(0.03) ? 1 : 0).num(p.seq).num(std::round(weight * 1000) / 1000);
            lote.num(typeG ? 1LL : pick(1, 12)).num(100000 + id);
            lote.num(produced).num(packed).num(expiry).numOrNull(hasExit, exitDate);
            lote.num(w->code).numOrNull(chamber > 0, chamber).numOrNull(address > 0, address);
            lote.numOrNull(chamber > 0 && chance(0.7), pick(1, 5000));
            lote.numOrNull(order >= 0, order).num(sifByCompany[w->company]);
            // The entries after PRD, at positions 1 to 3, share the remaining tenth.
            lote.text(chance(0.9) ? "PRD" : species[static_cast<size_t>(pick(1, 3))].first);
            lote.num(itemId).num(table).num(pick(1, 6)).row();

            // Links a carcass product that is not type G to one of the slaughter records written
            // above.
            if (p.line == 5 && !typeG && chance(0.7))
                quarteio.num(++quarterings).num(id).num(pick(1, carcassRecords)).num(pick(1, 2)).row();
            // For chilled and frozen cuts, about one in twenty gets a pre-label and a production
            // row that ties it to this item. Both rows use the same number.
            if (p.line <= 2 && chance(0.05)) {
                preEtiqueta.num(++preLabels).num(table).num(p.seq).num(pick(1, 20)).row();
                producao.num(preLabels).num(preLabels).num(id).row();
            }
            // Reports at each 100000 items and at the end: 250000 items give calls at 100000,
            // 200000 and 250000. It runs inside the transaction, so an exception thrown by the
            // callback undoes the generation.
            if (options.progress && (id % 100000 == 0 || id == total))
                options.progress(id, total);
        }
        // Inside the try block, so a failing commit is handled like a failing insert.
        connection.executeScript("COMMIT");
    } catch (...) {
        connection.executeScript("ROLLBACK");
        throw;
    }
    // On the server, vacuum as well: the fresh table's visibility map is set
    // now, not by the server's autovacuum during the first reports read.
    connection.executeScript(connection.dialect() == "postgres" ? "VACUUM ANALYZE" : "ANALYZE");
}

} // namespace est03::hostdb
