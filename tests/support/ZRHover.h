#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QPointF>
#include <QWidget>

// The pointer arriving at a point of the widget (an enter and a move), and leaving
// it, as the window system would report them. The cursor goes there too: Qt
// re-checks it when views appear under it.
inline void ZRSendHover(QWidget* widget, const QPointF& point)
{
    QCursor::setPos(widget->mapToGlobal(point).toPoint());
    QEnterEvent enter(point, widget->mapTo(widget->window(), point), widget->mapToGlobal(point));
    QCoreApplication::sendEvent(widget, &enter);
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

inline void ZRSendLeave(QWidget* widget)
{
    QCursor::setPos(widget->mapToGlobal(QPoint(-50, -50)));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}
