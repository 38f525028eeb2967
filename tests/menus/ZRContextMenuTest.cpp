// The context menus with the real controller: what each selection offers, what
// the items carry, and the item actions.

#include "menubrowsers/ZRMenuLines.h"
#include "menus/ZRMenuTestFixture.h"

#include "library/movies/ZRMovieRepresentationOnlineStub.h"
#include "platform/ZRLocalizedString.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {
using ZRContextMenuTest = ZRMenuTest;

// Stubs whose addresses differ in a counter from 0 to count - 1, so that the rows can spell out
// the lines they await. Zero gives an empty array.
ZRArray onlineStubs(int count)
{
    ZRArray stubs = ZRArray::create();
    for (int index = 0; index < count; ++index)
        stubs.addObject(ZRMovieRepresentationOnlineStub::initWithURL(
            QUrl(QStringLiteral("https://video.example/watch?v=%1").arg(index)), false));
    return stubs;
}
} // namespace

TEST_F(ZRContextMenuTest, OnlineItemsGetOnlyTheOnlinePart)
{
    // An empty list here means that the lines are not compared, not that an empty menu is awaited;
    // the counts below are still checked.
    const struct {
        int count;
        QStringList lines;
    } rows[] = {
        { 1, { "Download", "-", "https://video.example/watch?v=0", "Open URL", "Copy URL" } },
        { 2,
            { "Download", "-", "https://video.example/watch?v=0", "https://video.example/watch?v=1", "-",
                "Copy URLs" } },
        { 10, {} },
        { 11, {} },
    };
    for (const auto& row : rows) {
        const ZRArray stubs = onlineStubs(row.count);
        const auto menu = menuFor(stubs);
        const QStringList lines = visibleLines(menu.get());
        if (!row.lines.isEmpty()) {
            EXPECT_EQ(lines, row.lines) << row.count;
        }
        // Nine lines and a count for eleven, ten lines for ten; never a delete item.
        const qsizetype urlLines = std::count_if(lines.begin(), lines.end(),
            [](const QString& line) { return line.startsWith(QStringLiteral("https://")); });
        // Eleven addresses give nine lines and "(2 more)", ten in all, as many as ten addresses
        // give.
        EXPECT_EQ(urlLines, row.count == 11 ? 9 : row.count) << row.count;
        EXPECT_EQ(lines.contains(QStringLiteral("(2 more)")), row.count == 11) << row.count;
        EXPECT_FALSE(lines.contains(QStringLiteral("Delete"))) << row.count;
        // Carries all stubs, also the two that the menu does not list.
        EXPECT_EQ(representedObject(itemTitled(menu.get(), QStringLiteral("Download"))).toArray(), stubs);
        // One line break between addresses and none at the end: eleven addresses have ten. The
        // copied text thus includes those behind the count. For a single stub the title is "Copy
        // URL", so the check starts at two.
        if (row.count >= 2) {
            EXPECT_EQ(representedObject(itemTitled(menu.get(), QStringLiteral("Copy URLs"))).toString().count(u'\n'),
                row.count - 1);
        }
    }
}

TEST_F(ZRContextMenuTest, OneMovieOffersItsItemsWithWhatTheyCarry)
{
    // This setting brings in the block with the address and the items to open and copy it, near
    // the end of the list.
    movies[0]->userSettings().setObject(QStringLiteral("https://page.example/alpha"), QStringLiteral("Original URL"));
    const ZRArray pool = moviesArray({ 0, 1, 2 });
    const auto menu = menuFor(ZRArray { movies[0] }, pool);
    // Hidden alternates are left out here, so "Export Metadata CSV..." is missing from the list
    // although the table below finds it in the same menu.
    EXPECT_EQ(visibleLines(menu.get()),
        QStringList({ "Edit Metadata", "Show Movie Info", "Rating", "-", "Filter", "-", "Rotate Clockwise",
            "Rotate Counterclockwise", "-", "Mark as Watched", "Show in Finder", "Move to Library Folder", "-",
            "Save as...", "Convert...", "Export...", "-", "Show Index Image", "-", "https://page.example/alpha",
            "Open Original URL", "Copy Original URL", "-", "Other Contexts", "-", "Remove from Library..." }))
        << visibleLines(menu.get()).join(u'|').toStdString();

    const struct {
        const char* title;
        const char* action;
        // Items that share an action differ by tag: 0 and 1 for the two ways into showMovieInfo,
        // 90 and -90 for the direction of a rotation, 1 for marking as watched, with 0 for
        // unwatched in the next test.
        int tag;
    } rows[] = {
        { "Edit Metadata", "showMovieInfo", 0 },
        { "Export Metadata CSV...", "exportMetadataCSV", 0 },
        { "Show Movie Info", "showMovieInfo", 1 },
        { "Filter", "filterFromMenuItem", 0 },
        { "Rotate Clockwise", "rotateFromMenuItem", 90 },
        { "Rotate Counterclockwise", "rotateFromMenuItem", -90 },
        { "Mark as Watched", "setWatchedFromMenuItem", 1 },
        { "Show Index Image", "showIndexImage", 0 },
        { "Remove from Library...", "deleteItemsFromMenuItem", 0 },
    };
    for (const auto& row : rows) {
        QAction* item = itemTitled(menu.get(), QString::fromLatin1(row.title));
        ASSERT_TRUE(item) << row.title;
        EXPECT_EQ(actionNameOfItem(item), QString::fromLatin1(row.action)) << row.title;
        EXPECT_EQ(tagOfItem(item), row.tag) << row.title;
        EXPECT_EQ(targetOfItem(item), controller) << row.title;
    }
    // The info record holds the movie and the pool; the CSV export is its alternate.
    const ZRDictionary info = representedObject(itemTitled(menu.get(), QStringLiteral("Edit Metadata"))).toDictionary();
    EXPECT_EQ(info.arrayForKey(QStringLiteral("Movies")).count(), 1);
    // The very array that was passed in, not a copy with equal contents.
    EXPECT_TRUE(info.arrayForKey(QStringLiteral("Pool")).isIdenticalTo(pool));
    EXPECT_EQ(alternateModifiersOfItem(itemTitled(menu.get(), QStringLiteral("Export Metadata CSV..."))),
        ZRAlternateModifiers::Option);
    EXPECT_EQ(representedObject(itemTitled(menu.get(), QStringLiteral("Show Index Image"))).toObject(), movies[0]);
    // The context browser fills when it opens, from the description its menu keeps.
    QMenu* contexts = submenuTitled(menu.get(), QStringLiteral("Other Contexts"));
    ASSERT_TRUE(contexts);
    EXPECT_EQ(
        menuDescription(contexts).objectForKey(QStringLiteral("_ContextBrowserMenuDelegate_")).toObject(), movies[0]);
}

TEST_F(ZRContextMenuTest, SeveralMoviesOfferRenamingAndAlignedDatesAndNoPool)
{
    // Both movies count as played, so the menu offers "Mark as Unwatched"; one unplayed movie
    // would turn it into "Mark as Watched".
    movies[0]->incrementCounter();
    movies[1]->incrementCounter();
    const auto menu = menuFor(moviesArray({ 0, 1 }), moviesArray({ 0, 1, 2 }));
    // Here the alternates are listed too, behind the item they stand in for: the two for the dates
    // follow "Mark as Unwatched".
    EXPECT_EQ(allLines(menu.get()),
        QStringList({ "Edit Metadata", "Export Metadata CSV... (alt)", "Rating", "-", "Batch Rename...",
            "Merge Movie Sequence...", "-", "Filter", "-", "Rotate Clockwise", "Rotate Counterclockwise", "-",
            "Mark as Unwatched", "Align Dates: Newest (alt)", "Align Dates: Oldest (alt)", "Move to Library Folder",
            "-", "Save to...", "Convert...", "Export...", "-", "Remove from Library..." }))
        << allLines(menu.get()).join(u'|').toStdString();
    // The pool was passed to menuFor() but is left out, because more than one movie is selected.
    EXPECT_FALSE(representedObject(itemTitled(menu.get(), QStringLiteral("Edit Metadata")))
                     .toDictionary()
                     .containsKey(QStringLiteral("Pool")));
    EXPECT_EQ(tagOfItem(itemTitled(menu.get(), QStringLiteral("Mark as Unwatched"))), 0);
    EXPECT_EQ(alternateModifiersOfItem(itemTitled(menu.get(), QStringLiteral("Align Dates: Newest"))),
        ZRAlternateModifiers::ControlOption);
    EXPECT_EQ(alternateModifiersOfItem(itemTitled(menu.get(), QStringLiteral("Align Dates: Oldest"))),
        ZRAlternateModifiers::ControlOptionCommand);
}

TEST_F(ZRContextMenuTest, AMoviesMenuJoinsTheShownGroupsSortPartsAndItsTagsMatches)
{
    // "War" is shared with the second movie, in another case, and 1999 with the third; "Drama" has
    // no match. The refresh below must follow these edits for the browser to see them.
    movies[0]->setValueForTag(QStringLiteral("Drama; War"), QStringLiteral("Genre"));
    movies[0]->setValueForTag(QStringLiteral("1999"), QStringLiteral("Year"));
    movies[1]->setValueForTag(QStringLiteral("war"), QStringLiteral("Genre"));
    movies[2]->setValueForTag(QStringLiteral("1999"), QStringLiteral("Year"));
    controller->updateLibraryAndInvalidateDependencies(true, false, false);
    controller->setGroupItemsParent(comedy);
    const std::unique_ptr<QMenu> menu(
        controller->contextMenuForItems(ZRArray { movies[0] }, moviesArray({ 0, 1, 2 }), true));
    // The shown group is read while the menu is built, so it can be cleared right after.
    controller->setGroupItemsParent(ZRValue());

    // The sort and rearrange parts of the shown group follow "Filter".
    const QStringList top = menuLines(menu.get(), false);
    const qsizetype filter = top.indexOf(QStringLiteral("Filter"));
    ASSERT_GE(filter, 0) << top.join(u'|').toStdString();
    // The menu has items when the sort parts are added, so rearranging gets its own submenu beside
    // the sort submenu and is not nested in it.
    EXPECT_EQ(top.mid(filter, 3), QStringList({ "Filter", "Sort \"Comedy\" by >", "Rearrange \"Comedy\" by >" }))
        << top.join(u'|').toStdString();
    QMenu* sort = submenuTitled(menu.get(), QStringLiteral("Sort \"Comedy\" by"));
    ASSERT_TRUE(sort);
    EXPECT_TRUE(itemTitled(sort, QStringLiteral("Descending")));

    // "Similar Movies" holds a submenu per tag, each listing the movies that share
    // a value component.
    QMenu* similar = submenuTitled(menu.get(), QStringLiteral("Similar Movies"));
    ASSERT_TRUE(similar);
    const QStringList lines = menuLines(similar);
    EXPECT_TRUE(lines.contains(QStringLiteral("Genre >"))) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Year >"))) << lines.join(u'|').toStdString();
    // One line each: Bravo under "War" alone, Charlie under "1999" alone. A second line would mean
    // a match for the wrong component.
    EXPECT_EQ(lines.filter(QStringLiteral("Bravo")).size(), 1) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("Charlie")).size(), 1) << lines.join(u'|').toStdString();
}

TEST_F(ZRContextMenuTest, ContainersGetTheirHeaderAndDeleteTitle)
{
    // A generated subgroup: no editing, and it cannot be deleted.
    const auto generated = menuFor(ZRArray { subgroup });
    EXPECT_FALSE(itemTitled(generated.get(), QStringLiteral("Edit Smart Playlist")));
    EXPECT_FALSE(itemTitled(generated.get(), QStringLiteral("Delete Smart Playlist")));
    // A smart playlist is edited and deleted by its own titles.
    ZRDictionary smart = makeGroup(QStringLiteral("Recent"), ZRArray::create());
    smart.setBool(true, QStringLiteral("Smart"));
    const auto smartMenu = menuFor(ZRArray { smart });
    // first() and constLast() must not be called on an empty list.
    ASSERT_FALSE(smartMenu->actions().isEmpty());
    EXPECT_EQ(plainTitle(smartMenu->actions().first()), QStringLiteral("Edit Smart Playlist"));
    EXPECT_EQ(actionNameOfItem(smartMenu->actions().first()), QStringLiteral("editSmartPlaylist"));
    EXPECT_EQ(plainTitle(smartMenu->actions().constLast()), QStringLiteral("Delete Smart Playlist"));
    // A group holds its movies' items and is removed as a group.
    const auto group = menuFor(ZRArray { comedy });
    EXPECT_TRUE(itemTitled(group.get(), QStringLiteral("Batch Rename...")));
    QAction* remove = itemTitled(group.get(), QStringLiteral("Remove from Library..."));
    ASSERT_TRUE(remove);
    // The item carries the group's own record, even though the menu also holds items for the
    // movies in it.
    EXPECT_EQ(representedObject(remove).toArray().objectAtIndex(0).toDictionary(), comedy);
    // No items: an empty menu.
    const auto none = menuFor(ZRArray::create());
    EXPECT_TRUE(none->actions().isEmpty());
}

TEST_F(ZRContextMenuTest, TheRatingSubmenuIsACopyCheckedAtTheCommonRating)
{
    movies[0]->setRatingFloatValue(3);
    movies[1]->setRatingFloatValue(3);
    // Two movies rated 3 share a rating, so the item with tag 3 is on. The third movie was not
    // given that rating, so nothing is shared and -1 stands for no checked item.
    for (const auto& [items, checkedTag] :
        { std::pair { moviesArray({ 0, 1 }), 3 }, std::pair { moviesArray({ 0, 2 }), -1 } }) {
        const auto menu = menuFor(items);
        QMenu* rating = submenuTitled(menu.get(), QStringLiteral("Rating"));
        ASSERT_TRUE(rating);
        ASSERT_FALSE(rating->actions().isEmpty());
        // The items carry the selection, so they cannot be those of the controller's shared rating
        // menu.
        EXPECT_NE(rating, controller->ratingMenu());
        for (QAction* item : rating->actions()) {
            if (item->isSeparator())
                continue;
            EXPECT_EQ(stateOfItem(item) == ZRMenuItemState::On, tagOfItem(item) == checkedTag)
                << plainTitle(item).toStdString();
            EXPECT_EQ(representedObject(item).toArray(), items);
            // A copy with the shortcut of its original would leave two actions claiming the same
            // keys, which Qt treats as ambiguous and triggers neither.
            EXPECT_TRUE(item->shortcut().isEmpty());
        }
    }
}

TEST_F(ZRContextMenuTest, MarkAsWatchedRaisesOnlyUnplayedCountersAndUnwatchedClearsThem)
{
    // Counters 2 and 0: one unplayed movie is enough for "Mark as Watched", and its counterpart is
    // then absent.
    movies[0]->incrementCounter();
    movies[0]->incrementCounter();
    const auto menu = menuFor(moviesArray({ 0, 1 }));
    QAction* watched = itemTitled(menu.get(), QStringLiteral("Mark as Watched"));
    ASSERT_TRUE(watched);
    EXPECT_FALSE(itemTitled(menu.get(), QStringLiteral("Mark as Unwatched")));
    watched->trigger();
    EXPECT_EQ(movies[0]->counter().intValue(), 2);
    EXPECT_EQ(movies[1]->counter().intValue(), 1);

    // A new menu is needed, as the title was chosen when the first one was built.
    const auto again = menuFor(moviesArray({ 0, 1 }));
    QAction* unwatched = itemTitled(again.get(), QStringLiteral("Mark as Unwatched"));
    ASSERT_TRUE(unwatched);
    unwatched->trigger();
    EXPECT_EQ(movies[0]->counter().intValue(), 0);
    EXPECT_TRUE(movies[1]->lastPlaybackDate().isDistantPast());
}

TEST_F(ZRContextMenuTest, AlignDatesMovesDatesAndLatePlaybacks)
{
    // Aligning to the oldest moves both dates to March 1; the playback on March 2 is later and
    // stays. Aligning to the newest moves them to March 5, which would put that playback before
    // the date, so it is raised to March 5.
    const struct {
        const char* title;
        ZRDate date;
        ZRDate playback;
    } rows[] = {
        { "Align Dates: Oldest", dateOn(2024, 3, 1), dateOn(2024, 3, 2) },
        { "Align Dates: Newest", dateOn(2024, 3, 5), dateOn(2024, 3, 5) },
    };
    for (const auto& row : rows) {
        // Set again for each row, since the item of the row before has changed the dates.
        movies[0]->setDate(dateOn(2024, 3, 1));
        movies[1]->setDate(dateOn(2024, 3, 5));
        movies[1]->setLastPlaybackDate(dateOn(2024, 3, 2));
        const auto menu = menuFor(moviesArray({ 0, 1 }));
        QAction* item = itemTitled(menu.get(), QString::fromLatin1(row.title));
        ASSERT_TRUE(item) << row.title;
        item->trigger();
        EXPECT_EQ(movies[0]->date(), row.date) << row.title;
        EXPECT_EQ(movies[1]->date(), row.date) << row.title;
        EXPECT_EQ(movies[1]->lastPlaybackDate(), row.playback) << row.title;
        // The first movie was never played: its distant past lies before the date too, but it
        // stays, as there is no playback to move.
        EXPECT_TRUE(movies[0]->lastPlaybackDate().isDistantPast()) << row.title;
    }
}

TEST_F(ZRContextMenuTest, TheOutlinesMenuEndsInLargeFont)
{
    const auto menu = std::unique_ptr<QMenu>(controller->contextMenuForLibraryItem(ZRValue(movies[1])));
    QAction* largeFont = itemTitled(menu.get(), QStringLiteral("Large Font"));
    ASSERT_TRUE(largeFont);
    EXPECT_EQ(menu->actions().constLast(), largeFont);
    EXPECT_EQ(stateOfItem(largeFont), ZRMenuItemState::Off);
    // A movie's pool is its siblings.
    const ZRDictionary info = representedObject(itemTitled(menu.get(), QStringLiteral("Edit Metadata"))).toDictionary();
    // No pool was passed in; it comes from the group that holds the movie, and the movie itself is
    // one of the three.
    EXPECT_EQ(info.arrayForKey(QStringLiteral("Pool")).count(), 3);
    largeFont->trigger();
    EXPECT_TRUE(appDefaults().boolForKey(QStringLiteral("Large Font")));
    // Without an item the menu still has this one line. It is built anew to read the default that
    // the trigger has changed.
    const auto again = std::unique_ptr<QMenu>(controller->contextMenuForLibraryItem(ZRValue()));
    EXPECT_EQ(stateOfItem(itemTitled(again.get(), QStringLiteral("Large Font"))), ZRMenuItemState::On);
    EXPECT_EQ(visibleLines(again.get()), QStringList { QStringLiteral("Large Font") });
}

TEST_F(ZRContextMenuTest, AnOpenContextMenuSwapsItsAlternates)
{
    movies[0]->incrementCounter();
    const auto menu = menuFor(moviesArray({ 0, 1 }));
    // popup() returns at once, unlike exec(), so the test can send keys to the open menu.
    menu->popup(QPoint(30, 30));
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    // Alt or Shift alone both stand for Option. With Control, Shift gives Control-Option, and Alt
    // and Shift together give Control-Option-Command, the modifiers that the alternates had in the
    // tests above.
    const struct {
        int key;
        Qt::KeyboardModifiers held;
        const char* shown;
        const char* hidden;
    } rows[] = {
        { Qt::Key_Alt, Qt::AltModifier, "Export Metadata CSV...", "Edit Metadata" },
        { Qt::Key_Shift, Qt::ShiftModifier, "Export Metadata CSV...", "Edit Metadata" },
        { Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier, "Align Dates: Newest", "Mark as Watched" },
        { Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, "Align Dates: Oldest",
            "Mark as Watched" },
    };
    for (const auto& row : rows) {
        QKeyEvent press(QEvent::KeyPress, row.key, row.held);
        QApplication::sendEvent(menu.get(), &press);
        EXPECT_TRUE(itemTitled(menu.get(), QString::fromLatin1(row.shown))->isVisible()) << row.shown;
        EXPECT_FALSE(itemTitled(menu.get(), QString::fromLatin1(row.hidden))->isVisible()) << row.shown;
        EXPECT_TRUE(menu->isVisible());
        // Releasing with no modifier held brings the usual items back, so each row starts from the
        // same state.
        QKeyEvent release(QEvent::KeyRelease, row.key, Qt::NoModifier);
        QApplication::sendEvent(menu.get(), &release);
        EXPECT_FALSE(itemTitled(menu.get(), QString::fromLatin1(row.shown))->isVisible()) << row.shown;
    }
    menu->hide();
}
