/*
 * Checks the application's main controller with GoogleTest: selection freezing and restoring, the
 * source list, the library menu, scope bars, name lists, deletion, dragging, the crawler queue and
 * the progress sheet. The controller is a single object that outlives the tests, so the fixture
 * resets the user defaults and selection before a test and detaches library, window and scope bars
 * after it. State the fixture does not cover, such as the library menu or the crawler queue, is
 * put back by the test that changed it. Many checks change a default or the fixture's tree, call
 * the controller, and compare records by identity instead of by content.
 */
#include "app/ZRMainController.h"

#include "app/ZRMainWindow.h"
#include "app/ZRMimeDataExtensions.h"
#include "foundation/gui/ZRWindowExtensions.h"
#include "kit/help/ZRHelpManager.h"
#include "kit/scopebar/ZRLTScopeBar.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRHelpPageTesting.h"
#include "support/ZRLibraryTreeFixture.h"
#include "support/ZRTestEnvironment.h"
#include "support/ZRWaitUntil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// Gives a test the shared controller, clean user defaults and a freshly installed library tree.
// The tree is a member, so it is built anew for each test, while the controller behind the pointer
// is the same one as before.
class ZRMainControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        controller = ZRMainController::defaultController();
        ASSERT_NE(controller, nullptr);
        tree.install();
        // Selection and browser parent live in the shared controller, so values left by an earlier
        // test would otherwise carry over into this one.
        controller->selectLibraryItems(ZRArray());
        controller->setGroupItemsParent(ZRValue());
    }
    void TearDown() override
    {
        controller->setLibrary(ZRArray());
        // Windows and scope bars are locals of the test bodies and are already destroyed at this
        // point, so the controller must not carry their addresses into the next test.
        controller->setMainWindow(nullptr);
        controller->setScopeBars(nullptr, nullptr);
    }

    ZRMainController* controller = nullptr;
    ZRLibraryTreeFixture tree;
};

// Flattens a menu into strings so that its whole content and order can be compared at once. A
// separator becomes "-", whereas an ordinary action without text stays "", which keeps a gap and a
// separator apart in the expected lists.
QStringList titlesOf(QMenu& menu)
{
    QStringList titles;
    for (QAction* action : menu.actions())
        titles.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}
} // namespace

// Runs without the fixture, since it needs neither defaults nor a tree. Asking to make the default
// controller again must hand back the existing one, not a second instance.
TEST(ZRMainControllerSingleton, OneControllerForTheProcess)
{
    ZRMainController* controller = ZRMainController::defaultController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(ZRMainController::makeDefaultController(), controller);
    EXPECT_EQ(ZRMainController::defaultController(), controller);
}

TEST_F(ZRMainControllerTest, StartUpRegistersTheDefaults)
{
    defaults().setBool(true, QStringLiteral("Loop Group Movies"));
    controller->applicationWillFinishLaunching();
    for (const char* key : { "Group Search Criterion: Name", "Menu Search Criterion: Metadata",
             "Web Clip Search: YouTube", "Ignore AVCHD Bundles", "Swap Dock Counters", "Subsmart Groups Infer Dates",
             "ZRHelpManager: List Anchors In Submenus", "ZRFlatUserInterfaceDrawing" })
        EXPECT_TRUE(defaults().boolForKey(QString::fromLatin1(key))) << key;
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("Continue: Mode")), 1);
    // The key reads true above although nothing persistent is stored for it: registered defaults
    // are only a fallback, and launching must not write them out as if the user had chosen them.
    EXPECT_FALSE(defaults().hasPersistentValueForKey(QStringLiteral("Swap Dock Counters")));
    // The launch itself (and the library menu's delegate record) is tested in
    // ZRStartUpTest, which runs it once in its own process.
}

// The only test of the keyword map: it is made once per process.
TEST_F(ZRMainControllerTest, AutoTagNamesAreStoredOnFirstUseAndKept)
{
    // The first call below has to find no stored map, otherwise it would not show that the
    // built-in names are written out on first use.
    ASSERT_FALSE(defaults().hasPersistentValueForKey(QStringLiteral("Auto-Tag Keywords")));
    const ZRDictionary names = controller->autoTagNames();
    const struct {
        const char* attribute;
        const char* tag;
    } cases[] = { { "AudienceRating", "MPAA Rating" }, { "Actor", "Cast" }, { "Director", "Director" },
        { "Genre", "Genre" }, { "TheatricalReleaseDate", "Year" } };
    // The loop below looks up only the expected attributes and would not notice an additional
    // entry, so the number is checked too.
    EXPECT_EQ(names.count(), 5);
    for (const auto& c : cases)
        EXPECT_EQ(names.stringForKey(QString::fromLatin1(c.attribute)), QString::fromLatin1(c.tag)) << c.attribute;
    EXPECT_TRUE(defaults().dictionaryForKey(QStringLiteral("Auto-Tag Keywords")).isEqual(names));
    // Kept for the process: later changes of the default do not replace it.
    defaults().setObject(ZRDictionary { { "Actor", "Stars" } }, QStringLiteral("Auto-Tag Keywords"));
    // Identity is stricter than equality here: the call must return the very same dictionary, even
    // though the default now holds a single entry, "Stars" for "Actor".
    EXPECT_TRUE(controller->autoTagNames().isIdenticalTo(names));
}

TEST_F(ZRMainControllerTest, FreezingSelectionsNests)
{
    ZRMainWindow window;
    window.resize(300, 200);
    window.show();
    controller->setMainWindow(&window);
    // A container of an external media library: the refresh makes it anew, so the
    // freeze keeps it by its unique ID.
    tree.drama.record().setObject(QStringLiteral("Movie"), QStringLiteral("iLife"));
    controller->selectLibraryItems(ZRArray { tree.drama.record() });

    // An unmatched unfreeze does nothing.
    controller->unfreezeSelections();
    // The level stays at 0 instead of going to -1; a negative level would make the next freeze
    // count as an inner one.
    EXPECT_EQ(controller->selectionFreezeLevel(), 0);
    EXPECT_EQ(freezeCount(&window), 0);

    controller->freezeSelections();
    controller->freezeSelections();
    EXPECT_EQ(controller->selectionFreezeLevel(), 2);
    EXPECT_EQ(freezeCount(&window), 1); // the window is frozen once, at the outermost level
    // The tree is rebuilt under the freeze: the group is replaced by a new record
    // with the same unique ID, which the refresh indexes.
    ZRLibraryContainer rebuilt(tree.drama.record().copy());
    // The array is the section's own, not a copy, so replacing an element in it changes the
    // installed tree.
    ZRArray groups = tree.moviesSection.rawChildren();
    groups.replaceObjectAtIndex(groups.indexOfObjectIdenticalTo(tree.drama.record()), rebuilt.record());
    // This has to come before the unfreeze: the saved selection is found again by unique ID, and
    // the index must already lead to the new record.
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    // The inner pair restores the selection from the same record already.
    controller->unfreezeSelections();
    EXPECT_EQ(controller->selectionFreezeLevel(), 1);
    EXPECT_EQ(freezeCount(&window), 1);
    // Identity with the rebuilt record shows that the selection was looked up again. The record
    // selected before the freeze is no longer in the tree, although it carries the same ID.
    EXPECT_TRUE(controller->selectedContainer().isIdenticalTo(rebuilt.record()));

    controller->unfreezeSelections();
    EXPECT_EQ(controller->selectionFreezeLevel(), 0);
    EXPECT_EQ(freezeCount(&window), 0);
    EXPECT_TRUE(controller->selectedContainer().isIdenticalTo(rebuilt.record()));
    // The level must also stop at 0 after a balanced run of freezes, not only on a controller that
    // was never frozen.
    controller->unfreezeSelections();
    EXPECT_EQ(controller->selectionFreezeLevel(), 0);

    // A refresh leaves no freeze open and indexes the containers by unique ID.
    controller->updateLibraryWhileKeepingSelections();
    EXPECT_EQ(controller->selectionFreezeLevel(), 0);
    EXPECT_TRUE(controller->containersByID().objectForKey(rebuilt.uniqueLibraryID()).isIdenticalTo(rebuilt.record()));
    EXPECT_TRUE(controller->selectedContainer().isIdenticalTo(rebuilt.record()));
}

TEST_F(ZRMainControllerTest, LibrarySelectionFromTheDefaults)
{
    // The defaults store a unique ID, not a record, so the containers are indexed before a
    // selection is looked up.
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    // The first and third cases store the same ID and differ only in the flag, so the different
    // result comes from the flag alone. The fallback row is the section inside the Library
    // storage, not the storage itself.
    const struct {
        const char* label;
        QString selectionID;
        bool doNotRemember;
        ZRDictionary expected;
    } cases[] = {
        { "stored selection", tree.comedyShorts.uniqueLibraryID(), false, tree.comedyShorts.record() },
        { "unknown ID selects the first row", QStringLiteral("NO-SUCH-ID"), false, tree.moviesSection.record() },
        { "not remembered", tree.comedyShorts.uniqueLibraryID(), true, tree.moviesSection.record() },
    };
    for (const auto& c : cases) {
        defaults().setObject(c.selectionID, QStringLiteral("Library Selection"));
        defaults().setBool(c.doNotRemember, QStringLiteral("Do Not Remember Expansion"));
        controller->setLibrarySelectionFromUserDefaultsOrSelectFirstItem();
        EXPECT_TRUE(controller->selectedContainer().isIdenticalTo(c.expected)) << c.label;
    }
    // Several selected items are no selected container.
    controller->selectLibraryItems(ZRArray { tree.comedy.record(), tree.drama.record() });
    // A selected container exists only while exactly one is selected; with two there is no
    // first-one-wins rule.
    EXPECT_TRUE(controller->selectedContainer().isNil());
}

TEST_F(ZRMainControllerTest, TopLevelRowsWithSpacers)
{
    ZRLibraryContainer temporary = ZRLibraryContainer::create(QStringLiteral("Temporary"));
    temporary.record().setObject(QStringLiteral("Temporary"), QStringLiteral("Top Level"));
    tree.library.addObject(temporary.record()); // empty: not shown
    const ZRArray rows = controller->visibleTopLevelItemsWithSpacers(true);
    // The four rows are spacer, Library storage, spacer, Smart Groups storage. The empty temporary
    // storage adds neither a row nor a spacer.
    ASSERT_EQ(rows.count(), 4);
    EXPECT_TRUE(rows.objectAtIndex(1).isIdenticalTo(tree.libraryStorage.record()));
    EXPECT_TRUE(rows.objectAtIndex(3).isIdenticalTo(tree.smartStorage.record()));
    // Spacers sit at the even rows: index 0 is row 0 with height 2, index 1 is row 2 with height
    // 8. The gap above the first storage is thus smaller than the one between storages.
    const double heights[] = { 2.0, 8.0 };
    for (int spacer = 0; spacer < 2; ++spacer)
        EXPECT_EQ(controller->outlineViewHeightOfRowByItem(nullptr, rows.objectAtIndex(spacer * 2)), heights[spacer]);
    // Spacer records are made once.
    EXPECT_TRUE(
        controller->visibleTopLevelItemsWithSpacers(true).objectAtIndex(2).isIdenticalTo(rows.objectAtIndex(2)));
    EXPECT_EQ(controller->visibleTopLevelItemsWithSpacers(false).count(), 2);
    // An empty Library storage still shows; a storage that holds something shows.
    tree.libraryStorage.rawChildren().removeAllObjects();
    temporary.rawChildren().addObject(tree.alpha);
    tree.invalidate();
    // Three rows are the emptied Library storage, the Smart Groups storage and the temporary one,
    // which has just received a movie. Being empty hides the temporary storage but not the
    // Library.
    EXPECT_EQ(controller->visibleTopLevelItemsWithSpacers(false).count(), 3);

    defaults().setBool(true, QStringLiteral("Large Font"));
    EXPECT_EQ(controller->outlineViewHeightOfRowByItem(nullptr, tree.comedy.record()), 20.0);
}

TEST_F(ZRMainControllerTest, ExpandableOutlineRows)
{
    ZRLibraryContainer temporary = ZRLibraryContainer::create(QStringLiteral("Temporary"));
    temporary.record().setObject(QStringLiteral("Temporary"), QStringLiteral("Top Level"));
    ZRLibraryContainer online = ZRLibraryContainer::create(QStringLiteral("Search"));
    online.record().setObject(QStringLiteral("Online"), QStringLiteral("Online"));
    // Only the group holding nothing but movies depends on the mode: it opens in mode 1 and not in
    // mode 0. The temporary storage has no children here and is expandable all the same, while
    // online containers and movies never are.
    const struct {
        const char* label;
        ZRValue item;
        bool inMode0, inMode1;
    } cases[] = {
        { "group with a subgroup", tree.comedy.record(), true, true },
        { "group with movies only", tree.drama.record(), false, true },
        { "storage other than Library", temporary.record(), true, true },
        { "Library storage", tree.libraryStorage.record(), true, true },
        { "online container", online.record(), false, false },
        { "movie", tree.alpha, false, false },
    };
    for (const auto& c : cases) {
        for (int mode : { 0, 1 }) {
            // The mode is changed between calls on the same controller, so the answer must follow
            // the current default and not one remembered from an earlier call.
            defaults().setInteger(mode, QStringLiteral("Source List Display Mode"));
            EXPECT_EQ(controller->outlineViewIsItemExpandable(nullptr, c.item), mode ? c.inMode1 : c.inMode0)
                << c.label << " mode " << mode;
        }
    }
}

TEST_F(ZRMainControllerTest, LibraryMenuListsTheTopLevelAndKeepsItsFilter)
{
    QMenu menu;
    QAction* filter = menu.addAction(QStringLiteral("filter"));
    // Registering the filter action tells the controller which entry of the menu to spare when it
    // clears or refills it.
    controller->setLibraryMenu(&menu, filter, nullptr);
    // The Library storage's sections straight in, the Smart Groups storage's
    // playlists under its heading, after a gap below the filter.
    const QStringList top { "filter", "", "All Media", "-", "Playlists", "Favourites", "Unwatched" };
    controller->populateLibraryMenu(&menu, ZRArray());
    EXPECT_EQ(titlesOf(menu), top);
    // A second fill replaces what the first one added.
    controller->populateLibraryMenu(&menu, ZRArray());
    EXPECT_EQ(titlesOf(menu), top);
    controller->clearLibraryMenuForUpdate(true);
    // Clearing also takes away the gap below the filter, so a later fill starts from the filter
    // alone and does not pile up gaps.
    EXPECT_EQ(titlesOf(menu), QStringList { "filter" });

    // With nothing in the library the fill still adds an entry, a disabled placeholder, so the
    // menu does not end after the filter.
    controller->setLibrary(ZRArray::create());
    controller->populateLibraryMenu(&menu, ZRArray());
    EXPECT_EQ(titlesOf(menu), (QStringList { "filter", "", "No Movies" }));
    EXPECT_FALSE(menu.actions().last()->isEnabled());
    QMenu other;
    // A default-constructed array, as passed above, asks for the top level. An array that was
    // created but holds nothing is a real, empty list and gives "Empty".
    controller->populateLibraryMenu(&other, ZRArray::create());
    EXPECT_EQ(titlesOf(other), QStringList { "Empty" });
    // The menu and its filter action die with this test and the fixture does not detach them, so
    // the controller has to let go of them here.
    controller->setLibraryMenu(nullptr, nullptr, nullptr);
}

// Walks through the questions a scope bar asks its delegate. The answers depend on which bar asks,
// on the group index and on whether the browser shows an online container, so the same index can
// mean different things.
TEST_F(ZRMainControllerTest, ScopeBarsAnswerByBarAndGroup)
{
    ZRLTScopeBar groupBar;
    ZRLTScopeBar menuBar;
    controller->setScopeBars(&groupBar, &menuBar);
    const QStringList criteria { "Name", "Metadata", "Location" };
    const QStringList scopes { "[All]", "[Selected]" };
    EXPECT_EQ(controller->numberOfGroupsInScopeBar(&groupBar), 2);
    // The menu bar has no scope group, so its criteria are group 0, while in the group bar they
    // are group 1.
    EXPECT_EQ(controller->numberOfGroupsInScopeBar(&menuBar), 1);
    EXPECT_EQ(controller->scopeBarItemIdentifiersForGroup(&groupBar, 0), scopes);
    EXPECT_EQ(controller->scopeBarItemIdentifiersForGroup(&groupBar, 1), criteria);
    EXPECT_EQ(controller->scopeBarItemIdentifiersForGroup(&menuBar, 0), criteria);
    EXPECT_EQ(controller->scopeBarLabelForGroup(&groupBar, 0), "Search:");
    EXPECT_TRUE(controller->scopeBarLabelForGroup(&groupBar, 1).isNull());
    // Mode 0 belongs to the scopes, of which one is stored as a string; mode 1 belongs to the
    // criteria, which are separate booleans and can be on together.
    EXPECT_EQ(controller->scopeBarSelectionModeForGroup(&groupBar, 0), 0);
    EXPECT_EQ(controller->scopeBarSelectionModeForGroup(&groupBar, 1), 1);
    EXPECT_EQ(controller->scopeBarSelectionModeForGroup(&menuBar, 0), 1);
    EXPECT_EQ(controller->scopeBarTitleOfItemInGroup(&groupBar, "[All]", 0), "All Media");
    // Without a selected container there is no name to show, so the title is a dash; selecting
    // Comedy below turns it into the quoted name.
    EXPECT_EQ(controller->scopeBarTitleOfItemInGroup(&groupBar, "[Selected]", 0), "-");
    controller->selectLibraryItems(ZRArray { tree.comedy.record() });
    EXPECT_EQ(controller->scopeBarTitleOfItemInGroup(&groupBar, "[Selected]", 0), "\"Comedy\"");
    EXPECT_EQ(controller->scopeBarTitleOfItemInGroup(&groupBar, "Metadata", 1), "Metadata");
    EXPECT_TRUE(controller->scopeBarImageForItemInGroup(&groupBar, "Name", 1).isNull());

    // Choosing the scope stores it; a deselection of it does not.
    controller->scopeBarSelectedStateChangedForItemInGroup(&groupBar, true, "[Selected]", 0);
    EXPECT_EQ(defaults().stringForKey(QStringLiteral("Group Search Scope")), "[Selected]");
    // Switching from one scope to another also reports the old one as deselected. If that report
    // were stored, it would overwrite the choice just made.
    controller->scopeBarSelectedStateChangedForItemInGroup(&groupBar, false, "[All]", 0);
    EXPECT_EQ(defaults().stringForKey(QStringLiteral("Group Search Scope")), "[Selected]");
    EXPECT_TRUE(groupBar.property("canReloadData").toBool());

    // Criteria are booleans per bar; the last one cannot be turned off.
    controller->scopeBarSelectedStateChangedForItemInGroup(&menuBar, true, "Location", 0);
    // The bar decides the prefix of the key, "Menu" or "Group", so a switch in one bar leaves the
    // search of the other alone.
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("Menu Search Criterion: Location")));
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("Group Search Criterion: Location")));
    // Name is turned off first and yet reads true at the end: it is the criterion that remains
    // when none would be left, so a search always has something to look in.
    for (const char* name : { "Name", "Metadata", "Location" })
        controller->scopeBarSelectedStateChangedForItemInGroup(&groupBar, false, name, 1);
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("Group Search Criterion: Name")));
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("Group Search Criterion: Metadata")));
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("Group Search Criterion: Location")));

    // An online container in the browser has one group of site switches.
    ZRLibraryContainer online = ZRLibraryContainer::create(QStringLiteral("Search"));
    online.record().setObject(QStringLiteral("Online"), QStringLiteral("Online"));
    // The parent in the browser changes the layout of the group bar: index 0, the scopes until
    // now, stands for the site switches from here on.
    controller->setGroupItemsParent(online.record());
    EXPECT_EQ(controller->numberOfGroupsInScopeBar(&groupBar), 1);
    EXPECT_TRUE(controller->scopeBarItemIdentifiersForGroup(&groupBar, 0).isEmpty());
    // The identifier list is empty for this group, but a site's identifier still serves as its own
    // title and as the end of its defaults key.
    EXPECT_EQ(controller->scopeBarTitleOfItemInGroup(&groupBar, "Vimeo", 0), "Vimeo");
    controller->scopeBarSelectedStateChangedForItemInGroup(&groupBar, true, "Vimeo", 0);
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("Web Clip Search: Vimeo")));
}

TEST_F(ZRMainControllerTest, NamesListsStopAtTenLines)
{
    ZRArray items = ZRArray::create();
    // The parts are added from 11 down to 1, so the expected order can only come from sorting.
    for (int number = 11; number >= 1; --number)
        items.addObject(ZRLibraryContainer::create(QStringLiteral("Part %1").arg(number)).record());
    const QStringList lines = controller->namesListForItems(items, {}, false, {}).split(QLatin1Char('\n'));
    // Eleven names exceed the limit, so the last line is given up for the remainder: nine names
    // plus "(2 more)" make ten lines, and 11 - 9 = 2.
    ASSERT_EQ(lines.count(), 10);
    EXPECT_EQ(lines.first(), "\u2022 Part 1");
    // Ten names are listed in full.
    ZRArray ten = items.copy();
    // Part 11 was added first and therefore sits at index 0; removing it leaves exactly ten, the
    // largest number that needs no remainder line. The copy keeps the original list whole.
    ten.removeObjectAtIndex(0);
    const QStringList all = controller->namesListForItems(ten, {}, false, {}).split(QLatin1Char('\n'));
    ASSERT_EQ(all.count(), 10);
    EXPECT_EQ(all.last(), "\u2022 Part 10");
    EXPECT_EQ(lines.at(1), "\u2022 Part 2"); // before "Part 10", as the file browser orders
    EXPECT_EQ(lines.last(), "\u2022 (2 more)");
    // Paths sort as whole paths; each line shows the file's display name.
    EXPECT_EQ(controller->namesListForItems(ZRArray(), { "/c/Alpha.mp4", "/a/b/Zeta.mov" }, false, {}),
        "\u2022 Zeta\n\u2022 Alpha");
    defaults().setBool(true, QStringLiteral("Show File Extensions"));
    EXPECT_EQ(controller->namesListForItems(ZRArray(), { "/c/Alpha.mp4", "/a/b/Zeta.mov" }, false, {}),
        "\u2022 Zeta.mov\n\u2022 Alpha.mp4");
}

TEST_F(ZRMainControllerTest, NamesListsGiveReadablePathsInTheirLibraryFolder)
{
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    const QString library = folder->filePath(QStringLiteral("Movra"));
    QDir().mkpath(library + QStringLiteral("/Comedy"));
    // The temporary file object closes at the end of the statement and leaves an empty file on
    // disk, which is enough for the movie to count as present.
    QFile(library + QStringLiteral("/Comedy/a.mov")).open(QIODevice::WriteOnly);
    defaults().setObject(library, QStringLiteral("Library Path"));
    const auto movie = ZRMovieRepresentationOriginal::initWithURL(QUrl::fromLocalFile(library + QStringLiteral("/Comedy/a.mov")), false);
    // With the path flag set, the line starts below the library folder and keeps the extension;
    // without it, as in the next check, only the display name is left.
    EXPECT_EQ(controller->namesListForItems(ZRArray { movie }, {}, true, {}), "\u2022 Comedy \u25B8 a.mov");
    EXPECT_EQ(controller->namesListForItems(ZRArray { movie }, {}, false, {}), "\u2022 a");
    // A file that is not there reads as its path, with its availability.
    const QString gone = library + QStringLiteral("/Comedy/gone.mov");
    // The missing file lies in the library folder, which is even passed in, and still appears with
    // its full path instead of the shortened form.
    EXPECT_EQ(controller->namesListForItems(ZRArray(), { gone }, true, library), "\u2022 " + gone + " \u2014 Not found");
}

TEST_F(ZRMainControllerTest, DeletedItemsLeaveTheTreeButStoragesStay)
{
    controller->selectLibraryItems(ZRArray { tree.drama.record() });
    // One call mixes a group, a movie and a top-level storage, so the storage must be skipped
    // without stopping the deletion of the others.
    controller->deleteItems(
        ZRArray { tree.drama.record(), tree.alpha, tree.libraryStorage.record() }, false, false, true);
    EXPECT_EQ(tree.moviesSection.rawChildren().indexOfObjectIdenticalTo(tree.drama.record()), -1);
    EXPECT_EQ(tree.comedy.rawChildren().count(), 2); // Beta and Shorts
    EXPECT_EQ(tree.comedyShorts.rawChildren().count(), 1); // Gamma
    EXPECT_EQ(controller->library().count(), 2);
    // The refresh that follows once the event loop is idle drops the deleted selection.
    EXPECT_TRUE(ZRWaitUntil([&] { return !controller->isSelectionFrozen(); }, 5000));
    EXPECT_TRUE(controller->selectedContainer().isNil());
}

TEST_F(ZRMainControllerTest, DraggedItemsOnlyForThisProcesssCurrentDrag)
{
    // This drag is recorded first and then superseded by the one below, which gives the loop a
    // well-formed stamp that is out of date.
    QMimeData earlier;
    setLibraryItems(&earlier, ZRArray { tree.drama.record() }, nullptr);
    QMimeData internal;
    setLibraryItems(&internal, ZRArray { tree.comedy.record() }, controller->mainWindow());
    ASSERT_EQ(libraryItems(&internal).count(), 1);
    EXPECT_TRUE(libraryItems(&internal).firstObject().isIdenticalTo(tree.comedy.record()));
    EXPECT_EQ(lastDraggedLibraryItemsSource(), controller->mainWindow());
    // Anything but this drag's own stamp is a drag from outside.
    const QByteArray stamp = internal.data(ZRInternalPasteboardType());
    // The serial keeps its colon, so a different number can be put directly in front of it.
    const QByteArray serial = stamp.mid(stamp.indexOf(':'));
    // Each variant breaks one part of the stamp: no content, a different number before the right
    // serial, this process's ID without a serial, and the complete stamp of the earlier drag.
    for (const QByteArray& forged : { QByteArray(), QByteArray("1") + serial, QByteArray::number(QCoreApplication::applicationPid()),
             earlier.data(ZRInternalPasteboardType()) }) {
        QMimeData offer;
        offer.setData(ZRInternalPasteboardType(), forged);
        EXPECT_TRUE(libraryItems(&offer).isNil()) << forged.constData();
    }
    QMimeData external;
    external.setText(QStringLiteral("file:///tmp/x.mov"));
    EXPECT_TRUE(libraryItems(&external).isNil());
    EXPECT_TRUE(libraryItems(nullptr).isNil());
    // The drag source drops the items when its drag ends.
    controller->invalidateDraggedLibraryItemsCache();
    // The stamp in this object has not changed, yet it yields nothing now: the items are held in
    // the process, and the mime data only refers to them.
    EXPECT_TRUE(libraryItems(&internal).isNil());
}

TEST_F(ZRMainControllerTest, LibraryFilesNeedTheirSettingsFolder)
{
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    QStringList logged;
    // The handler writes into a local list by reference, so the previous handler is put back
    // before that list goes out of scope.
    const ZRLogHandler previous = ZRSetLogHandler([&logged](const QString& line) { logged.append(line); });
    const QString stray = folder->path() + QStringLiteral("/Old.tessalylibrary");
    EXPECT_FALSE(controller->openMoviesWithURLs({}, { stray }, ZRArray(), nullptr));
    const QString proper = folder->path() + QStringLiteral("/Movra.library/Movra.libraryindex");
    QDir().mkpath(folder->path() + QStringLiteral("/Movra.library"));
    // Only the folder around this index file exists, not the file itself. The test looks just at
    // the log here: a library within its own folder must not cause the complaint.
    controller->openMoviesWithURLs({ QUrl::fromLocalFile(proper) }, {}, ZRArray(), nullptr);
    ZRSetLogHandler(previous);
    // Comparing the whole list checks both halves: the stray file is reported exactly once and the
    // proper one adds no line.
    EXPECT_EQ(logged,
        QStringList {
            QStringLiteral("<%1> appears to be a Movra library, but doesn't have proper surroundings").arg(stray) });
}

TEST_F(ZRMainControllerTest, CrawlerQueueHoldsOriginalsOnce)
{
    // The queue holds library movies (it marks them "Crawling"): a group of three,
    // the first of them again in a subgroup, and a proxy of a fourth.
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    QList<std::shared_ptr<ZRMovieRepresentationOriginal>> movies;
    for (const char* name : { "Alpha", "Beta", "Gamma", "Delta" }) {
        const QString path = folder->filePath(QLatin1String(name) + QStringLiteral(".mov"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        movies.append(ZRMovieRepresentationOriginal::movieRepresentationWithPath(path));
    }
    ZRLibraryContainer shorts = ZRLibraryContainer::create(QStringLiteral("Shorts"));
    shorts.rawChildren().addObject(movies[0]);
    ZRLibraryContainer comedy = ZRLibraryContainer::create(QStringLiteral("Comedy"));
    // In order the group yields Alpha, Beta, Alpha again through Shorts, then Gamma. With the
    // repeat dropped, Gamma is at index 2 of the queue and Delta, added next, at index 3.
    comedy.rawChildren().addObjectsFromArray(ZRArray { movies[0], movies[1], shorts.record(), movies[2] });
    controller->addCrawler(comedy.record());
    controller->addCrawler(movies[3]->proxy());
    const ZRArray queue = controller->crawlerQueue();
    ASSERT_EQ(queue.count(), 4);
    EXPECT_EQ(queue.objectAtIndex(2).toObject(), std::static_pointer_cast<ZRObject>(movies[2]));
    // Delta was added through its proxy, but the queue must hold the original behind it.
    EXPECT_EQ(queue.objectAtIndex(3).toObject(), std::static_pointer_cast<ZRObject>(movies[3]));
    controller->stopCrawlingAndWaitUntilDone(true);
    // Stopping ends the work but keeps what is waiting. The queue belongs to the shared
    // controller, so the next line empties it for the tests that follow.
    EXPECT_EQ(controller->crawlerQueue().count(), 4);
    controller->crawlerQueue().removeAllObjects();
}

TEST_F(ZRMainControllerTest, MissingMoviesModeIsSavedWhenAsked)
{
    controller->setMissingMoviesMode(2, false, false, false);
    EXPECT_FALSE(defaults().hasPersistentValueForKey(QStringLiteral("Missing Movies Mode")));
    // The same mode is requested again, this time with saving. The value has to be written even
    // though the mode itself does not change.
    controller->setMissingMoviesMode(2, true, true, true);
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("Missing Movies Mode")), 2);
    EXPECT_EQ(controller->selectionFreezeLevel(), 0);
}

TEST_F(ZRMainControllerTest, BlackInterfaceOnlyWithTheMainWindow)
{
    // Without a main window the answer has to be a plain no; the check further down shows that
    // merely having a window does not turn it into a yes.
    EXPECT_FALSE(controller->hasBlackInterface());
    ZRMainWindow window;
    controller->setMainWindow(&window);
    EXPECT_EQ(controller->mainWindow(), &window);
    EXPECT_FALSE(controller->hasBlackInterface());
    EXPECT_EQ(controller->menuForView(&window), nullptr);
}

TEST_F(ZRMainControllerTest, ProgressSheetShowsOnceUntilHidden)
{
    ZRMainWindow window;
    controller->setMainWindow(&window);
    // The second argument makes the bar indeterminate and the last one shows the button, as the
    // checks below and the second round with both reversed confirm.
    controller->showProgressSheetWithStatus(QString(), true, nullptr, false);
    ASSERT_TRUE(controller->isProgressSheetVisible());
    auto* panel = window.findChild<QDialog*>(QStringLiteral("progressPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    auto* bar = panel->findChild<QProgressBar*>();
    EXPECT_EQ(bar->maximum(), 0); // indeterminate
    EXPECT_TRUE(panel->findChild<QLabel*>()->text().isEmpty());
    // Asks for visibility relative to the panel, so the result reflects the button's own state and
    // does not depend on whether the window is on screen.
    EXPECT_FALSE(panel->findChild<QPushButton*>()->isVisibleTo(panel));
    // While it is up, another request changes nothing.
    controller->showProgressSheetWithStatus(QStringLiteral("Copying"), false, nullptr, true);
    EXPECT_TRUE(panel->findChild<QLabel*>()->text().isEmpty());
    controller->hideProgressSheetIfVisible();
    EXPECT_FALSE(controller->isProgressSheetVisible());
    // The panel found earlier is still used after this call: hiding keeps the same panel, and
    // showing it again fills it with the new status, range and button.
    controller->showProgressSheetWithStatus(QStringLiteral("Copying"), false, nullptr, true);
    EXPECT_EQ(panel->findChild<QLabel*>()->text(), "Copying");
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_TRUE(panel->findChild<QPushButton*>()->isVisibleTo(panel));
    controller->hideProgressSheetIfVisible();
}

TEST_F(ZRMainControllerTest, TheScaleCommandsZoomTheHelpPageWhileItsWindowIsActive)
{
    ZRHelpManager* shown = ZRShowTestHelpPage();
    ASSERT_TRUE(shown);
    ZRHelpManager& help = *shown;
    const double zoom = help.webView()->zoomFactor();
    // The scale commands normally concern the player, so its magnification is noted as well, to
    // prove that the help page took the command instead of sharing it.
    const double magnification = controller->currentMagnification();
    controller->increaseScale(nullptr);
    EXPECT_GT(help.webView()->zoomFactor(), zoom);
    EXPECT_DOUBLE_EQ(controller->currentMagnification(), magnification) << "the player keeps its size";
    controller->decreaseScale(nullptr);
    // One step down undoes one step up; the tolerance allows for rounding in the floating-point
    // zoom factor.
    EXPECT_NEAR(help.webView()->zoomFactor(), zoom, 1e-9);
    // An active help window would go on receiving the scale commands, so it is closed before
    // another test runs.
    help.window()->close();
}
