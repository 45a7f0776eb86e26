/*
 * Opens a shared library, resolves its three exports once in the constructor and forwards each
 * call through the stored pointers, which lead into the library and so are usable only until
 * unload() closes it.
 */
#include "host/PluginLoader.h"

#include <dlfcn.h>

#include <stdexcept>

namespace {

template <typename F>
F symbol(void* library, const char* name)
{
    void* p = dlsym(library, name);
    if (!p)
        throw std::runtime_error(std::string("the plug-in has no export ") + name);
    return reinterpret_cast<F>(p);
}

} // namespace

PluginLoader::PluginLoader(const std::string& path)
{
    m_library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library)
        throw std::runtime_error("cannot load the plug-in " + path + ": " + dlerror());
    try {
        m_dbSync = symbol<decltype(m_dbSync)>(m_library, "DBSync");
        m_stockReport = symbol<decltype(m_stockReport)>(m_library, "Ex_F_REstoqueGeral");
        m_libExit = symbol<decltype(m_libExit)>(m_library, "LibExit");
    } catch (...) {
        // A constructor that throws runs no destructor, so the handle is closed here.
        dlclose(m_library);
        throw;
    }
}

PluginLoader::~PluginLoader()
{
    unload();
}

void PluginLoader::dbSync(void* handle) const
{
    m_dbSync(nullptr, handle, nullptr);
}

void PluginLoader::showStockReport(bool modal) const
{
    m_stockReport(nullptr, modal ? 1 : 0);
}

void PluginLoader::libExit() const
{
    m_libExit();
}

void PluginLoader::unload()
{
    if (m_library)
        dlclose(m_library);
    // Cleared so that the destructor, after an explicit unload(), does not close the library
    // twice.
    m_library = nullptr;
}
