#pragma once

#include "kit/windows/ZRAlphaValueAnimationWindow.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

class QMouseEvent;
class ZRMoviePreviewSlider;
class ZRMovieView;

// The one window that floats a position slider over the bottom strip of the hover
// preview that plays now. It fades in over the preview, follows it while the grid
// scrolls, shows the playing position ten times a second and moves the movie when
// the slider is dragged. It never takes the focus nor the mouse: the preview's
// movie view hands its presses, moves and releases on the strip to the slider.
class ZRMoviePreviewSliderWindow : public ZRAlphaValueAnimationWindow {
    Q_OBJECT
public:
    // The view (the group grid) whose scrolling moves the window along.
    static void setScrolledAnchorView(QWidget* view);
    static QWidget* scrolledAnchorView();
    // Shows the window over the movie view's slider strip (only while the
    // application is active and the view's window is the active one).
    static void fadeInForMovieView(ZRMovieView* movieView);
    // The press, the moves and the release of the pointer on the strip, in global
    // coordinates.
    static void mouseDownOnSlider(const QPointF& globalPosition);
    static void mouseDraggedOnSlider(const QPointF& globalPosition);
    static void mouseUpOnSlider(const QPointF& globalPosition);
    // Closes the window when it is shown.
    static void close();
    static void cancelSliderUpdates();
    // The window, once made (tests and the bench look at it); null before.
    static ZRMoviePreviewSliderWindow* sharedWindow();

    ZRMovieView* movieView() const { return m_movieView; }
    ZRMoviePreviewSlider* slider() const { return m_slider; }
    // The window's frame becomes the movie view's strip, in screen coordinates.
    void updateSliderFrame();
    // The slider shows the movie's time as a fraction of its duration (0 without a
    // movie or a duration), then again 0.1 s later until cancelled.
    void updateSlider();
    // The slider's action: the movie goes to the slider's fraction of its duration,
    // truncated toward zero in the duration's time scale.
    void slide();

private:
    explicit ZRMoviePreviewSliderWindow(QWidget* parent);
    void fadeInForMovieViewNow(ZRMovieView* movieView);
    void forwardMouseEvent(QEvent::Type type, const QPointF& globalPosition);
    void closeWindow();

    ZRMoviePreviewSlider* m_slider = nullptr;
    QPointer<ZRMovieView> m_movieView;
    QTimer m_updateTimer;
    bool m_updatingSlider = false;
    bool m_trackingPress = false;
};
