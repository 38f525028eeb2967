/*
 * Answers questions about input events: where they happened, which modifiers were held and whether
 * a key means delete. A null event gives a zero point or false.
 */
#include "foundation/gui/ZREventExtensions.h"

#include <QKeyEvent>
#include <QSinglePointEvent>
#include <QWidget>

QPointF locationInWindow(const QSinglePointEvent* event, const QWidget* window)
{
    if (!event)
        return {};
    const QPointF global = event->globalPosition();
    if (!window)
        return global;
    // Goes up to the top-level widget, so passing a child widget still gives coordinates of its
    // whole window.
    return window->window()->mapFromGlobal(global);
}

bool isAlternateFunctionalityEvent(const QInputEvent* event)
{
    return event && (event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier));
}

bool isDeleteKey(const QKeyEvent* event)
{
    return event
        && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete
            || event->matches(QKeySequence::Delete));
}
