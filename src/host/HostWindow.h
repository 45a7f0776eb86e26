#pragma once

#include <QMainWindow>

class PluginLoader;

// The host program's main window: "KERVA", with the EST03 screen in its menu.
// Closing it ends the host, also while a modeless screen of the plug-in is
// open; the host then finishes the plug-in, which closes its screens.
class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HostWindow(const PluginLoader& plugin, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const PluginLoader& m_plugin;
};
