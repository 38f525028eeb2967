/*
 * Checks how a container turns its stored children into filtered, sorted, groups-only and
 * movies-only lists, and how positions, lookups and rearranging build on them. The lists are
 * cached in the container's record, so a change to a movie or to the stored children shows only
 * after an invalidation; the table-driven tests therefore build a fresh container for every case.
 * User defaults steer the filtering, the search and the automatic switch to manual order. Tests
 * that need ancestors or search results install a library in the shared main controller and put an
 * empty one back at the end.
 */
#include "children/ZRChildrenFixture.h"

#include "app/ZRMainController.h"
#include "library/items/ZRListID.h"

namespace {
// A movie here and one on the unmounted disk, in a container made by the maker.
struct MissingVolumeCase {
    const char* label;
    // Runs after the container has its children but before a list is read, so the record keys it
    // sets are in place when the filter first looks at them.
    void (*make)(ZRLibraryContainer& container);
    // Describes mode 0 only; with mode 1 both movies are expected whatever this says.
    bool hidesMissing;
};
} // namespace

// Four kinds of container times two modes give eight combinations, and only the ordinary group in
// mode 0 loses a movie: it shows "Here" alone, with a count of 1. The other seven show "Here" and
// "Gone".
TEST_F(ZRChildrenTest, MissingMoviesModeZeroHidesUnmountedMoviesOnlyInOrdinaryGroups)
{
    const MissingVolumeCase cases[] = {
        { "ordinary group", [](ZRLibraryContainer&) {}, true },
        { "smart group", [](ZRLibraryContainer& c) { c.record().setBool(true, QStringLiteral("Smart")); }, false },
        { "top-level storage",
            [](ZRLibraryContainer& c) {
                // The container is still named "G"; this key in its record is what makes it a
                // top-level storage.
                c.record().setObject(QStringLiteral("Smart Groups"), QStringLiteral("Top Level"));
            },
            false },
        { "category of an external media library",
            [](ZRLibraryContainer& c) { c.record().setObject(QStringLiteral("Movies"), QStringLiteral("iLife")); },
            false },
    };
    // Both movies are shared by all cases; only the containers are rebuilt.
    const auto here = movie(QStringLiteral("Here.mov"));
    const auto gone = movieOnDisk(QStringLiteral("Gone.mov"));
    // SetUp leaves the disk unmounted, so movieOnDisk has marked this movie as being on a missing
    // volume. Without that mark no case would have anything to hide.
    ASSERT_TRUE(gone->isMissingVolume());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        for (int mode : { 0, 1 }) {
            SCOPED_TRACE(mode);
            // Set before the container exists, because the filtered list stays cached from its
            // first reading and would not follow a later change of mode.
            defaults().setInteger(mode, QStringLiteral("Missing Movies Mode"));
            ZRLibraryContainer container = group(QStringLiteral("G"), ZRArray { here, gone });
            c.make(container);
            const bool hidden = mode == 0 && c.hidesMissing;
            const QStringList expected = hidden ? QStringList { "Here" } : QStringList { "Here", "Gone" };
            EXPECT_EQ(names(container.filteredChildren()), expected);
            // Nothing hidden: the stage caches the raw children themselves.
            EXPECT_EQ(container.filteredChildren().isIdenticalTo(container.rawChildren()), !hidden);
            // The list of unproxied movies obeys the same filter: it counts 1 when "Gone" is
            // hidden, not the 2 that are stored.
            EXPECT_EQ(container.allUnproxiedMovieChildren().count(), hidden ? 1 : 2);
        }
    }

    // The disk mounted again (and the movie found by the refresh): shown once the
    // caches are dropped.
    defaults().setInteger(0, QStringLiteral("Missing Movies Mode"));
    ZRLibraryContainer container = group(QStringLiteral("G"), ZRArray { here, gone });
    // This first reading fills the cache that the next check relies on.
    EXPECT_EQ(container.sortedMovieChildren().count(), 1);
    // Only the flags of the movie change here; the fake mount table still lacks the disk. That the
    // count later rises to 2 shows that the filter goes by the flags and does not ask the mount
    // table again.
    gone->setMissing(false, false);
    EXPECT_EQ(container.sortedMovieChildren().count(), 1) << "cached until invalidated";
    container.invalidateChildren();
    EXPECT_EQ(container.sortedMovieChildren().count(), 2);
}

// The stored order Bravo, Sub, Alpha is neither alphabetical nor groups first, so each criterion
// gives a visibly different result. A top-level storage ignores the name criterion and shows the
// stored order.
TEST_F(ZRChildrenTest, SortedChildrenFollowTheCriterionExceptInTopLevelStorages)
{
    const auto b = movie(QStringLiteral("Bravo.mov"));
    const auto a = movie(QStringLiteral("Alpha.mov"));
    ZRLibraryContainer sub = group(QStringLiteral("Sub"), {});
    const struct {
        const char* label;
        QString criterion;
        bool descending;
        bool topLevel;
        QStringList sorted, groups, movies;
    } cases[] = {
        { "manual order", ZRGroupListIndex, false, false, { "Bravo", "Sub", "Alpha" }, { "Sub" },
            { "Bravo", "Alpha" } },
        { "manual order reversed", ZRGroupListIndex, true, false, { "Alpha", "Sub", "Bravo" }, { "Sub" },
            { "Alpha", "Bravo" } },
        { "by name, groups first", ZRGroupListName, false, false, { "Sub", "Alpha", "Bravo" }, { "Sub" },
            { "Alpha", "Bravo" } },
        { "top-level storage keeps its order", ZRGroupListName, false, true, { "Bravo", "Sub", "Alpha" }, { "Sub" },
            { "Bravo", "Alpha" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The array takes the record of the subgroup, not the wrapper object, and the same record
        // serves every case.
        ZRLibraryContainer container = group(QStringLiteral("G"), ZRArray { b, sub.record(), a });
        if (c.topLevel)
            container.record().setObject(QStringLiteral("Smart Groups"), QStringLiteral("Top Level"));
        container.setSortCriterion(c.criterion, false);
        container.setSortsDescending(c.descending, false);
        // The groups alone, before the sorted children exist, and then from them.
        EXPECT_EQ(names(container.sortedGroupChildren()), c.groups);
        // Drops the group list cached by the reading above. Otherwise the second reading of the
        // groups would only return that list and never derive it from the sorted children.
        container.invalidateChildren();
        EXPECT_EQ(names(container.sortedChildren()), c.sorted);
        EXPECT_EQ(names(container.sortedGroupChildren()), c.groups);
        EXPECT_EQ(names(container.sortedMovieChildren()), c.movies);
        EXPECT_EQ(names(container.rawChildren()), (QStringList { "Bravo", "Sub", "Alpha" })) << "stored order kept";
        // In ascending manual order, and in a top-level storage, sorting returns the stored array
        // itself and no copy. Code that changed the sorted list in these cases would change the
        // stored children too.
        EXPECT_EQ(container.sortedChildren().isIdenticalTo(container.rawChildren()),
            c.topLevel || (c.criterion == ZRGroupListIndex && !c.descending));
    }
}

// Switching a name-sorted group to manual order rewrites its stored children to match what is on
// screen. Hidden children must survive this, so they are placed where they come last when the list
// is read in its current direction.
TEST_F(ZRChildrenTest, SwitchToManualOrderKeepsWhatShowsAndHiddenChildrenAtTheEnd)
{
    // With this default off, a group sorted by name refuses to be rearranged, and the switch
    // tested here would not happen.
    defaults().setBool(true, QStringLiteral("Toggle Manual Sorting Automatically"));
    const auto charlie = movie(QStringLiteral("Charlie.mov"));
    const auto alpha = movie(QStringLiteral("Alpha.mov"));
    const auto gone = movieOnDisk(QStringLiteral("Gone.mov"));
    const auto bravo = movie(QStringLiteral("Bravo.mov"));
    const struct {
        bool descending;
        // The stored children expected after the switch. In the descending case the list shows
        // Charlie, Bravo, Alpha; stored reversed with the hidden movie in front it is Gone, Alpha,
        // Bravo, Charlie. Read backwards, that gives Charlie, Bravo, Alpha again, with Gone at the
        // end.
        QStringList children;
    } cases[] = {
        { false, { "Alpha", "Bravo", "Charlie", "Gone" } },
        // Descending: the manual order is stored reversed, so what shows stays.
        { true, { "Gone", "Alpha", "Bravo", "Charlie" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.descending);
        ZRLibraryContainer container = group(QStringLiteral("G"), ZRArray { charlie, alpha, gone, bravo });
        container.setSortCriterion(ZRGroupListName, false);
        container.setSortsDescending(c.descending, false);
        // Taken before the switch, as the reference for what the user must still see afterwards.
        const QStringList shown = names(container.sortedChildren());
        // Passing true only asks whether rearranging is possible and leaves the criterion alone;
        // the call with false below carries out the switch.
        EXPECT_TRUE(container.canRearrangeChildrenInTheory(true));
        EXPECT_EQ(container.sortCriterionAccordingToNonVolatileAncestor(nullptr, true), ZRGroupListName)
            << "only asked";
        ASSERT_TRUE(container.canRearrangeChildrenInTheory(false));
        EXPECT_EQ(container.sortCriterionAccordingToNonVolatileAncestor(nullptr, true), ZRGroupListIndex);
        EXPECT_EQ(names(container.rawChildren()), c.children);
        // Makes the last reading start from the rewritten stored children; a list still cached
        // from before the switch would match without proving anything.
        container.invalidateChildren();
        EXPECT_EQ(names(container.sortedChildren()), shown);
    }
}

// The criterion is handed over as an argument and not set on the container, and the call only
// asks. Sorting by name forbids rearranging unless the automatic switch is on and not limited to
// subdivisions.
TEST_F(ZRChildrenTest, RearrangingIsRefusedWhereTheOrderCannotChange)
{
    const auto a = movie(QStringLiteral("A.mov"));
    const auto b = movie(QStringLiteral("B.mov"));
    const struct {
        const char* label;
        bool toggle, subdivisionsOnly;
        QString criterion, query;
        bool online, single, expected;
    } cases[] = {
        { "manual order", false, false, ZRGroupListIndex, {}, false, false, true },
        { "sorted, automatic switch off", false, false, ZRGroupListName, {}, false, false, false },
        { "sorted, switch on", true, false, ZRGroupListName, {}, false, false, true },
        { "sorted, subdivisions only", true, true, ZRGroupListName, {}, false, false, false },
        { "search results", false, false, ZRGroupListIndex, QStringLiteral("a"), false, false, false },
        { "blank query", false, false, ZRGroupListIndex, QStringLiteral("  "), false, false, true },
        { "online container", false, false, ZRGroupListIndex, {}, true, false, false },
        { "one child", false, false, ZRGroupListIndex, {}, false, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Both switches and the query are written in every case, even when off, because SetUp
        // resets the defaults only once and a value from the previous case would otherwise carry
        // over.
        defaults().setBool(c.toggle, QStringLiteral("Toggle Manual Sorting Automatically"));
        defaults().setBool(
            c.subdivisionsOnly, QStringLiteral("Toggle Manual Sorting Automatically: Subdivisions Only"));
        // A query of blanks alone does not count as a search, so the case with two spaces still
        // allows rearranging, while "a" forbids it.
        defaults().setObject(c.query, QStringLiteral("Filter"));
        ZRLibraryContainer container = group(QStringLiteral("G"), c.single ? ZRArray { a } : ZRArray { a, b });
        if (c.online)
            container.record().setObject(QStringLiteral("YouTube"), QStringLiteral("Online"));
        EXPECT_EQ(container.canRearrangeChildrenInTheory(true, c.criterion), c.expected);
    }
}

TEST_F(ZRChildrenTest, PositionsAndLookupsOfChildren)
{
    const auto a = movie(QStringLiteral("A.mov"));
    const auto b = movie(QStringLiteral("B.mov"));
    const auto outside = movie(QStringLiteral("C.mov"));
    ZRLibraryContainer container = group(QStringLiteral("G"), ZRArray { a, b });
    // Start values that no found child could have, so the 1 and 2 below must have been written by
    // the call.
    qsizetype index = -1, count = -1;
    EXPECT_TRUE(container.getIndex(&index, &count, ZRValue(b)));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(container.getIndex(&index, &count, ZRValue(outside)));
    EXPECT_EQ(index, 1) << "out values untouched";
    // Either out pointer may be null when the caller does not need that value.
    EXPECT_TRUE(container.getIndex(nullptr, &count, ZRValue(a)));

    ZRLibraryContainer empty = group(QStringLiteral("E"), {});
    // An empty container reports "not found" like any other container without the child.
    EXPECT_FALSE(empty.getIndex(&index, &count, ZRValue(a)));

    // The lookup returns the stored object itself, and nil for an ID that exists but belongs to no
    // child of this container.
    EXPECT_TRUE(container.childWithUniqueLibraryID(b->uniqueLibraryID()).isIdenticalTo(ZRValue(b)));
    EXPECT_TRUE(container.childWithUniqueLibraryID(outside->uniqueLibraryID()).isNil());

    // While a search shows results, the result stands for the movie, and positions
    // are counted among the results of a container without movies of its own.
    ZRLibraryContainer storage = group(QStringLiteral("Library"), ZRArray { container.record() });
    storage.record().setObject(QStringLiteral("Library"), QStringLiteral("Top Level"));
    ZRMainController::defaultController()->setLibrary(ZRArray { storage.record() });
    ZRMainController::defaultController()->updateLibraryAndInvalidateDependencies(true, false, false);
    defaults().setBool(true, QStringLiteral("Group Search Criterion: Name"));
    defaults().setObject(QStringLiteral("B"), QStringLiteral("Filter"));
    const ZRValue result = container.childWithUniqueLibraryID(b->uniqueLibraryID());
    ASSERT_FALSE(result.isNil());
    // The result is an item of its own, so comparing it directly with the movie fails. Code that
    // needs the movie has to go through unproxiedSelf, as the next check does.
    EXPECT_FALSE(result.isIdenticalTo(ZRValue(b)));
    EXPECT_TRUE(ZRLibraryItemFromValue(result)->unproxiedSelf().isIdenticalTo(ZRValue(b)));
    EXPECT_TRUE(container.getIndex(&index, &count, result));
    // Among the children B.mov was at index 1 of 2; the query "B" leaves one result, so it is now
    // at index 0 of 1.
    EXPECT_EQ(index, 0);
    EXPECT_EQ(count, 1) << "counted among the results";
    // The controller is shared between tests, and TearDown resets only the mount table and the
    // defaults, so the library has to be taken out here.
    ZRMainController::defaultController()->setLibrary(ZRArray());
}

TEST_F(ZRChildrenTest, InvalidationDropsCachedListsDownwardsOnly)
{
    const auto a = movie(QStringLiteral("A.mov"));
    ZRLibraryContainer inner = group(QStringLiteral("Inner"), ZRArray { a });
    ZRLibraryContainer middle = group(QStringLiteral("Middle"), ZRArray { inner.record() });
    ZRLibraryContainer outer = group(QStringLiteral("Outer"), ZRArray { middle.record() });
    // The order matters: the helper below collects keys in this order, and the comparison of the
    // lists is sensitive to it.
    const QStringList cacheKeys = { "Filtered Children", "Sorted Children", "Sorted Group Children",
        "Sorted Movie Children", "All Unproxied Movie Children", "Aggregate Duration" };
    const auto fill = [&] {
        // Four calls are enough for six keys, because the filtered and the sorted children are
        // stored on the way to the later lists.
        for (ZRLibraryContainer* c : { &outer, &middle, &inner }) {
            c->sortedGroupChildren();
            c->sortedMovieChildren();
            c->allUnproxiedMovieChildren();
            c->duration();
        }
    };
    // Looks into the record directly, since calling a getter would fill the very cache whose
    // absence is being checked.
    const auto cached = [&](ZRLibraryContainer& c) {
        QStringList present;
        for (const QString& key : cacheKeys) {
            if (c.record().containsKey(key))
                present.append(key);
        }
        return present;
    };
    fill();
    for (ZRLibraryContainer* c : { &outer, &middle, &inner })
        EXPECT_EQ(cached(*c), cacheKeys) << c->displayName().toStdString();

    // With false only this container drops its caches; the one inside it keeps them. With true,
    // further down, the inner one is emptied as well.
    middle.invalidateChildrenRecursively(false);
    EXPECT_TRUE(cached(middle).isEmpty());
    EXPECT_EQ(cached(inner), cacheKeys);
    EXPECT_EQ(cached(outer), cacheKeys) << "never upwards";

    // Fills the caches of the middle container again, so the second round also starts with
    // everything cached.
    fill();
    middle.invalidateChildrenRecursively(true);
    EXPECT_TRUE(cached(middle).isEmpty());
    EXPECT_TRUE(cached(inner).isEmpty());
    EXPECT_EQ(cached(outer), cacheKeys);
    EXPECT_EQ(middle.rawChildren().count(), 1) << "the stored children stay";

    // A new child shows after invalidation, not before.
    const auto b = movie(QStringLiteral("B.mov"));
    ZRLibraryContainer plain = group(QStringLiteral("P"), ZRArray { a });
    // Sorted by name, the sorted list is an array apart from the stored one. In ascending manual
    // order it would be the stored array itself, and a child added there would be in it at once.
    plain.setSortCriterion(ZRGroupListName, false);
    EXPECT_EQ(plain.sortedMovieChildren().count(), 1);
    // Adding to the stored children does not drop the cached lists; whoever changes them has to
    // invalidate afterwards.
    plain.rawChildren().addObject(b);
    EXPECT_EQ(plain.sortedMovieChildren().count(), 1);
    plain.invalidateChildren();
    EXPECT_EQ(plain.sortedMovieChildren().count(), 2);
}

TEST_F(ZRChildrenTest, SubgroupReturnsToInheritedOrderWhenItsManualOrderEqualsIt)
{
    defaults().setBool(true, QStringLiteral("Toggle Manual Sorting Automatically"));
    const auto alpha = movie(QStringLiteral("Alpha.mov"));
    const auto bravo = movie(QStringLiteral("Bravo.mov"));
    // The same file seen twice: every step of the name order ties.
    const auto bravoAgain = movieAtPath(folder->filePath(QStringLiteral("other/Bravo.mov")));
    // The file name is the same already; ID and date are copied so that neither can settle the
    // order of the two.
    bravoAgain->setUniqueLibraryID(bravo->uniqueLibraryID());
    bravoAgain->setDate(bravo->date());
    const struct {
        const char* label;
        ZRArray children;
        bool returns;
    } cases[] = {
        { "hand-made order equals the name order", ZRArray { alpha, bravo }, true },
        { "another order", ZRArray { bravo, alpha }, false },
        { "a tie is no proof", ZRArray { bravo, bravoAgain }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ZRLibraryContainer storage = ZRLibraryContainer::create(QStringLiteral("Smart Groups"));
        storage.record().setObject(QStringLiteral("Smart Groups"), QStringLiteral("Top Level"));
        ZRLibraryContainer playlist = ZRLibraryContainer::create(QStringLiteral("Playlist"));
        playlist.record().setBool(true, QStringLiteral("Smart"));
        ZRLibraryContainer subgroup = group(QStringLiteral("Sub"), c.children);
        subgroup.record().setBool(true, QStringLiteral("Smart"));
        // Builds the chain of storage, playlist and subgroup, in which the playlist is the
        // ancestor whose criterion the subgroup can inherit.
        subgroup.record().setBool(true, QStringLiteral("Subsmart"));
        storage.rawChildren().addObject(playlist.record());
        playlist.rawChildren().addObject(subgroup.record());
        ZRMainController::defaultController()->setLibrary(ZRArray { storage.record() });
        playlist.setSortCriterion(ZRGroupListName, false);
        subgroup.setSortCriterion(ZRGroupListIndex, false);
        // Starts as true, so the false checked below must have been written by the call.
        bool fellBack = true;
        ASSERT_EQ(subgroup.sortCriterionAccordingToNonVolatileAncestor(&fellBack, true), ZRGroupListIndex);
        ASSERT_FALSE(fellBack);

        const QStringList before = names(c.children);
        // This reading is what triggers the return: before it the subgroup reports its own manual
        // order, after it the name order of the playlist. The shown names stay the same either
        // way, so only the criterion tells the cases apart.
        EXPECT_EQ(names(subgroup.sortedChildren()), before) << "what shows stays";
        EXPECT_EQ(subgroup.sortCriterionAccordingToNonVolatileAncestor(&fellBack, true),
            c.returns ? ZRListID(ZRGroupListName) : ZRListID(ZRGroupListIndex));
        // True means that the criterion came from an ancestor and not from the subgroup itself.
        EXPECT_EQ(fellBack, c.returns);
        ZRMainController::defaultController()->setLibrary(ZRArray());
    }
}

TEST_F(ZRChildrenTest, LibraryStorageShowsGroupsAndTheSectionsTheUserKeeps)
{
    // The defaults work in two directions. iTunes shows until its "Ignore" default is set, while
    // Aperture stays hidden until its "Include" default is set. A null default tests the section
    // as it is after a reset.
    const struct {
        const char* section;
        const char* userDefault;
        bool value;
        bool shown;
    } cases[] = {
        { "iTunes", nullptr, false, true },
        { "iTunes", "Ignore iTunes Movies", true, false },
        { "iPhoto", "Ignore iPhoto Movies", true, false },
        { "Aperture", nullptr, false, false },
        { "Aperture", "Include Aperture Movies", true, true },
        { "YouTube", nullptr, false, false },
        { "Online", "ZRWebMovieLoading: General", true, true },
        { "Movies", nullptr, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + (c.userDefault ? c.userDefault : ""));
        // Every case sets at most one default, so those of the previous case must be cleared
        // first.
        ZRTestEnvironment::resetUserDefaults();
        mountDisk(false);
        if (c.userDefault)
            defaults().setBool(c.value, QString::fromUtf8(c.userDefault));
        ZRLibraryContainer section = group(QString::fromUtf8(c.section), ZRArray { movie(QStringLiteral("In.mov")) });
        section.record().setObject(QString::fromUtf8(c.section), QStringLiteral("Library Section"));
        ZRLibraryContainer storage
            = group(QStringLiteral("Library"), ZRArray { movie(QStringLiteral("Loose.mov")), section.record() });
        storage.record().setObject(QStringLiteral("Library"), QStringLiteral("Top Level"));
        // A movie placed directly in the storage never shows.
        EXPECT_EQ(storage.filteredChildren().count(), c.shown ? 1 : 0);
        // The group list starts from the filtered children, so a hidden section is missing here as
        // well.
        EXPECT_EQ(storage.sortedGroupChildren().count(), c.shown ? 1 : 0);
    }
}
