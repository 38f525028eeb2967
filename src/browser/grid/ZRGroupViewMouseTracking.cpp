/*
 * Turns one press in the grid into a click, a rubber band or a move of items. The press may arm
 * m_moveTimer: the first moveTo disarms it and makes the gesture a band, while a timeout before
 * that offers the items to the view's moveItems. The band's start is kept in document coordinates
 * and the pointer in viewport coordinates, so updateBand can follow the pointer while the grid
 * scrolls under it. A release, finish and an accepted move all meet in end, which takes effect
 * once and queues the object's deletion.
 */
#include "browser/grid/ZRGroupViewMouseTracking.h"

#include "browser/tiles/ZRPreviewView.h"
#include "browser/grid/ZRGroupViewSelectionWindow.h"
#include "foundation/ZRUtilities.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "kit/windows/ZRAlphaValueAnimationWindowExtensions.h"

#include <QGuiApplication>
#include <QScrollBar>

#include <algorithm>

namespace {
constexpr double kAutoscrollReach = 20.0; // the grid scrolls to this far beyond its edge
} // namespace

ZRGroupViewMouseTracking::ZRGroupViewMouseTracking(ZRGroupView& view, ZRGroupView::ProxyPointer clicked,
    bool keepInitialSelection, bool move, const QPointF& start, std::function<void(bool dragged)> completion)
    : QObject(&view)
    , m_view(view)
    , m_clicked(std::move(clicked))
    , m_keep(keepInitialSelection)
    , m_start(start)
    , m_current(start - view.documentOffset())
    , m_completion(std::move(completion))
{
    // Hovering is off for the length of the gesture; end turns it on again for the tile that shows
    // the clicked item by then, which need not be this one.
    if (m_clicked && m_clicked->view())
        m_clicked->view()->setCanHover(false);
    // This is taken before the band changes anything: updateBand never deselects a proxy in this
    // set.
    if (m_keep) {
        for (ZRGroupViewItemProxy* proxy : m_view.selectedProxies())
            m_keptSelection.insert(proxy);
    }
    m_moveTimer.setSingleShot(true);
    connect(&m_moveTimer, &QTimer::timeout, this, &ZRGroupViewMouseTracking::startMove);
    connect(&m_scrollTimer, &QTimer::timeout, this, &ZRGroupViewMouseTracking::autoscroll);
    if (move && m_clicked) {
        m_moveArmed = true;
        m_moveTimer.start(kMoveDelayMs);
    }
}

ZRGroupViewMouseTracking::~ZRGroupViewMouseTracking()
{
    // Qt stacks override cursors, so each push needs exactly one restore. This one serves a
    // gesture destroyed before end, which clears the flag.
    if (m_cursorPushed)
        QGuiApplication::restoreOverrideCursor();
}

bool ZRGroupViewMouseTracking::isOverlay(const QWidget* window) const
{
    return window && m_overlay && window == m_overlay.get();
}

void ZRGroupViewMouseTracking::moveTo(const QPointF& viewportLocation)
{
    // After end the object lives on until the event loop deletes it, so late events must do
    // nothing.
    if (!m_running)
        return;
    // Any movement before the delay makes the gesture a rubber band, never a move.
    m_moveTimer.stop();
    m_moveArmed = false;
    if (!m_cursorPushed) {
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        m_cursorPushed = true;
    }
    m_dragged = true;
    m_current = viewportLocation;
    // A pointer held still beyond the edge sends no moves, hence the timer. It is not restarted
    // when active, since moves arriving faster than its interval would keep putting off the
    // timeout.
    if (!m_scrollTimer.isActive())
        m_scrollTimer.start(kScrollIntervalMs);
    updateBand();
}

void ZRGroupViewMouseTracking::release()
{
    if (!m_running)
        return;
    // A band has already set the selection step by step, and a click that keeps the initial
    // selection changes nothing here.
    if (!m_keep && !m_dragged) {
        if (m_clicked)
            m_view.selectItems(ZRArray::create(), { m_clicked.get() }, {}, true, false, false, false);
        else
            m_view.selectItems(ZRArray::create(), {}, {}, true, false, false, false);
    }
    end(m_dragged);
}

void ZRGroupViewMouseTracking::finish()
{
    // Dropped before end, so that the completion is not called for this gesture.
    m_completion = {};
    end(m_dragged);
}

void ZRGroupViewMouseTracking::startMove()
{
    if (!m_running || m_dragged || !m_moveArmed || !m_clicked)
        return;
    m_moveArmed = false;
    ZRArray items = ZRArray::create();
    std::vector<ZRGroupViewItemProxy*> proxies;
    // Holding a selected tile moves the whole selection; holding an unselected one moves that item
    // alone and leaves the selection as it is.
    if (m_clicked->selected()) {
        m_view.getSelectedItems(&items, nullptr, &proxies);
    } else {
        items.addObject(m_clicked->representedItem());
        proxies.push_back(m_clicked.get());
    }
    // If the view declines the move, the gesture goes on unarmed: a later movement still starts a
    // band, and a release still counts as a click.
    if (m_view.moveItems(items, proxies, m_start))
        end(true);
}

void ZRGroupViewMouseTracking::autoscroll()
{
    if (!m_running || !m_dragged)
        return;
    const double visibleHeight = m_view.viewport()->height();
    if (m_view.documentHeight() <= visibleHeight + 0.1)
        return;
    // With a viewport 600 high, scrolled to 200, a pointer at 610 gives y = 630 and a target of
    // 830 in the document. A pointer inside the viewport scrolls nothing.
    double y = 0;
    if (m_current.y() < 0)
        y = m_current.y() - kAutoscrollReach;
    else if (m_current.y() > visibleHeight)
        y = m_current.y() + kAutoscrollReach;
    else
        return;
    const double target = std::clamp(y + m_view.documentOffset().y(), 0.0, m_view.documentHeight() - 1);
    m_view.scrollRectToVisible(QRectF(0, target, 1, 1));
    // The pointer stayed, but the document moved under it, so the band now reaches further.
    updateBand();
}

void ZRGroupViewMouseTracking::updateBand()
{
    // For a start at y 300 and a pointer at y 40 in a grid scrolled by 500, the band runs from 300
    // to 540; scrolled by 520, it runs to 560.
    const QRectF band = ZRRectBetweenPoints(m_start, m_current + m_view.documentOffset());
    if (!m_deselectedOthers) {
        // The first band step leaves only the kept selection; later steps change
        // only the rows the band meets and the ones it left.
        for (ZRGroupViewItemProxy* proxy : m_view.selectedProxies()) {
            if (!m_keptSelection.contains(proxy))
                proxy->setSelected(false);
        }
        m_deselectedOthers = true;
    }
    QSet<ZRGroupViewItemProxy*> inBand;
    for (const ZRGroupView::ProxyPointer& proxy : m_view.proxiesInRect(band)) {
        inBand.insert(proxy.get());
        if (!proxy->selected())
            proxy->setSelected(true);
    }
    // m_bandSelection still holds the previous step's proxies here; those the band has left lose
    // their selection unless they were kept from the start.
    for (ZRGroupViewItemProxy* proxy : std::as_const(m_bandSelection)) {
        if (!inBand.contains(proxy) && !m_keptSelection.contains(proxy))
            proxy->setSelected(false);
    }
    m_bandSelection = std::move(inBand);
    m_view.viewport()->update();
    updateOverlay(band);
}

void ZRGroupViewMouseTracking::updateOverlay(const QRectF& band)
{
    const QRectF part = band.intersected(m_view.visibleRect());
    if (part.isEmpty()) {
        if (m_overlay)
            m_overlay->hide();
        return;
    }
    // From document to viewport to screen coordinates, as the overlay is a window of its own.
    const QPoint topLeft = m_view.viewport()->mapToGlobal((part.topLeft() - m_view.documentOffset()).toPoint());
    const QRect frame(topLeft, part.size().toSize());
    if (!m_overlay) {
        QWidget* window = m_view.window();
        m_overlay = std::make_unique<ZRGroupViewSelectionWindow>(frame, window ? level(window) : 0);
    }
    // The arrows point towards the start of the band once it is scrolled out of sight: with the
    // start at y 100 and the visible part beginning at 400, the up arrow shows. The 0.1 absorbs
    // rounding.
    m_overlay->setDrawsUpArrow(part.top() > m_start.y() + 0.1);
    m_overlay->setDrawsDownArrow(m_start.y() > part.bottom() + 0.1);
    m_overlay->setGeometry(frame);
    if (m_overlay->isVisible()) {
        // The arrows may have changed while the geometry did not, so a repaint is asked for
        // explicitly.
        if (QWidget* drawing = m_overlay->drawingView())
            drawing->update();
    } else {
        m_overlay->show();
    }
}

void ZRGroupViewMouseTracking::end(bool dragged)
{
    if (!m_running)
        return;
    m_running = false;
    m_moveTimer.stop();
    m_scrollTimer.stop();
    if (m_cursorPushed) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorPushed = false;
    }
    if (m_overlay) {
        // The overlay outlives the gesture while it vanishes, so ownership passes to the timer. As
        // the overlay is also the timer's context, the call is dropped if it is destroyed sooner.
        ZRGroupViewSelectionWindow* overlay = m_overlay.release();
        vanishAndClose(overlay);
        QTimer::singleShot(1000, overlay, &QObject::deleteLater);
    }
    if (m_clicked && m_clicked->view())
        m_clicked->view()->setCanHover(true);
    // Another gesture may have taken the place already; its pointer must stay.
    if (m_view.m_tracking == this)
        m_view.m_tracking = nullptr;
    // The completion may refill the grid (a click opens a subgroup): it runs last,
    // and this gesture goes only when the event that ended it is done.
    const std::function<void(bool)> completion = std::move(m_completion);
    // Queued before the completion runs, as nothing after that call may touch this object. The
    // completion was moved to a local for the same reason.
    deleteLater();
    if (completion)
        completion(dragged);
}
