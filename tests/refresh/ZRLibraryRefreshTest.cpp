/*
 * Checks what a library refresh leaves in the controller's indexes. The fixture writes a library
 * of four movies to disk, loads it, and the tests then call updateLibraryAndInvalidateDependencies
 * and read back the lists, the ID and path lookups, the containers and the tag types. Two pieces
 * of state outside the library steer the result: the user defaults, and a mount table served from
 * a string of the fixture, so that a volume is mounted by assigning text. A hook on the interface
 * refresh lets tests count refreshes or interrupt one. The census tests need no controller and
 * feed tag dictionaries in directly.
 */
#include "index/ZRLibraryIndexFixture.h"
#include "support/ZRLibraryRecords.h"

#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/tags/ZRTagTypeCensus.h"
#include "library/tags/ZRTagTypeEntry.h"
#include "platform/ZRMountTable.h"
#include "platform/ZRMountWatcher.h"

#include <QEventLoop>
#include <QTimer>
#include <QUuid>

namespace {
// One line in the format of /proc/mounts. With the root file system alone in the table, a path
// under the test's volume belongs to no mounted volume.
const QByteArray kRootOnly("/dev/root / ext4 rw 0 0\n");

// Walks the unfiltered list, so it also finds movies that the filtered list leaves out, such as M3
// in mode 0. An unknown ID gives null, and the tests dereference the result at once, so they ask
// for loaded movies.
std::shared_ptr<ZRMovieRepresentationPrototype> movieWithID(const QString& uniqueID)
{
    for (const ZRValue& value : controller().nonProxyUnfilteredMovieRepresentations()) {
        auto movie = value.objectAs<ZRMovieRepresentationPrototype>();
        if (movie && movie->uniqueLibraryID() == uniqueID)
            return movie;
    }
    return nullptr;
}

// The unique IDs of a container's raw children (proxies answer their original's).
QStringList childIDs(const ZRDictionary& container) { return uniqueIDsOf(container.arrayForKey("Children")); }
} // namespace

class ZRLibraryRefreshTest : public ZRLibraryIndexFixture {
protected:
    void SetUp() override
    {
        ZRLibraryIndexFixture::SetUp();
        // The lambda reads the member at each call, so a test changes the mounts by assigning
        // mountTable. It holds this, hence the reset in TearDown before the fixture goes away.
        ZRMountTable::setSource([this] { return mountTable; });
        // A random name keeps the path from matching a real mount or folder of the machine that
        // runs the tests.
        volume = QStringLiteral("/mnt/MovraRefresh-") + QUuid::createUuid().toString(QUuid::Id128);
    }
    void TearDown() override
    {
        // Hooks set by tests capture locals of the test body by reference. Those are gone by now,
        // so the hook goes first, before the base class cleans up.
        controller().setRefreshInterfaceHook({});
        ZRMountTable::setSource({});
        ZRLibraryIndexFixture::TearDown();
    }

    // A library with present movies (tagged), one on an unmounted volume, one gone
    // from the library folder, and a static playlist naming a deleted movie.
    void loadFixtureLibrary()
    {
        const QString a = makeFile(QStringLiteral("Movies/a.mov"));
        const QString b = makeFile(QStringLiteral("Movies/Group/b.mp4"));
        // Unlike a and b, this file is not created. Its path lies in the library folder, so the
        // movie counts as missing while its volume does not.
        const QString gone = libraryFolder + QStringLiteral("/Movies/gone.mkv");
        ZRDictionary playlist = containerRecord(QStringLiteral("Favourites"), QStringLiteral("P1"),
            ZRArray { containerRecord(QStringLiteral("Nested"), QStringLiteral("P2"), ZRArray::create()) });
        // The order differs from the walk order M1, M2 on purpose of the later checks: proxies
        // must follow this list. No record has the ID DELETED.
        playlist.setObject(ZRArray { "M2", "DELETED", "M1" }, QStringLiteral("Static Proxies"));
        const ZRArray records {
            storageRecord(QStringLiteral("Library"), QStringLiteral("T1"),
                ZRArray {
                    movieRecord(a, "M1",
                        ZRDictionary { { "genre", tag("Genre", "Drama") }, { "year", tag("Year", "1999") } }),
                    containerRecord(QStringLiteral("Group"), QStringLiteral("G1"),
                        ZRArray { movieRecord(b, "M2", ZRDictionary { { "genre", tag("genre", "DRAMA") } }),
                            movieRecord(volume + QStringLiteral("/c.mkv"), "M3") }),
                    movieRecord(gone, "M4") }),
            storageRecord(QStringLiteral("Smart Groups"), QStringLiteral("T5"), ZRArray { playlist }),
        };
        // The records reach the controller through a file, so the movies under test are the ones
        // made by loading. Tests get at them by ID.
        writeRecords(records, indexPath(), ZRPropertyList::Format::Binary);
        controller().loadLibraryWithDatabase({}, false);
        paths = { { "M1", a }, { "M2", b }, { "M3", volume + QStringLiteral("/c.mkv") }, { "M4", gone } };
    }

    QByteArray mountTable = kRootOnly;
    QString volume;
    QHash<QString, QString> paths;
};

TEST_F(ZRLibraryRefreshTest, IndexesHoldEveryMovieByIDAndPathAndFlagMissingFiles)
{
    struct Case {
        int missingMoviesMode;
        QStringList filtered;
    };
    // Mode 0 drops M3, whose volume is not mounted, but keeps M4, whose file is gone from a
    // mounted one. Mode 1 keeps all four.
    for (const Case& c : { Case { 0, { "M1", "M2", "M4" } }, Case { 1, { "M1", "M2", "M3", "M4" } } }) {
        SCOPED_TRACE(c.missingMoviesMode);
        // Set ahead of the load, so that loading and the refresh after it both work under the mode
        // of this round.
        defaults().setInteger(c.missingMoviesMode, QStringLiteral("Missing Movies Mode"));
        loadFixtureLibrary();
        controller().updateLibraryAndInvalidateDependencies(true, false, false);

        // The unfiltered list does not depend on the mode and comes in walk order: M2 and M3 sit
        // in the group G1 between M1 and M4.
        EXPECT_EQ(uniqueIDsOf(controller().nonProxyUnfilteredMovieRepresentations()),
            QStringList({ "M1", "M2", "M3", "M4" }));
        EXPECT_EQ(uniqueIDsOf(controller().nonProxyFilteredMovieRepresentations()), c.filtered);
        // The count together with a hit for each expected ID shows that the lookup holds these IDs
        // and no others.
        EXPECT_EQ(controller().nonProxyFilteredMovieRepresentationsByID().count(), c.filtered.size());
        for (const QString& id : c.filtered)
            EXPECT_TRUE(controller().nonProxyFilteredMovieRepresentationsByID().objectForKey(id).isObject())
                << id.toStdString();
        // The path lookup ignores the filter: M3 is found by its path in mode 0 too.
        ASSERT_EQ(controller().movieRepresentationsByPath().count(), 4);
        for (auto it = paths.begin(); it != paths.end(); ++it) {
            const ZRValue byPath = controller().movieRepresentationsByPath().objectForKey(it.value());
            ASSERT_TRUE(byPath.isObject()) << it.value().toStdString();
            EXPECT_EQ(ZRLibraryItemFromValue(byPath)->uniqueLibraryID(), it.key());
        }
        // Containers of every depth are entered: the storages T1 and T5, the group G1, the
        // playlist P1 and the folder P2 nested in it.
        for (const QString& id : QStringList { "T1", "G1", "T5", "P1", "P2" })
            EXPECT_TRUE(controller().containersByID().objectForKey(id).isDictionary()) << id.toStdString();

        // Present; on an unmounted volume; gone from a mounted volume.
        EXPECT_FALSE(movieWithID("M1")->isMissing());
        EXPECT_TRUE(movieWithID("M3")->isMissing());
        EXPECT_TRUE(movieWithID("M3")->isMissingVolume());
        EXPECT_TRUE(movieWithID("M4")->isMissing());
        EXPECT_FALSE(movieWithID("M4")->isMissingVolume());
    }
}

TEST_F(ZRLibraryRefreshTest, TagCensusAndStaticPlaylists)
{
    loadFixtureLibrary();
    controller().updateLibraryAndInvalidateDependencies(true, false, false);

    // The first movie's spelling names the tag; a later spelling of a value replaces
    // the earlier; the counter counts movies.
    const ZRDictionary genre = controller().allTagTypes().dictionaryForKey("genre");
    EXPECT_EQ(genre.stringForKey(ZRTagTypeEntry::NameKey), "Genre");
    EXPECT_EQ(genre.integerForKey(ZRTagTypeEntry::CounterKey), 2);
    // Values are keyed by their lower-case form, so Drama of M1 and DRAMA of M2 share the entry
    // drama, and the later spelling is what remains.
    EXPECT_EQ(genre.dictionaryForKey(ZRTagTypeEntry::ValuesKey), (ZRDictionary { { "drama", "DRAMA" } }));
    const ZRDictionary year = controller().allTagTypes().dictionaryForKey("year");
    EXPECT_EQ(year.integerForKey(ZRTagTypeEntry::CounterKey), 1);
    EXPECT_EQ(controller().allTagTypes().count(), 2);

    // The static playlist: its folder first, then new proxies in "Static Proxies"
    // order; the deleted movie is skipped but its ID kept.
    ZRDictionary playlist = controller().containersByID().dictionaryForKey("P1");
    EXPECT_TRUE(playlist.boolForKey("Smart Playlists Folder"));
    const ZRArray children = playlist.arrayForKey("Children");
    // The folder P2 and the proxies of M2 and M1 make three; DELETED yields no child.
    ASSERT_EQ(children.count(), 3);
    EXPECT_TRUE(ZRLibraryContainer::isContainerValue(children.objectAtIndex(0)));
    EXPECT_EQ(childIDs(playlist).mid(1), QStringList({ "M2", "M1" }));
    for (qsizetype i = 1; i < 3; ++i)
        EXPECT_TRUE(ZRLibraryItemFromValue(children.objectAtIndex(i))->isStaticPlaylistProxy());
    EXPECT_EQ(playlist.arrayForKey("Static Proxies"), (ZRArray { "M2", "DELETED", "M1" }));

    // A refresh replaces the proxies with new ones.
    controller().updateLibraryAndInvalidateDependencies(true, false, false);
    // Compares identity, not content: both objects stand for M2, and children still holds the
    // proxies of the earlier refresh.
    EXPECT_FALSE(playlist.arrayForKey("Children").objectAtIndex(1).isIdenticalTo(children.objectAtIndex(1)));

    // A folder moved out of the Smart Groups storage loses its playlist keys.
    ZRDictionary library = controller().containersByID().dictionaryForKey("T1");
    library.addObject(playlist, "Children");
    // The playlist was added to T1 just before, so emptying this storage leaves it in one place
    // when the refresh walks the library.
    controller().smartGroupStorage().setObject(ZRArray::create(), "Children");
    controller().updateLibraryAndInvalidateDependencies(true, false, false);
    EXPECT_FALSE(playlist.containsKey("Smart Playlists Folder"));
    EXPECT_FALSE(playlist.containsKey("Static Proxies"));
}

TEST(ZRTagTypeCensusTest, TheFirstNameAndTheLastSpellingOfEachValueCount)
{
    // Builds the tags of one movie, keyed by the lower-case tag name. A null value leaves the
    // Value key out altogether instead of storing an empty string.
    const auto tags = [](const char* name, const char* value) {
        ZRDictionary entry { { "Tag", QString::fromUtf8(name) } };
        if (value)
            entry.setObject(QString::fromUtf8(value), QStringLiteral("Value"));
        return ZRDictionary { { QString::fromUtf8(name).toLower(), entry } };
    };
    ZRTagTypeCensus census;
    // A spelling met again after another is the last one again.
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>> { { "Genre", "Drama" },
             { "GENRE", "drama" }, { "genre", "Drama" }, { "Genre", "Comedy" }, { "Mood", nullptr } })
        census.addTags(tags(name, value));
    ZRDictionary allTagTypes = ZRDictionary::create();
    census.enterInto(allTagTypes);

    EXPECT_EQ(allTagTypes.count(), 2);
    const ZRDictionary genre = allTagTypes.dictionaryForKey("genre");
    EXPECT_EQ(genre.stringForKey(ZRTagTypeEntry::NameKey), "Genre");
    EXPECT_EQ(genre.integerForKey(ZRTagTypeEntry::CounterKey), 4);
    // Drama, drama, Drama leaves Drama: the last spelling met wins even if it was met before.
    // Comedy adds a second entry, and the four movies give the counter 4.
    EXPECT_EQ(genre.dictionaryForKey(ZRTagTypeEntry::ValuesKey),
        (ZRDictionary { { "drama", "Drama" }, { "comedy", "Comedy" } }));
    // A tag without a value counts the movie only.
    const ZRDictionary mood = allTagTypes.dictionaryForKey("mood");
    EXPECT_EQ(mood.integerForKey(ZRTagTypeEntry::CounterKey), 1);
    EXPECT_EQ(mood.dictionaryForKey(ZRTagTypeEntry::ValuesKey).count(), 0);
}

TEST(ZRTagTypeCensusTest, SharesCountedOnSeveralThreadsGiveWhatOnePassGives)
{
    // Spellings that change along the movies, so that the share a spelling was met
    // in last decides; tag names first spelled differently in later shares.
    const QStringList spellings { "Drama", "drama", "DRAMA", "Comedy", "comedy", "dRAMA" };
    std::vector<ZRDictionary> tagsOfMovies;
    // The index i / 7001 stays within the six spellings, as 39999 / 7001 is 5. Drama's last
    // spelling comes from movie 35005 on, Comedy's from movies 28004 to 35004.
    for (int i = 0; i < 40000; ++i) {
        ZRDictionary tags = ZRDictionary::create();
        tags.setObject(ZRDictionary { { "Tag", i < 20000 ? "Genre" : "GENRE" }, { "Value", spellings[i / 7001] } },
            QStringLiteral("genre"));
        if (i % 3 == 0)
            tags.setObject(ZRDictionary { { "Tag", i > 30000 ? "Year" : "year" }, { "Value", QString::number(i % 50) } },
                QStringLiteral("year"));
        // A tag of the very last movie alone gets lost if the division into shares drops the
        // remainder.
        if (i == 39999)
            tags.setObject(ZRDictionary { { "Tag", "Mood" } }, QStringLiteral("mood"));
        tagsOfMovies.push_back(tags);
    }
    ZRTagTypeCensus onePass;
    for (const ZRDictionary& tags : tagsOfMovies)
        onePass.addTags(tags);
    ZRDictionary expected = ZRDictionary::create();
    onePass.enterInto(expected);
    // 40000 does not divide by 3, so three threads cannot have equal shares. One thread must agree
    // with the plain pass as well.
    for (const int threads : { 1, 3, 8 }) {
        SCOPED_TRACE(threads);
        ZRTagTypeCensus shared;
        shared.addTagsOfMovies(tagsOfMovies, threads);
        ZRDictionary counted = ZRDictionary::create();
        shared.enterInto(counted);
        EXPECT_EQ(counted, expected);
    }
    // The first spelling of a name, the last of a value.
    EXPECT_EQ(expected.dictionaryForKey("genre").stringForKey(ZRTagTypeEntry::NameKey), "Genre");
    EXPECT_EQ(expected.dictionaryForKey("year").stringForKey(ZRTagTypeEntry::NameKey), "year");
    EXPECT_EQ(expected.dictionaryForKey("genre").dictionaryForKey(ZRTagTypeEntry::ValuesKey),
        (ZRDictionary { { "drama", "dRAMA" }, { "comedy", "comedy" } }));
    // Multiples of 3 from 0 to 39999: 39999 / 3 + 1 = 13334. These fixed numbers also check the
    // single pass that the threaded counts were compared with.
    EXPECT_EQ(expected.dictionaryForKey("year").integerForKey(ZRTagTypeEntry::CounterKey), 13334);
    EXPECT_EQ(expected.dictionaryForKey("mood").integerForKey(ZRTagTypeEntry::CounterKey), 1);
}

TEST_F(ZRLibraryRefreshTest, TwoRefreshesInARowGiveIdenticalIndexes)
{
    loadFixtureLibrary();
    const auto snapshot = [] {
        controller().updateLibraryAndInvalidateDependencies(true, false, false);
        QStringList state;
        state << controller().containersByID().allKeys() << controller().movieRepresentationsByPath().allKeys()
              << uniqueIDsOf(controller().nonProxyFilteredMovieRepresentations())
              << controller().nonProxyFilteredMovieRepresentationsByID().allKeys();
        // Sorting takes the key order of the dictionaries out of the comparison. What counts is
        // that the same IDs and paths are there, each as often as before.
        state.sort();
        return std::make_pair(state, ZRValue(controller().allTagTypes()).debugDescription());
    };
    const auto first = snapshot();
    ASSERT_TRUE(controller().saveLibrary());
    // Read before the second refresh, since the second save writes to the same path.
    const ZRValue firstSaved = ZRPropertyList::readFile(indexPath());
    const auto second = snapshot();
    ASSERT_TRUE(controller().saveLibrary());
    EXPECT_EQ(first, second);
    EXPECT_EQ(ZRPropertyList::readFile(indexPath()), firstSaved);
}

TEST_F(ZRLibraryRefreshTest, ARefreshAskedForDuringARefreshRunsAfterIt)
{
    loadFixtureLibrary();
    int calls = 0;
    int nesting = 0;
    int deepest = 0;
    controller().setRefreshInterfaceHook([&] {
        ++calls;
        deepest = std::max(deepest, ++nesting);
        EXPECT_TRUE(controller().isUpdatingLibrary());
        // Without this condition each refresh would ask for another one, and the requests would
        // not end.
        if (calls == 1) {
            // As an alert would: a nested event loop in which a timer asks for a refresh.
            QEventLoop loop;
            QTimer::singleShot(0, [] { controller().updateLibraryAndInvalidateDependencies(true, false, false); });
            // The 20 ms give the zero timer time to fire inside the loop, while the first refresh
            // is still under way.
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        --nesting;
    });
    controller().updateLibraryAndInvalidateDependencies(true, false, false);
    // A refresh run inside the first would enter the hook with nesting at 2. Run one after the
    // other, each call raises it to 1 and lowers it again.
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(calls, 2); // the request was kept and run once the first refresh was done
    EXPECT_FALSE(controller().isUpdatingLibrary());
    EXPECT_EQ(controller().nonProxyUnfilteredMovieRepresentations().count(), 4);
}

TEST_F(ZRLibraryRefreshTest, AMountTableChangeRefreshesTheLibrary)
{
    loadFixtureLibrary();
    controller().startWatchingVolumeMounts();
    ASSERT_NE(controller().mountWatcher(), nullptr);
    controller().updateLibraryAndInvalidateDependencies(true, false, false);
    ASSERT_TRUE(movieWithID("M3")->isMissingVolume());
    int refreshes = 0;
    controller().setRefreshInterfaceHook([&] { ++refreshes; });

    // No change: no refresh.
    EXPECT_FALSE(controller().mountWatcher()->checkForChanges());
    EXPECT_EQ(refreshes, 0);

    // The volume is mounted: its movie is still missing, but no longer its volume.
    mountTable = kRootOnly + "/dev/sdz1 " + volume.toUtf8() + " ext4 rw 0 0\n";
    EXPECT_TRUE(controller().mountWatcher()->checkForChanges());
    EXPECT_EQ(refreshes, 1);
    // The table now lists the volume, but no file was made there, so the two flags part.
    EXPECT_TRUE(movieWithID("M3")->isMissing());
    EXPECT_FALSE(movieWithID("M3")->isMissingVolume());
}

TEST_F(ZRLibraryRefreshTest, AMovieBeingCrawledIsLeftOutOnlyWithBlockOnCrawling)
{
    loadFixtureLibrary();
    movieWithID("M1")->setIsBeingCrawled(true);
    for (const bool block : { false, true }) {
        SCOPED_TRACE(block);
        defaults().setBool(block, QStringLiteral("Block On Crawling"));
        controller().updateLibraryAndInvalidateDependencies(true, false, false);
        // With the default off M1 stays in the filtered lookup, with it on the lookup answers nil.
        // The path lookup keeps M1 in both rounds.
        EXPECT_EQ(controller().nonProxyFilteredMovieRepresentationsByID().objectForKey("M1").isNil(), block);
        EXPECT_TRUE(controller().movieRepresentationsByPath().objectForKey(paths.value("M1")).isObject());
    }
    // Only for that refresh: once the crawler is done it is back.
    movieWithID("M1")->setIsBeingCrawled(false);
    // Block On Crawling is still on from the last round, so it is the cleared flag that brings the
    // movie back.
    controller().updateLibraryAndInvalidateDependencies(true, false, false);
    EXPECT_TRUE(controller().nonProxyFilteredMovieRepresentationsByID().objectForKey("M1").isObject());
}

TEST_F(ZRLibraryRefreshTest, WithSmartGroupsTheFilteredMoviesAreInDateOrder)
{
    defaults().setInteger(1, QStringLiteral("Missing Movies Mode"));
    loadFixtureLibrary();
    const ZRArray filtered = controller().nonProxyFilteredMovieRepresentations();
    EXPECT_EQ(uniqueIDsOf(filtered), QStringList({ "M1", "M2", "M3", "M4" })); // walk order

    // Added in the order M2, M3, M1, M4 (ten days apart).
    const QHash<QString, int> added { { "M1", 3 }, { "M2", 1 }, { "M3", 2 }, { "M4", 4 } };
    for (auto it = added.begin(); it != added.end(); ++it)
        movieWithID(it.key())->setDate(ZRDate::fromReferenceDateSeconds(600000000 + 864000 * it.value()));

    // A record with Smart set, placed in the smart group storage, is what turns the walk order
    // into date order at the next refresh.
    ZRDictionary smart = ZRLibraryContainer::create(QStringLiteral("Smart")).record();
    smart.setBool(true, QStringLiteral("Smart"));
    controller().smartGroupStorage().addObject(smart, QStringLiteral("Children"));
    controller().updateLibraryAndInvalidateDependencies(true, false, false);
    // The variable was fetched before the refresh, so the refresh must refill this array in place.
    // Dates rise from M2 at 600864000 to M4 at 603456000 seconds.
    EXPECT_EQ(uniqueIDsOf(filtered), QStringList({ "M2", "M3", "M1", "M4" })); // the same array, sorted
    EXPECT_TRUE(controller().nonProxyFilteredMovieRepresentations().isIdenticalTo(filtered));
}
