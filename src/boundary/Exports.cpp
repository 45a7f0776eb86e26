// The plug-in's three exports, with C linkage, and its load and unload. No
// exception crosses into the host: each is reported by the library.
#include <cstdint>

#include "boundary/Library.h"
#include "platform/ui/Guarded.h"

#define EST03_EXPORT extern "C" __attribute__((visibility("default")))

EST03_EXPORT void DBSync(void* /*unused*/, void* handle, void* /*unused*/)
{
    est03::ui::guarded([&] { est03::Library::instance().DBSync(reinterpret_cast<std::uintptr_t>(handle)); });
}

EST03_EXPORT void Ex_F_REstoqueGeral(void* /*unused*/, std::uint8_t modal)
{
    est03::ui::guarded([&] { est03::Library::instance().Ex_F_REstoqueGeral(modal != 0); });
}

EST03_EXPORT void LibExit()
{
    est03::ui::guarded([] { est03::Library::instance().LibExit(); });
}

namespace {

__attribute__((constructor)) void libraryLoaded()
{
    est03::ui::guarded([] { est03::Library::instance().load(); });
}

__attribute__((destructor)) void libraryUnloaded()
{
    est03::ui::guarded([] {
        est03::Library::instance().unload();
        est03::Library::destroy();
    });
}

} // namespace
