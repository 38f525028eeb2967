#pragma once

// A help page of the tests' own in the installed help folder, shown in the help
// window, which becomes the active window.

#include "kit/help/ZRHelpManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QWidget>

// The help viewer showing "overview.html" in front; null when it could not.
inline ZRHelpManager* ZRShowTestHelpPage()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Movra/Help";
    QDir().mkpath(folder);
    QFile page(folder + "/overview.html");
    if (!page.open(QIODevice::WriteOnly))
        return nullptr;
    page.write("<html><head><title>Overview</title></head><body><p>Overview text</p></body></html>");
    page.close();
    ZRHelpManager& help = ZRHelpManager::helpManager();
    if (!help.openPage(QStringLiteral("overview"), QString(), true) || !help.window() || !help.webView())
        return nullptr;
    help.window()->show();
    QApplication::setActiveWindow(help.window());
    return QApplication::activeWindow() == help.window() ? &help : nullptr;
}
