/*
 * Drives group search through library containers and checks both the answer and the ZRSearchState
 * each container keeps afterwards. A query and its options come in from the call and the user
 * defaults; matching kept results are answered as they are, while a difference leads to a new
 * search, or to nil where searching is not allowed. Ordinary containers search the fixture's
 * library at once. Online containers start a fetch, so their tests either run the event loop until
 * it ends or store a finished state by hand under the record's "Search" key.
 */
#include "library/search/ZRSearchState.h"
#include "search/ZRSearchFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace {

// Both criteria are switched on before each test because the defaults belong to a shared object,
// where a test that switches one off would otherwise affect the next.
struct ZRGroupSearch : ::testing::Test {
    ZRSearchFixture fixture;
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();

    void SetUp() override
    {
        defaults.setBool(true, QStringLiteral("Group Search Criterion: Name"));
        defaults.setBool(true, QStringLiteral("Group Search Criterion: Metadata"));
    }
};

TEST_F(ZRGroupSearch, QueryTextIsSharedByOrdinaryContainersAndKeptPerOnlineRole)
{
    ZRLibraryContainer online = ZRLibraryContainer::create(QStringLiteral("Web"));
    // This one record entry is what makes a container online for these tests; without it the
    // container would use the shared "Filter" query.
    online.record().setObject(QStringLiteral("Online"), QStringLiteral("Online"));
    EXPECT_EQ(fixture.pets.queryName(), "Filter");
    EXPECT_EQ(online.queryName(), "Online Search");
    EXPECT_EQ(fixture.pets.query(), "");
    // An unset query reads as empty but not null, so callers can tell it from a missing string.
    EXPECT_FALSE(fixture.pets.query().isNull());

    fixture.pets.setQuery(QStringLiteral("cat"));
    online.setQuery(QStringLiteral("surfing"));
    // Setting the query on one ordinary container shows in the other, since both read the same
    // "Filter" default.
    EXPECT_EQ(fixture.other.query(), "cat");
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("Filter")), "cat");
    EXPECT_EQ(online.query(), "surfing");
    // A null query removes the stored default instead of storing an empty string, and it leaves
    // the online query alone.
    fixture.other.setQuery(QString());
    EXPECT_TRUE(defaults.objectForKey(QStringLiteral("Filter")).isNil());
    EXPECT_EQ(online.query(), "surfing");
}

TEST_F(ZRGroupSearch, SearchesTheSelectedGroupOrTheLibraryAndKeepsTheResults)
{
    bool proxies = true;
    EXPECT_EQ(ZRSearchFixture::uniqueIDs(fixture.pets.sortedMovieChildrenForQuery("dog", true, false), &proxies),
        QStringList({ "id3" }));
    EXPECT_TRUE(proxies);
    // This is a handle on the state the container holds, not a snapshot. Emptying its matches
    // below therefore empties what the container answers, which shows that no new search ran: a
    // new one would find id3 again.
    const ZRSearchState state = fixture.pets.searchState();
    EXPECT_EQ(state.query(), "dog");
    EXPECT_TRUE(state.hasOptions(true, true, false, QStringLiteral("[Selected]")));

    // The same query with the same options answers the kept matches without searching.
    state.groupSearchMatches().removeAllObjects();
    EXPECT_TRUE(fixture.pets.sortedMovieChildrenForQuery("dog", true, false).isEmpty());

    // Other options search anew: the whole library, then without metadata.
    defaults.setObject(QStringLiteral("[All]"), QStringLiteral("Group Search Scope"));
    // The query is still "dog", so only the changed scope can cause this search. It adds id2,
    // which lies outside the selected group.
    EXPECT_EQ(ZRSearchFixture::uniqueIDs(fixture.pets.sortedMovieChildrenForQuery("dog", true, false)),
        QStringList({ "id2", "id3" }));
    EXPECT_EQ(ZRSearchFixture::uniqueIDs(fixture.pets.sortedMovieChildrenForQuery("cat", true, false)),
        QStringList({ "id1", "id3", "id4", "id6" }));
    // Switching metadata off must also make the kept "cat" results unusable. The answer shrinks
    // from four movies to two, so id4 and id6 matched by metadata alone.
    defaults.setBool(false, QStringLiteral("Group Search Criterion: Metadata"));
    EXPECT_EQ(ZRSearchFixture::uniqueIDs(fixture.pets.sortedMovieChildrenForQuery("cat", true, false)),
        QStringList({ "id1", "id3" }));
    // The second option follows the metadata criterion and the last one the scope, so both changes
    // above are recorded in the state.
    EXPECT_TRUE(fixture.pets.searchState().hasOptions(true, false, false, QStringLiteral("[All]")));
}

TEST_F(ZRGroupSearch, QueriesWithoutWordsAndUncachedReadsLeaveNoState)
{
    for (const char* query : { "", "   ", "?=", "cat ?=" }) {
        // A state for "cat" is made anew in each round; otherwise the nil state after the query
        // under test would prove nothing. "cat ?=" shows that words before an unfinished duplicate
        // search do not save it.
        fixture.pets.sortedMovieChildrenForQuery("cat", true, false);
        ASSERT_FALSE(fixture.pets.searchState().isNil());
        EXPECT_TRUE(fixture.pets.sortedMovieChildrenForQuery(query, true, false).isNil()) << query;
        EXPECT_TRUE(fixture.pets.searchState().isNil()) << query;
    }
    // Not searching when nothing is cached for the query.
    fixture.pets.sortedMovieChildrenForQuery("cat", true, false);
    // The second argument forbids a new search. The kept state belongs to "cat", so "dog" gets
    // nil, and the state that no longer fits is dropped as well.
    EXPECT_TRUE(fixture.pets.sortedMovieChildrenForQuery("dog", false, false).isNil());
    EXPECT_TRUE(fixture.pets.searchState().isNil());
}

TEST_F(ZRGroupSearch, CachedResultsOfTheCurrentQueryOnly)
{
    // Setting the query only stores its text; matches appear once a call that may search has run.
    fixture.pets.setQuery(QStringLiteral("bird"));
    EXPECT_TRUE(fixture.pets.cachedSortedMovieChildrenForCurrentQuery().isNil());
    EXPECT_TRUE(fixture.pets.searchState().isNil()) << "asking for the cache never searches";

    EXPECT_EQ(
        ZRSearchFixture::uniqueIDs(fixture.pets.sortedMovieChildrenForCurrentQueryAfterGettingMoreOnlineItems(false)),
        QStringList({ "id4" }));
    EXPECT_EQ(
        ZRSearchFixture::uniqueIDs(fixture.pets.cachedSortedMovieChildrenForCurrentQuery()), QStringList({ "id4" }));

    // The kept matches belong to "bird" and must not be shown under another current query.
    fixture.pets.setQuery(QStringLiteral("goat"));
    EXPECT_TRUE(fixture.pets.cachedSortedMovieChildrenForCurrentQuery().isNil());

    // Invalidation drops the results of an ordinary container.
    fixture.pets.setQuery(QStringLiteral("bird"));
    fixture.pets.invalidateChildren();
    EXPECT_TRUE(fixture.pets.cachedSortedMovieChildrenForCurrentQuery().isNil());
}

TEST_F(ZRGroupSearch, DuplicateSearchKeepsItsSortCriterionAndSmartGroupsSortByDateFirst)
{
    // The text after "?=" picks the criterion by which movies count as duplicates: "name" is kept
    // in the state as "GroupListName", and id4 and id5 are the pair found.
    EXPECT_EQ(ZRSearchFixture::uniqueIDs(fixture.pets.sortedMovieChildrenForQuery("?=name", true, false)),
        QStringList({ "id4", "id5" }));
    EXPECT_EQ(fixture.pets.searchState().duplicateSortCriterion(), "GroupListName");
    EXPECT_TRUE(fixture.criterionSorts.isEmpty()) << "the container's order sorts a duplicate search";
    EXPECT_EQ(fixture.dateSorts, 0);

    // The smart group's search raises the count of date sorts from 0 to 1, whereas the duplicate
    // search before it left the count alone.
    EXPECT_EQ(ZRSearchFixture::uniqueIDs(fixture.smart.sortedMovieChildrenForQuery("video", true, false)),
        QStringList({ "id1", "id2" }));
    EXPECT_EQ(fixture.dateSorts, 1);
    // An ordinary search leaves the key out altogether, so its presence marks a duplicate search.
    EXPECT_FALSE(fixture.smart.searchState().record().containsKey(QStringLiteral("Duplicate Sort Criterion")));
}

// --- Online containers ---

struct ZROnlineSearch : ZRGroupSearch {
    ZRLibraryContainer online = ZRLibraryContainer::create(QStringLiteral("Web"));

    void SetUp() override
    {
        // The base version must run too, since this override replaces it and the search criteria
        // would otherwise stay unset.
        ZRGroupSearch::SetUp();
        online.record().setObject(QStringLiteral("Online"), QStringLiteral("Online"));
    }
    void waitWhileSearching()
    {
        // The deadline turns a fetch that never ends into a failed expectation instead of a
        // hanging test. The state is read again in each turn, so one that has been replaced
        // meanwhile is noticed, and events are processed so that the fetch can deliver its
        // results.
        QDeadlineTimer deadline(10000);
        while (online.searchState().isSearching() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // A state as the page fetch leaves it: these results so far, these totals.
    ZRSearchState storeState(const ZRArray& youTube, const ZRValue& youTubeTotal, const ZRArray& vimeo,
        const ZRValue& vimeoTotal, bool searching = false)
    {
        // The state is built apart from the container and takes effect only when its record is
        // stored under "Search" below. Totals are passed as plain values because they may be
        // numbers, strings or nil.
        ZRSearchState state = ZRSearchState::onlineSearchState(QStringLiteral("surfing"));
        state.record().setObject(youTube, QStringLiteral("YouTube Matches"));
        state.record().setObject(vimeo, QStringLiteral("Vimeo Matches"));
        state.record().setObject(youTubeTotal, QStringLiteral("YouTube Overall Count"));
        state.record().setObject(vimeoTotal, QStringLiteral("Vimeo Overall Count"));
        state.setSearching(searching);
        online.record().setObject(state.record(), QStringLiteral("Search"));
        return state;
    }
    // Stub clips last 30 seconds, long enough not to be skipped as empty, and have no URL, so none
    // counts as downloaded until a test gives it one.
    static ZRArray stubs(int count)
    {
        ZRArray items = ZRArray::create();
        for (int i = 0; i < count; ++i)
            items.addObject(
                ZRSearchTestMovie::make(QStringLiteral("Clip %1").arg(i), QStringLiteral("clip%1").arg(i), 0, 0, 30));
        return items;
    }
};

TEST_F(ZROnlineSearch, ANewQueryAsksForTheFirstPagesAndKeepsItsStateAcrossInvalidation)
{
    // The answer is an empty list, not nil: the search has been accepted but has no results yet.
    const ZRArray first = online.sortedMovieChildrenForQuery("surfing", true, false);
    EXPECT_FALSE(first.isNil());
    EXPECT_TRUE(first.isEmpty());
    const ZRSearchState state = online.searchState();
    EXPECT_EQ(state.query(), "surfing");
    EXPECT_TRUE(state.isSearching());
    EXPECT_TRUE(state.searchesOnlyVimeo());
    EXPECT_FALSE(online.canGetMoreOnlineChildren()) << "a fetch is running";
    waitWhileSearching();
    EXPECT_FALSE(online.searchState().isSearching()) << "the fetch stored its (empty) results";
    EXPECT_FALSE(online.canGetMoreOnlineChildren());

    online.invalidateChildren();
    // Invalidation keeps the very same record here, whereas an ordinary container loses its
    // results. Online matches would have to be fetched again.
    EXPECT_TRUE(online.searchState().record().isIdenticalTo(state.record()));
    // Start positions count from "1" and are strings. The YouTube index is filled in even though
    // that site is not searched.
    EXPECT_EQ(ZRSearchState::firstPageRequest(QStringLiteral("surfing")),
        (ZRDictionary { { "Query", "surfing" }, { "Search YouTube", false }, { "YouTube Start Index", "1" },
            { "Search Vimeo", true }, { "Vimeo Page", "1" } }));
}

TEST_F(ZROnlineSearch, PagesContinueWhereTheResultsEnd)
{
    // More can be fetched while a total exceeds the results held. YouTube continues at the count
    // plus one, so 10 of 25 gives "11". The Vimeo values fit pages of 50, count / 50 + 1: 49 gives
    // "1", while 50 and 60 give "2". A "0" means that nothing more is asked of that site, which
    // also applies to a nil total or one that is not a number.
    const struct {
        int youTube;
        ZRValue youTubeTotal;
        int vimeo;
        ZRValue vimeoTotal;
        bool searching;
        bool canGetMore;
        const char* youTubeStart;
        const char* vimeoPage;
    } cases[] = {
        { 0, ZRValue(), 60, "120", false, true, "0", "2" },
        { 0, 0, 50, 51, false, true, "0", "2" },
        { 0, 0, 49, 120, false, true, "0", "1" },
        { 0, 0, 60, "60", false, false, "0", "0" },
        { 10, "25", 0, 0, false, true, "11", "0" },
        { 10, 25, 60, 120, true, false, "11", "2" }, // a fetch is running
        { 0, "lots", 3, ZRValue(), false, false, "0", "0" },
    };
    for (const auto& c : cases) {
        const ZRSearchState state
            = storeState(stubs(c.youTube), c.youTubeTotal, stubs(c.vimeo), c.vimeoTotal, c.searching);
        EXPECT_EQ(online.canGetMoreOnlineChildren(), c.canGetMore) << c.youTube << " " << c.vimeo;
        // The request depends on counts and totals alone: the row with a running fetch still gets
        // "11" and "2", although getting more is refused for it.
        const ZRDictionary request = state.nextPageRequest();
        EXPECT_EQ(request.stringForKey("YouTube Start Index"), c.youTubeStart) << c.youTube << " " << c.vimeo;
        EXPECT_EQ(request.stringForKey("Vimeo Page"), c.vimeoPage) << c.youTube << " " << c.vimeo;
        EXPECT_EQ(request.stringForKey("Query"), "surfing");
    }
    // An ordinary container never fetches pages.
    fixture.pets.record().setObject(online.searchState().record(), QStringLiteral("Search"));
    EXPECT_FALSE(fixture.pets.canGetMoreOnlineChildren());
}

TEST_F(ZROnlineSearch, AskingForMoreStartsTheNextFetch)
{
    storeState(ZRArray::create(), 0, stubs(60), 120);
    // Asking for more answers nil, unlike a new query's empty list, and marks the state as
    // searching at once.
    EXPECT_TRUE(online.sortedMovieChildrenForQuery("surfing", true, true).isNil());
    EXPECT_TRUE(online.searchState().isSearching());
    waitWhileSearching();
    // The fetch (which finds nothing more for now) ends the paging at what it has.
    EXPECT_FALSE(online.canGetMoreOnlineChildren());
    // The total drops from 120 to the 60 clips held. With nothing left between count and total,
    // paging stops and does not repeat the same page.
    EXPECT_EQ(online.searchState().vimeoOverallCount(), 60);
}

TEST_F(ZROnlineSearch, ResultsSkipEmptyClipsAndShowDownloadedOnesFromTheLibrary)
{
    ZRArray vimeo = stubs(3);
    // The cast gives a reference to the object in the array, so this change reaches the stored
    // results.
    ZRSearchTestMovie::of(*ZRLibraryItemFromValue(vimeo.objectAtIndex(1))).seconds = 0.05; // no real clip
    ZRSearchTestMovie& downloaded = ZRSearchTestMovie::of(*ZRLibraryItemFromValue(vimeo.objectAtIndex(2)));
    downloaded.url = QStringLiteral("https://vimeo.example/42");
    // The map ties the clip's web address to a movie in the library, which is how the third result
    // becomes id6.
    ZRMainController::defaultController()->availableMovieRepresentationsByOriginalURLString().setObject(
        fixture.goat, downloaded.url);
    storeState(ZRArray::create(), 0, vimeo, 3);

    bool proxies = true;
    const ZRArray results = online.sortedMovieChildrenForQuery("surfing", true, false);
    EXPECT_EQ(results.count(), 2);
    EXPECT_EQ(ZRSearchFixture::uniqueIDs(ZRArray { results.objectAtIndex(1) }, &proxies), QStringList({ "id6" }));
    EXPECT_TRUE(proxies) << "the library's movie shows as a search-result proxy";
    // A clip that is not in the library is passed on as the same object, without a proxy.
    EXPECT_TRUE(results.objectAtIndex(0).isIdenticalTo(vimeo.objectAtIndex(0)));

    // The setting acts when results are read: the stored matches stay, and only the downloaded
    // clip is left out of the answer.
    defaults.setBool(true, QStringLiteral("Hide Downloaded Webclips"));
    EXPECT_EQ(ZRSearchFixture::uniqueIDs(online.sortedMovieChildrenForQuery("surfing", true, false)),
        QStringList({ "clip0" }));

    // A state without results answers an empty list; another query searches anew.
    storeState(ZRArray::create(), 0, ZRArray::create(), 0);
    EXPECT_TRUE(online.sortedMovieChildrenForQuery("surfing", true, false).isEmpty());
    EXPECT_TRUE(online.sortedMovieChildrenForQuery("sailing", false, false).isNil());
    EXPECT_TRUE(online.searchState().isNil());
    // The controller outlives this test, so its map must not keep the goat entry for later tests.
    ZRMainController::defaultController()->invalidateAvailableMovieRepresentationsByOriginalURLString();
}

TEST_F(ZROnlineSearch, LookingUpDownloadedMoviesMakesNoDownloadsStorage)
{
    ZRMainController* controller = ZRMainController::defaultController();
    ASSERT_TRUE(controller->existingTopLevelStorage(QStringLiteral("Downloads")).isNil());
    const qsizetype storages = controller->library().count();
    // Dropping the map first makes the next call build it again, which is the step that must not
    // add a storage.
    controller->invalidateAvailableMovieRepresentationsByOriginalURLString();
    controller->availableMovieRepresentationsByOriginalURLString();
    EXPECT_EQ(controller->library().count(), storages);
    EXPECT_TRUE(controller->existingTopLevelStorage(QStringLiteral("Downloads")).isNil());
    controller->invalidateAvailableMovieRepresentationsByOriginalURLString();
}

} // namespace
