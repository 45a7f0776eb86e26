#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/BackendStatement.h"

namespace est03::db {

class StatementCache;

// A prepared statement lent to one user at a time; it goes back to the cache,
// reset and unbound, when the lease ends.
class StatementLease {
public:
    StatementLease() = default;
    StatementLease(StatementCache* cache, std::string key, std::unique_ptr<BackendStatement> stmt);
    StatementLease(StatementLease&& other) noexcept;
    StatementLease& operator=(StatementLease&& other) noexcept;
    ~StatementLease();

    BackendStatement* operator->() const { return m_stmt.get(); }
    BackendStatement& operator*() const { return *m_stmt; }
    explicit operator bool() const { return m_stmt != nullptr; }
    void release();

private:
    StatementCache* m_cache = nullptr;
    std::string m_key;
    std::unique_ptr<BackendStatement> m_stmt;
};

// Prepared statements kept by their backend text. Detail queries reopen the
// same text once per summary row; preparing it again each time would cost more
// than running it.
class StatementCache {
public:
    using Prepare = std::function<std::unique_ptr<BackendStatement>(const std::string&)>;

    explicit StatementCache(Prepare prepare, std::size_t capacity = 256);
    ~StatementCache();

    StatementLease acquire(const std::string& sql);
    void clear();

private:
    friend class StatementLease;
    void giveBack(const std::string& key, std::unique_ptr<BackendStatement> stmt);

    Prepare m_prepare;
    std::size_t m_capacity;
    std::size_t m_idleCount = 0;
    std::unordered_map<std::string, std::vector<std::unique_ptr<BackendStatement>>> m_idle;
};

} // namespace est03::db
