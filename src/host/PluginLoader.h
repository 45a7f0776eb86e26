#pragma once

#include <cstdint>
#include <string>

// The host's side of the plug-in boundary: loads the library, finds its three
// exports and calls them as the host program does.
class PluginLoader {
public:
    explicit PluginLoader(const std::string& path);   // throws std::runtime_error
    ~PluginLoader();
    PluginLoader(const PluginLoader&) = delete;
    PluginLoader& operator=(const PluginLoader&) = delete;

    void dbSync(void* handle) const;
    void showStockReport(bool modal) const;
    void libExit() const;
    void unload();

private:
    void* m_library = nullptr;
    void (*m_dbSync)(void*, void*, void*) = nullptr;
    void (*m_stockReport)(void*, std::uint8_t) = nullptr;
    void (*m_libExit)() = nullptr;
};
