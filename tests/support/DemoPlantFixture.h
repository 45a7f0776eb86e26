#pragma once

// A generated plant on SQLite, its sessions in the host's dialect, and the
// message boxes recorded instead of shown.
#include "hostdb/DemoPlant.h"
#include "support/HostDbFixture.h"
#include "support/RecordingMessageService.h"

namespace est03::test {

class DemoPlantFixture : public WithRecordedMessages<HostDbFixture> {
protected:
    DemoPlantFixture(long long items, std::uint64_t seed, long long history = 0)
        : m_items(items), m_seed(seed), m_history(history)
    {
    }

    void prepare(db::Connection& admin) override
    {
        hostdb::DemoOptions options;
        options.items = m_items;
        options.seed = m_seed;
        options.history = m_history;
        hostdb::DemoPlant::generate(admin, options);
    }

private:
    long long m_items;
    std::uint64_t m_seed;
    long long m_history;
};

} // namespace est03::test
