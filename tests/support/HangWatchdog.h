#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace est03::test {

// Guards a step that runs a modal loop: if the step has not ended within the
// limit, the loop never will, and the test program stops at once with a
// message naming the step (rather than at the test runner's time limit).
class HangWatchdog {
public:
    HangWatchdog(std::string step, std::chrono::seconds limit) : m_step(std::move(step))
    {
        m_thread = std::thread([this, limit] {
            std::unique_lock lock(m_mutex);
            if (!m_ended.wait_for(lock, limit, [this] { return m_done; })) {
                std::fprintf(stderr, "HANG: %s has not returned after %lld s\n", m_step.c_str(),
                             static_cast<long long>(limit.count()));
                std::fflush(stderr);
                std::_Exit(3);
            }
        });
    }

    ~HangWatchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_ended.notify_one();
        m_thread.join();
    }

    HangWatchdog(const HangWatchdog&) = delete;
    HangWatchdog& operator=(const HangWatchdog&) = delete;

private:
    std::string m_step;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace est03::test
