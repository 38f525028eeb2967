#pragma once

#include "kit/windows/ZRAlphaValueAnimationWindow.h"

#include <QImage>
#include <QRect>

#include <memory>

class QScreen;

// A black, borderless window over one screen (or, when asked, the whole desktop)
// just below the screen saver's level. It hides the other screens while a movie is
// presented and masks changes of the player's layout: with screenshots on, a new
// shield shows a picture of what was on screen beneath it, so that a shield shown
// at once and then faded out turns an abrupt change into a cross-fade. Shields
// fade in steps of 0.1 and never become the active window.
class ZRShieldWindow : public ZRAlphaValueAnimationWindow {
    Q_OBJECT
public:
    // A shield over the frame (screen coordinates), not yet shown; with screenshots
    // on, it holds the picture of the frame taken now.
    explicit ZRShieldWindow(const QRect& frame);

    static void setFallsBackToEntireDesktop(bool flag);
    static bool fallsBackToEntireDesktop();
    static void setShowsScreenshot(bool flag);
    static bool showsScreenshot();

    // A picture of what the screens show within the frame (all screens for an
    // empty frame), the size of the frame in points; the frame used goes to
    // `resultingFrame`. Parts the platform refuses to capture stay black; null
    // when it captures nothing at all.
    static QImage screenshotImageWithFrame(const QRect& frame, QRect* resultingFrame = nullptr);

    // A shield over the screen; without a screen, over all screens when the
    // fallback is on, else none.
    static std::unique_ptr<ZRShieldWindow> shieldWindowForScreen(QScreen* screen);
    // Shows a shield over the screen: at once with screenshots on, else fading in.
    static std::unique_ptr<ZRShieldWindow> fadeInShieldWindowForScreen(QScreen* screen, bool synchronously);
    // The same over the screen of the window, or of the view's window.
    static std::unique_ptr<ZRShieldWindow> fadeInShieldWindowForWindow(QWidget* window, bool synchronously);
    static std::unique_ptr<ZRShieldWindow> fadeInShieldWindowForView(QWidget* view, bool synchronously);
    // Shows a shield (synchronously) that fades out and destroys itself as soon as
    // the current event has been handled; nobody needs to hold it.
    static void fadeInSelfDestroyingShieldWindowForScreen(QScreen* screen);
    static void fadeInSelfDestroyingShieldWindowForWindow(QWidget* window);
    static void fadeInSelfDestroyingShieldWindowForView(QWidget* view);

    float alphaValueAnimationQuantum() const override { return 0.1f; }
};
