#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/variant/DateTime.h"

class QApplication;

namespace est03 {

class TF_REstoqueGeral;

// The plug-in's life: what the load creates, what the three exports do, what
// LibExit and the unload release.
class Library {
public:
    enum class State { Unloaded, Loaded, Ended };

    // The one library object: made on first use, destroyed by the library's
    // unload (its ELF destructor runs after the process's static objects are
    // gone, so it is no static object itself).
    static Library& instance();
    static void destroy();

    // The load: uses the host's application object or makes one, creates the
    // shared dialogs and the data module, sets the library's date format.
    void load();
    // The unload: destroys the screens still open and anything LibExit left.
    void unload();

    void DBSync(std::uintptr_t handle);
    void Ex_F_REstoqueGeral(bool modal);
    void LibExit();
    void ExibeTela(TF_REstoqueGeral* screen, bool modal);

    State state() const { return m_state; }
    // The modelessly shown screens still alive.
    int openScreens() const;

    // The clocks ExibeTela compares (the server's and the local one).
    std::function<DateTime()> serverClock;
    std::function<DateTime()> localClock;

private:
    Library();
    void requireLoaded(const char* what) const;

    State m_state = State::Unloaded;
    QApplication* m_ownApplication = nullptr;
    std::vector<QPointer<TF_REstoqueGeral>> m_modeless;
};

} // namespace est03
