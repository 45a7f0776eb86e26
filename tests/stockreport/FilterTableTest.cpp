// The filter table checked row by row: every flag sets the members of its
// own row, every header place is taken once, every IN-list key is one the
// queries read and every key they read is filled.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <set>
#include <variant>

#include "StockPlant.h"
#include "stockreport/FilterPanelModel.h"
#include "stockreport/FilterTable.h"
#include "stockreport/StockQueries.h"
#include "support/RecordingMessageService.h"

using namespace est03;
using Row = FilterTable::Row;

namespace {

// A member's value as text, to see whether it changed.
QString valueOf(const FilterState& s, const FilterTable::Member& member)
{
    return std::visit(
        [&s](auto m) -> QString {
            const auto& v = s.*m;
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, QString>)
                return v;
            else if constexpr (std::is_same_v<V, DateTime>)
                return QString::number(v.days());
            else
                return QString::number(static_cast<int>(v));
        },
        member);
}

// The members a row holds: its controls', and its code field's text.
std::vector<FilterTable::Member> membersOf(const Row& row)
{
    std::vector<FilterTable::Member> out;
    for (const FilterTable::Control& c : row.controls)
        out.push_back(c.member);
    if (row.codeField)
        out.push_back(FilterPanelModel::rowOf(*row.codeField).text);
    return out;
}

class FilterTableFlagsTest : public test::StockPlant {
protected:
    void SetUp() override
    {
        StockPlant::SetUp();
        if (IsSkipped())
            return;
        for (const char* sql : {"INSERT INTO KERVA_VEN.PARAMETROS VALUES (1, 10)",
                                "INSERT INTO KERVA_VEN.PARAMETROS VALUES (2, 20)",
                                "BEGIN KERVA.PKG_KERVA.SET_EMPRESA(1); END;"})
            exec(sql);
        messages = test::RecordingMessageService::install();
    }

    void TearDown() override
    {
        ui::MessageService::setInstance(nullptr);
        StockPlant::TearDown();
    }

    std::shared_ptr<test::RecordingMessageService> messages;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, FilterTableFlagsTest,
                         ::testing::Values(test::Backend::Sqlite, test::Backend::Postgres),
                         [](const auto& info) { return std::string(test::backendName(info.param)); });

// Each flag given alone to a panel as it opens changes a member of its own
// row: a flag wired to another row's member, or to none, fails here.
TEST_P(FilterTableFlagsTest, EveryFlagSetsAMemberOfItsOwnRow)
{
    // A value for every flag, other than the panel's default.
    const std::map<std::string, std::string> values = {
        {"--grouping", "3"},        {"--analytic", ""},          {"--addressed", ""},
        {"--order", "name"},        {"--company", "1"},          {"--warehouse", "20"},
        {"--line", "10"},           {"--chamber", "101"},        {"--contract", "7"},
        {"--conservation", "1"},    {"--product", "1001"},       {"--mix", "1"},
        {"--sif", "1234,2468"},     {"--species", "PRD"},        {"--lots", "501"},
        {"--types", "tendal"},      {"--days", "2..40"},         {"--production", "01/11/2026..30/11/2026"},
        {"--packing", "02/11/2026..29/11/2026"},                 {"--base-date", "10/12/2026"},
        {"--blocked", "only"},      {"--available-only", ""},    {"--address", "3"},
        {"--street", "A"},          {"--column", "03"},          {"--level", "2"},
        {"--apartment", "1"},
    };
    size_t flags = 0;
    for (const Row& row : FilterTable::rows())
        for (const FilterTable::Flag& flag : row.flags) {
            ++flags;
            SCOPED_TRACE(flag.name);
            const auto value = values.find(flag.name);
            ASSERT_NE(value, values.end()) << "no test value for the flag";
            FilterState state;
            FilterPanelModel panel(state);
            panel.open();
            const FilterState before = state;
            flag.apply(panel, flag.name, value->second);
            bool changed = false;
            for (const FilterTable::Member& m : membersOf(row))
                changed = changed || valueOf(before, m) != valueOf(state, m);
            EXPECT_TRUE(changed);
        }
    EXPECT_EQ(flags, values.size());
}

// A control named twice, or two controls filling one member, would leave one
// of them unread; a flag named twice would never reach its second row.
TEST(FilterTable, FlagsControlsAndMembersAreTakenOnce)
{
    std::set<std::string> flags, controls;
    std::vector<FilterTable::Member> members;
    for (const Row& row : FilterTable::rows()) {
        for (const FilterTable::Member& m : membersOf(row)) {
            EXPECT_EQ(std::count(members.begin(), members.end(), m), 0) << row.flags.front().name;
            members.push_back(m);
        }
        ASSERT_FALSE(row.flags.empty());
        EXPECT_NE(row.help, nullptr) << row.flags.front().name;
        for (const FilterTable::Flag& f : row.flags)
            EXPECT_TRUE(flags.insert(f.name).second) << f.name;
        for (const FilterTable::Control& c : row.controls)
            EXPECT_TRUE(controls.insert(c.name).second) << c.name;
        if (row.codeField) {
            EXPECT_TRUE(controls.insert(FilterPanelModel::rowOf(*row.codeField).edit).second);
        }
    }
}

// Two header values on one place would print over each other; two sentences
// on one place would be stated in no defined order.
TEST(FilterTable, HeaderPlacesAndSentencePlacesAreTakenOnce)
{
    std::set<std::pair<int, int>> places;
    std::set<int> optionLines, stated;
    std::set<std::string> components;
    for (const Row& row : FilterTable::rows()) {
        if (row.header) {
            EXPECT_TRUE(places.insert({row.header->line, static_cast<int>(row.header->side)}).second)
                << row.header->component;
            EXPECT_TRUE(components.insert(row.header->component).second) << row.header->component;
        }
        if (row.option) {
            EXPECT_TRUE(optionLines.insert(row.option->line).second) << row.option->box;
            EXPECT_TRUE(components.insert(row.option->box).second && components.insert(row.option->text).second);
        }
        if (row.sentence) {
            EXPECT_TRUE(stated.insert(row.stated).second) << row.flags.front().name;
        }
    }
    EXPECT_FALSE(places.empty());
    EXPECT_FALSE(stated.empty());
}

// The keys the table stores lists under are the keys the queries' blocks
// read: a list stored under a key no query reads narrows nothing, and a key
// a query reads that no row fills narrows the report to nothing.
TEST(FilterTable, InListKeysAreTheKeysTheQueriesRead)
{
    std::set<int> read;
    const QRegularExpression key(QStringLiteral("CLAUSULA_IN\\s+WHERE\\s+CHAVE\\s*=\\s*(\\d+)"),
                                 QRegularExpression::CaseInsensitiveOption);
    for (const StockQuery& q : StockQueries::handlers())
        for (const auto& m : key.globalMatch(QString::fromStdString(StockQueries::templateText(q))))
            read.insert(m.captured(1).toInt());
    std::set<int> stored;
    for (const Row* row : FilterTable::inLists())
        EXPECT_TRUE(stored.insert(row->inList->key).second) << row->inList->key;
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(stored, read);
}

// The header's "Restrições:" line states, in the sentences' words, what no
// other value of the header shows, and nothing the header already shows.
TEST(FilterTable, TheRestrictionsLineHoldsWhatTheHeaderShowsNowhereElse)
{
    FilterState f;
    EXPECT_EQ(FilterTable::restrictionsNotShown(f), QString());
    f.edt_empresa = QStringLiteral("1");   // headed by the frame
    f.MemoSIF = QStringLiteral("2468");    // a value of its own
    f.chkMiudos = f.chkSubProduto = false;
    f.grpbxProducaoBloqueada = 1;          // "Não Listar" hides its box
    f.memoLoteAbate = QStringLiteral("501\n502");
    EXPECT_EQ(FilterTable::restrictionsNotShown(f),
              QStringLiteral("Somente os tipos de produto: Tendal, Desossa; Lotes de abate: 501, 502; "
                             "Sem as caixas de produção bloqueada"));
}
