/*
 * Checks how the controller finds places in the library tree: from an item to its ancestors,
 * parent and siblings, and from a URL or a parsed query to movies. The fixture adds its own movies
 * to a ready-made tree, installs the tree in the controller and then stores search results in the
 * Comedy group, in that order. One movie takes part in three forms: the original in Drama, a proxy
 * in the static playlist and a search result proxy in Comedy's results.
 */
#include "app/ZRMainController.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/search/ZRParsedQuery.h"
#include "library/search/ZRSearchState.h"
#include "support/ZRLibraryTreeFixture.h"
#include "support/ZRTestEnvironment.h"
#include "platform/values/ZRUserDefaults.h"

#include <gtest/gtest.h>

namespace {
ZRMainController& controller() { return *ZRMainController::defaultController(); }

// Gives the stored names in array order, so an ancestor chain reads from the nearest container
// outwards.
QStringList names(const ZRArray& containers)
{
    QStringList list;
    for (const ZRValue& node : containers)
        list << node.toDictionary().stringForKey(QStringLiteral("Name"));
    return list;
}

// The stored name (display names of storages and sections follow their roles).
QString nameOf(const ZRDictionary& container) { return container.stringForKey(QStringLiteral("Name")); }

class ZRNavigationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        // Real movies beside the fixture's: one in Drama, and one that is only in
        // the smart playlist (so the search by URL must not find it).
        tree.drama.rawChildren().addObject(dramaMovie);
        tree.smartPlaylist.rawChildren().addObject(smartOnly->proxy());
        tree.staticPlaylist.rawChildren().addObject(dramaMovie->staticPlaylistProxy());
        tree.install();
        // The group's current search results, for the current query and options
        // (invalidating the caches drops them).
        const ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
        // The group's query and the query stored with the results must be the same text, here
        // "Drama", and the options must equal the current defaults. Otherwise the results do not
        // count as current and the search result has no place in the tree.
        tree.comedy.setQuery(QStringLiteral("Drama"));
        tree.comedy.record().setObject(
            ZRSearchState::groupSearchState(QStringLiteral("Drama"), ZRArray { searchResult, ZRValue(tree.alpha) },
                QString(), defaults.boolForKey(QStringLiteral("Group Search Criterion: Name")),
                defaults.boolForKey(QStringLiteral("Group Search Criterion: Metadata")),
                defaults.boolForKey(QStringLiteral("Group Search Criterion: Location")), QStringLiteral("[Selected]"))
                .record(),
            QStringLiteral("Search"));
    }
    // Runs before the members below are destroyed, so the controller gives up the library while
    // the tree still exists.
    void TearDown() override { controller().setLibrary(ZRArray()); }

    ZRLibraryTreeFixture tree;
    std::shared_ptr<ZRMovieRepresentationOriginal> dramaMovie
        = ZRMovieRepresentationOriginal::initWithURL(QUrl::fromLocalFile(QStringLiteral("/m/Drama.mov")), false);
    std::shared_ptr<ZRMovieRepresentationOriginal> smartOnly
        = ZRMovieRepresentationOriginal::initWithURL(QUrl(QStringLiteral("https://example.org/smart")), false);
    // Must stay below dramaMovie: members are initialized in the order of declaration, and this
    // one is made from that movie.
    std::shared_ptr<ZRMovieRepresentationProxy> searchResult = dramaMovie->searchResultProxy();
};
} // namespace

TEST_F(ZRNavigationTest, AncestorsParentsAndTopLevel)
{
    // The chain runs from the direct parent up to the top-level storage and leaves out the item
    // itself; gamma has index 0 as the first child of Shorts. A top-level storage has an empty
    // chain, its index is its place in the library, and it is its own top-level ancestor. The
    // non-volatile ancestor can lie further up than the parent: inside B it is Unwatched.
    const struct {
        const char* label;
        ZRValue item;
        QStringList chain;
        qsizetype index;
        QString topLevel, nonVolatile;
    } cases[] = {
        { "movie in a subgroup", ZRValue(tree.gamma), { "Shorts", "Comedy", "Movies", "Library" }, 0, "Library",
            "Shorts" },
        { "group", tree.drama.record(), { "Movies", "Library" }, 1, "Library", "Movies" },
        { "first place of a movie shown twice", ZRValue(tree.alpha), { "Comedy", "Movies", "Library" }, 0, "Library",
            "Comedy" },
        { "top-level storage", tree.smartStorage.record(), {}, 1, "Smart Groups", QString() },
        { "inside a subsmart group",
            tree.smartPlaylist.rawChildren()
                .objectAtIndex(2)
                .toDictionary()
                .objectForKey(QStringLiteral("Children"))
                .toArray()
                .objectAtIndex(0),
            { "B", "Unwatched", "Smart Groups" }, 0, "Smart Groups", "Unwatched" },
        { "search result shown in a group's results", ZRValue(searchResult), { "Comedy", "Movies", "Library" }, 0,
            "Library", "Comedy" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // No lookup here yields -7, so an index left unwritten cannot pass for a result.
        qsizetype index = -7;
        const ZRArray chain = controller().ancestorsOfLibraryItem(c.item, &index);
        ASSERT_FALSE(chain.isNil());
        EXPECT_EQ(names(chain), c.chain);
        EXPECT_EQ(index, c.index);
        const ZRDictionary top = controller().topLevelAncestorOfItem(c.item);
        EXPECT_EQ(nameOf(top), c.topLevel);
        const ZRDictionary nonVolatile = controller().nonVolatileAncestorOfLibraryItem(c.item);
        EXPECT_EQ(nonVolatile.isNil() ? QString() : nameOf(nonVolatile), c.nonVolatile);
        const ZRDictionary parent = controller().parentOfLibraryItem(c.item);
        // The parent is the first entry of the chain. For an empty chain mid(0, 1) is empty too,
        // which matches the nil parent of a top-level storage.
        EXPECT_EQ(parent.isNil() ? QStringList() : QStringList { nameOf(parent) }, c.chain.mid(0, 1));
    }
}

TEST_F(ZRNavigationTest, ItemsOutsideTheTreeHaveNoPlace)
{
    const auto stranger
        = ZRMovieRepresentationOriginal::initWithURL(QUrl::fromLocalFile(QStringLiteral("/x.mov")), false);
    // A movie that was never added, its proxy, a container without a parent and a null value. Each
    // lookup must answer nil and not an empty array, since an empty chain stands for a top-level
    // item.
    const ZRValue items[] = { ZRValue(stranger), ZRValue(stranger->proxy()),
        ZRLibraryContainer::create(QStringLiteral("Loose")).record(), ZRValue() };
    for (const ZRValue& item : items) {
        qsizetype index = -7;
        qsizetype sortedIndex = -7;
        ZRArray chain;
        EXPECT_TRUE(controller().ancestorsOfLibraryItem(item, &index).isNil());
        EXPECT_TRUE(controller().parentOfLibraryItem(item).isNil());
        EXPECT_TRUE(controller().topLevelAncestorOfItem(item).isNil());
        EXPECT_TRUE(
            controller().siblingsOfLibraryItem(item, controller().library(), &index, &sortedIndex, &chain).isNil());
        EXPECT_TRUE(controller().sortedSiblingsOfLibraryItem(item).isNil());
        // Out arguments are written only on success.
        EXPECT_EQ(index, -7);
        EXPECT_EQ(sortedIndex, -7);
        EXPECT_TRUE(chain.isNil());
    }
}

TEST_F(ZRNavigationTest, SiblingsAndDisplayedSiblings)
{
    // A top-level storage: the library itself, with the empty chain.
    ZRArray chain;
    qsizetype index = -1;
    // Identity is checked, not equal content: the caller gets the library array itself. A null
    // pointer skips the sorted index.
    EXPECT_TRUE(controller()
                    .siblingsOfLibraryItem(tree.smartStorage.record(), controller().library(), &index, nullptr, &chain)
                    .isIdenticalTo(controller().library()));
    // Empty but not nil tells a top-level item from one that was not found.
    EXPECT_TRUE(chain.isEmpty() && !chain.isNil());
    EXPECT_EQ(index, 1);

    // A movie of a group: the raw children, and the sorted children for display.
    qsizetype sortedIndex = -1;
    // The two indexes refer to different lists: index to the returned raw children, sortedIndex to
    // the group's sorted children. The same number need not mean the same place.
    const ZRArray raw
        = controller().siblingsOfLibraryItem(ZRValue(tree.beta), controller().library(), &index, &sortedIndex, nullptr);
    EXPECT_TRUE(raw.isIdenticalTo(tree.comedy.rawChildren()));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(sortedIndex, tree.comedy.sortedChildren().indexOfObjectIdenticalTo(ZRValue(tree.beta)));
    const ZRArray displayed = controller().sortedSiblingsOfLibraryItem(ZRValue(tree.beta), &sortedIndex, &chain);
    EXPECT_TRUE(displayed.isIdenticalTo(tree.comedy.sortedChildren()));
    EXPECT_EQ(names(chain), QStringList({ "Comedy", "Movies", "Library" }));

    // A search result: the group's search results, with its place there as both indexes.
    index = sortedIndex = -1;
    const ZRArray results = controller().siblingsOfLibraryItem(
        ZRValue(searchResult), controller().library(), &index, &sortedIndex, nullptr);
    ASSERT_FALSE(results.isNil());
    // In the order the group shows them.
    const ZRArray shown = tree.comedy.cachedSortedMovieChildrenForCurrentQuery();
    ASSERT_EQ(shown.count(), 2);
    EXPECT_EQ(results.count(), 2);
    for (qsizetype i = 0; i < shown.count(); ++i)
        EXPECT_TRUE(results.objectAtIndex(i).isIdenticalTo(shown.objectAtIndex(i))) << i;
    const qsizetype shownIndex = shown.indexOfObjectIdenticalTo(ZRValue(searchResult));
    EXPECT_EQ(index, shownIndex);
    EXPECT_EQ(sortedIndex, shownIndex);
    EXPECT_EQ(controller().sortedSiblingsOfLibraryItem(ZRValue(searchResult)).count(), 2);

    // Results of another query are not the group's current results.
    tree.comedy.record()
        .dictionaryForKey(QStringLiteral("Search"))
        .setObject(QStringLiteral("older query"), QStringLiteral("Query"));
    // The group's query is still "Drama" while its results now carry "older query". They are
    // therefore ignored, and the search result is in no list of raw children, so it has no place
    // left.
    EXPECT_TRUE(controller().ancestorsOfLibraryItem(ZRValue(searchResult)).isNil());
}

TEST_F(ZRNavigationTest, SearchByURLSkipsSmartGroups)
{
    // A row without a movie expects a nil list. The smart-only movie is in the installed tree with
    // that very URL, so its row proves that the smart group is skipped and not that the URL is
    // missing.
    const struct {
        const char* label;
        QUrl url;
        std::shared_ptr<ZRMovieRepresentationPrototype> movie;
        QString parent;
    } cases[] = {
        { "file movie in a group", QUrl::fromLocalFile(QStringLiteral("/m/Drama.mov")), dramaMovie, "Drama" },
        { "movie only in a smart group", QUrl(QStringLiteral("https://example.org/smart")), nullptr, QString() },
        { "unknown URL", QUrl(QStringLiteral("https://example.org/none")), nullptr, QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ZRValue movie;
        qsizetype index = -1;
        qsizetype sortedIndex = -1;
        ZRDictionary parent;
        // The Drama movie also has a proxy in the static playlist, but a search of the whole
        // library yields the original in Drama.
        const ZRArray list = controller().nonSmartPlaylistSiblingsOfLibraryItemWithURL(
            c.url, controller().library(), &movie, &index, &sortedIndex, &parent);
        if (!c.movie) {
            EXPECT_TRUE(list.isNil());
            continue;
        }
        ASSERT_FALSE(list.isNil());
        EXPECT_TRUE(movie.isIdenticalTo(ZRValue(c.movie)));
        EXPECT_EQ(nameOf(parent), c.parent);
        EXPECT_TRUE(list.isIdenticalTo(ZRLibraryContainer(parent).rawChildren()));
        EXPECT_EQ(index, list.indexOfObjectIdenticalTo(movie));
        EXPECT_EQ(sortedIndex, ZRLibraryContainer(parent).sortedChildren().indexOfObjectIdenticalTo(movie));
    }
    // Static playlists are searched: alone, the playlist's proxy is the match.
    ZRValue movie;
    // Only the children of the smart storage are searched here, so the original in Drama is out of
    // reach. Outputs that are not needed are passed as null pointers.
    const ZRArray list
        = controller().nonSmartPlaylistSiblingsOfLibraryItemWithURL(QUrl::fromLocalFile(QStringLiteral("/m/Drama.mov")),
            tree.smartStorage.rawChildren(), &movie, nullptr, nullptr, nullptr);
    ASSERT_FALSE(list.isNil());
    EXPECT_TRUE(movie.objectAs<ZRMovieRepresentationPrototype>()->isStaticPlaylistProxy());
}

TEST_F(ZRNavigationTest, SearchesFindMoviesAsSearchResultProxies)
{
    const auto query = ZRParsedQuery::parsedQuery(QStringLiteral("drama"));
    ASSERT_TRUE(query);
    ZRArray matches = ZRArray::create();
    // The caller supplies the array that receives the matches, and each search here starts with a
    // new one. The lower-case query finds "Drama" because case does not count.
    controller().addMatchesForParsedQuery(matches, *query, tree.drama, true, false, false, nullptr);
    ASSERT_EQ(matches.count(), 1);
    const auto match = matches.firstObject().objectAs<ZRMovieRepresentationPrototype>();
    ASSERT_TRUE(match);
    EXPECT_TRUE(match->isSearchResultProxy());
    EXPECT_EQ(match->unproxiedMovie(), dramaMovie);
    // Located by the location search too: the readable location holds the folder name.
    matches = ZRArray::create();
    controller().addMatchesForParsedQuery(
        matches, *ZRParsedQuery::parsedQuery(QStringLiteral("Drama.mov")), tree.drama, false, false, true, nullptr);
    EXPECT_EQ(matches.count(), 1);
}
