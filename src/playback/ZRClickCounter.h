#pragma once

#include <QElapsedTimer>
#include <QPoint>

class QMouseEvent;

// Counts the clicks of a run of mouse presses the way the desktop shows them (Qt
// itself reports only the second press as a double click): a press within the
// double-click interval and a few points of the previous one raises the count.
class ZRClickCounter {
public:
    // The click count of a press (1 for the first of a run).
    int countPress(const QMouseEvent* event);
    int countPress(const QPoint& globalPosition, Qt::MouseButton button);
    int clickCount() const { return m_count; }

private:
    QElapsedTimer m_lastPress;
    QPoint m_lastPosition;
    Qt::MouseButton m_lastButton = Qt::NoButton;
    int m_count = 0;
};
