/*
 * Picks the screen for a window; the result is null when the application has no screens at all.
 */
#include "foundation/gui/ZRScreenExtensions.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QScreen* screenForWindow(const QWidget* window)
{
    if (window) {
        if (QScreen* screen = window->screen())
            return screen;
    }
    const auto screens = QGuiApplication::screens();
    return screens.isEmpty() ? nullptr : screens.first();
}
