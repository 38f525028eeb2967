#pragma once
// Saves what the screen shows as a PNG, so that a person can look at a window the
// tests built. It works only on a real display: scripts/screenshot runs a test
// program under Xvfb with MOVRA_SCREENSHOT_DIR set. Elsewhere (the offscreen
// platform of scripts/test) it does nothing and answers false, so a test calls it
// beside its assertions, never instead of them.

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>

inline bool ZRSaveScreenshot(const QString& name, int settleMilliseconds = 300)
{
    const QString folder = qEnvironmentVariable("MOVRA_SCREENSHOT_DIR");
    if (folder.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    // Let the windows map, lay out and paint before the grab.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < settleMilliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    QDir().mkpath(folder);
    return screen->grabWindow(0).save(QDir(folder).filePath(name + QLatin1String(".png")));
}
