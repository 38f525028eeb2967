#include "platform/gui/ZRWindowFrameTracker.h"

#include "platform/gui/ZRAutoresizing.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
// How long a zoom waits at most for the window system to confirm its frame.
constexpr int kTargetTimeoutMilliseconds = 500;
// How often a zoom takes its frame again when the window system puts the window
// elsewhere before confirming it (its restore of the frame before the maximize).
constexpr int kTargetRetries = 2;

QRect availableAreaOf(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
} // namespace

ZRWindowFrameTracker::ZRWindowFrameTracker(QWidget* window, StandardFrame standardFrame)
    : QObject(window)
    , m_window(window)
    , m_standardFrame(std::move(standardFrame))
    , m_size(window->size())
    , m_frame(window->frameGeometry())
{
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    window->installEventFilter(this);
    m_targetTimeout.setSingleShot(true);
    m_targetTimeout.setInterval(kTargetTimeoutMilliseconds);
    connect(&m_targetTimeout, &QTimer::timeout, this, [this] { m_target = QRect(); });
}

bool ZRWindowFrameTracker::eventFilter(QObject* object, QEvent* event)
{
    if (object != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        noteResize(event->spontaneous());
        noteFrame(event->spontaneous(), true);
        holdToTarget(event->spontaneous(), true);
        break;
    case QEvent::Move:
        noteFrame(event->spontaneous(), false);
        holdToTarget(event->spontaneous(), false);
        break;
    case QEvent::Show:
        m_frame = m_window->frameGeometry();
        break;
    case QEvent::WindowStateChange: {
        // Only the window system's maximize is the zoom button; a maximize of
        // ours stays one. The zoom waits for the event to be delivered. (The old
        // state the event names is the platform window's, which may have taken
        // the new one already.)
        if (event->spontaneous() && (m_window->windowState() & Qt::WindowMaximized) && !m_zoomQueued) {
            m_zoomQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_zoomQueued = false;
                if (isMaximized())
                    zoom();
            });
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void ZRWindowFrameTracker::noteResize(bool spontaneous)
{
    m_isUserResize = false;
    // The window's own size counts: an event that comes late may carry an older
    // size than the one the window already took.
    const QSize size = m_window->size();
    if (size == m_size)
        return;
    m_size = size;
    if (!spontaneous)
        rememberOwnSize(size);
    else if (!isOwnSizeComingBack(size))
        m_isUserResize
            = !(m_window->windowState() & Qt::WindowMaximized) && !isWindowSystemFrame(m_window->frameGeometry(), true);
}

void ZRWindowFrameTracker::noteFrame(bool spontaneous, bool resized)
{
    const QRect frame = m_window->frameGeometry();
    if (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    if (spontaneous && isMaximizedFrame(frame, resized))
        return;
    m_frame = frame;
}

void ZRWindowFrameTracker::rememberOwnSize(const QSize& size)
{
    // Sizes never confirmed (the window was hidden) leave in time.
    constexpr qsizetype kRemembered = 8;
    m_ownSizes.append(size);
    if (m_ownSizes.size() > kRemembered)
        m_ownSizes.removeFirst();
}

bool ZRWindowFrameTracker::isOwnSizeComingBack(const QSize& size)
{
    const qsizetype index = m_ownSizes.indexOf(size);
    if (index < 0)
        return false;
    m_ownSizes.remove(0, index + 1);
    return true;
}

bool ZRWindowFrameTracker::isMaximizedFrame(const QRect& frame, bool resized) const
{
    // A resize by its size alone: the window system may report the new size before
    // the move; a move only to the available area's corner (a user's move of a
    // window of that size is the user's).
    const QRect available = availableAreaOf(m_window);
    const bool covers
        = !available.isEmpty() && frame.width() >= available.width() && frame.height() >= available.height();
    return covers && (resized || frame.topLeft() == available.topLeft());
}

bool ZRWindowFrameTracker::isWindowSystemFrame(const QRect& frame, bool resized) const
{
    // By the size too: the window system may report the size before the move.
    return isMaximizedFrame(frame, resized) || (m_target.isValid() && frame.size() == m_restoredFrame.size());
}

bool ZRWindowFrameTracker::isMaximized() const
{
    return (m_window->windowState() & Qt::WindowMaximized)
        || (m_window->windowHandle() && (m_window->windowHandle()->windowStates() & Qt::WindowMaximized));
}

void ZRWindowFrameTracker::unmaximize()
{
    // A frame given to a maximized widget clears the widget's state but not its
    // platform window's; then the platform window is un-maximized itself.
    if (m_window->windowState() & Qt::WindowMaximized)
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMaximized);
    else if (QWindow* handle = m_window->windowHandle(); handle && (handle->windowStates() & Qt::WindowMaximized))
        handle->setWindowStates(handle->windowStates() & ~Qt::WindowMaximized);
}

void ZRWindowFrameTracker::zoom()
{
    // The window stays un-maximized; the delegate sees it as the user left it.
    unmaximize();
    if (isZoomed()) {
        m_zoomedFrame = QRect();
        moveTo(m_userFrame);
        return;
    }
    m_userFrame = m_frame;
    const QRect available = availableAreaOf(m_window);
    moveTo(m_standardFrame ? m_standardFrame(available) : available);
    m_zoomedFrame = m_frame;
}

void ZRWindowFrameTracker::moveTo(const QRect& frame)
{
    m_restoredFrame = m_frame;
    setWindowFrame(m_window, frame);
    m_frame = m_window->frameGeometry();
    m_target = m_frame;
    m_targetRetries = kTargetRetries;
    m_targetTimeout.start();
}

void ZRWindowFrameTracker::holdToTarget(bool spontaneous, bool resized)
{
    if (!spontaneous || !m_target.isValid())
        return;
    const QRect frame = m_window->frameGeometry();
    const bool restored = frame == m_restoredFrame || isMaximizedFrame(frame, resized)
        || (frame.size() == m_restoredFrame.size() && frame.size() != m_target.size());
    if (!restored) {
        // Half of the frame confirmed (the size comes before the move): the rest
        // is to come. Else the frame is confirmed or the user changed it.
        if (frame != m_target && frame.size() == m_target.size())
            return;
        m_target = QRect();
        m_targetTimeout.stop();
        return;
    }
    if (m_targetRetries-- <= 0)
        return;
    // Not from inside the window system's event: the window takes it afterwards.
    const QRect target = m_target;
    QTimer::singleShot(0, this, [this, target] {
        // A maximize meanwhile is the user's next zoom.
        if (m_target == target && !m_zoomQueued && !isMaximized() && m_window->frameGeometry() != target) {
            setWindowFrame(m_window, target);
            m_frame = m_window->frameGeometry();
        }
    });
}
