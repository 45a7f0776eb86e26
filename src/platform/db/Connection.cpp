/*
 * Translates host statements and remembers the results, so a repeated statement skips the
 * front-end. Prepared statements come from a separate cache that calls the backend on demand,
 * which is why the backend must outlive it.
 */
#include "platform/db/Connection.h"

#include "platform/db/NameCompare.h"

namespace est03::db {

namespace {
constexpr std::size_t kMaxTranslations = 4096;
}

Connection::Connection(std::unique_ptr<BackendConnection> backend, std::shared_ptr<const SqlFrontEnd> frontEnd,
                       ConnectionParams params)
    : m_backend(std::move(backend)),
      m_frontEnd(std::move(frontEnd)),
      m_params(std::move(params)),
      m_statements([this](const std::string& sql) { return m_backend->prepare(sql); })
{
    const std::optional<std::string> switches = m_params.value("SWITCHES");
    m_switchesBound = switches && sameName(*switches, "BOUND");
}

Connection::~Connection()
{
    // Statements belong to the backend connection and must go first.
    m_statements.clear();
}

const TranslatedStatement& Connection::translate(const StatementText& statement)
{
    // For text S with parameter types Real and Integer the key is S, a NUL and "12". A switch
    // value 5 then adds \x01 and "5", and a null one adds \x02, so the values 1, 23 and 12, 3 give
    // different keys.
    std::string key(statement.sql);
    key += '\0';
    for (ParamType t : statement.paramTypes)
        key += static_cast<char>('0' + static_cast<int>(t));
    if (statement.switchValues)
        for (const std::optional<long long>& v : *statement.switchValues)
            key += v ? '\x01' + std::to_string(*v) : std::string("\x02");
    auto it = m_translations.find(key);
    if (it != m_translations.end())
        return it->second;
    TranslatedStatement t = m_frontEnd->translate(statement);
    // Clearing ends every reference handed out earlier, so a caller must not keep one across a
    // later translate.
    if (m_translations.size() >= kMaxTranslations)
        m_translations.clear();
    return m_translations.emplace(std::move(key), std::move(t)).first->second;
}

void Connection::executeScript(const std::string& backendSql)
{
    m_backend->executeScript(backendSql);
}

} // namespace est03::db
