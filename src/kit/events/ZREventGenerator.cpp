/*
 * Builds synthetic key, mouse and application events and posts them to Qt's queue, so they are
 * handled later by the event loop and not within the call. The view-based methods convert a point
 * to window coordinates and pass it to the window-based ones, which pick a receiver and end in
 * post. A false result means that an event could not be made or had no receiver; true says only
 * that it was queued, not that anything reacted to it.
 */
#include "kit/events/ZREventGenerator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

// The queue takes ownership of a posted event and deletes it after delivery, so the pointer is
// released only once both checks have passed. On failure the unique_ptr frees the event.
bool post(QObject* receiver, std::unique_ptr<QEvent> event)
{
    if (!receiver || !event)
        return false;
    QCoreApplication::postEvent(receiver, event.release());
    return true;
}

QPointF locationInWindowOfView(const QPointF& location, const QWidget* view)
{
    // For a view at (20, 30) in its window, the point (5, 5) becomes (25, 35). Without a view the
    // point passes through unchanged.
    return view ? view->mapTo(view->window(), location) : location;
}

QWidget* windowOfView(QWidget* view)
{
    return view ? view->window() : nullptr;
}

} // namespace

ZRApplicationDefinedEvent::ZRApplicationDefinedEvent(int subtype, qint64 data1, qint64 data2)
    : QEvent(eventType())
    , m_subtype(subtype)
    , m_data1(data1)
    , m_data2(data2)
{
}

QEvent::Type ZRApplicationDefinedEvent::eventType()
{
    // Registered once and kept, so that all these events share one type number that receivers can
    // compare with.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

quint64 ZREventGenerator::generatedEventTimestamp()
{
    // Milliseconds of Qt's monotonic clock: good for ordering and intervals, but not a time of
    // day.
    return quint64(QDeadlineTimer::current().deadline());
}

QObject* ZREventGenerator::receiverForWindow(QWidget* window)
{
    if (!window)
        return QCoreApplication::instance();
    QWidget* topLevel = window->window();
    // Input sent to the native window passes through Qt's usual dispatch to the widget concerned,
    // as real input does. A top-level widget that has no native window yet receives the event
    // itself.
    if (QWindow* nativeWindow = topLevel->windowHandle())
        return nativeWindow;
    return topLevel;
}

std::unique_ptr<QKeyEvent> ZREventGenerator::createKeyboardEventWithType(QEvent::Type type, const QString& characters,
    int keyCode, Qt::KeyboardModifiers modifierFlags, QWidget*)
{
    // Other types give null, which post turns into a false result.
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return nullptr;
    // The last two arguments mark a single key stroke that is no auto-repeat.
    auto event = std::make_unique<QKeyEvent>(type, keyCode, modifierFlags, characters, false, 1);
    event->setTimestamp(generatedEventTimestamp());
    return event;
}

bool ZREventGenerator::generateKeyboardEventWithType(QEvent::Type type, const QString& characters, int keyCode,
    Qt::KeyboardModifiers modifierFlags, QWidget* window)
{
    return post(receiverForWindow(window), createKeyboardEventWithType(type, characters, keyCode, modifierFlags, window));
}

bool ZREventGenerator::generateKeystrokeWithCharacters(
    const QString& characters, int keyCode, Qt::KeyboardModifiers modifierFlags, QWidget* window)
{
    // The release is posted only if the press was, so a failure does not leave a lone release in
    // the queue.
    return generateKeyboardEventWithType(QEvent::KeyPress, characters, keyCode, modifierFlags, window)
        && generateKeyboardEventWithType(QEvent::KeyRelease, characters, keyCode, modifierFlags, window);
}

bool ZREventGenerator::generateEscapeForView(QWidget* view)
{
    return generateKeystrokeWithCharacters(
        QString(QChar(27)), Qt::Key_Escape, Qt::NoModifier, view ? view->window() : nullptr);
}

std::unique_ptr<QMouseEvent> ZREventGenerator::createMouseEventWithType(QEvent::Type type, const QPointF& location,
    Qt::KeyboardModifiers modifierFlags, QWidget* window, int clickCount)
{
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return nullptr;
    // Comes after the type check, so a double click is asked for as a press with a count of 2 or
    // more. A release keeps its type whatever the count.
    if (type == QEvent::MouseButtonPress && clickCount >= 2)
        type = QEvent::MouseButtonDblClick;
    // Without a window the location is taken to be in screen coordinates already.
    const QPointF global = window ? QPointF(window->window()->mapToGlobal(location)) : location;
    // Qt expects the buttons still held after the event: the left one after a press, none after
    // its release.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    auto event = std::make_unique<QMouseEvent>(type, location, location, global, Qt::LeftButton, buttons, modifierFlags);
    event->setTimestamp(generatedEventTimestamp());
    return event;
}

std::unique_ptr<QMouseEvent> ZREventGenerator::createMouseEventWithType(
    QEvent::Type type, const QPointF& location, QWidget* window)
{
    return createMouseEventWithType(type, location, Qt::NoModifier, window, 1);
}

bool ZREventGenerator::generateMouseEventWithType(QEvent::Type type, const QPointF& location, QWidget* window)
{
    return post(receiverForWindow(window), createMouseEventWithType(type, location, window));
}

bool ZREventGenerator::generateLeftMouseDownAtLocation(const QPointF& location, QWidget* window)
{
    return generateMouseEventWithType(QEvent::MouseButtonPress, location, window);
}

bool ZREventGenerator::generateLeftMouseUpAtLocation(const QPointF& location, QWidget* window)
{
    return generateMouseEventWithType(QEvent::MouseButtonRelease, location, window);
}

bool ZREventGenerator::generateLeftMouseClickAtLocation(const QPointF& location, QWidget* window)
{
    return generateLeftMouseDownAtLocation(location, window) && generateLeftMouseUpAtLocation(location, window);
}

bool ZREventGenerator::generateLeftMouseDownAtLocationInView(const QPointF& location, QWidget* view)
{
    return generateLeftMouseDownAtLocation(locationInWindowOfView(location, view), windowOfView(view));
}

bool ZREventGenerator::generateLeftMouseUpAtLocationInView(const QPointF& location, QWidget* view)
{
    return generateLeftMouseUpAtLocation(locationInWindowOfView(location, view), windowOfView(view));
}

bool ZREventGenerator::generateLeftMouseClickAtLocationInView(const QPointF& location, QWidget* view)
{
    return generateLeftMouseClickAtLocation(locationInWindowOfView(location, view), windowOfView(view));
}

bool ZREventGenerator::generateLeftMouseDownOnView(QWidget* view)
{
    // The point is the view's top left corner, not its centre.
    return generateLeftMouseDownAtLocationInView(QPointF(0, 0), view);
}

bool ZREventGenerator::generateLeftMouseUpOnView(QWidget* view)
{
    return generateLeftMouseUpAtLocationInView(QPointF(0, 0), view);
}

bool ZREventGenerator::generateLeftMouseClickOnView(QWidget* view)
{
    return generateLeftMouseClickAtLocationInView(QPointF(0, 0), view);
}

std::unique_ptr<ZRApplicationDefinedEvent> ZREventGenerator::createApplicationEventWithType(int subtype, QWidget*)
{
    return std::make_unique<ZRApplicationDefinedEvent>(subtype);
}

bool ZREventGenerator::generateApplicationEventWithType(int subtype, QWidget* window)
{
    // Unlike key and mouse events, this goes to the top-level widget and not to its native window,
    // so the widget's own event handling sees it. Without a window the application object receives
    // it.
    QObject* receiver = window ? static_cast<QObject*>(window->window()) : QCoreApplication::instance();
    return post(receiver, createApplicationEventWithType(subtype, window));
}
