#pragma once

#include "browser/tiles/ZRPreviewView.h"
#include "platform/values/ZRValue.h"

#include <QPointer>
#include <QRectF>
#include <QString>

class ZRGroupView;

// One item of the grid, whether or not a tile shows it: a light record of its
// place, its selection and its running move. The grid keeps one per item and
// makes tiles only for the visible and the moving ones.
class ZRGroupViewItemProxy {
public:
    explicit ZRGroupViewItemProxy(const ZRValue& item = ZRValue());

    ZRValue representedItem() const { return m_item; }
    void setRepresentedItem(const ZRValue& item);
    // The item's unique library ID and role, read once when the item is set.
    const QString& uniqueID() const { return m_uniqueID; }
    bool isMovie() const { return m_isMovie; }

    ZRPreviewView* view() const { return m_view; }
    void setView(ZRPreviewView* view) { m_view = view; }

    bool selected() const { return m_selected; }
    // Also marks the tile, when one shows the item.
    void setSelected(bool selected);
    bool dragged() const { return m_dragged; }
    void setDragged(bool dragged) { m_dragged = dragged; }
    bool vanish() const { return m_vanish; }
    void setVanish(bool vanish) { m_vanish = vanish; }

    QRectF previousFrame() const { return m_previousFrame; }
    QRectF frame() const { return m_frame; }
    QRectF nextFrame() const { return m_nextFrame; }
    double animationReferenceTimestamp() const { return m_timestamp; }
    bool isAnimating() const { return !m_nextFrame.isEmpty(); }
    // Where the item ends up: the target of the running move, else its frame.
    QRectF finalFrame() const { return m_nextFrame.isEmpty() ? m_frame : m_nextFrame; }

    // Places the item at once.
    void setFrame(const QRectF& frame);
    // Sets the new frame, starting a move, a growth (emerge) or a shrinking (for a
    // vanishing item) from the time stamp when the change shows in the visible
    // rectangle; answers whether a move was set up.
    bool setFrame(const QRectF& frame, bool emerge, const QRectF& visibleRect, double timestamp);
    // One step of the running move at the time; marks the old and the new place
    // for display in the grid. Answers whether the move still runs.
    bool performFrameAnimationStep(const QRectF& visibleRect, ZRGroupView* groupView, double now, bool layered);

    // The time a move takes, in seconds.
    static constexpr double kAnimationDuration = 0.15;

private:
    void placeTile();

    ZRValue m_item;
    QString m_uniqueID;
    bool m_isMovie = false;
    QPointer<ZRPreviewView> m_view;
    bool m_selected = false;
    bool m_dragged = false;
    bool m_vanish = false;
    QRectF m_previousFrame;
    QRectF m_frame;
    QRectF m_nextFrame;
    double m_timestamp = -1.0;
};
