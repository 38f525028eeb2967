#pragma once

#include <QPointF>

class QInputEvent;
class QKeyEvent;
class QSinglePointEvent;
class QWidget;

// The event's location in the coordinates of the given window, or on the screen
// without a window. Qt events carry their screen position, so the location is
// converted from there; for the event's own window it is the event's location.
QPointF locationInWindow(const QSinglePointEvent* event, const QWidget* window);

// Whether Shift or Alt (the original's Option) was held: the alternate function of
// a click or key. Control (the original's Command) does not count.
bool isAlternateFunctionalityEvent(const QInputEvent* event);

// Whether the key deletes the selection of a list: Backspace, Delete, or the
// platform's delete shortcut.
bool isDeleteKey(const QKeyEvent* event);
