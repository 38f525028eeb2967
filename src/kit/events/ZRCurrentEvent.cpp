/*
 * Reduces Qt input events to a small description and holds the one now in force in a single shared
 * variable. A Scope saves the old value, states its own and puts the old one back when destroyed,
 * so scopes must end in the reverse order of their start, as local objects do.
 */
#include "kit/events/ZRCurrentEvent.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
// Main thread only, as every view is.
ZRCurrentEvent stated;
} // namespace

ZRCurrentEvent ZRCurrentEvent::fromEvent(const QEvent* event)
{
    if (!event)
        return {};
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return {};
        // Qt gives a double click its own event type, so the count here is 1 or 2.
        return leftMouseDown(event->type() == QEvent::MouseButtonDblClick ? 2 : 1);
    }
    case QEvent::MouseMove:
        // A move event names no button of its own, so the buttons held down are tested.
        return static_cast<const QMouseEvent*>(event)->buttons().testFlag(Qt::LeftButton) ? leftMouseDragged()
                                                                                           : ZRCurrentEvent();
    case QEvent::MouseButtonRelease:
        return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton ? leftMouseUp() : ZRCurrentEvent();
    case QEvent::KeyPress:
        return keyDown(static_cast<const QKeyEvent*>(event)->key());
    default:
        return {};
    }
}

ZRCurrentEvent ZRCurrentEvent::current() { return stated; }

ZRCurrentEvent::Scope::Scope(const ZRCurrentEvent& event)
    : m_previous(stated)
{
    stated = event;
}

ZRCurrentEvent::Scope::~Scope() { stated = m_previous; }
