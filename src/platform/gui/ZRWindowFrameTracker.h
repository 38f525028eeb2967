#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QTimer>

#include <functional>

class QWidget;

// Follows a top-level window's frame as the user and the application change it,
// and gives the window a zoom button.
//
// The user's changes: the window system reports them as spontaneous events, but it
// also confirms the sizes the application set, and a confirmation may come late,
// after a newer size of ours. So a resize is the user's when it is spontaneous and
// is no size of ours coming back; nor is the window system's maximize one.
//
// The zoom button is the desktop's maximize (the title bar's button or a double
// click on it, the window manager's key). The window stays un-maximized: it takes
// the standard frame its delegate gives, and a second zoom puts it back at the
// frame it had before (the user frame). A window whose frame changed after the
// zoom zooms again from its new frame.
//
// Frames here are outer frames, title bar and borders included, as the screen's
// available area counts them.
class ZRWindowFrameTracker : public QObject {
    Q_OBJECT
public:
    // The frame the window zooms to, given the default one (the available area of
    // the window's screen).
    using StandardFrame = std::function<QRect(const QRect& defaultFrame)>;

    // Watches the window from now on (the tracker is the window's child) and offers
    // the window manager its maximize button.
    ZRWindowFrameTracker(QWidget* window, StandardFrame standardFrame);

    // Whether the window's latest resize event, the one being delivered, is the
    // user's. Asked from the window's resize handling.
    bool isUserResize() const { return m_isUserResize; }
    // Zooms as the zoom button does: to the standard frame, or back to the user
    // frame when the window still has the frame of its last zoom.
    void zoom();
    bool isZoomed() const { return m_zoomedFrame.isValid() && m_frame == m_zoomedFrame; }
    // The frame a zoomed window returns to.
    QRect userFrame() const { return m_userFrame; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // Maximized as the widget or its platform window counts it.
    bool isMaximized() const;
    void unmaximize();
    void noteResize(bool spontaneous);
    void noteFrame(bool spontaneous, bool resized);
    // Remembers a size of ours; answers whether a size from the window system is
    // one of ours coming back (and forgets it).
    void rememberOwnSize(const QSize& size);
    bool isOwnSizeComingBack(const QSize& size);
    // Whether the frame (after a resize or a move) is the one the window system
    // gives a maximized window.
    bool isMaximizedFrame(const QRect& frame, bool resized) const;
    // Whether the window system put the window at the frame: maximized, or back at
    // the frame it had before a zoom that is still under way.
    bool isWindowSystemFrame(const QRect& frame, bool resized) const;
    // Takes the frame, un-maximized, and holds to it until the window system
    // confirms it (its own restore of the frame before the maximize may come later).
    void moveTo(const QRect& frame);
    void holdToTarget(bool spontaneous, bool resized);

    QWidget* m_window;
    StandardFrame m_standardFrame;
    bool m_isUserResize = false;
    bool m_zoomQueued = false;
    QSize m_size;
    // Sizes we gave the window ourselves whose confirmation by the window system
    // is still to come.
    QList<QSize> m_ownSizes;
    // The window's frame as the user and we made it (not the window system's
    // maximized frame).
    QRect m_frame;
    QRect m_userFrame;
    // The frame of the last zoom, while the window may still have it.
    QRect m_zoomedFrame;
    // The frame a zoom is taking, until the window system confirms it.
    QRect m_target;
    // The frame the window had before that zoom.
    QRect m_restoredFrame;
    int m_targetRetries = 0;
    QTimer m_targetTimeout;
};
