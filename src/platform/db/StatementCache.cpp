/*
 * Lends prepared statements and takes them back for reuse. acquire() removes an idle statement of
 * the same text or prepares a new one, and the lease returns it through giveBack(). A lent
 * statement is not in the map, so two users of one text hold separate statements. Leases keep a
 * plain pointer to the cache, which must outlive them.
 */
#include "platform/db/StatementCache.h"

namespace est03::db {

StatementLease::StatementLease(StatementCache* cache, std::string key, std::unique_ptr<BackendStatement> stmt)
    : m_cache(cache), m_key(std::move(key)), m_stmt(std::move(stmt))
{
}

StatementLease::StatementLease(StatementLease&& other) noexcept
    : m_cache(other.m_cache), m_key(std::move(other.m_key)), m_stmt(std::move(other.m_stmt))
{
    other.m_cache = nullptr;
}

StatementLease& StatementLease::operator=(StatementLease&& other) noexcept
{
    if (this != &other) {
        // The statement held so far goes back to its own cache before the members are overwritten.
        release();
        m_cache = other.m_cache;
        m_key = std::move(other.m_key);
        m_stmt = std::move(other.m_stmt);
        other.m_cache = nullptr;
    }
    return *this;
}

StatementLease::~StatementLease()
{
    release();
}

void StatementLease::release()
{
    if (m_stmt && m_cache)
        m_cache->giveBack(m_key, std::move(m_stmt));
    m_stmt.reset();
    m_cache = nullptr;
}

StatementCache::StatementCache(Prepare prepare, std::size_t capacity)
    : m_prepare(std::move(prepare)), m_capacity(capacity)
{
}

StatementCache::~StatementCache()
{
    clear();
}

StatementLease StatementCache::acquire(const std::string& sql)
{
    auto it = m_idle.find(sql);
    if (it != m_idle.end() && !it->second.empty()) {
        auto stmt = std::move(it->second.back());
        it->second.pop_back();
        --m_idleCount;
        return StatementLease(this, sql, std::move(stmt));
    }
    return StatementLease(this, sql, m_prepare(sql));
}

void StatementCache::giveBack(const std::string& key, std::unique_ptr<BackendStatement> stmt)
{
    try {
        stmt->reset();
        stmt->clearBindings();
    } catch (...) {
        return;   // a statement that cannot be reset is not reused
    }
    // At capacity the whole idle set is dropped rather than one entry chosen; statements out on
    // lease are not affected.
    if (m_idleCount >= m_capacity)
        clear();
    m_idle[key].push_back(std::move(stmt));
    ++m_idleCount;
}

void StatementCache::clear()
{
    m_idle.clear();
    m_idleCount = 0;
}

} // namespace est03::db
