// libFuzzer target: any bytes through the lexer, parser, analyzer and SQLite
// emitter. A statement may be refused with a DatabaseError; anything else (a
// crash, a hang, another exception, a sanitizer report) is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/db/DatabaseError.h"
#include "platform/db/oracle/Analyzer.h"
#include "platform/db/oracle/Parser.h"
#include "platform/db/oracle/PostgresEmitter.h"
#include "platform/db/oracle/SqliteEmitter.h"

using namespace est03::db;
using namespace est03::db::oracle;

namespace {

// Every table exists with the same four columns; two package functions exist.
class AnyCatalog : public Catalog {
public:
    const CatalogTable* table(const std::vector<std::string>& name) override
    {
        m_table.backendName = dottedName(name);
        m_table.columns = {{"ID", SqlType::Number}, {"A", SqlType::Number}, {"B", SqlType::Text},
                           {"C", SqlType::Date}};
        return &m_table;
    }
    const CatalogFunction* function(const std::vector<std::string>& name) override
    {
        if (name.size() >= 2)
            return &m_function;
        return nullptr;
    }

private:
    CatalogTable m_table;
    CatalogFunction m_function{"PKG__F", SqlType::Number};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        std::unique_ptr<Statement> stmt = parseSql(text);
        AnyCatalog catalog;
        Analyzer(catalog, {SqlType::Number, SqlType::Text, SqlType::Date, SqlType::Unknown}).analyze(*stmt);
        const std::vector<std::string> names = {"A", "B", "C", "D"};
        const std::vector<ParamType> types = {ParamType::Real, ParamType::Text, ParamType::Date, ParamType::Unknown};
        (void)SqliteEmitter(names, types).emit(*stmt);
        (void)PostgresEmitter(names, types).emit(*stmt);
    } catch (const DatabaseError&) {
    }
    return 0;
}
