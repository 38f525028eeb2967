// The library menu of the menu bar with the real controller and main menu: the
// storages and groups it lists, its submenus filled when they open, the filter and
// its limit, the current movie's marks, and choosing a group by its item.

#include "app/ZRAppTestFixture.h"
#include "menubrowsers/ZRMenuLines.h"

#include "app/menus/browsers/ZRSlowLibraryMenu.h"
#include "app/menus/browsers/ZRSlowLibraryMenuDelegate.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/search/ZRSearchHooks.h"
#include "support/ZRRefreshAsker.h"
#include "support/ZRScreenshot.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Runs each test on the same small library, set into a controller that the fixture does not own.
// Menu and filter field belong to that controller's side too, so whatever a test leaves open,
// typed or playing has to be undone in TearDown().
class ZRLibraryMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        // The search criteria are set after the reset, which would drop them again.
        appDefaults().setBool(true, QStringLiteral("Menu Search Criterion: Name"));
        appDefaults().setBool(true, QStringLiteral("Menu Search Criterion: Metadata"));
        controller = &controllerWithMainWindow();
        controller->prepareLibraryMenu();
        menu = controller->libraryMenu();
        ASSERT_NE(menu, nullptr);
        field = controller->libraryMenuFilterField();
        ASSERT_NE(field, nullptr);
        field->clear();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        buildLibrary();
    }
    void TearDown() override
    {
        // The menu closes first because a refresh asked for while it shows is put off. The current
        // movie is dropped before its library goes, and the temporary folder disappears only
        // later, with the fixture's members.
        menu->hide();
        field->clear();
        controller->chooseNoMovie();
        controller->setLibrary(ZRArray());
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }

    ZRValue movie(const QString& name)
    {
        return ZRValue(std::static_pointer_cast<ZRMovieRepresentationPrototype>(makeMovie(folder->path(), name)));
    }

    // Library
    //   Movies section: Mixed (groups One and Two, movies Alpha, Bravo, Charlie),
    //     Empty, Cats (Cat 01 ... Cat 30)
    // Temporary: Clip
    // Smart Groups: nothing
    void buildLibrary()
    {
        ZRArray cats = ZRArray::create();
        // Two digits with a leading zero: "Cat 01" to "Cat 30". The expected first match and the
        // count for "Cat 1" both depend on these names.
        for (int index = 1; index <= 30; ++index)
            cats.addObject(movie(QStringLiteral("Cat %1").arg(index, 2, 10, QLatin1Char('0'))));
        writeClip(folder->path() + QStringLiteral("/Alpha.mov")); // a movie that plays
        alpha = movie(QStringLiteral("Alpha"));
        // The containers and Alpha are kept in fields because the tests compare by identity; a
        // second group built with the same contents would not do.
        one = makeGroup(QStringLiteral("One"), ZRArray { movie(QStringLiteral("Inner")) });
        mixed = makeGroup(QStringLiteral("Mixed"),
            ZRArray { one, makeGroup(QStringLiteral("Two"), ZRArray { movie(QStringLiteral("Deep")) }), alpha,
                movie(QStringLiteral("Bravo")), movie(QStringLiteral("Charlie")) });
        ZRDictionary section = makeGroup(QStringLiteral("All Media"),
            ZRArray { mixed, makeGroup(QStringLiteral("Empty"), ZRArray::create()), makeGroup(QStringLiteral("Cats"), cats) });
        section.setObject(QStringLiteral("All Media"), QStringLiteral("Library Section"));
        moviesSection = section;
        controller->setLibrary(ZRArray { makeStorage(QStringLiteral("Library"), ZRArray { section }),
            makeStorage(QStringLiteral("Temporary"), ZRArray { movie(QStringLiteral("Clip")) }),
            makeStorage(QStringLiteral("Smart Groups"), ZRArray::create()) });
        controller->updateLibraryAndInvalidateDependencies(true, false, false);
    }

    // Opens the library menu as the user does (it fills as it shows).
    QStringList open()
    {
        // popup() returns at once, unlike exec(), so the lines can be read while the menu is open.
        menu->popup(QPoint(10, 10));
        return menuLines(menu, false);
    }
    // Searches from the library menu downwards, and submenus fill only as they open: "Mixed" is
    // found once "All Media" has been opened. The result is null if the item is absent or has no
    // submenu.
    QMenu* submenuOf(const QString& title)
    {
        QAction* item = findItem(menu, title);
        return item ? item->menu() : nullptr;
    }
    // Sends the opening signal without showing the submenu. It fills only while the library menu
    // itself is open.
    QStringList openSubmenu(QMenu* submenu)
    {
        Q_EMIT submenu->aboutToShow();
        return menuLines(submenu, false);
    }
    // Takes an item for a match if it represents a library item, so the filter, the criteria and
    // the separators drop out. Titles that begin with a parenthesis, such as "(5 more)", go to the
    // optional second list.
    QStringList namesOfFiltered(QStringList* more = nullptr)
    {
        QStringList names;
        for (QAction* item : menu->actions()) {
            if (auto movie = ZRLibraryItemFromValue(representedObject(item)))
                names.append(movie->displayName());
            else if (more && plainTitle(item).startsWith(QLatin1Char('(')))
                more->append(plainTitle(item));
        }
        return names;
    }

    ZRMainController* controller = nullptr;
    QMenu* menu = nullptr;
    QLineEdit* field = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    ZRValue alpha;
    ZRDictionary one;
    ZRDictionary mixed;
    ZRDictionary moviesSection;
};

// The line of a disabled item without a visible title, as opposed to the "-" of a real separator.
const QString pseudoSeparator = QStringLiteral(" (off)");
} // namespace

TEST_F(ZRLibraryMenuTest, ListsTheStoragesAndTheirGroups)
{
    // Storages that never show, and an online container: none of them listed.
    controller->topLevelStorageWithName(QStringLiteral("Downloads"), ZRDictionary(), true);
    // SetUp() builds no Downloads storage, so the call with true has to come first; this one works
    // on its result.
    ZRLibraryContainer(controller->topLevelStorageWithName(QStringLiteral("Downloads"), ZRDictionary(), false))
        .rawChildren()
        .addObject(movie(QStringLiteral("Downloading")));
    ZRDictionary online = makeGroup(QStringLiteral("Videos"), ZRArray { movie(QStringLiteral("Found")) });
    // The value under "Online" makes this group an online container. "Videos" must therefore be
    // missing from the lines below, although it lies in the Temporary storage beside "Clip".
    online.setObject(QStringLiteral("YouTube"), QStringLiteral("Online"));
    ZRLibraryContainer temporary(controller->topLevelStorageWithName(QStringLiteral("Temporary"), ZRDictionary(), false));
    temporary.rawChildren().addObject(online);
    // The children above were added to the raw lists directly, so the containers have to be told
    // before the menu is filled.
    for (const ZRValue& storage : controller->library())
        ZRLibraryContainer::fromValue(storage).invalidateChildrenRecursively(true);

    // The Library storage's children without a heading, the Temporary storage's under its name.
    EXPECT_EQ(open(),
        (QStringList { "Filter", pseudoSeparator, "All Media >", "-", "Temporary (off)", "Clip", "-", "Library Folder >" }));
    EXPECT_EQ(openSubmenu(submenuOf(QStringLiteral("All Media"))), (QStringList { "Mixed >", "Empty >", "Cats >" }));
    // Two groups and three movies: the groups, a separator, the movies.
    EXPECT_EQ(openSubmenu(submenuOf(QStringLiteral("Mixed"))),
        (QStringList { "One >", "Two >", "-", "Alpha", "Bravo", "Charlie" }));
    EXPECT_EQ(openSubmenu(submenuOf(QStringLiteral("Empty"))), QStringList { "Empty (off)" });

    // Opened again, the menu is the same (nothing piles up).
    menu->hide();
    EXPECT_EQ(open().count(), 8);
}

TEST_F(ZRLibraryMenuTest, SubmenusStayEmptyUnlessTheLibraryMenuIsOpen)
{
    open();
    QMenu* movies = submenuOf(QStringLiteral("All Media"));
    ASSERT_NE(movies, nullptr);
    // Hiding the menu keeps the submenu's object, so it can still be asked to open, but it then
    // has to stay empty.
    menu->hide();
    EXPECT_FALSE(controller->populateSlowLibraryMenusProperly());
    EXPECT_EQ(openSubmenu(movies), QStringList {});
    menu->popup(QPoint(10, 10));
    EXPECT_TRUE(controller->populateSlowLibraryMenusProperly());
    // The delegate belongs to its menu and lists its container.
    auto* slow = qobject_cast<ZRSlowLibraryMenu*>(submenuOf(QStringLiteral("All Media")));
    ASSERT_NE(slow, nullptr);
    EXPECT_TRUE(slow->slowLibraryMenuDelegate()->representedContainer().isIdenticalTo(ZRValue(moviesSection)));
    EXPECT_EQ(openSubmenu(slow).count(), 3);
    EXPECT_FALSE(slow->slowLibraryMenuDelegate()->menuHasKeyEquivalent(slow, nullptr, nullptr, nullptr));
}

TEST_F(ZRLibraryMenuTest, CurrentMovieIsCheckedAndItsGroupsMixed)
{
    controller->chooseMovieRepresentation(alpha, false, false, false);
    ASSERT_TRUE(controller->currentMovieRepresentation().isIdenticalTo(alpha));
    open();
    // The mixed mark shows on a group that was never opened, so it cannot come from the submenu's
    // items. It stands for a current movie at any depth: Alpha lies in Mixed, Mixed in All Media,
    // while One and Two do not hold it and stay plain.
    EXPECT_EQ(menuLine(findItem(menu, QStringLiteral("All Media"))), QStringLiteral("All Media [-] >"));
    const QStringList movies = openSubmenu(submenuOf(QStringLiteral("All Media")));
    EXPECT_EQ(movies, (QStringList { "Mixed [-] >", "Empty >", "Cats >" }));
    EXPECT_EQ(openSubmenu(submenuOf(QStringLiteral("Mixed"))),
        (QStringList { "One >", "Two >", "-", "Alpha [x]", "Bravo", "Charlie" }));
}

TEST_F(ZRLibraryMenuTest, FilterListsAtMost25MatchesAndKeepsItsItems)
{
    open();
    QAction* filterItem = menu->actions().first();
    // Search-result proxies are made for the lines shown, not for every match.
    const ZRSearchHooks connected = ZRCurrentSearchHooks();
    int proxiesMade = 0;
    // A copy of the connected hooks with one function wrapped: it counts, then passes the call on,
    // so the filter still gets real proxies.
    ZRSearchHooks counting = connected;
    counting.searchResultProxy = [&](const ZRValue& original) {
        ++proxiesMade;
        return connected.searchResultProxy(original);
    };
    // Each key filters the menu anew. "Ca" is typed before the counting starts, so that the count
    // covers the single pass for "t"; counting all three keys would add up three passes.
    QTest::keyClicks(field, QStringLiteral("Ca"));
    ZRSetSearchHooks(counting);
    QTest::keyClicks(field, QStringLiteral("t"));
    // The counting function refers to local variables, so it must not stay installed beyond this
    // test.
    ZRSetSearchHooks(connected);
    EXPECT_EQ(proxiesMade, 25);
    QStringList more;
    const QStringList names = namesOfFiltered(&more);
    EXPECT_EQ(names.count(), 25);
    EXPECT_TRUE(std::all_of(names.begin(), names.end(), [](const QString& name) { return name.startsWith("Cat "); }));
    // 30 cats match and 25 are listed, which leaves 5 for the closing line.
    EXPECT_EQ(more, QStringList { "(5 more)" });
    for (QAction* item : menu->actions()) {
        if (auto movie = ZRLibraryItemFromValue(representedObject(item))) {
            EXPECT_TRUE(movie->isProxy()) << movie->displayName().toStdString();
        }
    }
    // The filter and its criteria lead the menu; the filter's item is the one kept.
    EXPECT_EQ(menu->actions().first(), filterItem);
    EXPECT_EQ(menuLines(menu, false).mid(0, 3), (QStringList { "Filter", "Criteria", pseudoSeparator }));
    EXPECT_EQ(field->text(), QStringLiteral("Cat"));
    // Every filtered line stands for a movie; the menu's validation titles it when
    // the menu shows.
    EXPECT_EQ(plainTitle(menu->actions().at(3)), QStringLiteral("Cat 01"));

    // Nothing matches: "No Matches" above the whole library.
    QTest::keyClicks(field, QStringLiteral("zzz"));
    EXPECT_EQ(menuLines(menu, false),
        (QStringList { "Filter", "Criteria", pseudoSeparator, "No Matches (off)", "-", "All Media >", "-", "Temporary (off)",
            "Clip", "-", "Library Folder >" }));
    // The filter emptied: the criteria leave, the filter stays.
    field->clear();
    // QLineEdit sends textEdited() for typing but not for clear(), so the signal is emitted by
    // hand to make the menu drop its filter.
    Q_EMIT field->textEdited(QString());
    EXPECT_EQ(menuLines(menu, false).mid(0, 3), (QStringList { "Filter", pseudoSeparator, "All Media >" }));
    EXPECT_EQ(menu->actions().first(), filterItem);
}

TEST_F(ZRLibraryMenuTest, ClickOnAGroupsItemChoosesTheGroup)
{
    open();
    QMenu* movies = submenuOf(QStringLiteral("All Media"));
    // A real popup is needed here, not just the opening signal, because the mouse click goes to
    // the item's position in a visible window.
    movies->popup(QPoint(300, 10));
    QAction* mixedItem = findItem(movies, QStringLiteral("Mixed"));
    ASSERT_NE(mixedItem, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(movies));
    QTest::mouseClick(movies, Qt::LeftButton, {}, movies->actionGeometry(mixedItem).center());
    const ZRArray selected = controller->selectedLibraryItems();
    ASSERT_FALSE(selected.isNil());
    ASSERT_EQ(selected.count(), 1);
    EXPECT_TRUE(selected.firstObject().isIdenticalTo(ZRValue(mixed)));
    // A click in the submenu has to close the library menu above it as well.
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(ZRLibraryMenuTest, RefreshEmptiesAllButTheFilterAndTheLastItem)
{
    open();
    menu->hide();
    controller->clearLibraryMenuForUpdate(false);
    // Of the eight lines the open menu had, the first and the last remain.
    EXPECT_EQ(menuLines(menu, false), (QStringList { "Filter", "Library Folder >" }));
}

// Two refreshes are asked for while the menu is open, one from a timer and one over D-Bus. Neither
// may run or delete an item until a movie has been chosen; then a single refresh answers both.
TEST_F(ZRLibraryMenuTest, RefreshesAskedForWhileItShowsWaitForTheChosenMovie)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    ZRRefreshAsker asker(controller);
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/libraryMenuRefresh"), &asker, QDBusConnection::ExportScriptableSlots));
    // A second connection to the same bus plays the outside caller.
    QDBusConnection caller = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("menu-caller"));
    ASSERT_TRUE(caller.isConnected());
    QStringList events;
    // Records the current movie at each refresh, so the list shows both how many refreshes ran and
    // whether the choice came first.
    controller->setRefreshInterfaceHook([&] {
        auto current = ZRLibraryItemFromValue(controller->currentMovieRepresentation());
        events.append(QStringLiteral("refresh with ") + (current ? current->displayName() : QStringLiteral("none")));
    });

    open();
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    // A QPointer turns null when its object is deleted, which reveals items destroyed behind the
    // open menu.
    QList<QPointer<QAction>> shown;
    for (QAction* item : menu->actions())
        shown.append(item);
    QTimer::singleShot(0, controller, [&] { controller->updateLibraryAndInvalidateDependencies(true, false, false); });
    // The object called lives in this very thread, so waiting for the reply would keep it from
    // answering. NoBlock sends the call and leaves the event loop to deliver it.
    caller.call(QDBusMessage::createMethodCall(bus.baseService(), QStringLiteral("/libraryMenuRefresh"),
                    QStringLiteral("com.orbitfold.MovraTest.Refresh"), QStringLiteral("refresh")),
        QDBus::NoBlock);
    ASSERT_TRUE(waitUntil([&] { return asker.calls == 1 && controller->isRefreshWaitingForPopups(); }));
    // Leaves time for a refresh that comes too early to show up in the list.
    QTest::qWait(50);
    // Carries out pending deleteLater() calls now; otherwise an item already doomed would still
    // look alive to the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(events.isEmpty()) << events.join(u',').toStdString();
    for (const QPointer<QAction>& item : shown) {
        ASSERT_TRUE(item);
        EXPECT_TRUE(menu->actions().contains(item.data())) << item->text().toStdString();
    }

    // Choosing "Alpha" in its group plays it; the one refresh follows.
    QMenu* movies = submenuOf(QStringLiteral("All Media"));
    movies->popup(QPoint(300, 10));
    // "Mixed" can be looked up only now, since the popup before it filled "All Media".
    QMenu* mixedMenu = submenuOf(QStringLiteral("Mixed"));
    mixedMenu->popup(QPoint(500, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mixedMenu));
    QAction* alphaItem = findItem(mixedMenu, QStringLiteral("Alpha"));
    ASSERT_NE(alphaItem, nullptr);
    QTest::mouseClick(mixedMenu, Qt::LeftButton, {}, mixedMenu->actionGeometry(alphaItem).center());
    EXPECT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
    QTest::qWait(50);
    // One entry for two requests, and it names Alpha; a refresh that ran ahead of the choice would
    // have recorded "none".
    EXPECT_EQ(events, QStringList { "refresh with Alpha" });
    EXPECT_FALSE(controller->isRefreshWaitingForPopups());
    // The hook writes to the local list of events, so it is taken out before the list goes.
    controller->setRefreshInterfaceHook({});
    bus.unregisterObject(QStringLiteral("/libraryMenuRefresh"));
    QDBusConnection::disconnectFromBus(QStringLiteral("menu-caller"));
}

TEST_F(ZRLibraryMenuTest, FilteredMenuScreenshot)
{
    controller->mainWindow()->show();
    menu->popup(controller->mainWindow()->geometry().topLeft() + QPoint(40, 40));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    field->setFocus();
    // The 12 matches stay below the limit of 25, so the list is complete and has no closing "more"
    // line.
    QTest::keyClicks(field, QStringLiteral("Cat 1"));
    QTest::qWait(100);
    ZRSaveScreenshot("library-menu-filtered");
    EXPECT_EQ(namesOfFiltered().count(), 12); // "Cat" and "1": Cat 01, 10 to 19, 21

    // Unfiltered, with a group's submenus open.
    field->clear();
    Q_EMIT field->textEdited(QString());
    QMenu* movies = submenuOf(QStringLiteral("All Media"));
    // The submenus are placed beside each other, so that the screenshot shows all three levels.
    movies->popup(menu->geometry().topRight() + QPoint(0, 60));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(movies));
    QMenu* mixedMenu = submenuOf(QStringLiteral("Mixed"));
    mixedMenu->popup(movies->geometry().topRight());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mixedMenu));
    ZRSaveScreenshot("library-menu-groups");
    // Two groups, the separator and three movies.
    EXPECT_EQ(mixedMenu->actions().size(), 6);
    // TearDown() closes the menu but not the main window, so the window is hidden here.
    controller->mainWindow()->hide();
}

