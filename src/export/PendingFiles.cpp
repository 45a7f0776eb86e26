#include "export/PendingFiles.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <limits.h>
#include <stdexcept>
#include <unistd.h>

namespace est03 {

namespace {

// Fixed storage the handler reads without allocating: a slot's path is
// complete before the slot is marked used, and unmarked before it changes.
struct Slot {
    char path[PATH_MAX];
    volatile sig_atomic_t used;
};
constexpr int kSlots = 8;
Slot pending[kSlots];

extern "C" void removePending(int signal)
{
    for (Slot& s : pending)
        if (s.used)
            ::unlink(s.path);
    // The default action now, as if the handler had never been there.
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

int PendingFiles::add(const QByteArray& path)
{
    if (path.size() >= PATH_MAX)
        throw std::runtime_error("path too long: " + path.toStdString());
    for (int i = 0; i < kSlots; ++i)
        if (!pending[i].used) {
            std::memcpy(pending[i].path, path.constData(), static_cast<size_t>(path.size()) + 1);
            std::atomic_signal_fence(std::memory_order_seq_cst);
            pending[i].used = 1;
            return i;
        }
    throw std::runtime_error("more than 8 files written at once");
}

void PendingFiles::forget(int slot)
{
    pending[slot].used = 0;
}

void PendingFiles::removeOnSignals()
{
    struct sigaction action {};
    action.sa_handler = removePending;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&action.sa_mask, signal);
    // A signal the process was started ignoring (nohup) stays ignored.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
}

} // namespace est03
