/*
 * Checks that generated mouse, key and application events are posted to the right receiver and
 * arrive there in order. A widget logs what reaches it, and the tests wait on the length of that
 * log, since waiting is also what runs the event loop and delivers posted events. A filter on the
 * application object covers the event that names no window.
 */
#include "kit/events/ZREventGenerator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Records the events it is sent, in order.
class Recorder : public QWidget {
public:
    using QWidget::QWidget;
    // One record serves all the logged kinds of event, so fields that do not apply keep a neutral
    // value; a subtype of -1 means that it was not an application-defined event.
    struct Arrival {
        QEvent::Type type;
        QPointF position;
        int key = 0;
        QString text;
        int subtype = -1;
    };
    QList<Arrival> arrivals;

protected:
    // Overrides event() rather than the separate handlers, so that custom types are caught too.
    // Returning true ends the handling, and a logged event is not passed up to a parent.
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            arrivals.append(Arrival{event->type(), static_cast<QMouseEvent*>(event)->position(), 0, {}, -1});
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            arrivals.append(Arrival{event->type(), {}, static_cast<QKeyEvent*>(event)->key(),
                static_cast<QKeyEvent*>(event)->text(), -1});
            return true;
        case QEvent::User:
            arrivals.append(Arrival{event->type(), {}, 0, {}, -1});
            return true;
        default:
            if (event->type() == ZRApplicationDefinedEvent::eventType()) {
                arrivals.append(Arrival{event->type(), {}, 0, {}, static_cast<ZRApplicationDefinedEvent*>(event)->subtype()});
                return true;
            }
            return QWidget::event(event);
        }
    }
};

} // namespace

TEST(ZREventGenerator, ClickOnAViewArrivesAsPressThenReleaseBehindQueuedEvents)
{
    QWidget window;
    window.resize(300, 200);
    auto* view = new Recorder(&window);
    view->setGeometry(100, 50, 80, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // A marker posted ahead of the click. Events of equal priority are delivered in posting order,
    // so a click that was sent directly or jumped the queue would be logged before it.
    QCoreApplication::postEvent(view, new QEvent(QEvent::User));
    EXPECT_TRUE(ZREventGenerator::generateLeftMouseClickOnView(view));
    // Posted, not sent: nothing has arrived yet.
    EXPECT_TRUE(view->arrivals.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->arrivals.size() == 3; }, 1000));
    EXPECT_EQ(view->arrivals[0].type, QEvent::User);
    EXPECT_EQ(view->arrivals[1].type, QEvent::MouseButtonPress);
    EXPECT_EQ(view->arrivals[2].type, QEvent::MouseButtonRelease);
    // With no location given, the click falls on the view's own origin, which is (100, 50) in the
    // window; the log holds view coordinates.
    EXPECT_EQ(view->arrivals[1].position, QPointF(0, 0));
    EXPECT_EQ(view->arrivals[2].position, QPointF(0, 0));

    // A point of the view lands on that point of the view.
    view->arrivals.clear();
    EXPECT_TRUE(ZREventGenerator::generateLeftMouseClickAtLocationInView(QPointF(10, 20), view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->arrivals.size() == 2; }, 1000));
    EXPECT_EQ(view->arrivals[0].position, QPointF(10, 20));

    // A click count of 2 turns the requested press into Qt's separate double-click type, while a
    // type that is no mouse event yields null.
    auto doubleClick = ZREventGenerator::createMouseEventWithType(
        QEvent::MouseButtonPress, QPointF(5, 5), Qt::NoModifier, &window, 2);
    EXPECT_EQ(doubleClick->type(), QEvent::MouseButtonDblClick);
    EXPECT_EQ(ZREventGenerator::createMouseEventWithType(QEvent::KeyPress, QPointF(), &window), nullptr);
}

TEST(ZREventGenerator, EscapeReachesTheFocusedViewAsPressAndRelease)
{
    QWidget window;
    window.resize(200, 100);
    auto* view = new Recorder(&window);
    view->setFocusPolicy(Qt::StrongFocus);
    view->resize(200, 100);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // A widget gets the keyboard focus only in an active window, hence the wait before this call.
    view->setFocus();

    EXPECT_TRUE(ZREventGenerator::generateEscapeForView(view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->arrivals.size() == 2; }, 1000));
    EXPECT_EQ(view->arrivals[0].type, QEvent::KeyPress);
    EXPECT_EQ(view->arrivals[1].type, QEvent::KeyRelease);
    for (const Recorder::Arrival& arrival : view->arrivals) {
        EXPECT_EQ(arrival.key, int(Qt::Key_Escape));
        EXPECT_EQ(arrival.text, QString(QChar(27)));
    }
}

TEST(ZREventGenerator, ApplicationEventsGoToTheWindowOrTheApplication)
{
    Recorder window;
    EXPECT_TRUE(ZREventGenerator::generateApplicationEventWithType(7, &window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.arrivals.size() == 1; }, 1000));
    EXPECT_EQ(window.arrivals[0].subtype, 7);

    struct Catcher : QObject {
        int subtype = -1;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // A filter on the application object sees the events of other objects in its thread as
            // well, so the receiver is checked along with the type.
            if (watched == qApp && event->type() == ZRApplicationDefinedEvent::eventType())
                subtype = static_cast<ZRApplicationDefinedEvent*>(event)->subtype();
            return false;
        }
    } catcher;
    qApp->installEventFilter(&catcher);
    EXPECT_TRUE(ZREventGenerator::generateApplicationEventWithType(3, nullptr));
    EXPECT_TRUE(QTest::qWaitFor([&] { return catcher.subtype == 3; }, 1000));
    qApp->removeEventFilter(&catcher);
}

TEST(ZREventGenerator, ViewOfAWindowNeverShownStillGetsItsEvents)
{
    Recorder window;
    window.resize(100, 100);
    // A widget that was never shown has no native window yet, so the widget itself must be the
    // receiver.
    ASSERT_EQ(window.windowHandle(), nullptr);
    EXPECT_EQ(ZREventGenerator::receiverForWindow(&window), &window);
    EXPECT_TRUE(ZREventGenerator::generateLeftMouseDownOnView(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.arrivals.size() == 1; }, 1000));
}
