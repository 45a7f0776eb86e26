#pragma once

namespace est03 {

// What a stock report query is: a grouping's summary, the chamber-and-address
// summary with its own steps, or a detail list read per summary row (all
// boxes of the row, or only those in a chamber).
enum class StockQueryKind { Summary, ChamberAddress, Analytic, Addressed };

// How one query's BeforeOpen handler departs from the reference handler of its
// kind. A row of the handler table names its departures; one mechanism runs
// them all.
enum StockDeparture : unsigned {
    kAsReference = 0,
    kContractFromPanel = 1u << 0,   // the contract as the summary's step, from edContrato
    kLineFromRow = 1u << 1,         // P_LINHA on with the row's SEQUENCIAL_LINHA when it has one
    kWarehouseFromRow = 1u << 2,    // no line step; P_ALMOXARIFADO on with the row's CODIGO_ALMOXARIFADO
    kDateFromRow = 1u << 3,         // P_DATA always on, the row's DATA_PRODUCAO; no panel period
    kChamberFromRow = 1u << 4,      // P_CAMARA from the row's CODIGO_CAMARA, or P_SEM_CAMARA
    kTraceFromRow = 1u << 5,        // P_RASTREABILIDADE from the row, or SEM_RASTREABILIDADE
    kSifFromRow = 1u << 6,          // P_QUEBRA_SIF by the grouping, P_CODIGO_SIF from the row
    kTendalFlagOnly = 1u << 7,      // of the four product-type flags only P_TENDAL
    kDaysWithDefaults = 1u << 8,    // days in stock 0 and 9999 when the text is no number
    kProdBloqFirst = 1u << 9,       // FILTRA_PROD_BLOQ bound right after the switch-off
    kValidityOrder = 1u << 10,      // ordering by validity for the validity grouping
    kNoAddressSplit = 1u << 11,     // no P_QUEBRA_ENDERECAMENTO ("no step 11")
    // The rest of a row's key, so that a list holds exactly its row's boxes:
    kPackingDayFromRow = 1u << 12,     // P_DIA_EMBALAGEM, the row's packing day
    kValidityFromRow = 1u << 13,       // P_DIA_VALIDADE or SEM_VALIDADE, and P_VALIDADE where the row has one
    kSlaughterLineFromRow = 1u << 14,  // P_LINHA_ABATE, the row's slaughter line code (-1 for none)
    kNomenclatureFromRow = 1u << 15,   // P_NOMENCLATURA, the row's nomenclature code (0 for none)
    kSeparationLotFromRow = 1u << 16,  // P_LOTE_SEPARACAO, the row's separation lot label
};

// One row of the handler table.
struct StockQuery {
    const char* handler;   // the BeforeOpen handler's name, e.g. "Q_DataAnaBeforeOpen"
    const char* name;      // the query, and its template's file name
    StockQueryKind kind;
    const char* summary;   // for a detail: the summary query whose current row it reads
    unsigned departures;

    bool has(StockDeparture d) const { return (departures & d) != 0; }
    bool isDetail() const { return kind == StockQueryKind::Analytic || kind == StockQueryKind::Addressed; }
};

} // namespace est03
