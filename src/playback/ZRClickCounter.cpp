/*
 * Turns single mouse presses into click counts by comparing each one with the press before it in
 * button, elapsed time and distance.
 */
#include "playback/ZRClickCounter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>

int ZRClickCounter::countPress(const QMouseEvent* event)
{
    return countPress(event->globalPosition().toPoint(), event->button());
}

int ZRClickCounter::countPress(const QPoint& globalPosition, Qt::MouseButton button)
{
    const int distance = QGuiApplication::styleHints()->startDragDistance();
    const bool continues = m_lastPress.isValid() && button == m_lastButton
        && m_lastPress.elapsed() <= QGuiApplication::styleHints()->mouseDoubleClickInterval()
        && (globalPosition - m_lastPosition).manhattanLength() <= distance;
    m_count = continues ? m_count + 1 : 1;
    // This press becomes the reference for the next, so a run may drift or last longer than one
    // interval.
    m_lastPress.start();
    m_lastPosition = globalPosition;
    m_lastButton = button;
    return m_count;
}
