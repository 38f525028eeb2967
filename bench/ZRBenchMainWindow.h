#pragma once

// The application's controller for the benchmarks that drive windows.

#include "app/ZRMainController.h"
#include "app/ZRMainWindow.h"
#include "platform/gui/ZRInterfaceFile.h"

#include <functional>

// Makes the default controller, lets `configure` set what must be set before the
// interface files load, loads the main menu and the main window, and shows the
// window at 1000 x 700 when the benchmark paints it.
inline ZRMainController& ZRBenchMainController(bool showWindow, const std::function<void()>& configure = {})
{
    ZRMainController& controller = *ZRMainController::makeDefaultController();
    if (configure)
        configure();
    ZRInterfaceFile::loadNibNamed(QStringLiteral("MainMenu"), &controller);
    ZRInterfaceFile::loadNibNamed(QStringLiteral("MainWindow"), &controller);
    if (showWindow) {
        controller.mainWindow()->resize(1000, 700);
        controller.mainWindow()->show();
    }
    return controller;
}
