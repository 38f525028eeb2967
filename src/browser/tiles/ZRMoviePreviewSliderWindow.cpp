/*
 * Keeps one shared slider window, made at the first fade-in and then moved from one movie view to
 * the next. While it is shown, a timer copies the movie's time into the slider, and a slider
 * change made by the user seeks the movie. Pointer events arrive through the static calls in the
 * order press, moves, release, and m_trackingPress ties them together. Closing stops the timer,
 * ends an open drag and lets go of the movie view.
 */
#include "browser/tiles/ZRMoviePreviewSliderWindow.h"

#include "browser/tiles/ZRMoviePreviewSlider.h"
#include "kit/windows/ZRAlphaValueAnimationWindowExtensions.h"
#include "playback/ZRMovie.h"
#include "playback/ZRMovieView.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>

namespace {
QPointer<QWidget>& anchorView()
{
    static QPointer<QWidget> view;
    return view;
}

// The window is a child of the movie view's window and can be deleted with it. The QPointer then
// reads null, and the next fade-in makes a new window.
QPointer<ZRMoviePreviewSliderWindow>& windowPointer()
{
    static QPointer<ZRMoviePreviewSliderWindow> window;
    return window;
}

void followScrolling(ZRMoviePreviewSliderWindow* window, QWidget* view)
{
    auto* scrollArea = qobject_cast<QAbstractScrollArea*>(view);
    if (!window || !scrollArea)
        return;
    // The unique connection lets this run again for the same view without moving the window twice
    // per scroll step.
    for (QScrollBar* bar : { scrollArea->verticalScrollBar(), scrollArea->horizontalScrollBar() })
        QObject::connect(bar, &QScrollBar::valueChanged, window, &ZRMoviePreviewSliderWindow::updateSliderFrame,
            Qt::UniqueConnection);
}

bool isActiveFor(const ZRMovieView* movieView)
{
    return movieView && QGuiApplication::applicationState() == Qt::ApplicationActive && movieView->window()
        && movieView->window()->isActiveWindow();
}
} // namespace

// A tool-tip window: it floats over its parent without a frame and is never
// activated, so the grid's window stays the active one under it.
ZRMoviePreviewSliderWindow::ZRMoviePreviewSliderWindow(QWidget* parent)
    : ZRAlphaValueAnimationWindow(parent,
          Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowOpacity(0.0);
    m_slider = new ZRMoviePreviewSlider(this);
    m_slider->setRange(0, ZRMoviePreviewSlider::resolution());
    // valueChanged also fires when updateSlider sets the value. Without the flag, each timer tick
    // would seek the movie to the position just read from it.
    connect(m_slider, &QSlider::valueChanged, this, [this] {
        if (!m_updatingSlider)
            slide();
    });
    m_updateTimer.setInterval(100);
    connect(&m_updateTimer, &QTimer::timeout, this, &ZRMoviePreviewSliderWindow::updateSlider);
}

void ZRMoviePreviewSliderWindow::setScrolledAnchorView(QWidget* view)
{
    anchorView() = view;
    followScrolling(windowPointer(), view);
}

QWidget* ZRMoviePreviewSliderWindow::scrolledAnchorView() { return anchorView(); }

ZRMoviePreviewSliderWindow* ZRMoviePreviewSliderWindow::sharedWindow() { return windowPointer(); }

void ZRMoviePreviewSliderWindow::fadeInForMovieView(ZRMovieView* movieView)
{
    // Stops the polling for the previous view first, so it stays off if the fade-in is refused
    // further down.
    cancelSliderUpdates();
    if (!movieView)
        return;
    if (!windowPointer()) {
        windowPointer() = new ZRMoviePreviewSliderWindow(movieView->window());
        followScrolling(windowPointer(), anchorView());
    }
    windowPointer()->fadeInForMovieViewNow(movieView);
}

void ZRMoviePreviewSliderWindow::fadeInForMovieViewNow(ZRMovieView* movieView)
{
    if (!isActiveFor(movieView)) {
        m_movieView = nullptr;
        return;
    }
    // Drops the link to the previous view, whose later destruction would otherwise close the
    // window while it serves the new one.
    if (m_movieView)
        disconnect(m_movieView, nullptr, this, nullptr);
    m_movieView = movieView;
    // A tile that drops its view takes the window down with it.
    connect(movieView, &QObject::destroyed, this, &ZRMoviePreviewSliderWindow::closeWindow);
    // setParent without flags would turn the window into a plain child widget, so the flags are
    // read first and passed along. It also hides the window, which is why the isHidden test comes
    // after it.
    if (parentWidget() != movieView->window()) {
        const Qt::WindowFlags flags = windowFlags();
        setParent(movieView->window(), flags);
    }
    updateSliderFrame();
    updateSlider();
    m_updateTimer.start();
    if (isHidden())
        orderFrontWithAlpha(this, 0.0f);
    raise();
    appearRegardless(this, true, true, 1.0f, false);
}

void ZRMoviePreviewSliderWindow::updateSliderFrame()
{
    if (!m_movieView)
        return;
    const QRect strip = m_movieView->previewSliderFrame();
    const QPoint origin = m_movieView->mapToGlobal(strip.topLeft());
    setGeometry(QRect(origin, strip.size()));
    m_slider->setGeometry(0, 0, strip.width(), strip.height());
    update();
}

void ZRMoviePreviewSliderWindow::updateSlider()
{
    const std::shared_ptr<ZRMovie> movie = m_movieView ? m_movieView->movie() : nullptr;
    double fraction = 0;
    if (movie) {
        // Both times must share a scale before they are divided. A current time of 2500 at scale
        // 1000 becomes 1500 at scale 600; with a duration of 6000 at scale 600 the fraction is
        // 0.25 and the slider stands at 250000.
        const ZRMovieTime duration = movie->duration();
        const ZRMovieTime current = movie->currentTime();
        // A movie without a known duration stays at the start.
        if (duration.timeValue > 0 && duration.timeScale > 0)
            fraction = current.convertedToScale(duration.timeScale).timeValue / double(duration.timeValue);
    }
    m_updatingSlider = true;
    m_slider->setValue(int(std::lround(std::clamp(fraction, 0.0, 1.0) * ZRMoviePreviewSlider::resolution())));
    m_updatingSlider = false;
}

void ZRMoviePreviewSliderWindow::slide()
{
    const std::shared_ptr<ZRMovie> movie = m_movieView ? m_movieView->movie() : nullptr;
    if (!movie)
        return;
    const ZRMovieTime duration = movie->duration();
    // With a duration of 6000, a slider value of 333333 gives 1999.998, which is cut to 1999.
    const double fraction = double(m_slider->value()) / ZRMoviePreviewSlider::resolution();
    movie->setCurrentTime(ZRMovieTime::make(qint64(std::trunc(fraction * double(duration.timeValue))), duration.timeScale));
}

void ZRMoviePreviewSliderWindow::forwardMouseEvent(QEvent::Type type, const QPointF& globalPosition)
{
    // The window is transparent for input, so the slider sees only these made-up events. As in
    // Qt's own events, a move names no button but has the left one held, and a release names the
    // left button with none held.
    const QPointF local = m_slider->mapFromGlobal(globalPosition);
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, globalPosition, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
        buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(m_slider, &event);
}

void ZRMoviePreviewSliderWindow::mouseDownOnSlider(const QPointF& globalPosition)
{
    ZRMoviePreviewSliderWindow* window = windowPointer();
    if (!window || !window->m_movieView || window->isHidden())
        return;
    // The arrow while the slider is dragged, not the tile's pointing hand.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    // Moves and the release are forwarded only after an accepted press. The flag also stands for
    // the one override cursor pushed above, which must be popped exactly once.
    window->m_trackingPress = true;
    window->forwardMouseEvent(QEvent::MouseButtonPress, globalPosition);
}

void ZRMoviePreviewSliderWindow::mouseDraggedOnSlider(const QPointF& globalPosition)
{
    ZRMoviePreviewSliderWindow* window = windowPointer();
    if (window && window->m_trackingPress)
        window->forwardMouseEvent(QEvent::MouseMove, globalPosition);
}

void ZRMoviePreviewSliderWindow::mouseUpOnSlider(const QPointF& globalPosition)
{
    ZRMoviePreviewSliderWindow* window = windowPointer();
    if (!window || !window->m_trackingPress)
        return;
    window->forwardMouseEvent(QEvent::MouseButtonRelease, globalPosition);
    window->m_trackingPress = false;
    QGuiApplication::restoreOverrideCursor();
}

void ZRMoviePreviewSliderWindow::cancelSliderUpdates()
{
    // Only the polling ends here; the window stays as it is.
    if (windowPointer())
        windowPointer()->m_updateTimer.stop();
}

void ZRMoviePreviewSliderWindow::close()
{
    if (windowPointer())
        windowPointer()->closeWindow();
}

void ZRMoviePreviewSliderWindow::closeWindow()
{
    m_updateTimer.stop();
    // A preview can stop in the middle of a drag. The cursor is restored here because the later
    // release finds the flag cleared and returns early.
    if (m_trackingPress) {
        m_trackingPress = false;
        QGuiApplication::restoreOverrideCursor();
    }
    if (m_movieView)
        disconnect(m_movieView, nullptr, this, nullptr);
    m_movieView = nullptr;
    if (isVisible())
        hide();
}
