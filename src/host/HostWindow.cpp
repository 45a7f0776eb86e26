/*
 * Builds the main window and its menus and forwards the stock entries to the plug-in loader,
 * passing true for the modal screen and false for the modeless one. The loader is held by
 * reference and must outlive the window.
 */
#include "host/HostWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>

#include "host/PluginLoader.h"

HostWindow::HostWindow(const PluginLoader& plugin, QWidget* parent) : QMainWindow(parent), m_plugin(plugin)
{
    setWindowTitle(QStringLiteral("KERVA"));
    resize(900, 600);
    auto* label = new QLabel(QStringLiteral("KERVA - Produção\n\nEstoque > EST03 - Estoque Físico de Produto Acabado"),
                             this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    QMenu* stock = menuBar()->addMenu(QStringLiteral("&Estoque"));
    stock->addAction(QStringLiteral("EST03 - Estoque Físico de Produto Acabado"), this,
                     [this] { m_plugin.showStockReport(true); });
    stock->addAction(QStringLiteral("EST03 (janela não modal)"), this, [this] { m_plugin.showStockReport(false); });
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    file->addAction(QStringLiteral("Sair"), this, &QWidget::close);
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    // The base class decides first; quit() then ends the event loop even if other windows are
    // open, and an ignored event leaves the host running.
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        QApplication::quit();
}
