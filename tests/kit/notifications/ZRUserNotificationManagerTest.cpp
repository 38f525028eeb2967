/*
 * Checks how messages become desktop notifications on the session bus, with a fake server
 * recording the calls it receives. With coalescing on, the manager collects the texts of one name
 * in a list and sends the whole list each time, replacing the notification already shown; a click
 * on it empties the list. The manager and the user defaults are shared by the whole process, so
 * state left by one test would reach the next and is reset before each. A server must be alive
 * while messages are sent, and it serves only for the scope that holds it.
 */
#include "kit/notifications/ZRUserNotificationManager.h"
#include "platform/ZRDesktopNotifications.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRFakeNotificationServer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMutex>
#include <QMutexLocker>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class ZRUserNotificationManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removing the keys, instead of setting them to false, brings back the defaults, under
        // which messages are not coalesced.
        defaults().removeObjectForKey(QStringLiteral("Coalesce User Notifications"));
        defaults().removeObjectForKey(QStringLiteral("Invert User Notifications"));
        // Each test starts with no collected texts.
        for (const char* name : {"Download Complete", "Conversion Failed"}) {
            // The pointer is null when no list exists for the name. Otherwise it leads to the
            // manager's own list, so clearing it changes what the next message is joined to.
            if (QStringList* texts = manager.coalescedInformativeTextsForNotification(
                    manager.identifierForNotificationName(QString::fromLatin1(name))))
                texts->clear();
        }
    }
    static ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }
    // Title and default name are the same text, but only the name decides which list a message
    // joins.
    bool send(const QString& text, bool asAppendix = false, const QString& name = QStringLiteral("Download Complete"))
    {
        return manager.sendNotification(name, QStringLiteral("Download Complete"), text, asAppendix);
    }
    // Gives the live list, not a copy, so it shows later changes. It may be null, so the tests
    // dereference it only after collecting something.
    QStringList* downloadTexts()
    {
        return manager.coalescedInformativeTextsForNotification(
            manager.identifierForNotificationName(QStringLiteral("Download Complete")));
    }

    ZRUserNotificationManager& manager = ZRUserNotificationManager::defaultManager();
    // Counts across all tests of the fixture, so that no two servers get the same name.
    static inline int serverCount = 0;
    QString nextServerName() { return QStringLiteral("fake-notifications-%1").arg(++serverCount); }
};

} // namespace

// No fake server is created here; sending reports false and does not wait for a service.
TEST_F(ZRUserNotificationManagerTest, SendsNothingWithoutTheService)
{
    EXPECT_FALSE(ZRUserNotificationManager::canSendStandardNotifications());
    EXPECT_FALSE(send(QStringLiteral("A")));
}

TEST_F(ZRUserNotificationManagerTest, SendsSeparateNotificationsWithoutCoalescing)
{
    FakeNotificationServer server(nextServerName());
    ASSERT_TRUE(server.isRegistered());
    EXPECT_TRUE(send(QStringLiteral("A")));
    EXPECT_TRUE(send(QStringLiteral("B")));
    EXPECT_TRUE(send(QStringLiteral("C")));
    const auto calls = server.calls();
    // Asserted because first() below needs an element.
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(server.bodies(), QStringList({"A", "B", "C"}));
    // Replacing ID 0 asks the service for a new notification, so three zeros mean three separate
    // ones.
    EXPECT_EQ(server.replacedIDs(), QList<uint>({0, 0, 0}));
    EXPECT_EQ(calls.first().summary, QStringLiteral("Download Complete"));
    EXPECT_EQ(calls.first().applicationName, QStringLiteral("Movra"));
    // Clicking the notification reports back through its default action.
    EXPECT_EQ(calls.first().actions, QStringList({"default", ""}));
    EXPECT_EQ(manager.identifierForNotificationName(QStringLiteral("Download Complete")),
        QStringLiteral("com.orbitfold.Movra: Download Complete"));
}

TEST_F(ZRUserNotificationManagerTest, CoalescesMessagesOfOneNameIntoOneNotification)
{
    FakeNotificationServer server(nextServerName());
    defaults().setBool(true, QStringLiteral("Coalesce User Notifications"));
    send(QStringLiteral("A"));
    send(QStringLiteral("B"));
    send(QStringLiteral("C"));
    EXPECT_EQ(server.bodies(), QStringList({"A", "A\nB", "A\nB\nC"}));
    // The second and third replace the notification shown first.
    const uint first = server.replacedIDs().at(1);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(server.replacedIDs().at(2), first);
    // An appendix goes below the list after an empty line; a message without a
    // name, or with an empty text, is never collected.
    send(QStringLiteral("note"), true);
    manager.sendNotification(QString(), QStringLiteral("Other"), QStringLiteral("D"), false);
    send(QString());
    EXPECT_EQ(server.bodies().mid(3), QStringList({"A\nB\nC\n\nnote", "D", ""}));
    EXPECT_EQ(server.replacedIDs().mid(3), QList<uint>({first, 0, 0}));
    // The appendix is stored with a leading line break, so joining with line breaks leaves the
    // empty line above "note". "D" and the empty text are not in the list.
    EXPECT_EQ(*downloadTexts(), QStringList({"A", "B", "C", "\nnote"}));
}

TEST_F(ZRUserNotificationManagerTest, InvertedListsPutTheNewestFirstButAppendicesLast)
{
    FakeNotificationServer server(nextServerName());
    defaults().setBool(true, QStringLiteral("Coalesce User Notifications"));
    defaults().setBool(true, QStringLiteral("Invert User Notifications"));
    send(QStringLiteral("A"));
    send(QStringLiteral("B"));
    send(QStringLiteral("C"));
    send(QStringLiteral("note"), true);
    // Only the order of joining changes: A, B, C is sent as C, B, A. The note stays at the end,
    // though it is the newest.
    EXPECT_EQ(server.bodies(), QStringList({"A", "B\nA", "C\nB\nA", "C\nB\nA\n\nnote"}));
}

TEST_F(ZRUserNotificationManagerTest, AClickReportedByTheServiceStartsANewList)
{
    FakeNotificationServer server(nextServerName());
    defaults().setBool(true, QStringLiteral("Coalesce User Notifications"));
    send(QStringLiteral("A"));
    send(QStringLiteral("B"));
    // The second message replaced the first, so its replaced ID is the ID on screen. After a
    // single message this would be 0, which is why two are sent.
    const uint shown = server.calls().last().replacesId;

    // Somebody else on the bus, and clicks on notifications Movra did not send,
    // change nothing.
    QDBusConnection impostor = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("impostor"));
    // A second connection has its own unique name on the bus, so the signal carries the right ID
    // but comes from another sender than the service.
    FakeNotificationServer::emitActionInvoked(impostor, shown);
    server.click(shown + 50);
    // That nothing happens cannot be waited for, so the event loop gets a fixed time in which a
    // wrong reaction would show.
    QTest::qWait(300);
    EXPECT_EQ(*downloadTexts(), QStringList({"A", "B"}));

    server.click(shown);
    // The signal arrives through the event loop, so the list is still full right after click().
    EXPECT_TRUE(QTest::qWaitFor([&] { return downloadTexts()->isEmpty(); }, 5000));
    send(QStringLiteral("C"));
    EXPECT_EQ(server.bodies().last(), QStringLiteral("C"));
    // The clicked notification is no longer replaced: the next message opens a new one with its
    // own list.
    EXPECT_EQ(server.replacedIDs().last(), 0u);
    // Qt keeps a named connection open until it is disconnected by name.
    QDBusConnection::disconnectFromBus(QStringLiteral("impostor"));
}

TEST_F(ZRUserNotificationManagerTest, EscapesMarkupOnlyForServicesThatReadIt)
{
    const QString title = QStringLiteral("Tom & Jerry <b>1</b>");
    {
        // The inner blocks end one server before the next begins, so the manager has to go by the
        // abilities of the current service and not by those it met first.
        FakeNotificationServer server(nextServerName());
        send(title);
        EXPECT_EQ(server.bodies(), QStringList({"Tom &amp; Jerry &lt;b&gt;1&lt;/b&gt;"}));
    }
    {
        // This server offers only "body" and no markup, so escaped text would show up literally as
        // &amp;.
        FakeNotificationServer server(nextServerName(), {QStringLiteral("body")});
        send(title);
        EXPECT_EQ(server.bodies(), QStringList({title}));
    }
}

