// Menu validation with the real controller and the "MainMenu" file: items are
// enabled, titled and checked by their rules when their menus open, a shortcut
// never fires a disabled item, and the menus the controller fills do so as they
// open.

#include "menus/ZRMenuTestFixture.h"

#include "app/menus/ZRMenuValidation.h"
#include "foundation/ZRSortStrings.h"
#include "foundation/ZRStringExtensions.h"
#include "support/ZRHelpPageTesting.h"

#include <QMenuBar>
#include <QWebEngineView>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Checks what the controller decides about menu items, using the small library of the base
// fixture. A test sets an item's action name, tag and represented object, lets the controller
// validate it or fill its menu, then reads back the enabled flag, title, state and data. Most
// tests call validateMenuItem or menuNeedsUpdate directly, while others pop up the real menus or
// press shortcuts so that the same rules run through Qt's events. Items made by the helper only
// log their action name in a list, which shows what a key press really fired.
class ZRMenuValidationTest : public ZRMenuTest {
protected:
    // An item of the test's own with the action name, as the menu bar holds them.
    QAction* itemWithAction(QMenu* menu, const QString& action, int tag = 0)
    {
        // The action name serves as the title too, so a title that differs after validation was
        // set by the validation. The callback only logs the name and does not run the controller's
        // own action.
        QAction* item
            = addActionItem(menu, action, controller, action, [this, action](QAction*) { chosen.append(action); });
        setTagOfItem(item, tag);
        return item;
    }
    bool validated(QAction* item)
    {
        // Validation returns the enabled state but may also change the item's title on the way, so
        // read the title after this call. The result is written back to the item because Qt looks
        // at that flag when a shortcut is pressed.
        const bool enabled = controller->validateMenuItem(item);
        item->setEnabled(enabled);
        return enabled;
    }
    QStringList chosen;
};

// Finds the menu by its object name, not its title, at any depth below the bar, so submenus are
// reached as well. Gives null without a bar or a match.
QMenu* menuOfBar(QMenuBar* bar, const QString& name) { return bar ? bar->findChild<QMenu*>(name) : nullptr; }
} // namespace

TEST_F(ZRMenuValidationTest, ActionRulesEnableTitleAndCheck)
{
    QMenu menu;
    movies[0]->incrementCounter();
    // One case of the table below: what the item carries and what validation must make of it. A
    // null title means that the title is not checked for that row.
    struct Row {
        const char* action;
        int tag;
        ZRValue represented;
        bool enabled;
        const char* title;
    };
    const ZRArray one = moviesArray({ 0 });
    const ZRArray two = moviesArray({ 0, 1 });
    const Row rows[] = {
        // The info record's movies decide; online items never open the panel.
        { "showMovieInfo", 0, ZRDictionary { { "Movies", one } }, true, nullptr },
        { "showMovieInfo", 0, ZRDictionary { { "Movies", ZRArray::create() } }, false, nullptr },
        { "exportMetadataCSV", 0, ZRDictionary { { "Movies", two } }, true, nullptr },
        { "exportMetadataCSV", 0, ZRDictionary { { "Movies", ZRArray::create() } }, false, nullptr },
        // Splitting with a represented movie; merging needs mergeable movies.
        { "splitSequence", 0, ZRValue(movies[0]), true, nullptr },
        { "splitSequence", 0, ZRValue(), false, nullptr },
        { "mergeSequence", 0, ZRValue(), false, nullptr },
        // The find item only with tag 1 and a visible search field in the key window.
        { "performTextFinderAction", 0, ZRValue(), false, nullptr },
        // Without a current movie: no winding, no scale.
        { "windForward", 0, ZRValue(), false, nullptr },
        { "goToTime", 0, ZRValue(), false, nullptr },
        { "setScale", 0, ZRValue(), false, nullptr },
        { "undoEditing", 0, ZRValue(), false, nullptr },
        { "toggleRemoteControlInterface", 0, ZRValue(), true, "Show Remote Control Interface" },
        { "toggleDebugLogging", 0, ZRValue(), true, nullptr },
        // Any other action: always.
        { "filterFromMenuItem", 0, ZRValue(two), true, nullptr },
    };
    for (const Row& row : rows) {
        QAction* item = itemWithAction(&menu, QString::fromLatin1(row.action), row.tag);
        // Set before validating, since the answer depends on it: an info record with one movie
        // enables "showMovieInfo", the same record with an empty array disables it.
        setRepresentedObject(item, row.represented);
        EXPECT_EQ(validated(item), row.enabled) << row.action;
        if (row.title) {
            EXPECT_EQ(plainTitle(item), QString::fromLatin1(row.title)) << row.action;
        }
    }
}

TEST_F(ZRMenuValidationTest, ChoosingAMovieFillsAnEllipsisTitleAndNeedsAPlayableMovie)
{
    QMenu menu;
    QAction* item = itemWithAction(&menu, QStringLiteral("chooseMovieRepresentationFromMenuItem"));
    // A title of nothing but the ellipsis character is the one that validation replaces with the
    // movie's name.
    item->setText(QString(QChar(0x2026)));
    // Fifty letters are more than the limit of 40 used below, so the name has to be shortened to
    // fit.
    movies[0]->setDisplayName(QString(50, u'a'));
    setRepresentedObject(item, movies[0]);
    // Compared with the movie's own answer, so the test holds whether or not the test file counts
    // as playable.
    EXPECT_EQ(validated(item), movies[0]->canPlay());
    EXPECT_EQ(item->text(), ellipsedStringWithMaximumLength(QString(50, u'a'), 40));
    EXPECT_LT(item->text().size(), 50);
    setRepresentedObject(item, ZRValue());
    EXPECT_FALSE(validated(item));
}

TEST_F(ZRMenuValidationTest, SaveAsTitlesFollowTheMovies)
{
    QMenu menu;
    QAction* item = itemWithAction(&menu, QStringLiteral("exportMovies"), 1);
    // The loop variable hides the fixture's member of the same name; inside the loop "movies" is
    // the array of one or two movies. The same item serves both passes, so the second validation
    // has to replace the title left by the first.
    for (const auto& movies : { moviesArray({ 0 }), moviesArray({ 0, 1 }) }) {
        setRepresentedObject(item, movies);
        const bool enabled = validated(item);
        bool changed = false;
        bool can = true;
        for (const ZRValue& value : movies) {
            bool isChanged = false;
            // canSaveAs stands before "&& can" so that it runs for every movie, even after one
            // said no. Swapping the two would skip the call and leave isChanged false for the
            // rest.
            can = value.objectAs<ZRMovieRepresentationPrototype>()->canSaveAs(true, &isChanged) && can;
            changed = changed || isChanged;
        }
        EXPECT_EQ(enabled, can);
        // A group that cannot be saved gets "Save as..." whatever its size. Otherwise the count
        // picks the ending and one changed movie is enough for "Original": two movies with one
        // changed give "Save Original Files to...", two unchanged ones give "Save to...".
        const QString expected = !can ? QStringLiteral("Save as...")
            : movies.count() == 1
            ? (changed ? QStringLiteral("Save Original File as...") : QStringLiteral("Save as..."))
            : (changed ? QStringLiteral("Save Original Files to...") : QStringLiteral("Save to..."));
        EXPECT_EQ(plainTitle(item), expected);
    }
}

TEST_F(ZRMenuValidationTest, TheMenuBarsItemsFollowTheirRulesWhenTheirMenusOpen)
{
    QMenuBar* bar = controller->mainMenu();
    ASSERT_TRUE(bar);
    // Items known by identity.
    appDefaults().setBool(false, QStringLiteral("Single Window Mode"));
    // Both defaults are written before the menu opens, because the states are worked out at that
    // moment. The items show the opposite of the stored flags: "Single Window Mode" false checks
    // the dedicated window item, and static controls true leave the hover item unchecked.
    appDefaults().setBool(true, QStringLiteral("Static Window Playback Controls"));
    QAction* dedicated = controller->dedicatedPlayerWindowMenuItem();
    QAction* hover = controller->hoverPlaybackControlsMenuItem();
    ASSERT_TRUE(dedicated && hover);
    // The item's QObject parent is the menu that holds it, which gives the menu without knowing
    // its name.
    QMenu* view = qobject_cast<QMenu*>(dedicated->parent());
    ASSERT_TRUE(view);
    // popup() emits aboutToShow before the menu appears, so the items are already validated once
    // the menu is visible.
    view->popup(QPoint(10, 10));
    ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }));
    EXPECT_TRUE(dedicated->isEnabled());
    EXPECT_EQ(stateOfItem(dedicated), ZRMenuItemState::On);
    EXPECT_EQ(stateOfItem(hover), ZRMenuItemState::Off);
    // The columns need the list in a window and its tab.
    QAction* columns = menuOfBar(bar, QStringLiteral("columnMenu"))->menuAction();
    // The expected value is worked out from the live window and tab instead of being fixed, since
    // it depends on what the main window shows at this point.
    EXPECT_EQ(columns->isEnabled(),
        controller->groupList()->window()->isVisible()
            && ZRMainControllerApplication::windowOfView(controller->groupList())
            && controller->groupTabView()->currentIndex() == 0);
    view->hide();

    // The info item needs exactly one movie: none is selected.
    QAction* info = controller->infoMenuItem();
    QMenu* edit = qobject_cast<QMenu*>(info->parent());
    edit->popup(QPoint(10, 10));
    ASSERT_TRUE(waitUntil([&] { return edit->isVisible(); }));
    EXPECT_FALSE(info->isEnabled());
    EXPECT_FALSE(controller->batchRenameMenuItem()->isEnabled());
    // The rating submenu needs movies too.
    EXPECT_FALSE(menuOfBar(bar, QStringLiteral("ratingMenu"))->menuAction()->isEnabled());
    edit->hide();
}

TEST_F(ZRMenuValidationTest, ADisabledItemsShortcutDoesNothing)
{
    ZRMainWindow* window = controller->mainWindow();
    window->show();
    window->activateWindow();
    // Qt delivers shortcuts through the active window, so the window has to be shown, activated
    // and exposed before any key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QMenu* test = controller->mainMenu()->addMenu(QStringLiteral("Test"));
    setValidatesItems(test, true);
    // Never enabled (the find item needs tag 1) and always enabled.
    QAction* never = itemWithAction(test, QStringLiteral("performTextFinderAction"), 0);
    never->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9));
    // With the application context the shortcut does not depend on which window or widget has the
    // focus, so only the item's enabled state can decide.
    never->setShortcutContext(Qt::ApplicationShortcut);
    QAction* always = itemWithAction(test, QStringLiteral("toggleDebugLogging"));
    always->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F10));
    always->setShortcutContext(Qt::ApplicationShortcut);
    // Enabled before the key, as the menu last left them.
    never->setEnabled(true);
    QTest::keyClick(window, Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(window, Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    // The second shortcut is the control: its entry proves that key presses reach the menu's
    // items, so the missing first entry means that the item was held back and not that the key got
    // lost.
    EXPECT_EQ(chosen, QStringList { QStringLiteral("toggleDebugLogging") });
    EXPECT_FALSE(never->isEnabled());
    // The menu was added to the controller's own menu bar and its items' callbacks point to this
    // fixture, so it is removed before the fixture ends.
    delete test;
}

TEST_F(ZRMenuValidationTest, TheSizeShortcutsZoomTheHelpPageWhileItsWindowIsInFront)
{
    QMenu* playback = qobject_cast<QMenu*>(controller->currentScaleMenuItem()->parent());
    ASSERT_TRUE(playback);
    QAction* larger = nullptr;
    QAction* smaller = nullptr;
    for (QAction* item : playback->actions()) {
        // The items are picked by action name, which stays the same if their titles or positions
        // change.
        if (actionNameOfItem(item) == QStringLiteral("increaseScale"))
            larger = item;
        if (actionNameOfItem(item) == QStringLiteral("decreaseScale"))
            smaller = item;
    }
    ASSERT_TRUE(larger && smaller);
    // The main window in front without a movie: nothing to size.
    ZRMainWindow* window = controller->mainWindow();
    window->show();
    QApplication::setActiveWindow(window);
    EXPECT_FALSE(validated(larger));
    EXPECT_FALSE(validated(smaller));

    ZRHelpManager* shown = ZRShowTestHelpPage();
    ASSERT_TRUE(shown);
    ZRHelpManager& help = *shown;
    const double zoom = help.webView()->zoomFactor();
    const double magnification = controller->currentMagnification();
    // Sends only the first key combination of the sequence, and sends it to the help window, so
    // that this window is the one in front when the controller decides what to size.
    const auto pressOnHelp = [&](const QKeySequence& keys) {
        const QKeyCombination combination = keys[0];
        QTest::keyClick(help.window(), combination.key(), combination.keyboardModifiers());
        QCoreApplication::processEvents();
    };
    pressOnHelp(larger->shortcut());
    // One press multiplies the zoom by 1.2, so 1.0 becomes 1.2, and the smaller item below divides
    // it back to 1.0. The tolerance absorbs the rounding of the two steps.
    EXPECT_NEAR(help.webView()->zoomFactor(), zoom * 1.2, 1e-9);
    EXPECT_DOUBLE_EQ(controller->currentMagnification(), magnification) << "the player keeps its size";
    pressOnHelp(smaller->shortcut());
    EXPECT_NEAR(help.webView()->zoomFactor(), zoom, 1e-9);
    // At the largest zoom the item is off and its shortcut does nothing.
    help.webView()->setZoomFactor(3.0);
    EXPECT_FALSE(validated(larger));
    EXPECT_TRUE(validated(smaller));
    // One more step would give 3.6, so an unchanged 3.0 shows that the press had no effect.
    pressOnHelp(larger->shortcut());
    EXPECT_NEAR(help.webView()->zoomFactor(), 3.0, 1e-9);
    help.webView()->setZoomFactor(zoom);
    help.window()->close();
}

TEST_F(ZRMenuValidationTest, MenusFillWhenTheyOpen)
{
    QMenuBar* bar = controller->mainMenu();
    // The presentation modes are checked at the chosen one; the ratings at the
    // movies' common rating (no movies: none).
    appDefaults().setInteger(1, QStringLiteral("Presentation Mode"));
    QMenu* modes = menuOfBar(bar, QStringLiteral("presentationModeMenu"));
    ASSERT_TRUE(modes);
    // Calls the fill step directly, as an opening would, without putting the menu on screen.
    controller->menuNeedsUpdate(modes);
    QStringList checked;
    for (QAction* item : modes->actions()) {
        if (stateOfItem(item) == ZRMenuItemState::On)
            checked.append(plainTitle(item));
    }
    EXPECT_EQ(checked, QStringList { QStringLiteral("Fill Screen") });
    // The conversion menu fills once.
    QMenu* conversion = menuOfBar(bar, QStringLiteral("conversionMenu"));
    ASSERT_TRUE(conversion);
    controller->menuNeedsUpdate(conversion);
    const qsizetype count = conversion->actions().size();
    // Keeps the item pointers, not the titles. A menu filled again with equal titles would hold
    // new actions and fail the comparison.
    QList<QAction*> first = conversion->actions();
    controller->menuNeedsUpdate(conversion);
    EXPECT_EQ(conversion->actions(), first);
    EXPECT_EQ(conversion->actions().size(), count);
    // A last-watched movie that cannot play is listed without action; "Clear" ends it.
    appDefaults().setObject(ZRArray { ZRDictionary { { "Movie", "M-Alpha" }, { "Parent", "G-Comedy" } },
                                ZRDictionary { { "Movie", "M-Bravo" } } },
        QStringLiteral("Last Watched"));
    // Has to come before the fill, which looks at whether each movie can play. The first entry
    // stays playable, so the two lines can be compared below.
    movies[1]->setLemon(true);
    QMenu* lastWatched = menuOfBar(bar, QStringLiteral("lastWatchedMenu"));
    ASSERT_TRUE(lastWatched);
    controller->menuNeedsUpdate(lastWatched);
    EXPECT_EQ(visibleLines(lastWatched), QStringList({ "Alpha", "Bravo", "-", "Clear" }));
    EXPECT_EQ(actionNameOfItem(lastWatched->actions().at(0)), QStringLiteral("chooseMovieRepresentationFromMenuItem"));
    EXPECT_EQ(tagOfItem(lastWatched->actions().at(0)), 1);
    // The line of the unplayable movie has no action name but still carries its movie as data, so
    // other code can tell which movie it stands for.
    EXPECT_TRUE(actionNameOfItem(lastWatched->actions().at(1)).isEmpty());
    EXPECT_EQ(representedObject(lastWatched->actions().at(1)).toObject(), movies[1]);
    // Filled anew at each opening.
    controller->menuNeedsUpdate(lastWatched);
    // Old items may wait for their deferred deletion after a refill. Once that is flushed, four
    // lines must be left: two movies, the separator and "Clear". A fill that only appended would
    // leave eight.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(lastWatched->actions().size(), 4);

    // The library folder's menu stays empty while the library menu is closed.
    QMenu* folders = menuOfBar(bar, QStringLiteral("libraryFolderMenu"));
    ASSERT_TRUE(folders);
    // Gives the update something to remove, so that an empty menu afterwards proves it was cleared
    // and not just never filled.
    addNonActionItemWithTitle(folders, QStringLiteral("Stale"));
    controller->menuNeedsUpdate(folders);
    EXPECT_TRUE(folders->actions().isEmpty());
}

TEST_F(ZRMenuValidationTest, TheSortAndRearrangeMenusFillAnewForTheShownGroup)
{
    QMenuBar* bar = controller->mainMenu();
    // Both menus are built for the group set here, so it has to be set before either is filled.
    controller->setGroupItemsParent(comedy);
    // Each case names a menu and the lines it must end with. The first line is checked only where
    // one is given, as a null means that it may vary.
    const struct {
        const char* menu;
        const char* first;
        QStringList last;
    } cases[] = {
        // The menu bar's sort menu has no rearrange submenu of its own.
        { "sortMenu", "Counter", { "-", "Ascending", "Descending" } },
        { "rearrangeMenu", nullptr, { "-", "Invert", "Shuffle" } },
    };
    for (const auto& c : cases) {
        QMenu* menu = menuOfBar(bar, QString::fromLatin1(c.menu));
        ASSERT_TRUE(menu) << c.menu;
        addNonActionItemWithTitle(menu, QStringLiteral("Stale"));
        controller->menuNeedsUpdate(menu);
        // The second call plays a second opening. If the fill did not clear the menu first,
        // "Descending" or "Shuffle" would be counted twice below.
        controller->menuNeedsUpdate(menu);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList lines = visibleLines(menu);
        EXPECT_FALSE(lines.contains(QStringLiteral("Stale"))) << c.menu;
        // Asks for at least one line above the expected ending, so three closing lines need a menu
        // of four or more. It also keeps the start index passed to mid() below from going
        // negative.
        ASSERT_GE(lines.size(), c.last.size() + 1) << c.menu;
        if (c.first) {
            EXPECT_EQ(lines.constFirst(), QString::fromLatin1(c.first)) << c.menu;
        }
        EXPECT_EQ(lines.mid(lines.size() - c.last.size()), c.last) << lines.join(u'|').toStdString();
        EXPECT_EQ(lines.count(c.last.constLast()), 1) << c.menu << ": filled once per opening";
        for (QAction* item : menu->actions())
            EXPECT_FALSE(item->menu()) << c.menu << ": " << plainTitle(item).toStdString();
    }
    QAction* rearrange = itemTitled(menuOfBar(bar, QStringLiteral("rearrangeMenu")), QStringLiteral("Shuffle"));
    ASSERT_TRUE(rearrange);
    EXPECT_EQ(actionNameOfItem(rearrange), QStringLiteral("rearrangeSelectedContainer"));
    // Lets go of the group before the tear-down empties the library it belongs to.
    controller->setGroupItemsParent(ZRValue());
}

TEST_F(ZRMenuValidationTest, TheColumnMenuListsEveryColumnOnceAndNeverTheNameColumnsToggle)
{
    // Gives the library a tag name that has no column of its own. The update below has to follow,
    // so that the controller knows the tag when the menu is filled.
    movies[0]->setValueForTag(QStringLiteral("Drama"), QStringLiteral("Genre"));
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    QMenu* columns = menuOfBar(controller->mainMenu(), QStringLiteral("columnMenu"));
    ASSERT_TRUE(columns);
    controller->menuNeedsUpdate(columns);
    QStringList titles;
    for (QAction* item : columns->actions())
        titles.append(plainTitle(item));
    // A set drops duplicates, so it is smaller than the list as soon as one title appears twice.
    EXPECT_EQ(QSet<QString>(titles.begin(), titles.end()).size(), titles.size()) << titles.join(u'|').toStdString();
    for (const char* title : { "Index", "Name", "File Size", "Counter", "Date Created", "Last Watched" })
        EXPECT_TRUE(titles.contains(QString::fromLatin1(title))) << title << " in " << titles.join(u'|').toStdString();
    QStringList sorted = titles;
    // Sorts a copy by the application's own string order and compares it with the menu. A plain
    // QString comparison could order the titles differently and fail a correct menu.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return ZRSortStrings(a, b) < 0; });
    EXPECT_EQ(titles, sorted);
    QAction* name = itemTitled(columns, QStringLiteral("Name"));
    // The name column is listed but cannot be switched off: its item has neither an action nor an
    // enabled state.
    EXPECT_TRUE(actionNameOfItem(name).isEmpty());
    EXPECT_FALSE(name->isEnabled());
    // Each tag name of the library without a column, by its name.
    for (const QString& tagName : controller->tagNamesWithPrefix(QString())) {
        QAction* tag = itemTitled(columns, tagName);
        ASSERT_TRUE(tag) << tagName.toStdString();
        EXPECT_EQ(actionNameOfItem(tag), QStringLiteral("toggleColumnVisibility"));
        // A tag's item carries the tag name itself, which is also its title. A built-in column's
        // item carries an identifier that differs from the title, as "GroupListSize" does for
        // "File Size" below.
        EXPECT_EQ(representedObject(tag).toString(), tagName);
        EXPECT_EQ(stateOfItem(tag), ZRMenuItemState::Off);
    }
    QAction* size = itemTitled(columns, QStringLiteral("File Size"));
    EXPECT_EQ(actionNameOfItem(size), QStringLiteral("toggleColumnVisibility"));
    EXPECT_EQ(representedObject(size).toString(), QStringLiteral("GroupListSize"));
}
