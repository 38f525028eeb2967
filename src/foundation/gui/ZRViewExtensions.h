#pragma once

#include <QImage>
#include <QRect>

class QWidget;

// Extensions of views (widgets). Main thread only.

// A picture of that part of the view (in the view's coordinates), also when the
// view or its window is hidden or the view is in no window: the view is rendered
// directly, so no window is shown, moved or made for it.
QImage screenshotInRect(QWidget* view, const QRect& rect);

// Whether the mouse pointer, read now rather than from an event, is over the view.
bool isBelowMouseOutsideOfEventStream(const QWidget* view);

// Hides the view and moves every sibling below it up by `delta` (siblings above it
// and the parent's size stay).
void setHiddenAndMoveSiblingsBelowUpByDelta(QWidget* view, int delta);
