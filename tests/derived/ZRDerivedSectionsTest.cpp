// The sections every refresh makes again: the external media sections from the
// reader (categories, source tags, pools), the Online section, and the Downloads
// and Conversions storages with their long-term counts.

#include "index/ZRLibraryIndexFixture.h"
#include "support/ZRLibraryRecords.h"

#include "acquisition/ZRILifeMediaLibrary.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/tags/ZRTagTypeEntry.h"

namespace {
using Library = ZRILifeMediaLibrary::Library;

// The reader is one shared object that outlives each test, so the sources put into it have to be
// taken out again in TearDown.
ZRILifeMediaLibrary& reader() { return ZRILifeMediaLibrary::sharedInstance(); }

// The unique IDs of a container's raw children (proxies answer their original's).
QStringList childIDs(const ZRDictionary& container) { return uniqueIDsOf(container.arrayForKey("Children")); }

// The form in which a movie's tags() hold an entry under a lower-case key: under "itunes" it is
// Tag "iTunes" with, for example, Value "Movie". The tests compare the whole entry.
ZRDictionary tagEntry(const QString& tag, const QString& value)
{
    return ZRDictionary { { "Tag", tag }, { "Value", value } };
}

// The tests look at the sections straight after this call, so they need its work to be done when
// it returns. A changed default or a new list of reader movies shows in the sections after the
// next refresh, not at the moment of the change.
void refresh() { controller().updateLibraryAndInvalidateDependencies(true, false, false); }
} // namespace

// Puts lambdas in place of the four external libraries. A test states what a library holds with
// giveReader, sets the defaults, calls refresh() and then checks the controller's sections and
// indexes. poolsReceived tells whether the reader was asked, and with which movies to reuse.
class ZRDerivedSectionsTest : public ZRLibraryIndexFixture {
protected:
    void SetUp() override
    {
        ZRLibraryIndexFixture::SetUp();
        // The counts are compared with exact numbers, so one left over from before must not add to
        // them.
        controller().setLongTermNumberOfDownloads(0);
        controller().setLongTermNumberOfConversions(0);
        for (const Library library : { Library::ITunes, Library::Photos, Library::IPhoto, Library::Aperture })
            installSource(library);
    }
    void TearDown() override
    {
        // The lambdas hold this fixture's address, and the shared reader outlives the fixture.
        // Clearing the sources here keeps a later read from calling into a destroyed object.
        for (const Library library : { Library::ITunes, Library::Photos, Library::IPhoto, Library::Aperture })
            reader().setSource(library, {});
        ZRLibraryIndexFixture::TearDown();
    }

    // The reader answers readerMovies and records the pools it is handed.
    void installSource(Library library)
    {
        // The movies are looked up when the lambda is called, so giveReader can change the answer
        // without installing the source again. The pool is noted as a list of ID strings, one
        // entry per read, so the number of entries is the number of reads.
        reader().setSource(library, [this, library](const ZRArray& pool) {
            poolsReceived[library].append(uniqueIDsOf(pool));
            return readerMovies.value(library);
        });
    }

    // A library of three movies in the Library storage (M1, M2, M3 in walk order).
    void loadLibrary()
    {
        // Writes the index file and loads it, so that a loop can start each case from the same
        // three movies. The load runs a refresh of its own: a default must be set before this call
        // to count for it, and the reader may already have been asked when it returns.
        ZRArray movies = ZRArray::create();
        for (const QString id : { "M1", "M2", "M3" })
            movies.addObject(movieRecord(makeFile(QStringLiteral("Movies/%1.mov").arg(id)), id));
        writeRecords(ZRArray { storageRecord(QStringLiteral("Library"), QStringLiteral("T1"), movies) }, indexPath(),
            ZRPropertyList::Format::Binary);
        controller().loadLibraryWithDatabase({}, false);
    }

    // A movie as the reader makes it: its derived unique ID, named by its file, with
    // the library's record (under the record key: "iTunes", "iPhoto", "Aperture").
    std::shared_ptr<ZRMovieRepresentationOriginal> readerMovie(
        const QString& uniqueID, const QString& name, const QString& recordKey, const ZRDictionary& record)
    {
        const QString path = folder->path() + QStringLiteral("/External/") + name + QStringLiteral(".mov");
        QDir().mkpath(stringByDeletingLastPathComponent(path));
        // Opening creates an empty file, which closes when the temporary QFile goes at the end of
        // the statement. The file has to exist, as a refresh flags a movie without one as missing.
        // EXPECT is used because ASSERT does not compile in a function that returns a value.
        EXPECT_TRUE(QFile(path).open(QIODevice::WriteOnly));
        auto movie = ZRMovieRepresentationOriginal::initWithURL(QUrl::fromLocalFile(path), false);
        movie->setUniqueLibraryID(uniqueID);
        // This record decides how the movie is sorted in: with "Music Video" set to true under
        // "iTunes", the movie is tagged as a music video unless iTunes movies are pooled.
        movie->userSettings().setObject(record, recordKey);
        return movie;
    }
    void giveReader(Library library, const QList<std::shared_ptr<ZRMovieRepresentationOriginal>>& movies)
    {
        // Replaces the library's whole list, so movies from an earlier call are missing from the
        // next read. The array gets the pointers themselves, which lets a test check that an index
        // holds the very same movie.
        ZRArray list = ZRArray::create();
        for (const auto& movie : movies)
            list.addObject(ZRValue(movie));
        readerMovies[library] = list;
    }

    // A library without an entry answers with a default-constructed array, so a test fills in just
    // the libraries it is about.
    QHash<Library, ZRArray> readerMovies;
    // The outer list follows the order of the reads; an inner list holds the IDs of one pool. An
    // empty inner list is a read without a pool, while an empty outer list means the reader was
    // not asked.
    QHash<Library, QList<QStringList>> poolsReceived;
};

TEST_F(ZRDerivedSectionsTest, IgnoringITunesMoviesEmptiesTheSectionAndKeepsNoPool)
{
    loadLibrary();
    // With nothing to show, a refresh makes no section: the tree stays as saved.
    QStringList sections;
    // The tree itself is searched here because asking the controller for the iTunes section would
    // answer with a container either way.
    for (const ZRValue& child : controller().libraryStorage().arrayForKey("Children"))
        sections << child.toDictionary().stringForKey("Library Section");
    EXPECT_EQ(sections, QStringList({ "Movies" }));
    EXPECT_FALSE(roles().contains("iTunes"));
    giveReader(Library::ITunes, { readerMovie("iTunesTrack-1", "One", "iTunes", ZRDictionary::create()) });
    poolsReceived.clear(); // the load's own refresh
    refresh();
    refresh();
    EXPECT_EQ(childIDs(controller().iTunesStorageOrSection()), QStringList({ "iTunesTrack-1" }));
    // The second read was handed the first read's movies to reuse.
    EXPECT_EQ(poolsReceived[Library::ITunes], QList<QStringList>({ {}, { "iTunesTrack-1" } }));

    defaults().setBool(true, QStringLiteral("Ignore iTunes Movies"));
    refresh();
    // The section can still be asked for while iTunes is ignored; it is its children that are
    // gone. The movie leaves the index by ID as well, so a search by ID cannot bring it back.
    EXPECT_TRUE(controller().iTunesStorageOrSection().arrayForKey("Children").isEmpty());
    EXPECT_EQ(poolsReceived[Library::ITunes].count(), 2); // the reader is not asked
    EXPECT_TRUE(controller().nonProxyFilteredMovieRepresentationsByID().objectForKey("iTunesTrack-1").isNil());

    // Nothing was kept while ignoring: the next read starts without a pool.
    defaults().setBool(false, QStringLiteral("Ignore iTunes Movies"));
    refresh();
    // The third read. Had the movies been held back while iTunes was ignored, this pool would be
    // "iTunesTrack-1" again instead of empty.
    EXPECT_EQ(poolsReceived[Library::ITunes].last(), QStringList());
    EXPECT_EQ(childIDs(controller().iTunesStorageOrSection()), QStringList({ "iTunesTrack-1" }));
}

TEST_F(ZRDerivedSectionsTest, ITunesMoviesGoIntoTheirCategories)
{
    struct Movie {
        const char* id;
        const char* name;
        const char* kind; // the record's boolean, or "" for a plain movie
        const char* tagValue;
    };
    struct Category {
        QString uniqueID;
        QString iLife;
        QStringList movies;
    };
    struct Case {
        const char* title;
        bool separateMedia;
        bool pool;
        QList<Movie> movies; // in reader order
        // A case fills either this list or categories. The check below goes by whether categories
        // is empty.
        QStringList directChildren; // when the movies are the section's children
        QList<Category> categories; // else the category containers in order
    };
    // With two kinds the order comes from the names: T4 "Bravo" stands before T2 "Yankee" in
    // Movies, and T3 "Alpha" before T1 "Zulu" in TV Shows. The containers are ordered without
    // regard to case, as "iTunes U" comes before "Music Videos"; by character code the small i
    // would come last. In the pooled case both movies count as one kind, so no containers are made
    // and the reader's order stays.
    const QList<Case> cases {
        { "one kind: the movies in reader order", false, false,
            { { "T1", "Zulu", "", "Movie" }, { "T2", "Alpha", "", "Movie" }, { "T3", "Mike", "", "Movie" } },
            { "T1", "T2", "T3" }, {} },
        { "one kind with separate media: one container", true, false,
            { { "T1", "Zulu", "", "Movie" }, { "T2", "Alpha", "", "Movie" } }, {},
            { { "iTunesCategory-Movies", "Movies", { "T2", "T1" } } } },
        { "two kinds: containers by name, movies sorted", false, false,
            { { "T1", "Zulu", "TV Show", "TV Show" }, { "T2", "Yankee", "", "Movie" },
                { "T3", "Alpha", "TV Show", "TV Show" }, { "T4", "Bravo", "", "Movie" } },
            {},
            { { "iTunesCategory-Movies", "Movies", { "T4", "T2" } },
                { "iTunesCategory-TV Shows", "TV Shows", { "T3", "T1" } } } },
        { "the first kind the record names wins", false, false,
            { { "T1", "Zulu", "Music Video", "Music Video" }, { "T2", "Alpha", "Podcast", "Podcast" },
                { "T3", "Mike", "iTunesU", "iTunes U" } },
            {},
            { { "iTunesCategory-iTunes U", "iTunes U", { "T3" } },
                { "iTunesCategory-Music Videos", "Music Videos", { "T1" } },
                { "iTunesCategory-Podcasts", "Podcasts", { "T2" } } } },
        { "pooled: music videos are movies", false, true,
            { { "T1", "Zulu", "Music Video", "Movie" }, { "T2", "Alpha", "", "Movie" } }, { "T1", "T2" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Both defaults are written in each case, false ones too, because a value from the case
        // before would otherwise stay. They come before the load, whose own refresh already uses
        // them.
        defaults().setBool(c.separateMedia, QStringLiteral("Separate Media"));
        defaults().setBool(c.pool, QStringLiteral("Pool iTunes Movies"));
        loadLibrary();
        QList<std::shared_ptr<ZRMovieRepresentationOriginal>> movies;
        for (const Movie& m : c.movies) {
            ZRDictionary record { { "Name", m.name } };
            // An empty kind points at the closing zero character, so the test is false and the
            // record gets no boolean; such a movie counts as a plain one.
            if (*m.kind)
                record.setBool(true, QString::fromLatin1(m.kind));
            // A music video that is a TV show too: the kind met first in the order decides.
            if (QLatin1String(m.kind) == QLatin1String("Music Video"))
                record.setBool(true, QStringLiteral("TV Show"));
            movies << readerMovie(QStringLiteral("iTunesTrack-") + m.id, m.name, "iTunes", record);
        }
        // This comes after the load, so from the second case on the load's own refresh still finds
        // the movies of the case before. The refresh below has to replace them.
        giveReader(Library::ITunes, movies);
        refresh();

        // Made by the refresh for the reader's movies, and indexed.
        const ZRDictionary section = controller().iTunesStorageOrSection();
        // Asks for the same object, not for equal contents: the index by ID must lead to the
        // container that stands in the tree, or a change made through one would not show in the
        // other.
        EXPECT_TRUE(controller()
                        .containersByID()
                        .objectForKey(ZRLibraryContainer(section).uniqueLibraryID())
                        .isIdenticalTo(ZRValue(section)));
        // The section has a "Top Level" value exactly when Separate Media is on.
        EXPECT_EQ(section.stringForKey("Top Level").isEmpty(), !c.separateMedia);
        const auto withoutPrefix = [](QStringList ids) {
            for (QString& id : ids)
                id.remove(QStringLiteral("iTunesTrack-"));
            return ids;
        };
        if (c.categories.isEmpty()) {
            EXPECT_EQ(withoutPrefix(childIDs(section)), c.directChildren);
        } else {
            const ZRArray children = section.arrayForKey("Children");
            // The loop takes its expected values by the index of the child, so a surplus child
            // would read past the end of categories. ASSERT leaves the whole test here, and the
            // cases after this one do not run.
            ASSERT_EQ(children.count(), c.categories.count());
            for (qsizetype i = 0; i < children.count(); ++i) {
                const ZRDictionary container = children.objectAtIndex(i).toDictionary();
                EXPECT_EQ(container.stringForKey("Unique ID"), c.categories[i].uniqueID);
                EXPECT_EQ(container.stringForKey("iLife"), c.categories[i].iLife);
                // The name and the iLife value are the same text, so one expected string serves
                // for both.
                EXPECT_EQ(container.stringForKey("Name"), c.categories[i].iLife);
                EXPECT_EQ(withoutPrefix(childIDs(container)), c.categories[i].movies);
                EXPECT_TRUE(
                    controller().containersByID().objectForKey(c.categories[i].uniqueID).isIdenticalTo(container));
            }
        }
        // Tagged, walked into the indexes, and counted by the census.
        for (qsizetype i = 0; i < c.movies.count(); ++i) {
            // The tag names the kind in the singular and the container in the plural: a movie in
            // "TV Shows" is tagged "TV Show". Pooling changes the tag as well, so the music video
            // T1 is tagged "Movie" there.
            EXPECT_EQ(movies[i]->tags().dictionaryForKey("itunes"), tagEntry("iTunes", c.movies[i].tagValue))
                << c.movies[i].id;
            EXPECT_TRUE(controller()
                            .nonProxyFilteredMovieRepresentationsByID()
                            .objectForKey(movies[i]->uniqueLibraryID())
                            .isIdenticalTo(ZRValue(movies[i])));
            EXPECT_TRUE(controller().movieRepresentationsByPath().objectForKey(movies[i]->path()).isObject());
        }
        // The counter adds up movies, not different values: four movies of two kinds give 4. M1 to
        // M3 from the Library storage carry no iTunes tag and add nothing.
        EXPECT_EQ(controller().allTagTypes().dictionaryForKey("itunes").integerForKey(ZRTagTypeEntry::CounterKey),
            c.movies.count());
    }
}

TEST_F(ZRDerivedSectionsTest, ChangingTheCategoryRetagsAndMissingFilesAreFlagged)
{
    loadLibrary();
    auto video = readerMovie("iTunesTrack-V", "Video", "iTunes", ZRDictionary { { "Music Video", true } });
    auto gone = readerMovie("iTunesTrack-G", "Gone", "iTunes", ZRDictionary::create());
    // The file goes after the movie was made from it, so it is for the refresh to find out that it
    // is missing.
    QFile::remove(gone->path());
    giveReader(Library::ITunes, { video, gone });
    refresh();
    EXPECT_EQ(video->tags().dictionaryForKey("itunes"), tagEntry("iTunes", "Music Video"));
    // The walk of the rebuilt section flags a movie whose file is gone.
    EXPECT_TRUE(gone->isMissing());
    EXPECT_FALSE(video->isMissing());

    // The combined tags made above are not kept past the change.
    defaults().setBool(true, QStringLiteral("Pool iTunes Movies"));
    // The record still says "Music Video" and just the default has changed, so the refresh has to
    // work out the tag again for a movie it has seen before.
    refresh();
    EXPECT_EQ(video->tags().dictionaryForKey("itunes"), tagEntry("iTunes", "Movie"));
    // The lower-case value is cached and must follow the new tag; a stale one would still be
    // "music video".
    EXPECT_EQ(video->cachedLowercaseValueForLowercaseTag("itunes"), "movie");
    // Before pooling there were two kinds, a music video and a plain movie. Now both are movies,
    // so they stand directly in the section in reader order. The one without a file stays listed.
    EXPECT_EQ(childIDs(controller().iTunesStorageOrSection()), QStringList({ "iTunesTrack-V", "iTunesTrack-G" }));
}

TEST_F(ZRDerivedSectionsTest, PhotosIPhotoAndApertureMoviesAreAllMovies)
{
    struct Case {
        const char* title;
        Library library;
        bool separateMedia;
        QString prefix; // of the unique IDs
        QString recordKey;
        QString tagKey;
        QString tag;
        QString categoryID; // of the one container with separate media
    };
    // Photos movies keep their record under "iPhoto" and share the iPhoto section and its category
    // ID, but they are tagged under "photos". Their row therefore mixes both names.
    const QList<Case> cases {
        { "iPhoto", Library::IPhoto, false, "iPhotoImage-", "iPhoto", "iphoto", "iPhoto", {} },
        { "iPhoto with separate media", Library::IPhoto, true, "iPhotoImage-", "iPhoto", "iphoto", "iPhoto",
            "iPhotoCategory-Movies" },
        { "Photos with separate media", Library::Photos, true, "Photos-", "iPhoto", "photos", "Photos",
            "iPhotoCategory-Movies" },
        { "Aperture", Library::Aperture, false, "ApertureImage-", "Aperture", "aperture", "Aperture", {} },
        { "Aperture with separate media", Library::Aperture, true, "ApertureImage-", "Aperture", "aperture", "Aperture",
            "ApertureCategory-Movies" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Without this, the library of the case before would go on giving its movies, and the
        // Photos ones would still be there in the Aperture cases.
        readerMovies.clear();
        auto zulu = readerMovie(c.prefix + "Z", "Zulu", c.recordKey, ZRDictionary { { "Name", "Zulu" } });
        auto alpha = readerMovie(c.prefix + "A", "Alpha", c.recordKey, ZRDictionary { { "Name", "Alpha" } });
        giveReader(c.library, { zulu, alpha });
        // A Photos source: whether Photos replaces iPhoto is decided anew.
        installSource(Library::Photos);
        defaults().setBool(c.separateMedia, QStringLiteral("Separate Media"));
        // Set for each case, as the Aperture reader is not asked without it; the other libraries
        // do not depend on it.
        defaults().setBool(true, QStringLiteral("Include Aperture Movies"));
        loadLibrary();
        refresh();
        // Both sources are installed in each case, but Photos answers with an empty list unless
        // the case is about it. Having a source is thus not enough for Photos to replace iPhoto.
        EXPECT_EQ(reader().usesPhotos(), c.library == Library::Photos);

        const ZRDictionary section = c.library == Library::Aperture ? controller().apertureStorageOrSection()
                                                                    : controller().iPhotoStorageOrSection();
        EXPECT_EQ(section.stringForKey("Top Level").isEmpty(), !c.separateMedia);
        if (c.categoryID.isEmpty()) {
            // The reader gives Zulu before Alpha so that its order differs from the sorted one: Z,
            // A directly in the section, but A, Z inside a container.
            EXPECT_EQ(childIDs(section), QStringList({ c.prefix + "Z", c.prefix + "A" })); // reader order
        } else {
            // One "Movies" container even though it is the only category.
            const ZRArray children = section.arrayForKey("Children");
            ASSERT_EQ(children.count(), 1);
            const ZRDictionary container = children.firstObject().toDictionary();
            EXPECT_EQ(container.stringForKey("Unique ID"), c.categoryID);
            EXPECT_EQ(container.stringForKey("iLife"), "Movies");
            EXPECT_EQ(childIDs(container), QStringList({ c.prefix + "A", c.prefix + "Z" })); // sorted
            EXPECT_TRUE(controller().containersByID().objectForKey(c.categoryID).isIdenticalTo(container));
        }
        for (const auto& movie : { zulu, alpha }) {
            EXPECT_EQ(movie->tags().dictionaryForKey(c.tagKey), tagEntry(c.tag, "Movie"));
            EXPECT_TRUE(controller()
                            .nonProxyFilteredMovieRepresentationsByID()
                            .objectForKey(movie->uniqueLibraryID())
                            .isObject());
        }
    }
}

TEST_F(ZRDerivedSectionsTest, ApertureMoviesOnlyWhenIncluded)
{
    loadLibrary();
    giveReader(Library::Aperture, { readerMovie("ApertureImage-1", "One", "Aperture", ZRDictionary::create()) });
    refresh();
    // The record of pools was not cleared after the load, so this covers the load's own refresh as
    // well as the one above.
    EXPECT_TRUE(poolsReceived[Library::Aperture].isEmpty());
    EXPECT_TRUE(controller().apertureStorageOrSection().arrayForKey("Children").isEmpty());
    defaults().setBool(true, QStringLiteral("Include Aperture Movies"));
    refresh();
    EXPECT_EQ(childIDs(controller().apertureStorageOrSection()), QStringList({ "ApertureImage-1" }));
}

TEST_F(ZRDerivedSectionsTest, LongTermCountsLastUntilTheStorageIsEmpty)
{
    using Movie = std::shared_ptr<ZRMovieRepresentationPrototype>;
    // The two storages differ just in how they are reached and how a movie enters them, so these
    // functions let the same steps run on both. The storage is asked for again at each check
    // instead of being held.
    struct Case {
        const char* title;
        std::function<ZRDictionary()> storage;
        std::function<qint32()> longTermCount;
        std::function<void(const Movie&, bool)> setActive;
    };
    const QList<Case> cases {
        { "downloads", [] { return controller().downloadStorage(); },
            [] { return controller().longTermNumberOfDownloads(); },
            [](const Movie& movie, bool active) { movie->setDownloadingMovieBeforePlaying(active); } },
        { "conversions", [] { return controller().conversionStorage(); },
            [] { return controller().longTermNumberOfConversions(); },
            [](const Movie& movie, bool active) {
                // A conversion order puts the movie into the storage; a default-constructed
                // dictionary takes the order away again.
                movie->setConversion(active ? ZRDictionary { { "Export Path", "/tmp/out.mov" } } : ZRDictionary());
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        loadLibrary();
        refresh();
        const auto movie = [](const char* id) {
            return controller()
                .nonProxyFilteredMovieRepresentationsByID()
                .objectForKey(id)
                .objectAs<ZRMovieRepresentationPrototype>();
        };
        // Added M3, M1, M2 (a day apart): the storage shows them in that order.
        const QHash<QString, int> days { { "M1", 2 }, { "M2", 3 }, { "M3", 1 } };
        // M3 gets 600086400, M1 600172800 and M2 600259200 seconds, so by date the order is M3,
        // M1, M2 and not that of the IDs. The hash may be walked in any order, as each step sets
        // one movie's own date.
        for (auto it = days.begin(); it != days.end(); ++it)
            movie(it.key().toLatin1())->setDate(ZRDate::fromReferenceDateSeconds(600000000 + 86400 * it.value()));
        const Movie m1 = movie("M1"), m2 = movie("M2"), m3 = movie("M3");
        for (const Movie& m : { m1, m2, m3 })
            c.setActive(m, true);
        refresh();
        EXPECT_EQ(childIDs(c.storage()), QStringList({ "M3", "M1", "M2" }));
        EXPECT_EQ(c.longTermCount(), 3);

        // One finishes per refresh.
        const QList<QStringList> left { { "M1", "M2" }, { "M2" }, {} };
        // The count is the size of the batch, not what is left of it: it stays at 3 while two
        // movies and then one remain, and falls to 0 when the last one leaves.
        const QList<qint32> counts { 3, 3, 0 };
        const Movie finishing[] = { m3, m1, m2 };
        for (int i = 0; i < 3; ++i) {
            c.setActive(finishing[i], false);
            // The refresh has to come after each single change, because the storage and its count
            // are brought up to date there.
            refresh();
            EXPECT_EQ(childIDs(c.storage()), left[i]);
            EXPECT_EQ(c.longTermCount(), counts[i]);
        }
        // A new batch counts from 0 again.
        c.setActive(m2, true);
        refresh();
        // Had the count not gone back to 0 with the empty storage, this would be 4.
        EXPECT_EQ(c.longTermCount(), 1);
    }
}

TEST_F(ZRDerivedSectionsTest, TheOnlineSection)
{
    struct Case {
        const char* title;
        bool webMovieLoading;
        bool ignoreOnline;
        bool kept; // the children stay
    };
    const QList<Case> cases {
        { "in use", true, false, true },
        { "web movie loading off", false, false, false },
        { "online movies ignored", true, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case starts with the section in use, whatever the case before has left switched
        // off, so that the child is there before the tested change.
        defaults().setBool(true, QStringLiteral("ZRWebMovieLoading: General"));
        defaults().setBool(false, QStringLiteral("Ignore Online Movies"));
        loadLibrary();
        ZRDictionary section = controller().onlineStorageOrSection();
        ZRDictionary search = containerRecord(QStringLiteral("Search"), QStringLiteral("O1"), ZRArray::create());
        search.setObject(QStringLiteral("Online"), QStringLiteral("Online"));
        // The section returned is the one in the tree, so adding to it changes the library itself
        // and the next refresh finds the child.
        section.addObject(search, QStringLiteral("Children"));
        refresh();
        // Without this the cases that expect an empty section could pass though the child had not
        // been there to begin with.
        ASSERT_EQ(childIDs(section), QStringList({ "O1" }));
        EXPECT_EQ(section.stringForKey("Online"), "Online");

        // The change shows at the next refresh.
        defaults().setBool(c.webMovieLoading, QStringLiteral("ZRWebMovieLoading: General"));
        defaults().setBool(c.ignoreOnline, QStringLiteral("Ignore Online Movies"));
        refresh();
        // Either switch is enough to empty the section: in the last case web movie loading is
        // still on.
        EXPECT_EQ(childIDs(controller().onlineStorageOrSection()), c.kept ? QStringList({ "O1" }) : QStringList());
    }
}

TEST_F(ZRDerivedSectionsTest, TheOnlineStorageWithSeparateMediaKeepsOneOnlineContainer)
{
    defaults().setBool(true, QStringLiteral("ZRWebMovieLoading: General"));
    defaults().setBool(true, QStringLiteral("Separate Media"));
    loadLibrary();
    ZRDictionary storage = controller().onlineStorageOrSection();
    ASSERT_EQ(storage.stringForKey("Top Level"), "Online");
    // The mark is put on the storage itself. The refresh makes an inner container that carries it
    // and takes it off the storage.
    storage.setObject(QStringLiteral("Online"), QStringLiteral("Online"));
    storage.addObject(containerRecord(QStringLiteral("Zulu"), QStringLiteral("O1"), ZRArray::create()), "Children");
    // The first refresh makes the container; the second has to find it again and not add another.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        refresh();
        // O1 was there first but is named "Zulu", so the new "Online" container comes before it.
        EXPECT_EQ(childIDs(storage), QStringList({ "OnlineCategory-Online", "O1" })); // sorted by name
        const ZRDictionary container = controller().containersByID().dictionaryForKey("OnlineCategory-Online");
        EXPECT_TRUE(container.isIdenticalTo(storage.arrayForKey("Children").firstObject().toDictionary()));
        EXPECT_EQ(container.stringForKey("Online"), "Online");
        EXPECT_EQ(container.stringForKey("Name"), "Online");
        EXPECT_FALSE(storage.containsKey("Online"));
    }

    // Kept through a save and a load.
    ASSERT_TRUE(controller().saveLibrary());
    controller().loadLibraryWithDatabase({}, false);
    refresh();
    // The storage is asked for again because the variable above belongs to the tree from before
    // the load.
    EXPECT_EQ(childIDs(controller().onlineStorageOrSection()), QStringList({ "OnlineCategory-Online", "O1" }));
}
