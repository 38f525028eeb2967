/*
 * Pins down what a library container answers from the record it wraps: its role, names, icons,
 * children, counts, IDs, criteria, menus and search results. The state lies in the keys of a
 * dictionary, so many tests write those keys directly and compare the answers row by row in a
 * table. Tests that need real groups and movies use the tree of the fixture, which is installed
 * before the test. Children lists are cached: after a change to the raw children, or to a setting
 * that filters them, the container or the tree has to be invalidated before the new answer shows.
 */
#include "foundation/gui/ZRMenuItemExtensions.h"
#include "library/items/ZRLibraryContainer.h"

#include "app/ZRMainController.h"
#include "library/items/ZRLibraryContainerIcons.h"
#include "platform/values/ZRPropertyList.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRLibraryTreeFixture.h"
#include "support/ZRTestEnvironment.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// Tests on this fixture share the main controller and the user defaults with the rest of the
// process, so both are put into a known state around them: defaults cleared and the tree installed
// before a test, the controller's library replaced by a nil array after it.
class ZRLibraryContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        tree.install();
    }
    void TearDown() override { ZRMainController::defaultController()->setLibrary(ZRArray()); }

    ZRLibraryTreeFixture tree;
};

// Wraps a dictionary of the given entries as it is, so a case can leave out the type or have
// nothing but a spacing, and the keys in its row decide what the container answers.
ZRLibraryContainer record(std::initializer_list<std::pair<QString, ZRValue>> entries)
{
    return ZRLibraryContainer(ZRDictionary(entries));
}
} // namespace

TEST(ZRLibraryContainerRoles, FollowTheRecordKeys)
{
    // The flags build on one another. The type has to end in Container, so a trailing blank fails;
    // Smart counts on top of a container type, and Subsmart on top of Smart. Thus Smart without a
    // type gives no smart group, and a type with Subsmart alone is a plain container. The Movies
    // section is recognised by either of two keys and is a storage section too, while iTunes and
    // category containers are storage sections without being the Movies one.
    const struct {
        const char* label;
        ZRLibraryContainer container;
        bool isContainer, isSmart, isSubsmart, isNonSubsmartSmart, isSpacer, isMoviesSection, isStorageSection;
    } cases[] = {
        { "plain", record({ { "Type", "Container" } }), true, false, false, false, false, false, false },
        { "any type ending in Container", record({ { "Type", "OnlineContainer" } }), true, false, false, false, false,
            false, false },
        { "trailing blank", record({ { "Type", "Container " } }), false, false, false, false, false, false, false },
        { "smart without container type", record({ { "Smart", true } }), false, false, false, false, false, false,
            false },
        { "smart group", record({ { "Type", "Container" }, { "Smart", true } }), true, true, false, true, false, false,
            false },
        { "subsmart group", record({ { "Type", "Container" }, { "Smart", true }, { "Subsmart", true } }), true, true,
            true, false, false, false, false },
        { "subsmart that is not smart", record({ { "Type", "Container" }, { "Subsmart", true } }), true, false, false,
            false, false, false, false },
        { "smart stored as text", record({ { "Type", "Container" }, { "Smart", "YES" } }), true, true, false, true,
            false, false, false },
        { "spacer", record({ { "Library Spacing", 2.0 } }), false, false, false, false, true, false, false },
        { "Movies section", record({ { "Type", "Container" }, { "Library Section", "Movies" } }), true, false, false,
            false, false, true, true },
        { "older Movies marker", record({ { "Type", "Container" }, { "Library Movies", true } }), true, false, false,
            false, false, true, true },
        { "iTunes section", record({ { "Type", "Container" }, { "Library Section", "iTunes" } }), true, false, false,
            false, false, false, true },
        { "category container", record({ { "Type", "Container" }, { "iLife", "TV Shows" } }), true, false, false, false,
            false, false, true },
    };
    for (auto c : cases) {
        EXPECT_EQ(c.container.isContainer(), c.isContainer) << c.label;
        EXPECT_EQ(c.container.isSmartGroup(), c.isSmart) << c.label;
        EXPECT_EQ(c.container.isSubsmartGroup(), c.isSubsmart) << c.label;
        EXPECT_EQ(c.container.isNonSubsmartSmartGroup(), c.isNonSubsmartSmart) << c.label;
        EXPECT_EQ(c.container.isSpacer(), c.isSpacer) << c.label;
        EXPECT_EQ(c.container.isLibraryStorageMoviesSection(), c.isMoviesSection) << c.label;
        EXPECT_EQ(c.container.isStorageSection(), c.isStorageSection) << c.label;
        EXPECT_FALSE(c.container.isMovieRepresentation()) << c.label;
        // Identity, not equality: for a container that is no proxy the answer has to be the same
        // record, so that changes made through it reach the original.
        EXPECT_TRUE(c.container.unproxiedSelf().isIdenticalTo(c.container.record())) << c.label;
    }
}

// A stored NO of a subdivider switch asks for no subdivision: the evaluator reads
// the switches as booleans, and it also divides by duration and by file size.
TEST(ZRLibraryContainerRoles, IsSubdividedReadsTheSwitchesAsBooleans)
{
    // The tag entry counts by its names, the other switches by their value: the text YES reads as
    // true, while a stored false gives the same answer as a missing key.
    const struct {
        const char* label;
        ZRDictionary criteria;
        bool subdivided;
    } cases[] = {
        { "no criteria", ZRDictionary(), false },
        { "nothing asked", ZRDictionary { { "Match Any", true } }, false },
        { "tag names", ZRDictionary { { "Subdivider Tag", "Genre" } }, true },
        { "first letter", ZRDictionary { { "Subdivide By First Letter", true } }, true },
        { "date added YES", ZRDictionary { { "Subdivide By Date Added", true } }, true },
        { "date added NO", ZRDictionary { { "Subdivide By Date Added", false } }, false },
        { "last playback NO", ZRDictionary { { "Subdivide By Last Playback Date", false } }, false },
        { "library folder NO", ZRDictionary { { "Subdivide By Library Folder", false } }, false },
        { "library folder YES", ZRDictionary { { "Subdivide By Library Folder", true } }, true },
        { "time", ZRDictionary { { "Subdivide By Time", true } }, true },
        { "file size", ZRDictionary { { "Subdivide By File Size", true } }, true },
        { "rating as text", ZRDictionary { { "Subdivide By Rating", "YES" } }, true },
    };
    for (const auto& c : cases) {
        ZRLibraryContainer group = ZRLibraryContainer::create(QStringLiteral("Group"));
        group.record().setBool(true, QStringLiteral("Smart"));
        group.setCriteria(c.criteria);
        EXPECT_EQ(group.isSubdivided(), c.subdivided) << c.label;
    }
    ZRLibraryContainer generated = record({ { "Type", "Container" }, { "Subdivided", true } });
    EXPECT_TRUE(generated.isSubdivided());
    EXPECT_TRUE(generated.isSubdividedWithoutEffectiveOthersFlattening());
    generated.rawChildren().addObject(std::make_shared<ZRTestMovie>(QStringLiteral("Leftover"), 0));
    // One movie placed directly in the group turns the answer, with no invalidateChildren in
    // between, so it must not come from a cache filled by the call above.
    EXPECT_FALSE(generated.isSubdividedWithoutEffectiveOthersFlattening());
}

TEST_F(ZRLibraryContainerTest, DisplayNamesFollowTheRoles)
{
    ZRLibraryContainer online = record({ { "Type", "Container" }, { "Online", "Online" }, { "Name", "My Search" } });
    ZRLibraryContainer spacer = record({ { "Library Spacing", 2.0 } });
    ZRLibraryContainer photos
        = record({ { "Type", "Container" }, { "Library Section", "iPhoto" }, { "Name", "iPhoto" } });
    // The role wins over the stored name where it has a title of its own: the online container
    // reads Vimeo although its record says My Search. An ordinary group and the iPhoto section
    // show the name they carry.
    const struct {
        const char* label;
        ZRLibraryContainer container;
        const char* name;
    } oneSection[] = {
        { "Library storage", tree.libraryStorage, "Library" },
        { "Movies section", tree.moviesSection, "All Media" },
        { "Smart Groups storage", tree.smartStorage, "Playlists" },
        { "group", tree.comedy, "Comedy" },
        { "online container", online, "Vimeo" },
        { "spacer", spacer, "" },
        { "iPhoto section without Photos", photos, "iPhoto" },
    };
    for (auto c : oneSection)
        EXPECT_EQ(c.container.displayName(), QString::fromUtf8(c.name)) << c.label;
    // An empty and a null QString compare equal, so the row above does not show which of the two
    // the spacer gives.
    EXPECT_FALSE(spacer.displayName().isNull());

    // With a second section the storage reads "Sources" and the Movies section
    // carries the product name.
    ZRLibraryContainer iTunes
        = record({ { "Type", "Container" }, { "Library Section", "iTunes" }, { "Name", "iTunes" } });
    tree.libraryStorage.rawChildren().addObject(iTunes.record());
    // The section was added to the raw children, so the cached children lists have to be dropped
    // before the storage can be seen to have two sections.
    tree.invalidate();
    EXPECT_EQ(tree.libraryStorage.displayName(), "Sources");
    EXPECT_EQ(tree.moviesSection.displayName(), "Movra");
    EXPECT_EQ(iTunes.displayName(), "iTunes");

    // A hidden section is no group child: the names go back.
    defaults().setBool(true, QStringLiteral("Ignore iTunes Movies"));
    tree.invalidate();
    EXPECT_EQ(tree.libraryStorage.displayName(), "Library");
    EXPECT_EQ(tree.moviesSection.displayName(), "All Media");
}

TEST_F(ZRLibraryContainerTest, ChildrenListsSplitGroupsAndMovies)
{
    // Comedy holds Alpha, Beta and a group with Gamma and Alpha. Its own children split into one
    // group and two movies; the deep list has 2 + 2 = 4 entries, Alpha being kept twice.
    EXPECT_EQ(tree.comedy.sortedGroupChildren().count(), 1);
    EXPECT_EQ(tree.comedy.sortedMovieChildren().count(), 2);
    // A plain folder lists a movie of two places twice, a smart group once.
    EXPECT_EQ(tree.comedy.allUnproxiedMovieChildren().count(), 4);
    EXPECT_EQ(tree.smartPlaylist.allUnproxiedMovieChildren().count(), 2);
    // Proxies are listed as their originals.
    const ZRArray favourites = tree.staticPlaylist.allUnproxiedMovieChildren();
    ASSERT_EQ(favourites.count(), 2);
    // Comparing the objects shows that the proxy was replaced: the entry is the very Beta of the
    // tree, and it keeps the first place in the playlist.
    EXPECT_EQ(favourites.objectAtIndex(0).toObject(), std::static_pointer_cast<ZRObject>(tree.beta));
    // The Library storage never shows movies placed directly in it.
    tree.libraryStorage.rawChildren().addObject(tree.alpha);
    tree.invalidate();
    EXPECT_EQ(tree.libraryStorage.filteredChildren().count(), 1);
    // Caches stay until invalidation.
    EXPECT_EQ(tree.comedy.allUnproxiedMovieChildren().count(), 4);
    tree.comedy.rawChildren().addObject(tree.delta);
    EXPECT_EQ(tree.comedy.allUnproxiedMovieChildren().count(), 4);
    tree.comedy.invalidateChildren();
    EXPECT_EQ(tree.comedy.allUnproxiedMovieChildren().count(), 5);
}

TEST_F(ZRLibraryContainerTest, ItemCountsFollowTheCountMode)
{
    // The modes differ in whether they look at the whole tree below or at the group's own
    // children, and whether played movies count too. For Comedy that gives 4 and 2 for movies, 2
    // and 1 for unplayed ones; mode 2 adds the subgroup to its own movies, 2 + 1 = 3. The setting
    // changes between rows with no invalidation, so a count must not outlive its mode.
    const struct {
        int mode;
        const char* group;
        quint64 count;
    } cases[] = {
        { 0, "Comedy", 4 }, // all movies below: Alpha, Beta, Gamma, Alpha
        { -1, "Comedy", 4 }, // as 0
        { 1, "Comedy", 2 }, // movies among its own children
        { 2, "Comedy", 3 }, // filtered children: two movies and a group
        { 3, "Comedy", 2 }, // unplayed below: Beta, Gamma
        { 4, "Comedy", 1 }, // unplayed among its own: Beta
        { 7, "Comedy", 2 }, // as 3
        { 0, "Unwatched", 2 }, // the smart group lists Beta once
        { 3, "Drama", 1 },
        { 0, "Empty", 0 },
    };
    const QHash<QString, ZRLibraryContainer> groups = { { "Comedy", tree.comedy }, { "Drama", tree.drama },
        { "Empty", tree.emptyGroup }, { "Unwatched", tree.smartPlaylist } };
    for (const auto& c : cases) {
        defaults().setInteger(c.mode, QStringLiteral("Item Count Mode"));
        ZRLibraryContainer group = groups.value(QString::fromLatin1(c.group));
        EXPECT_EQ(group.numberOfChildrenToDisplay(), c.count) << c.group << " in mode " << c.mode;
        EXPECT_EQ(group.folderNameIncludingNumberOfDisplayChildren(false), group.displayName());
    }
}

TEST_F(ZRLibraryContainerTest, FolderNamesShowCountsUnlessZeroIsHidden)
{
    // The count stands in brackets after the name when it is above zero; a zero needs the setting,
    // which turns Empty into Empty (0) in modes 0 and 3.
    const struct {
        int mode;
        bool showZero;
        const char* group;
        const char* name;
    } cases[] = {
        { 0, false, "Comedy", "Comedy (4)" },
        { 1, false, "Comedy", "Comedy (2)" },
        { 0, false, "Empty", "Empty" },
        { 0, true, "Empty", "Empty (0)" },
        { 1, true, "Empty", "Empty" }, // mode 1 never shows a zero
        { 3, true, "Empty", "Empty (0)" },
    };
    const QHash<QString, ZRLibraryContainer> groups = { { "Comedy", tree.comedy }, { "Empty", tree.emptyGroup } };
    for (const auto& c : cases) {
        defaults().setInteger(c.mode, QStringLiteral("Item Count Mode"));
        defaults().setBool(c.showZero, QStringLiteral("Show Zero Item Counts"));
        EXPECT_EQ(groups.value(QString::fromLatin1(c.group)).folderNameIncludingNumberOfDisplayChildren(true),
            QString::fromUtf8(c.name))
            << c.group << " mode " << c.mode << " zero " << c.showZero;
    }
    // A date subgroup is named by its day unless the setting says otherwise.
    ZRLibraryContainer day = ZRLibraryContainer::create(QStringLiteral("January 5, 2014"));
    // The day under this key takes the place of the name for display and sorting. In the form
    // 2014-01-05 the order of the text is the order of the dates, which January 5, 2014 would not
    // give.
    day.record().setObject(QStringLiteral("2014-01-05"), QStringLiteral("Year-Month-Day Name"));
    EXPECT_EQ(day.folderNameIncludingNumberOfDisplayChildren(false), "2014-01-05");
    EXPECT_EQ(day.sortName(), "2014-01-05");
    defaults().setBool(true, QStringLiteral("Do Not Subdivide by Year-Month-Day Dates in Movra Mode"));
    EXPECT_EQ(day.folderNameIncludingNumberOfDisplayChildren(false), "January 5, 2014");
}

TEST_F(ZRLibraryContainerTest, CountersAndNeutralMovieAnswers)
{
    EXPECT_EQ(tree.drama.counter().unsignedLongLongValue(), 5u);
    // Play counts are summed over the deep list. Beta and Gamma are unplayed, so the 4 is Alpha's
    // 2 taken twice.
    EXPECT_EQ(tree.comedy.counter().unsignedLongLongValue(), 4u); // Alpha counts twice in a plain folder
    EXPECT_TRUE(record({ { "Library Spacing", 2.0 } }).counter().isNil());
    // A group answers questions meant for movies with neutral values, and their kinds differ: the
    // rating is a number 0 and not nil, the location key is empty but not null, the path is null.
    // Callers that tell null from empty would notice a change here.
    EXPECT_TRUE(tree.comedy.rating().isNumber());
    EXPECT_EQ(tree.comedy.rating().doubleValue(), 0.0);
    EXPECT_EQ(tree.comedy.locationKey(), "");
    EXPECT_FALSE(tree.comedy.locationKey().isNull());
    EXPECT_TRUE(tree.comedy.path().isNull());
    EXPECT_TRUE(tree.comedy.proxyOriginal().isNil());
    // No movies give -1, which cannot be taken for the 0 of a download just begun.
    EXPECT_EQ(tree.emptyGroup.downloadFraction(), -1.0f);
}

TEST(ZRLibraryContainerIDs, MadeOnceAndReplacedOnlyOnRequest)
{
    ZRLibraryContainer group = ZRLibraryContainer::create(QStringLiteral("Group"));
    // The first request makes the ID and writes it to the record under Unique ID; later requests
    // give the same one. The expected form is 32 upper-case hexadecimal digits in groups of 8, 4,
    // 4, 4 and 12.
    const QString first = group.uniqueLibraryID();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(first)
                    .hasMatch())
        << qPrintable(first);
    EXPECT_EQ(group.uniqueLibraryID(), first);
    EXPECT_EQ(group.record().stringForKey(QStringLiteral("Unique ID")), first);
    // Setting a null string removes the key instead of storing an empty ID, and the next request
    // then makes a fresh one.
    group.setUniqueLibraryID(QString());
    EXPECT_FALSE(group.record().containsKey(QStringLiteral("Unique ID")));
    const QString second = group.uniqueLibraryID();
    EXPECT_NE(second, first);
    // Derived IDs of generated groups are kept as given.
    group.setUniqueLibraryID(QStringLiteral("PARENT-ID::comedy"));
    EXPECT_EQ(group.uniqueLibraryID(), "PARENT-ID::comedy");
    // A spacer is never given one.
    ZRLibraryContainer spacer = record({ { "Library Spacing", 2.0 } });
    EXPECT_TRUE(spacer.uniqueLibraryID().isEmpty());
    EXPECT_FALSE(spacer.record().containsKey(QStringLiteral("Unique ID")));
}

// IDs made on first request travel with the records: after writing the tree of
// containers and reading it back, every container answers the ID it had, and no
// new IDs are made for them.
TEST(ZRLibraryContainerIDs, SurviveAPropertyListRoundTrip)
{
    ZRLibraryTreeFixture tree;
    // The records of the containers only: movies are written by the index, not here.
    ZRArray storages = ZRArray::create();
    // Copies a record and puts a new Children array in the copy, filled by calling itself for
    // those children that are containers. The records of the tree keep their own children. It is a
    // std::function because a lambda declared with auto cannot call itself by its name.
    std::function<ZRDictionary(ZRLibraryContainer)> containersOnly = [&](ZRLibraryContainer container) {
        ZRDictionary copy = container.record().copy();
        ZRArray children = ZRArray::create();
        for (const ZRValue& child : container.rawChildren()) {
            if (ZRLibraryContainer::isContainerValue(child))
                children.addObject(containersOnly(ZRLibraryContainer::fromValue(child)));
        }
        copy.setObject(children, QStringLiteral("Children"));
        return copy;
    };
    for (const ZRValue& storage : tree.library)
        storages.addObject(containersOnly(ZRLibraryContainer::fromValue(storage)));

    QStringList idsBefore;
    // Walks parents before children and notes name=ID for each container. Asking for an ID makes
    // one where it is missing, so this walk can change the records.
    std::function<void(const ZRArray&, QStringList&)> collect = [&](const ZRArray& nodes, QStringList& ids) {
        for (const ZRValue& node : nodes) {
            ZRLibraryContainer container = ZRLibraryContainer::fromValue(node);
            ids.append(container.displayName() + QLatin1Char('=') + container.uniqueLibraryID());
            collect(container.rawChildren(), ids);
        }
    };
    // Has to run before the files are written: it stores the IDs in the copies, and without them
    // the records read back would be given new ones.
    collect(storages, idsBefore);
    // A fixed number keeps two empty or shortened lists from passing as equal.
    ASSERT_EQ(idsBefore.count(), 10);

    for (const auto format : { ZRPropertyList::Format::Binary, ZRPropertyList::Format::XML }) {
        const auto folder = ZRTestEnvironment::makeTemporaryFolder();
        const QString path = folder->path() + QStringLiteral("/tree.plist");
        ASSERT_TRUE(ZRPropertyList::writeFile(storages, path, format));
        const ZRArray read = ZRPropertyList::readFile(path).toArray();
        ASSERT_EQ(read.count(), storages.count());
        QStringList idsAfter;
        collect(read, idsAfter);
        EXPECT_EQ(idsAfter, idsBefore);
        // Reading them back made no new IDs: every one was stored.
        EXPECT_TRUE(ZRValue(read).isEqual(ZRPropertyList::readFile(path)));
    }
}

TEST(ZRLibraryContainerCriteria, ActiveCriteriaKeepOnlyEnabledRulesInLowerCase)
{
    // Enabled has to be true for a rule to stay: a missing key counts as false, as for Year, and
    // the text YES as true. An enabled rule without tag and value stays in with two empty strings,
    // while a list left with no rule gives no Tags key at all.
    const struct {
        const char* label;
        ZRArray rules;
        ZRArray expected; // {Lowercase Tag, Lowercase Value} pairs; nil: no "Tags"
    } cases[] = {
        { "enabled and disabled",
            ZRArray { ZRDictionary { { "Tag", "Genre" }, { "Value", "Comedy" }, { "Enabled", true }, { "Action", 1 } },
                ZRDictionary { { "Tag", "Cast" }, { "Value", "X" }, { "Enabled", false } } },
            ZRArray { ZRArray { "genre", "comedy" } } },
        { "missing tag and value", ZRArray { ZRDictionary { { "Enabled", "YES" } } }, ZRArray { ZRArray { "", "" } } },
        { "all disabled",
            ZRArray { ZRDictionary { { "Tag", "Genre" }, { "Enabled", false } }, ZRDictionary { { "Tag", "Year" } } },
            ZRArray() },
        { "no rules", ZRArray::create(), ZRArray() },
    };
    for (const auto& c : cases) {
        ZRLibraryContainer group = ZRLibraryContainer::create(QStringLiteral("Smart"));
        const ZRDictionary criteria { { "Tags", c.rules }, { "Match Any", true } };
        group.setCriteria(criteria);
        const ZRDictionary active = group.activeCriteria();
        ASSERT_FALSE(active.isNil()) << c.label;
        EXPECT_TRUE(active.boolForKey(QStringLiteral("Match Any"))) << c.label;
        if (c.expected.isNil()) {
            EXPECT_FALSE(active.containsKey(QStringLiteral("Tags"))) << c.label;
            continue;
        }
        const ZRArray tags = active.arrayForKey(QStringLiteral("Tags"));
        ASSERT_EQ(tags.count(), c.expected.count()) << c.label;
        for (qsizetype index = 0; index < tags.count(); ++index) {
            const ZRDictionary rule = tags.objectAtIndex(index).toDictionary();
            const ZRArray pair = c.expected.objectAtIndex(index).toArray();
            EXPECT_EQ(rule.stringForKey(QStringLiteral("Lowercase Tag")), pair.objectAtIndex(0).toString()) << c.label;
            EXPECT_EQ(rule.stringForKey(QStringLiteral("Lowercase Value")), pair.objectAtIndex(1).toString())
                << c.label;
        }
        // The stored criteria stay as the editor wrote them.
        EXPECT_TRUE(group.record().dictionaryForKey(QStringLiteral("Criteria")).isIdenticalTo(criteria)) << c.label;
        // The lower-case keys have to go into copies of the rules: the stored record holds this
        // same criteria dictionary, so a key added in place would show here.
        EXPECT_FALSE(ZRDictionary(criteria.arrayForKey(QStringLiteral("Tags")).firstObject().toDictionary())
                         .containsKey(QStringLiteral("Lowercase Tag")))
            << c.label;
    }
}

TEST(ZRLibraryContainerCriteria, ActiveCriteriaAreCachedUntilNewCriteria)
{
    ZRLibraryContainer group = ZRLibraryContainer::create(QStringLiteral("Smart"));
    // A group without criteria answers nil, unlike one whose rules are all disabled, which gives a
    // dictionary without Tags.
    EXPECT_TRUE(group.activeCriteria().isNil());
    group.setCriteria(
        ZRDictionary { { "Tags", ZRArray { ZRDictionary { { "Tag", "Genre" }, { "Enabled", true } } } } });
    const ZRDictionary first = group.activeCriteria();
    EXPECT_TRUE(group.activeCriteria().isIdenticalTo(first));
    // Changing the stored criteria in place, or dropping the children caches, does
    // not touch the cache.
    group.record().dictionaryForKey(QStringLiteral("Criteria")).setBool(true, QStringLiteral("Match Any"));
    group.invalidateChildrenRecursively(true);
    EXPECT_TRUE(group.activeCriteria().isIdenticalTo(first));
    EXPECT_FALSE(group.activeCriteria().boolForKey(QStringLiteral("Match Any")));
    // New criteria make a new record.
    group.setCriteria(ZRDictionary { { "Match Any", true } });
    const ZRDictionary second = group.activeCriteria();
    EXPECT_FALSE(second.isIdenticalTo(first));
    EXPECT_TRUE(second.boolForKey(QStringLiteral("Match Any")));
    EXPECT_FALSE(second.containsKey(QStringLiteral("Tags")));
}

TEST_F(ZRLibraryContainerTest, IconsByRole)
{
    // The name follows from the record's role and its iLife or Online key, with ZRBasicFolder for
    // a category that has no image of its own, such as Holidays. The smart kinds and the playlist
    // folder give template images, the other rows do not.
    const struct {
        const char* label;
        ZRLibraryContainer container;
        const char* iconName;
        bool isTemplate;
    } cases[] = {
        { "group", tree.comedy, "ZRFolder", false },
        { "smart group", tree.smartPlaylist, "ZRSmartFolder", true },
        { "subsmart group", record({ { "Type", "Container" }, { "Smart", true }, { "Subsmart", true } }),
            "ZRSubsmartFolder", true },
        { "playlist folder with movies", record({ { "Type", "Container" }, { "Smart Playlists Folder", true } }),
            "ZRPlaylist", true },
        { "TV shows", record({ { "Type", "Container" }, { "iLife", "TV Shows" } }), "ZRMediaTVShow", false },
        { "iTunes U", record({ { "Type", "Container" }, { "iLife", "iTunes U" } }), "ZRMediaU", false },
        { "other category", record({ { "Type", "Container" }, { "iLife", "Holidays" } }), "ZRBasicFolder", false },
        { "online", record({ { "Type", "Container" }, { "Online", "Online" } }), "NSMenuGlobe", false },
    };
    for (auto c : cases) {
        EXPECT_EQ(c.container.iconName(), QString::fromLatin1(c.iconName)) << c.label;
        const QImage icon = c.container.icon();
        ASSERT_FALSE(icon.isNull()) << c.label;
        EXPECT_LE(icon.width(), ZRLibraryContainerIcons::kIconSize) << c.label;
        EXPECT_LE(icon.height(), ZRLibraryContainerIcons::kIconSize) << c.label;
        EXPECT_EQ(ZRLibraryContainerIcons::isTemplateImage(icon), c.isTemplate) << c.label;
    }
    // A folder of smart playlists holding only folders is a plain folder.
    ZRLibraryContainer folders = record({ { "Type", "Container" }, { "Smart Playlists Folder", true } });
    folders.rawChildren().addObject(ZRLibraryContainer::create(QStringLiteral("Inner")).record());
    EXPECT_EQ(folders.iconName(), "ZRBasicFolder");
    // Records that are no containers have none.
    EXPECT_TRUE(record({ { "Library Spacing", 2.0 } }).icon().isNull());

    // The Movies section: a list image while it holds no groups, a folder when it
    // does, the application's icon once the Library storage has two sections.
    ZRLibraryContainer lonelySection = record({ { "Type", "Container" }, { "Library Section", "Movies" } });
    EXPECT_TRUE(ZRLibraryContainerIcons::isTemplateImage(lonelySection.icon()));
    EXPECT_EQ(tree.moviesSection.icon(), ZRLibraryContainerIcons::folderImage());
    tree.libraryStorage.rawChildren().addObject(
        record({ { "Type", "Container" }, { "Library Section", "Aperture" } }).record());
    // The setting has to be in place before the tree is invalidated, so that the children lists
    // made anew already take the second section into account.
    defaults().setBool(true, QStringLiteral("Include Aperture Movies"));
    tree.invalidate();
    EXPECT_EQ(tree.moviesSection.icon(), ZRLibraryContainerIcons::applicationIcon());
    // Two null images would compare equal, so the check above needs this one to mean anything.
    EXPECT_FALSE(ZRLibraryContainerIcons::applicationIcon().isNull());
    // Missing applications fall back to the generic application image.
    EXPECT_EQ(record({ { "Type", "Container" }, { "Library Section", "iTunes" } }).icon(),
        ZRLibraryContainerIcons::genericApplicationImage());
}

TEST_F(ZRLibraryContainerTest, MenuDelegatesFillTheirMenus)
{
    QMenu menu;
    QAction* stale = menu.addAction(QStringLiteral("stale"));
    // This item and the one made by the update have the same title, so the checks below tell them
    // apart by pointer.
    QAction* keep = menu.addAction(QStringLiteral("Filter"));
    ZRMainController::defaultController()->setLibraryMenu(&menu, nullptr, nullptr);

    // No marker: the menu stays as it is.
    ZRLibraryContainer::create(QStringLiteral("Plain")).menuNeedsUpdate(&menu);
    ASSERT_EQ(menu.actions().count(), 2);

    // The main library menu keeps its last item, after a separator at the end; the
    // rest is made anew below the filter.
    ZRLibraryContainer(ZRDictionary { { "_MainLibraryMenuDelegate_", true } }).menuNeedsUpdate(&menu);
    QList<QAction*> actions = menu.actions();
    // The new Filter, All Media, Playlists, the separator and the kept item make five; stopping
    // here also keeps the positions read below in range.
    ASSERT_GE(actions.count(), 5);
    EXPECT_NE(actions.first(), stale);
    EXPECT_EQ(actions.first()->text(), QStringLiteral("Filter"));
    EXPECT_EQ(actions.last(), keep);
    EXPECT_TRUE(actions.at(actions.count() - 2)->isSeparator());
    QStringList titles;
    for (QAction* action : actions)
        titles.append(action->text());
    EXPECT_TRUE(titles.contains(QStringLiteral("All Media")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Playlists")));

    // The tag browser empties the menu before it fills it.
    ZRLibraryContainer(ZRDictionary { { "_TagBrowserMenuDelegate_", tree.alpha } }).menuNeedsUpdate(&menu);
    ASSERT_EQ(menu.actions().count(), 1);
    EXPECT_FALSE(menu.actions().first()->isEnabled());

    // The context browser lists the other places of the movie, with positions (the
    // very item given is no other place).
    ZRLibraryContainer(ZRDictionary { { "_ContextBrowserMenuDelegate_", tree.beta } }).menuNeedsUpdate(&menu);
    titles.clear();
    // Hidden actions are skipped, and a title is joined from its plain part and the suffix with
    // the position: Beta is the first of two in Favourites, hence (1/2).
    for (QAction* action : menu.actions()) {
        if (action->isVisible())
            titles.append(plainTitle(action) + titleSuffix(action));
    }
    EXPECT_EQ(titles, (QStringList { "Playlists", "Favourites (1/2)", "Unwatched (1/2)", "B (1/1)" }));
    EXPECT_FALSE(ZRLibraryContainer::create().menuHasKeyEquivalent(&menu, nullptr, nullptr, nullptr));
    // The controller was given a pointer to a menu on this function's stack, so it is withdrawn
    // before the menu is destroyed.
    ZRMainController::defaultController()->setLibraryMenu(nullptr, nullptr, nullptr);
}

TEST(ZRLibraryContainerOnline, ResultsOfAnotherQueryAreIgnored)
{
    ZRLibraryContainer online = record({ { "Type", "Container" }, { "Online", "Online" } });
    // The record is given this same dictionary, not a copy, so what storeOnlineMatches changes can
    // be read through search.
    ZRDictionary search { { "Query", "cats" }, { "Searching", true }, { "YouTube Matches", ZRArray { "a", "b" } },
        { "Vimeo Matches", ZRArray::create() } };
    online.record().setObject(search, QStringLiteral("Search"));

    // Results are matched to a search by their query: dogs does not fit the running cats, so
    // Searching stays on and the count of 40 is dropped.
    online.storeOnlineMatches(ZRDictionary { { "Query", "dogs" }, { "Vimeo Overall Count", 40 } });
    EXPECT_TRUE(search.boolForKey(QStringLiteral("Searching")));
    EXPECT_FALSE(search.containsKey(QStringLiteral("Vimeo Overall Count")));

    // The query fits, so the search ends. No new matches came with it: YouTube has a and b, hence
    // 2, and Vimeo has none, hence 0 in place of the reported 40. The counts are stored as text.
    online.storeOnlineMatches(ZRDictionary { { "Query", "cats" }, { "Vimeo Overall Count", 40 } });
    EXPECT_FALSE(search.boolForKey(QStringLiteral("Searching")));
    // A site that brought no new results gets its current number of matches, so
    // that no further pages are asked, whatever count it reported.
    EXPECT_EQ(search.objectForKey(QStringLiteral("YouTube Overall Count")), ZRValue("2"));
    EXPECT_EQ(search.objectForKey(QStringLiteral("Vimeo Overall Count")), ZRValue("0"));

    // An online search keeps its results across invalidation.
    online.invalidateChildrenRecursively(false);
    EXPECT_TRUE(online.record().containsKey(QStringLiteral("Search")));
    ZRLibraryContainer group = record({ { "Type", "Container" }, { "Search", ZRDictionary::create() } });
    group.invalidateChildrenRecursively(false);
    EXPECT_FALSE(group.record().containsKey(QStringLiteral("Search")));
}
