#pragma once

#include <QRect>

class QAbstractItemView;
class QDropEvent;
class QPainter;
class QPoint;
class QWidget;

// What the library's drop targets (the outline, the group list) share: answering a
// drag with the controller's operation, scrolling near the edges, and drawing the
// indicator at the place the controller chose.

// Accepts the drag or drop with the operation (a Qt drop action; none ignores it),
// reported as copy when the drag does not offer it.
void ZRAnswerDragEvent(QDropEvent* event, int operation);
// Whether a drag at the position (in the viewport) should scroll the view: within
// its auto-scroll margin of the top or bottom edge.
bool ZRDragWantsAutoScroll(const QAbstractItemView* view, const QPoint& position);
// A frame around the indicator's rectangle (a row, the whole view), or a line with a
// small ring at its start for a rectangle 4 points high or less (between rows).
void ZRDrawDropIndicator(QWidget* viewport, const QRect& indicator, bool rounded);
