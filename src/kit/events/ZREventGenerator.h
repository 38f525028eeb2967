#pragma once

#include <QEvent>
#include <QPointF>
#include <QString>

#include <memory>

class QKeyEvent;
class QMouseEvent;
class QObject;
class QWidget;

// An application-defined event: its subtype and two data words.
class ZRApplicationDefinedEvent : public QEvent {
public:
    ZRApplicationDefinedEvent(int subtype, qint64 data1 = 0, qint64 data2 = 0);
    // The event type of every application-defined event, registered once.
    static QEvent::Type eventType();

    int subtype() const { return m_subtype; }
    qint64 data1() const { return m_data1; }
    qint64 data2() const { return m_data2; }

private:
    int m_subtype;
    qint64 m_data1;
    qint64 m_data2;
};

// Builds synthetic key, mouse and application-defined events and posts them at
// the end of the application's event queue, behind whatever is already waiting,
// so that code can press a key, click a point of a window or view, or wake the
// event loop as if the user had done it. Key and mouse events go to the window's
// native window, which hands them on as the window system's own events (to the
// focused widget, to the widget under the point); a window that has none yet gets
// them itself, and without a window they go to the application object.
//
// Points are in the window's coordinates unless a view is given. The generating
// operations answer whether they posted. Main thread only.
class ZREventGenerator {
public:
    ZREventGenerator() = delete;

    // The time stamp synthetic key and mouse events carry: milliseconds on the
    // clock of the application's input events.
    static quint64 generatedEventTimestamp();

    // A key press or release (QEvent::KeyPress, KeyRelease) with the characters as
    // its text.
    static std::unique_ptr<QKeyEvent> createKeyboardEventWithType(QEvent::Type type, const QString& characters,
        int keyCode, Qt::KeyboardModifiers modifierFlags, QWidget* window);
    static bool generateKeyboardEventWithType(QEvent::Type type, const QString& characters, int keyCode,
        Qt::KeyboardModifiers modifierFlags, QWidget* window);
    // A key press and then, when that was posted, its release.
    static bool generateKeystrokeWithCharacters(
        const QString& characters, int keyCode, Qt::KeyboardModifiers modifierFlags, QWidget* window);
    // Escape to the view's window.
    static bool generateEscapeForView(QWidget* view);

    // A left-button press or release (QEvent::MouseButtonPress, MouseButtonRelease);
    // a press with a click count of 2 or more is a double click.
    static std::unique_ptr<QMouseEvent> createMouseEventWithType(QEvent::Type type, const QPointF& location,
        Qt::KeyboardModifiers modifierFlags, QWidget* window, int clickCount);
    static std::unique_ptr<QMouseEvent> createMouseEventWithType(
        QEvent::Type type, const QPointF& location, QWidget* window);
    static bool generateMouseEventWithType(QEvent::Type type, const QPointF& location, QWidget* window);
    static bool generateLeftMouseDownAtLocation(const QPointF& location, QWidget* window);
    static bool generateLeftMouseUpAtLocation(const QPointF& location, QWidget* window);
    // A press and then, when that was posted, a release.
    static bool generateLeftMouseClickAtLocation(const QPointF& location, QWidget* window);
    // The same at a point of the view.
    static bool generateLeftMouseDownAtLocationInView(const QPointF& location, QWidget* view);
    static bool generateLeftMouseUpAtLocationInView(const QPointF& location, QWidget* view);
    static bool generateLeftMouseClickAtLocationInView(const QPointF& location, QWidget* view);
    // The same at the view's origin.
    static bool generateLeftMouseDownOnView(QWidget* view);
    static bool generateLeftMouseUpOnView(QWidget* view);
    static bool generateLeftMouseClickOnView(QWidget* view);

    static std::unique_ptr<ZRApplicationDefinedEvent> createApplicationEventWithType(int subtype, QWidget* window);
    static bool generateApplicationEventWithType(int subtype, QWidget* window);

    // Where the events for the window go.
    static QObject* receiverForWindow(QWidget* window);
};
