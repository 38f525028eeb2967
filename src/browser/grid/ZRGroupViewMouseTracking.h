#pragma once

#include "browser/ZRGroupView.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <functional>
#include <memory>

class ZRGroupViewSelectionWindow;

// One mouse gesture in the grid, from the press to the release: a plain click
// selects the clicked item alone (or nothing on the background); dragging draws a
// rubber band that selects what it meets and scrolls the grid while the pointer is
// above or below it; holding the press on a tile for 0.4 s without moving starts
// moving the selection. It holds the clicked proxy, not its tile, which may scroll
// away meanwhile. The gesture ends at the release, or when the release cannot come
// (the window deactivates, a move arrives with no button held).
class ZRGroupViewMouseTracking : public QObject {
    Q_OBJECT
public:
    ZRGroupViewMouseTracking(ZRGroupView& view, ZRGroupView::ProxyPointer clicked, bool keepInitialSelection,
        bool move, const QPointF& start, std::function<void(bool dragged)> completion);
    ~ZRGroupViewMouseTracking() override;

    bool isRunning() const { return m_running; }
    bool dragged() const { return m_dragged; }
    bool isOverlay(const QWidget* window) const;
    // The pointer at this place of the grid's viewport.
    void moveTo(const QPointF& viewportLocation);
    void release();
    // Ends without a release's selection (a new gesture began).
    void finish();

    // The press is held this long before a move starts.
    static constexpr int kMoveDelayMs = 400;
    // The grid scrolls this often while a band's pointer is beyond its edge.
    static constexpr int kScrollIntervalMs = 40;

private:
    void startMove();
    void autoscroll();
    void updateBand();
    void updateOverlay(const QRectF& band);
    void end(bool dragged);

    ZRGroupView& m_view;
    ZRGroupView::ProxyPointer m_clicked;
    bool m_keep;
    QSet<ZRGroupViewItemProxy*> m_keptSelection;
    QSet<ZRGroupViewItemProxy*> m_bandSelection;
    bool m_deselectedOthers = false;
    QPointF m_start;            // in the document
    QPointF m_current;          // in the viewport
    bool m_moveArmed = false;
    bool m_dragged = false;
    bool m_running = true;
    bool m_cursorPushed = false;
    QTimer m_moveTimer;
    QTimer m_scrollTimer;
    std::function<void(bool)> m_completion;
    std::unique_ptr<ZRGroupViewSelectionWindow> m_overlay;
};
