#pragma once

#include <QMainWindow>

class PluginLoader;

// The host program's main window: "KERVA", with the EST03 screen in its menu.
class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HostWindow(const PluginLoader& plugin, QWidget* parent = nullptr);

private:
    const PluginLoader& m_plugin;
};
