/*
 * Keeps the place of one item in a group view and animates it, whether or not a tile widget exists
 * for it. setFrame() decides between placing at once and animating; for an animation it stores a
 * start, an end and a start time, and performFrameAnimationStep() is then called repeatedly until
 * it answers false. An empty m_nextFrame means that nothing is running.
 */
#include "browser/grid/ZRGroupViewItemProxy.h"

#include "browser/ZRGroupView.h"
#include "browser/tiles/ZRPreviewView.h"
#include "foundation/ZRUtilities.h"
#include "library/items/ZRLibraryItem.h"

#include <cmath>

namespace {
constexpr double kGrowInset = 0.4;        // of the size, on each side: one fifth remains
constexpr double kVisibleMargin = 15.0;   // a far tile enters this far beyond the edge
constexpr double kMoveThreshold = 1.1;
constexpr double kFinishedProgress = 0.99;

// A square counts as not landscape.
bool isLandscape(const QRectF& rect) { return rect.width() > rect.height(); }

QRectF shrunkToOneFifth(const QRectF& rect)
{
    const double dx = rect.width() * kGrowInset;
    const double dy = rect.height() * kGrowInset;
    return rect.adjusted(dx, dy, -dx, -dy);
}

// A rectangle wholly above or below the visible area moved to just beyond its edge.
QRectF nearVisibleRect(const QRectF& rect, const QRectF& visibleRect)
{
    return ZRIntersectingOrAdjacentRect(rect, visibleRect.adjusted(0, -kVisibleMargin, 0, kVisibleMargin));
}

// One edge or size is enough: a shift in x from 100 to 101 is below the threshold, one to 102 is
// not.
bool differsNoticeably(const QRectF& a, const QRectF& b)
{
    return std::abs(a.x() - b.x()) >= kMoveThreshold || std::abs(a.y() - b.y()) >= kMoveThreshold
        || std::abs(a.width() - b.width()) >= kMoveThreshold || std::abs(a.height() - b.height()) >= kMoveThreshold;
}
} // namespace

ZRGroupViewItemProxy::ZRGroupViewItemProxy(const ZRValue& item) { setRepresentedItem(item); }

void ZRGroupViewItemProxy::setRepresentedItem(const ZRValue& item)
{
    m_item = item;
    const auto libraryItem = ZRLibraryItemFromValue(item);
    // The ID and the movie flag are cached here, so they change only with the item; a value that
    // is no library item gives an empty ID and false.
    m_uniqueID = libraryItem ? libraryItem->uniqueLibraryID() : QString();
    m_isMovie = libraryItem && libraryItem->isMovieRepresentation();
}

void ZRGroupViewItemProxy::setSelected(bool selected)
{
    // Kept here as well, so that the state is known while there is no tile.
    m_selected = selected;
    if (m_view)
        m_view->setSelected(selected);
}

void ZRGroupViewItemProxy::setFrame(const QRectF& frame) { setFrame(frame, false, frame, -1.0); }

void ZRGroupViewItemProxy::placeTile()
{
    if (!m_view)
        return;
    // A tile that moves under a resting pointer must not take it as a hover.
    const bool couldHover = m_view->canHover();
    if (couldHover)
        m_view->setCanHover(false);
    m_view->setDocumentFrame(m_frame);
    // Restored only if it was on before, so a tile that may not hover stays that way.
    if (couldHover)
        m_view->setCanHover(true);
}

bool ZRGroupViewItemProxy::setFrame(const QRectF& frame, bool emerge, const QRectF& visibleRect, double timestamp)
{
    bool animate = false;
    // A negative timestamp or an empty frame rules out animation. Otherwise a vanishing tile
    // animates only if visible, an emerging one in any case, and a moving one only if it had a
    // frame of the same orientation, starts or ends in view and moves noticeably.
    if (timestamp >= 0 && !frame.isEmpty()) {
        if (m_vanish)
            animate = frame.intersects(visibleRect);
        else if (emerge)
            animate = true;
        else
            animate = !m_frame.isEmpty() && isLandscape(m_frame) == isLandscape(frame)
                && (frame.intersects(visibleRect) || m_frame.intersects(visibleRect)) && differsNoticeably(m_frame, frame);
    }
    if (!animate) {
        if (!m_vanish && !emerge) {
            m_previousFrame = m_nextFrame = QRectF();
            m_frame = frame;
            placeTile();
        }
        // If an animation is still stored for a vanishing tile, the next step takes the missing
        // time as progress 1 and finishes it.
        m_timestamp = -1.0;
        return false;
    }
    if (m_vanish) {
        // A tile caught on its way shrinks from its destination if that covers the frame. Calling
        // this again for the same frame keeps the earlier start, so the target does not shrink a
        // second time: 100 x 50 goes to 20 x 10 and stays there.
        if (!m_nextFrame.isEmpty() && m_nextFrame.contains(frame))
            m_previousFrame = m_nextFrame;
        else if (m_previousFrame.isEmpty() || !m_previousFrame.contains(frame))
            m_previousFrame = frame;
        m_nextFrame = shrunkToOneFifth(m_previousFrame);
    } else if (emerge) {
        m_frame = m_previousFrame = shrunkToOneFifth(frame);
        m_nextFrame = frame;
    } else {
        // The start is the current frame, so an interrupted move goes on from where the tile is; a
        // far one is brought near the edge first.
        m_frame = m_previousFrame = nearVisibleRect(m_frame, visibleRect);
        m_nextFrame = frame;
    }
    m_timestamp = timestamp;
    return true;
}

bool ZRGroupViewItemProxy::performFrameAnimationStep(
    const QRectF& visibleRect, ZRGroupView* groupView, double now, bool layered)
{
    if (m_nextFrame.isEmpty())
        return false;
    // The old area is marked before m_frame changes and the new one after it, or the tile would
    // leave traces behind.
    if (groupView)
        groupView->setNeedsDisplayInRect(m_frame.intersected(visibleRect));
    const double progress = m_timestamp >= 0 ? (now - m_timestamp) / kAnimationDuration : 1.0;
    if (progress > kFinishedProgress) {
        m_frame = m_nextFrame;
        m_previousFrame = m_nextFrame = QRectF();
        m_timestamp = -1.0;
        placeTile();
    } else {
        const QRectF target = nearVisibleRect(m_nextFrame, visibleRect);
        // A quarter of the way from 100 to 200 gives 125; rounding keeps the frame on whole units.
        const auto between = [progress](double from, double to) { return std::round(from + (to - from) * progress); };
        const double x = between(m_previousFrame.x(), target.x());
        const double y = between(m_previousFrame.y(), target.y());
        // A layered tile only moves and keeps its size until the last step. Otherwise only m_frame
        // changes, and the tile itself is placed at the end.
        if (layered) {
            m_frame.moveTo(x, y);
            placeTile();
        } else {
            m_frame = QRectF(x, y, between(m_previousFrame.width(), target.width()),
                between(m_previousFrame.height(), target.height()));
        }
    }
    if (groupView)
        groupView->setNeedsDisplayInRect(m_frame.intersected(visibleRect));
    return progress <= kFinishedProgress;
}
