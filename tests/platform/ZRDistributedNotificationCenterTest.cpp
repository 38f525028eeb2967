/*
 * Sends notifications over the D-Bus session bus and checks what observers in this process hear.
 * One test posts through the center itself, the other lets the dbus-send tool emit the signal, so
 * the center is tried both as sender and as mere receiver. Observers append to local lists, which
 * fill while runEventsUntil spins the event loop, so a test registers, posts, waits, checks its
 * lists and then removes its observers.
 */
#include "platform/ZRDistributedNotificationCenter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QProcess>

namespace {

// Processes events until done() answers true or ten seconds have passed. It does not report a
// timeout, so a caller has to check its condition again afterwards.
void runEventsUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class ZRDistributedNotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so a machine without a bus shows
        // skipped tests, not failed ones.
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (run the tests under dbus-run-session)";
    }
};

// Other test programs share the session bus and post the real names, so each test
// uses names of its own process.
QString nameOfThisProcess(const char* name)
{
    // In process 4242 the name "X" becomes "X (test 4242)".
    return QStringLiteral("%1 (test %2)").arg(QString::fromUtf8(name)).arg(QCoreApplication::applicationPid());
}

TEST_F(ZRDistributedNotificationCenterTest, DeliversNameObjectAndUserInfoToMatchingObservers)
{
    auto& center = ZRDistributedNotificationCenter::defaultCenter();
    const QString savedLibrary = nameOfThisProcess("com.orbitfold.Movra: Saved Library");
    const QString changedMovie = nameOfThisProcess("com.orbitfold.Movra: Changed Movie");
    QList<ZRDistributedNotificationCenter::Notification> saved, forOne;
    const int all = center.addObserver(savedLibrary, {}, [&](const auto& n) { saved << n; });
    const int one = center.addObserver(savedLibrary, "/lib/one",
        [&](const auto& n) { forOne << n; });

    ASSERT_TRUE(center.postNotificationName(savedLibrary, "/lib/two"));
    ASSERT_TRUE(center.postNotificationName(
        changedMovie, "Holiday", ZRDictionary{{"URL", "file:///m.mov"}}));
    ASSERT_TRUE(center.postNotificationName(savedLibrary, "/lib/one", ZRDictionary{{"n", 1}}));
    runEventsUntil([&] { return saved.size() == 2; });

    // The bus keeps the order of one sender's signals to other processes; the
    // order in which a process hears its own is left open.
    ASSERT_EQ(saved.size(), 2);
    // The two are told apart by their object, so the checks hold for either order of arrival.
    const auto& two = saved[0].object == "/lib/two" ? saved[0] : saved[1];
    const auto& first = saved[0].object == "/lib/two" ? saved[1] : saved[0];
    EXPECT_EQ(two.object, "/lib/two");
    EXPECT_TRUE(two.userInfo.isNil());
    EXPECT_EQ(first.object, "/lib/one");
    EXPECT_EQ(first.userInfo.integerForKey("n"), 1);
    ASSERT_EQ(forOne.size(), 1);
    EXPECT_EQ(forOne[0].object, "/lib/one");
    EXPECT_EQ(forOne[0].senderProcessIdentifier, QCoreApplication::applicationPid());
    // The observers hold references to the local lists, so they have to go before the test
    // returns.
    center.removeObserver(all);
    center.removeObserver(one);
}

TEST_F(ZRDistributedNotificationCenterTest, HearsOtherProcessesAndKnowsWhoSent)
{
    auto& center = ZRDistributedNotificationCenter::defaultCenter();
    QList<ZRDistributedNotificationCenter::Notification> updates;
    const QString update = nameOfThisProcess("com.orbitfold.Movie Conversion: Update");
    const int token = center.addObserver(update, {}, [&](const auto& n) { updates << n; });
    QProcess sender;
    sender.start("dbus-send", {"--session", "--type=signal", ZRDistributedNotificationCenter::kPath,
                                  QString(ZRDistributedNotificationCenter::kInterface) + "." + ZRDistributedNotificationCenter::kSignal,
                                  "string:" + update, "string:ABC-123", "array:byte:"});
    ASSERT_TRUE(sender.waitForStarted());
    // Read while the process runs, because QProcess answers 0 once it has finished.
    const qint64 senderPid = sender.processId();
    runEventsUntil([&] { return !updates.isEmpty(); });
    sender.waitForFinished();
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0].object, "ABC-123");
    // dbus-send exits as soon as it has sent, so 0 is accepted as well as its process id.
    EXPECT_TRUE(updates[0].senderProcessIdentifier == senderPid || updates[0].senderProcessIdentifier == 0);
    center.removeObserver(token);
}

} // namespace
