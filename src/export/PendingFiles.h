#pragma once

#include <QByteArray>

namespace est03 {

// The temporary files this process is writing, kept where a signal handler
// can reach them: when SIGTERM, SIGINT or SIGHUP ends the process, the
// handler removes them before the signal's default action, so an
// interrupted run leaves nothing beside its outputs.
class PendingFiles {
public:
    // Notes a file being written; the slot it took, for forget().
    static int add(const QByteArray& path);
    static void forget(int slot);
    // Installs the handler on the three signals (a program does, once).
    static void removeOnSignals();
};

} // namespace est03
