/*
 * Checks delayed calls that are identified by a target object and a name: a new request replaces a
 * pending one of the same name, and cancelling or destroying the target drops it. The calls fire
 * from the event loop, so each test has to run one.
 */
#include "foundation/ZRDelayedPerformer.h"

#include "images/ZRImageTestFixture.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

TEST(ZRDelayedPerformer, RunsOncePerKeyAndLaterRequestsReplaceEarlierOnes)
{
    QObject target;
    QStringList ran;
    ZRDelayedPerformer::performSelector(&target, "fade", [&] { ran.append("first"); }, 0.01);
    ZRDelayedPerformer::performSelector(&target, "fade", [&] { ran.append("second"); }, 0.02);
    // Requested last but due at once, so it runs before "second".
    ZRDelayedPerformer::performSelector(&target, "other", [&] { ran.append("other"); }, 0.0);
    EXPECT_TRUE(ZRDelayedPerformer::hasPendingPerformRequest(&target, "fade"));
    ASSERT_TRUE(ZRWaitUntil([&] { return ran.size() == 2; }));
    ZRSpinEventLoop(60);
    EXPECT_EQ(ran, QStringList({"other", "second"}));
    EXPECT_FALSE(ZRDelayedPerformer::hasPendingPerformRequest(&target, "fade"));
}

TEST(ZRDelayedPerformer, CancellingOrDestroyingTheTargetDropsTheMessage)
{
    int runs = 0;
    QObject target;
    ZRDelayedPerformer::performSelector(&target, "a", [&] { ++runs; }, 0.01);
    ZRDelayedPerformer::performSelector(&target, "b", [&] { ++runs; }, 0.01);
    EXPECT_TRUE(ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(&target, "a"));
    EXPECT_FALSE(ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(&target, "a"));
    // Without a name, everything still pending for the target goes, here "b".
    ZRDelayedPerformer::cancelPreviousPerformRequestsWithTarget(&target);
    {
        QObject shortLived;
        ZRDelayedPerformer::performSelector(&shortLived, "a", [&] { ++runs; }, 0.01);
    }
    ZRSpinEventLoop(80);
    EXPECT_EQ(runs, 0);
}

TEST(ZRDelayedPerformer, FiresInsideNestedEventLoopsAndMayRescheduleItself)
{
    QObject target;
    int runs = 0;
    // The function captures itself by reference, so it must outlive every pending call. It stops
    // rescheduling at the third run, well before the nested loop quits after 200 ms.
    std::function<void()> tick = [&] {
        if (++runs < 3)
            ZRDelayedPerformer::performSelector(&target, "tick", tick, 0.0);
    };
    ZRDelayedPerformer::performSelector(&target, "tick", tick, 0.01);
    // As inside a modal dialog or a tracked menu.
    QEventLoop nested;
    QTimer::singleShot(200, &nested, &QEventLoop::quit);
    nested.exec();
    EXPECT_EQ(runs, 3);
}
