// A library refresh asked for while a menu shows (by a timer, by a D-Bus call)
// waits until the last menu closed and the chosen item's action ran, then runs
// once; the open menu keeps every item meanwhile.

#include "app/ZRAppTestFixture.h"

#include "foundation/gui/ZRMenuExtensions.h"
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "foundation/gui/ZRMenuTracking.h"
#include "support/ZRRefreshAsker.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// Drives the controller with a real popup on screen and reads the outcome from an ordered log. The
// refresh hook appends "refresh" to the log and the test's menu items append "action", so a single
// list comparison checks both the order and the number of runs. Each test shows a menu, asks for a
// refresh, checks that nothing was logged, then closes the menu by a choice or by hiding it and
// lets the event loop run. The context menu test swaps the hook for one that records a movie's
// counter instead.
class ZRMenuRefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        controller = &controllerWithMainWindow();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        ZRArray movies = ZRArray::create();
        for (const char* name : { "Alpha", "Bravo" })
            movies.addObject(makeMovie(folder->path(), QString::fromLatin1(name)));
        controller->setLibrary(
            ZRArray { makeStorage(QStringLiteral("Library"), ZRArray { makeGroup("Comedy", movies) }) });
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
        // Installed after the update above, so the refresh made by the set-up itself stays out of
        // the log and each test starts with an empty one.
        controller->setRefreshInterfaceHook([this] { events.append(QStringLiteral("refresh")); });
    }
    void TearDown() override
    {
        // The hook holds this fixture or, after the context menu test, locals that are already
        // gone. It has to go before the update below, which would call it.
        controller->setRefreshInterfaceHook({});
        controller->setLibrary(ZRArray());
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }

    // Chooses the menu's first item by the keyboard, as a user does.
    static void chooseFirstItem(QMenu* menu)
    {
        // A menu that just popped up has no active item, so Down lands on the first one and Return
        // triggers it.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    ZRMainController* controller = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    QStringList events;
};
} // namespace

TEST_F(ZRMenuRefreshTest, ARefreshByATimerAndByADBusCallRunsOnceAfterTheChosenAction)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    ZRRefreshAsker asker(controller);
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/refresh"), &asker, QDBusConnection::ExportScriptableSlots));
    // A second connection, so that the call travels through the bus.
    QDBusConnection caller
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("refresh-caller"));
    ASSERT_TRUE(caller.isConnected());

    QMenu menu;
    addActionItem(&menu, QStringLiteral("Choose"), controller, QStringLiteral("doNothing"),
        [this](QAction*) { events.append(QStringLiteral("action")); });
    menu.popup(QPoint(20, 20));
    ASSERT_TRUE(waitUntil([&] { return menu.isVisible(); }));

    bool timerFired = false;
    // A zero timer fires only when the event loop next runs, here inside the wait below, so the
    // request arrives while the menu is already open.
    QTimer::singleShot(0, controller, [&] {
        timerFired = true;
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    });
    // The called object lives in this same thread, so a blocking call would wait for an answer
    // that only this thread's event loop can give. NoBlock sends the message and lets the wait
    // below serve it.
    caller.call(QDBusMessage::createMethodCall(bus.baseService(), QStringLiteral("/refresh"),
                    QStringLiteral("com.orbitfold.MovraTest.Refresh"), QStringLiteral("refresh")),
        QDBus::NoBlock);
    ASSERT_TRUE(waitUntil([&] { return timerFired && asker.calls == 1; }));
    EXPECT_TRUE(controller->isRefreshWaitingForPopups());
    // Leaves time for a refresh that was not held back to reach the log before the log is checked.
    QTest::qWait(100);
    EXPECT_TRUE(events.isEmpty()) << events.join(u',').toStdString();
    EXPECT_TRUE(menu.isVisible());

    chooseFirstItem(&menu);
    EXPECT_TRUE(waitUntil([&] { return events.size() >= 2; }));
    // Two entries are enough to end the wait above. The extra time lets a second refresh show up
    // as a third entry, which would break the exact comparison.
    QTest::qWait(50);
    EXPECT_EQ(events, QStringList({ QStringLiteral("action"), QStringLiteral("refresh") }));
    EXPECT_FALSE(controller->isRefreshWaitingForPopups());
    bus.unregisterObject(QStringLiteral("/refresh"));
    QDBusConnection::disconnectFromBus(QStringLiteral("refresh-caller"));
}

TEST_F(ZRMenuRefreshTest, AContextMenusChosenItemRunsOnTheTreeItWasBuiltFromBeforeTheRefresh)
{
    const auto movie = controller->nonProxyUnfilteredMovieRepresentations()
                           .objectAtIndex(0)
                           .objectAs<ZRMovieRepresentationPrototype>();
    ASSERT_TRUE(movie);
    std::unique_ptr<QMenu> menu(controller->contextMenuForItems(ZRArray { ZRValue(movie) }, ZRArray(), false));
    QList<int> countersSeenByRefreshes;
    // Records the counter as each refresh finds it. A refresh before the action would add the old
    // value, and a second one would add another entry, so the final list { 1 } proves both order
    // and count.
    controller->setRefreshInterfaceHook([&] { countersSeenByRefreshes.append(movie->counter().intValue()); });
    menu->popup(QPoint(20, 20));
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    // A QPointer turns null when its action is deleted, so the items can be checked later without
    // touching freed memory.
    QList<QPointer<QAction>> items;
    for (QAction* item : menu->actions())
        items.append(item);
    bool timerFired = false;
    QTimer::singleShot(0, controller, [&] {
        timerFired = true;
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    });
    ASSERT_TRUE(waitUntil([&] { return timerFired; }));
    // Items dropped with deleteLater() live on until this event is delivered. Flushing it here
    // makes a rebuilt menu show up as null pointers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(countersSeenByRefreshes.isEmpty());
    for (const QPointer<QAction>& item : items)
        EXPECT_TRUE(item);
    // "Mark as Watched" refreshes too: one refresh, after the counter changed.
    QAction* watched = nullptr;
    for (QAction* item : menu->actions()) {
        if (item->text() == QStringLiteral("Mark as Watched"))
            watched = item;
    }
    ASSERT_TRUE(watched);
    // Highlights the item directly, so Return chooses it wherever it stands in the menu.
    menu->setActiveAction(watched);
    QTest::keyClick(menu.get(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return !countersSeenByRefreshes.isEmpty(); }));
    QTest::qWait(100);
    EXPECT_EQ(countersSeenByRefreshes, QList<int> { 1 });
}

TEST_F(ZRMenuRefreshTest, AnActionThatRefreshesItselfDoesTheWaitingRefreshsWork)
{
    QMenu menu;
    addActionItem(&menu, QStringLiteral("Mark as Watched"), controller, QStringLiteral("setWatchedFromMenuItem"),
        [this](QAction*) {
            events.append(QStringLiteral("action"));
            controller->updateLibraryAndInvalidateDependencies(true, false, false);
        });
    menu.popup(QPoint(20, 20));
    ASSERT_TRUE(waitUntil([&] { return menu.isVisible(); }));
    // Asked directly from the test body, with no timer or bus in between; the log must still be
    // empty as soon as the call returns.
    controller->updateLibraryAndInvalidateDependencies(true, false, true);
    EXPECT_TRUE(events.isEmpty());
    chooseFirstItem(&menu);
    // A fixed wait, not one that ends at the expected size, so that a waiting refresh run in
    // addition to the action's own would be seen as a third entry.
    QTest::qWait(100);
    EXPECT_EQ(events, QStringList({ QStringLiteral("action"), QStringLiteral("refresh") }));
}

TEST_F(ZRMenuRefreshTest, TheOpenLibraryMenuKeepsItsItemsUntilItCloses)
{
    QMenu* libraryMenu = controller->libraryMenu();
    ASSERT_TRUE(libraryMenu);
    controller->populateLibraryMenu(libraryMenu, ZRArray());
    libraryMenu->popup(QPoint(20, 20));
    ASSERT_TRUE(waitUntil([&] { return libraryMenu->isVisible(); }));
    QList<QPointer<QAction>> shown;
    for (QAction* item : libraryMenu->actions())
        shown.append(item);
    // With no items the loop below would check nothing and pass.
    ASSERT_FALSE(shown.isEmpty());

    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    for (const QPointer<QAction>& item : shown) {
        ASSERT_TRUE(item);
        // Being alive is not enough: an item taken out of the menu but not yet deleted would pass
        // the pointer check and fail here.
        EXPECT_TRUE(libraryMenu->actions().contains(item.data())) << item->text().toStdString();
    }
    EXPECT_TRUE(events.isEmpty());

    // Closes the menu without choosing anything, so the waiting refresh has to run with no action
    // before it.
    libraryMenu->hide();
    EXPECT_TRUE(waitUntil([&] { return events.size() == 1; }));
}

