/*
 * Raises real signals in the test process and checks that the watcher reports each number later,
 * from the event loop, and that a second watcher cannot install itself while the first one lives.
 */
#include "platform/ZRTerminationSignals.h"

#include "support/ZRWaitUntil.h"

#include <csignal>

#include <gtest/gtest.h>

TEST(ZRTerminationSignals, EachSignalArrivesOnTheEventLoopWithItsNumber)
{
    ZRTerminationSignals watcher;
    ASSERT_TRUE(watcher.isInstalled());
    QList<int> received;
    QObject::connect(&watcher, &ZRTerminationSignals::terminationRequested, [&](int number) { received.append(number); });
    for (int number : { SIGHUP, SIGINT, SIGTERM }) {
        // The process survives the signal; the number comes through the pipe later.
        ASSERT_EQ(::raise(number), 0);
        // The last entry is still the previous signal's number here, so a delivery from within
        // raise() would show.
        EXPECT_TRUE(received.isEmpty() || received.last() != number);
        EXPECT_TRUE(ZRWaitUntil([&] { return !received.isEmpty() && received.last() == number; })) << number;
    }
    EXPECT_EQ(received, (QList<int> { SIGHUP, SIGINT, SIGTERM }));
}

TEST(ZRTerminationSignals, OnlyOneWatcherAtATime)
{
    ZRTerminationSignals first;
    ZRTerminationSignals second;
    EXPECT_TRUE(first.isInstalled());
    EXPECT_FALSE(second.isInstalled());
}
