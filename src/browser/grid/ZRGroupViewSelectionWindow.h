#pragma once

#include "kit/windows/ZRSelfDrawingOverlayWindow.h"

// The overlay over the visible part of the grid's rubber band; its arrows tell
// that the band goes on above or below the visible area.
class ZRGroupViewSelectionWindow : public ZRSelfDrawingOverlayWindow {
    Q_OBJECT
public:
    ZRGroupViewSelectionWindow(const QRect& frame, int level);

    bool drawsUpArrow() const { return m_drawsUpArrow; }
    void setDrawsUpArrow(bool draws) { m_drawsUpArrow = draws; }
    bool drawsDownArrow() const { return m_drawsDownArrow; }
    void setDrawsDownArrow(bool draws) { m_drawsDownArrow = draws; }

    void drawOverlayInBounds(QPainter& painter, const QRectF& bounds, QWidget* view) override;

private:
    bool m_drawsUpArrow = false;
    bool m_drawsDownArrow = false;
};
