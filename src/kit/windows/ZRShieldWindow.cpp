/*
 * Covers a screen or the whole desktop with a black window or with a picture of what was there.
 * The factory methods narrow a view or window down to its screen, turn that into a frame and build
 * the shield; the constructor takes the picture if the shared settings ask for it. Those settings
 * also decide whether a shield appears at once or fades in. Callers own the shield they get,
 * except for the self-destroying kind, which deletes itself on closing.
 */
#include "kit/windows/ZRShieldWindow.h"

#include "foundation/gui/ZRWindowExtensions.h"
#include "kit/windows/ZRAlphaValueAnimationWindowExtensions.h"
#include "kit/windows/ZRShieldWindowSettingsManager.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {

// The smallest rectangle around all screens, gaps included: screens of 1920 by 1080 at x 0 and
// 1280 by 1024 at x 1920 give 3200 by 1080. Without screens it is empty.
QRect entireDesktopFrame()
{
    QRect frame;
    for (const QScreen* screen : QGuiApplication::screens())
        frame = frame.united(screen->geometry());
    return frame;
}

// Any widget will do, since window() climbs to its top-level window; null gives null.
QScreen* screenOfWindow(const QWidget* window)
{
    return window ? window->window()->screen() : nullptr;
}

void showBlack(QWidget* window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::black);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

} // namespace

ZRShieldWindow::ZRShieldWindow(const QRect& frame)
    : ZRAlphaValueAnimationWindow(nullptr,
          Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint | Qt::WindowDoesNotAcceptFocus
              | Qt::BypassWindowManagerHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // This is what shows with screenshots off or when the capture comes back null.
    showBlack(this);
    setLevel(this, ZRScreenSaverWindowLevel - 1);
    setGeometry(frame);
    if (!showsScreenshot())
        return;
    // Taken before the shield is ever shown, so it holds what lies beneath.
    const QImage screenshot = screenshotImageWithFrame(frame);
    if (screenshot.isNull())
        return;
    auto* imageView = new QLabel(this);
    // The pixmap keeps the image's pixel ratio, so it fills the frame at its size in points.
    imageView->setPixmap(QPixmap::fromImage(screenshot));
    imageView->setGeometry(QRect(QPoint(0, 0), frame.size()));
}

void ZRShieldWindow::setFallsBackToEntireDesktop(bool flag)
{
    ZRShieldWindowSettingsManager::defaultManager().setFallsBackToEntireDesktop(flag);
}

bool ZRShieldWindow::fallsBackToEntireDesktop()
{
    return ZRShieldWindowSettingsManager::defaultManager().fallsBackToEntireDesktop();
}

void ZRShieldWindow::setShowsScreenshot(bool flag)
{
    ZRShieldWindowSettingsManager::defaultManager().setShowsScreenshot(flag);
}

bool ZRShieldWindow::showsScreenshot()
{
    return ZRShieldWindowSettingsManager::defaultManager().showsScreenshot();
}

QImage ZRShieldWindow::screenshotImageWithFrame(const QRect& requestedFrame, QRect* resultingFrame)
{
    const QRect frame = requestedFrame.isEmpty() ? entireDesktopFrame() : requestedFrame;
    if (resultingFrame)
        *resultingFrame = frame;
    if (frame.isEmpty())
        return {};

    const QList<QScreen*> screens = QGuiApplication::screens();
    // The sharpest screen the frame touches sets the resolution. A frame of 1000 by 500 points
    // over screens with ratios 1 and 2 gives an image of 2000 by 1000 pixels, which the painter
    // still addresses in points.
    qreal pixelRatio = 1;
    for (const QScreen* screen : screens) {
        if (screen->geometry().intersects(frame))
            pixelRatio = std::max(pixelRatio, screen->devicePixelRatio());
    }
    QImage image(frame.size() * pixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::black);
    bool captured = false;
    QPainter painter(&image);
    for (QScreen* screen : screens) {
        const QRect screenFrame = screen->geometry();
        // In desktop coordinates. If the screen starts at x 1920 and the part at x 2000, the
        // capture below begins at x 80 of that screen.
        const QRect part = frame.intersected(screenFrame);
        if (part.isEmpty())
            continue;
        // Each screen captures in its own coordinates; a platform that refuses
        // (some Wayland compositors) answers nothing, and that part stays black.
        const QPixmap capture = screen->grabWindow(
            0, part.x() - screenFrame.x(), part.y() - screenFrame.y(), part.width(), part.height());
        if (capture.isNull())
            continue;
        // The target is in points and the source in the capture's own pixels, so a capture from a
        // screen with a lower ratio is scaled up to its place.
        painter.drawPixmap(QRectF(part.topLeft() - frame.topLeft(), QSizeF(part.size())), capture,
            QRectF(capture.rect()));
        captured = true;
    }
    // Painting ends before the return, because copying an image that is still being painted on
    // makes a deep copy.
    painter.end();
    return captured ? image : QImage();
}

std::unique_ptr<ZRShieldWindow> ZRShieldWindow::shieldWindowForScreen(QScreen* screen)
{
    QRect frame;
    if (screen)
        frame = screen->geometry();
    else if (fallsBackToEntireDesktop())
        frame = entireDesktopFrame();
    // Empty when there is neither a screen nor the fallback, and also when the desktop has no
    // screens.
    if (frame.isEmpty())
        return nullptr;
    return std::make_unique<ZRShieldWindow>(frame);
}

std::unique_ptr<ZRShieldWindow> ZRShieldWindow::fadeInShieldWindowForScreen(QScreen* screen, bool synchronously)
{
    std::unique_ptr<ZRShieldWindow> shield = shieldWindowForScreen(screen);
    if (!shield)
        return nullptr;
    // A shield showing the screen as it is needs no fade: nothing changes yet.
    if (showsScreenshot())
        orderFrontWithAlpha(shield.get(), 1.0f);
    else
        orderFrontAndFadeInToAlphaValue(shield.get(), 1.0f, synchronously);
    return shield;
}

std::unique_ptr<ZRShieldWindow> ZRShieldWindow::fadeInShieldWindowForWindow(QWidget* window, bool synchronously)
{
    return fadeInShieldWindowForScreen(screenOfWindow(window), synchronously);
}

std::unique_ptr<ZRShieldWindow> ZRShieldWindow::fadeInShieldWindowForView(QWidget* view, bool synchronously)
{
    return fadeInShieldWindowForWindow(view, synchronously);
}

void ZRShieldWindow::fadeInSelfDestroyingShieldWindowForScreen(QScreen* screen)
{
    // The fade-in is synchronous, so the shield is up when this returns and the caller can change
    // what lies beneath within the same event. Ownership is given up here; the delete-on-close
    // attribute takes over, and must not be set on a shield that a unique_ptr still holds.
    ZRShieldWindow* shield = fadeInShieldWindowForScreen(screen, true).release();
    if (!shield)
        return;
    // Once the current event has been handled it fades out, closes and goes.
    shield->setAttribute(Qt::WA_DeleteOnClose);
    // With the shield as context, the timer is dropped if the shield is destroyed first.
    QTimer::singleShot(0, shield, [shield] { vanishAndClose(shield); });
}

void ZRShieldWindow::fadeInSelfDestroyingShieldWindowForWindow(QWidget* window)
{
    fadeInSelfDestroyingShieldWindowForScreen(screenOfWindow(window));
}

void ZRShieldWindow::fadeInSelfDestroyingShieldWindowForView(QWidget* view)
{
    fadeInSelfDestroyingShieldWindowForWindow(view);
}
