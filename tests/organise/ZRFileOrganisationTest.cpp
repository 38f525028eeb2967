// File organisation, changing libraries, the delayed save, the blacklist and
// collecting, on real files in a temporary tree.

#include "app/ZRMainController.h"
#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "foundation/ZRPathExtensions.h"
#include "index/ZRLibraryIndexFixture.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieRepresentationProxy.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
const QString kChildren = QStringLiteral("Children");

using Movie = std::shared_ptr<ZRMovieRepresentationOriginal>;

// The library folder of the index tests, loaded, with the group "Comedy" in the
// Movies section.
class ZRFileOrganisationTest : public ZRLibraryIndexFixture {
protected:
    void SetUp() override
    {
        ZRLibraryIndexFixture::SetUp();
        controller().loadLibraryWithDatabase({}, false);
        // The group is given its own Children array first, as addMovie adds to that array in
        // place. The record is put in the Movies section only after loading, since the section
        // belongs to the loaded library.
        comedy = ZRLibraryContainer::create(QStringLiteral("Comedy")).record();
        comedy.setObject(ZRArray::create(), kChildren);
        controller().libraryStorageMoviesSection().arrayForKey(kChildren).addObject(comedy);
    }
    void TearDown() override
    {
        // A test's cancel hook may hold references to its locals, which are gone by now, so the
        // hook must not be called again. The copier, the save delay and a sheet left open by a
        // cancelled run are put back too.
        controller().setOrganisationCancelHook({});
        controller().setOrganisationFileCopier({});
        controller().setSaveLibrarySoonDelay(10.0);
        controller().hideProgressSheetIfVisible();
        ZRLibraryIndexFixture::TearDown();
    }

    // Replaces the content of a file that exists and creates the folders above a new one. The file
    // is closed on return, so the path handed back can be used at once.
    static QString write(const QString& path, const QByteArray& content)
    {
        QDir().mkpath(stringByDeletingLastPathComponent(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    // A movie of the Comedy group whose file holds its own name.
    Movie addMovie(const QString& path)
    {
        // The name as content shows after a move that the right file arrived whole:
        // Old/Deeper/clip.mov holds clip.mov and must still do so in Comedy.
        write(path, QFileInfo(path).fileName().toUtf8());
        Movie movie = ZRMovieRepresentationOriginal::movieRepresentationWithPath(path);
        comedy.arrayForKey(kChildren).addObject(ZRValue(movie));
        return movie;
    }
    QString inLibrary(const QString& relative) const { return libraryFolder + QLatin1Char('/') + relative; }
    QString outside(const QString& relative) const { return folder->path() + QStringLiteral("/Outside/") + relative; }
    // Runs over the whole library. organise puts files inside the library folder in their group's
    // folders, while move and copy bring in files from outside; with a collection, nothing is
    // moved and the movies concerned are listed instead. The default start date counts as long
    // past.
    void walk(bool organise, bool move, bool copy, ZRArray* collection = nullptr, const QString& status = {},
        const ZRDate& start = {})
    {
        controller().updateFileLocations(
            controller().library(), ZRArray(), organise, move, copy, collection, status, start);
    }

    ZRDictionary comedy;
};
} // namespace

TEST_F(ZRFileOrganisationTest, OrganisingMovesMisplacedFilesAndRemovesEmptiedFolders)
{
    const Movie misplaced = addMovie(inLibrary(QStringLiteral("Old/Deeper/clip.mov")));
    write(inLibrary(QStringLiteral("Old/Deeper/.DS_Store")), "junk");
    write(inLibrary(QStringLiteral("Old/keep.txt")), "other");
    const Movie away = addMovie(outside(QStringLiteral("away.mov")));
    // A file of an external media library stays where that library keeps it.
    const Movie external = addMovie(inLibrary(QStringLiteral("Stray/song.mov")));
    // A Location equal to the movie's own path marks the file as kept by the external library,
    // which makes canMove() false.
    external->setITunesItem(
        ZRDictionary { { QStringLiteral("Location"), inLibrary(QStringLiteral("Stray/song.mov")) } });
    ASSERT_FALSE(external->canMove());

    // The target folder is the group's name below the library folder, so Old/Deeper/clip.mov
    // becomes Comedy/clip.mov. The emptied folder is then removed although .DS_Store is still in
    // it, while keep.txt holds Old in place.
    controller().updateLibraryFileLocations(nullptr);

    const QString target = inLibrary(QStringLiteral("Comedy/clip.mov"));
    EXPECT_EQ(readBytes(target), QByteArray("clip.mov"));
    EXPECT_EQ(misplaced->path(), target);
    EXPECT_FALSE(QFileInfo::exists(inLibrary(QStringLiteral("Old/Deeper")))); // only junk was left
    EXPECT_TRUE(QFileInfo::exists(inLibrary(QStringLiteral("Old/keep.txt")))); // not empty: stays
    EXPECT_EQ(away->path(), outside(QStringLiteral("away.mov"))); // outside: organising leaves it
    EXPECT_TRUE(QFileInfo::exists(outside(QStringLiteral("away.mov"))));
    EXPECT_EQ(external->path(), inLibrary(QStringLiteral("Stray/song.mov")));
    EXPECT_TRUE(QFileInfo::exists(inLibrary(QStringLiteral("Stray/song.mov"))));
    EXPECT_FALSE(QFileInfo::exists(inLibrary(QStringLiteral("Comedy/song.mov"))));
    EXPECT_TRUE(QFileInfo::exists(libraryFolder + QStringLiteral("/Movra.library/Movra.libraryindex"))); // saved

    // A second run finds everything in place.
    controller().updateLibraryFileLocations(nullptr);
    // clip.mov already is at its target here. The run must not take the file for an obstacle to
    // itself and rename or report it.
    EXPECT_EQ(misplaced->path(), target);
    EXPECT_TRUE(logged.filter(QStringLiteral("cannot")).isEmpty()) << logged.join('\n').toStdString();
}

TEST_F(ZRFileOrganisationTest, MoviesGivenWithoutTheirPlacesGoToTheFoldersOfTheirGroups)
{
    // Groups at several depths; the movies are handed over together, listed
    // across the groups, without their chains (as the info editor hands them).
    ZRDictionary silent = ZRLibraryContainer::create(QStringLiteral("Silent")).record();
    silent.setObject(ZRArray::create(), kChildren);
    // Silent sits inside Comedy, so the folder of its movies is Comedy/Silent, not Silent.
    comedy.arrayForKey(kChildren).addObject(silent);
    ZRDictionary drama = ZRLibraryContainer::create(QStringLiteral("Drama")).record();
    drama.setObject(ZRArray::create(), kChildren);
    controller().libraryStorageMoviesSection().arrayForKey(kChildren).addObject(drama);
    const struct {
        ZRDictionary group;
        const char* file;
        const char* expected;
    } cases[] = {
        { silent, "Old/one.mov", "Comedy/Silent/one.mov" },
        { drama, "Old/two.mov", "Drama/two.mov" },
        { comedy, "Old/three.mov", "Comedy/three.mov" },
        { silent, "Elsewhere/four.mov", "Comedy/Silent/four.mov" },
    };
    ZRArray handed = ZRArray::create();
    QList<Movie> movies;
    for (const auto& c : cases) {
        const QString path = write(inLibrary(QString::fromLatin1(c.file)), c.file);
        movies.append(ZRMovieRepresentationOriginal::movieRepresentationWithPath(path));
        c.group.arrayForKey(kChildren).addObject(ZRValue(movies.last()));
        // Inserting at the front hands the movies over as four, three, two, one, so the two movies
        // of Silent are not next to each other and each movie's group has to be found by itself.
        handed.insertObject(ZRValue(movies.last()), 0);
    }
    // The empty array stands for the chain of groups that leads to the items, so the places have
    // to be looked up in the library. one.mov, a child of Silent in Comedy, has to land in
    // Comedy/Silent.
    controller().updateFileLocations(handed, ZRArray(), true, false, false, nullptr, QString(), ZRDate());
    for (qsizetype i = 0; i < movies.size(); ++i) {
        EXPECT_EQ(movies.at(i)->path(), inLibrary(QString::fromLatin1(cases[i].expected))) << cases[i].file;
        EXPECT_EQ(readBytes(inLibrary(QString::fromLatin1(cases[i].expected))), QByteArray(cases[i].file));
    }
}

TEST_F(ZRFileOrganisationTest, DryRunCreatesFoldersAndMovesNothing)
{
    const Movie away = addMovie(outside(QStringLiteral("away.mov")));
    const Movie external = addMovie(outside(QStringLiteral("song.mov")));
    external->setITunesItem(ZRDictionary { { QStringLiteral("Location"), external->path() } });
    ZRArray collected = ZRArray::create();
    // A collection turns the move into a dry run. Both files lie outside, but song.mov cannot be
    // moved because its Location is its own path, so only away is collected.
    walk(false, true, false, &collected);
    ASSERT_EQ(collected.count(), 1);
    EXPECT_EQ(collected.objectAtIndex(0).objectAs<ZRMovieRepresentationOriginal>(), away);
    // The group's folder is created even in a dry run; only the files are left alone.
    EXPECT_TRUE(QFileInfo(inLibrary(QStringLiteral("Comedy"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(inLibrary(QStringLiteral("Comedy/away.mov"))));
    EXPECT_EQ(readBytes(outside(QStringLiteral("away.mov"))), QByteArray("away.mov"));
}

TEST_F(ZRFileOrganisationTest, AnAliasAtTheTargetIsReplacedByTheFile)
{
    const Movie movie = addMovie(inLibrary(QStringLiteral("Old/clip.mov")));
    QDir().mkpath(inLibrary(QStringLiteral("Comedy")));
    // The link at the target points to the very file that is to be moved there. An existence test
    // follows the link and finds a file, yet the target is not really taken, and the link must go
    // before the file can have the name.
    ASSERT_TRUE(QFile::link(movie->path(), inLibrary(QStringLiteral("Comedy/clip.mov"))));
    walk(true, false, false);
    const QFileInfo target(inLibrary(QStringLiteral("Comedy/clip.mov")));
    EXPECT_FALSE(target.isSymLink());
    EXPECT_EQ(readBytes(target.filePath()), QByteArray("clip.mov"));
    EXPECT_EQ(movie->path(), target.filePath());
    EXPECT_FALSE(QFileInfo::exists(inLibrary(QStringLiteral("Old"))));
}

TEST_F(ZRFileOrganisationTest, MovingAndCopyingBringOutsideFilesIn)
{
    const Movie moved = addMovie(outside(QStringLiteral("a.mov")));
    // Started just now: the sheet waits two seconds before it shows.
    walk(false, true, false, nullptr, QStringLiteral("Moving movie %d of %d: %@"), ZRDate::now());
    EXPECT_FALSE(controller().isProgressSheetVisible());
    EXPECT_EQ(moved->path(), inLibrary(QStringLiteral("Comedy/a.mov")));
    EXPECT_FALSE(QFileInfo::exists(outside(QStringLiteral("a.mov"))));
    EXPECT_TRUE(QFileInfo::exists(folder->path() + QStringLiteral("/Outside"))); // outside folders stay

    const Movie copied = addMovie(outside(QStringLiteral("b.mov")));
    // a.mov is inside the library folder by now, so this walk has only b.mov left to bring in.
    walk(false, false, true);
    EXPECT_EQ(copied->path(), inLibrary(QStringLiteral("Comedy/b.mov"))); // refers to the copy
    EXPECT_EQ(readBytes(inLibrary(QStringLiteral("Comedy/b.mov"))), QByteArray("b.mov"));
    EXPECT_EQ(readBytes(outside(QStringLiteral("b.mov"))), QByteArray("b.mov"));
}

TEST_F(ZRFileOrganisationTest, CancelStopsBetweenFilesAndLeavesEveryFileWhole)
{
    // Cancelled by the hook before the second file, or by the sheet's Cancel button
    // clicked while the first file is under way.
    for (const bool byButton : { false, true }) {
        SCOPED_TRACE(byButton ? "button" : "hook");
        const QString run = byButton ? QStringLiteral("b") : QStringLiteral("h");
        ZRArray items = ZRArray::create();
        QList<Movie> movies;
        for (int i = 1; i <= 3; ++i) {
            movies << addMovie(outside(run + QString::number(i) + QStringLiteral(".mov")));
            items.addObject(ZRValue(movies.last()));
        }
        int asked = 0;
        controller().setOrganisationCancelHook([&] {
            ++asked;
            // The hook is asked before each file. Saying yes at the second question lets file 1
            // through and stops before file 2, so it is asked twice.
            if (!byButton)
                return asked == 2;
            // At the first question the button is clicked and the answer is still no. File 1 is
            // moved, then the click ends the run before the hook is asked again, so the count
            // stays at 1.
            if (asked == 1)
                for (QWidget* window : QApplication::topLevelWidgets())
                    if (window->objectName() == QLatin1String("progressPanel"))
                        window->findChild<QPushButton*>()->click();
            return false;
        });
        // Started long ago, so the sheet shows at once.
        controller().updateFileLocations(
            items, ZRArray(), false, true, false, nullptr, QStringLiteral("Moving movie %d of %d: %@"), ZRDate());
        // A click on the button closes the sheet; a cancel through the hook leaves it open, and
        // the next round must start without it.
        EXPECT_EQ(controller().isProgressSheetVisible(), !byButton);
        controller().hideProgressSheetIfVisible();
        EXPECT_EQ(asked, byButton ? 1 : 2);
        EXPECT_EQ(movies[0]->path(), inLibrary(QStringLiteral("Comedy/") + run + QStringLiteral("1.mov")));
        EXPECT_EQ(readBytes(movies[0]->path()), (run + QStringLiteral("1.mov")).toUtf8());
        for (int i = 1; i < 3; ++i) {
            const QString name = run + QString::number(i + 1) + QStringLiteral(".mov");
            EXPECT_EQ(movies[i]->path(), outside(name));
            EXPECT_EQ(readBytes(outside(name)), name.toUtf8());
            EXPECT_FALSE(QFileInfo::exists(inLibrary(QStringLiteral("Comedy/") + name)));
        }
    }
}

TEST_F(ZRFileOrganisationTest, AMoveAcrossFileSystemsKeepsTheOriginalWhenTheCopyFails)
{
    struct stat shm {
    }, tmp {};
    // A rename cannot cross file systems, so different devices force the move to copy and then
    // delete. On one device the copier would not be used and the test would prove nothing.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(QFile::encodeName(folder->path()).constData(), &tmp) != 0
        || shm.st_dev == tmp.st_dev)
        GTEST_SKIP() << "needs /dev/shm on another file system";
    QTemporaryDir other(QStringLiteral("/dev/shm/movra-organise-XXXXXX"));
    ASSERT_TRUE(other.isValid());
    const Movie failing = addMovie(other.filePath(QStringLiteral("fail.mov")));
    // The copy breaks off after writing part of the file.
    controller().setOrganisationFileCopier([](const QString&, const QString& target) {
        // Two of the eight bytes are written before the copy reports failure. They must not remain
        // under the target name, where they would pass for the movie.
        write(target, "fa");
        return false;
    });
    walk(false, true, false);
    EXPECT_EQ(failing->path(), other.filePath(QStringLiteral("fail.mov")));
    EXPECT_EQ(readBytes(failing->path()), QByteArray("fail.mov"));
    EXPECT_FALSE(QFileInfo::exists(inLibrary(QStringLiteral("Comedy/fail.mov"))));
    EXPECT_FALSE(logged.filter(QStringLiteral("cannot move")).isEmpty());

    // With a working copy the file arrives whole and the original goes.
    controller().setOrganisationFileCopier({});
    walk(false, true, false);
    EXPECT_EQ(failing->path(), inLibrary(QStringLiteral("Comedy/fail.mov")));
    EXPECT_EQ(readBytes(failing->path()), QByteArray("fail.mov"));
    EXPECT_FALSE(QFileInfo::exists(other.filePath(QStringLiteral("fail.mov"))));

    // A movie-sequence folder moves as a whole; an existing target is never replaced.
    write(other.filePath(QStringLiteral("Trip.mseq/Parts/1.mov")), "one");
    // The link is relative, so after the move it has to lead to Parts/1.mov in the new folder.
    // Followed instead of copied as a link, or tied to the old place, it would not pass the check
    // of its target below.
    ASSERT_TRUE(QFile::link(QStringLiteral("Parts/1.mov"), other.filePath(QStringLiteral("Trip.mseq/first"))));
    write(inLibrary(QStringLiteral("Taken.mseq")), "taken");
    EXPECT_FALSE(controller().moveFileToPath(
        other.filePath(QStringLiteral("Trip.mseq")), inLibrary(QStringLiteral("Taken.mseq"))));
    EXPECT_EQ(readBytes(inLibrary(QStringLiteral("Taken.mseq"))), QByteArray("taken"));
    ASSERT_TRUE(controller().moveFileToPath(
        other.filePath(QStringLiteral("Trip.mseq")), inLibrary(QStringLiteral("Trip.mseq"))));
    EXPECT_EQ(readBytes(inLibrary(QStringLiteral("Trip.mseq/Parts/1.mov"))), QByteArray("one"));
    EXPECT_EQ(QFileInfo(inLibrary(QStringLiteral("Trip.mseq/first"))).symLinkTarget(),
        inLibrary(QStringLiteral("Trip.mseq/Parts/1.mov")));
    EXPECT_FALSE(QFileInfo::exists(other.filePath(QStringLiteral("Trip.mseq"))));
}

TEST_F(ZRFileOrganisationTest, DeletingEmptiedFoldersStopsAtTheBase)
{
    QDir().mkpath(inLibrary(QStringLiteral("A/B")));
    // This path begins with the library folder but resolves to the library folder itself, so a
    // comparison of the bare text would take it for a subfolder. The base itself must not be
    // deleted.
    EXPECT_FALSE(controller().deleteFolderIfEmptyAndSubfolderOfFolder(
        libraryFolder + QStringLiteral("/A/B/../.."), libraryFolder));
    EXPECT_FALSE(controller().deleteFolderIfEmptyAndSubfolderOfFolder(folder->path(), libraryFolder)); // not inside
    // B is removed, which empties A, so A goes as well; climbing stops at the library folder.
    EXPECT_TRUE(controller().deleteFolderIfEmptyAndSubfolderOfFolder(inLibrary(QStringLiteral("A/B")), libraryFolder));
    EXPECT_FALSE(QFileInfo::exists(inLibrary(QStringLiteral("A"))));
    EXPECT_TRUE(QFileInfo(libraryFolder).isDir());
}

TEST_F(ZRFileOrganisationTest, MoveToOffersOtherLibraryFoldersAndMovesThere)
{
    const QString satellite = folder->path() + QStringLiteral("/Satellite");
    QDir().mkpath(satellite);
    controller().saveSupplementaryLibraryPaths(ZRDictionary { { QStringLiteral("Satellite"), satellite } });
    const Movie movie = addMovie(inLibrary(QStringLiteral("Comedy/clip.mov")));
    write(movie->path(), QByteArray()); // nothing to count in bytes
    const Movie missing
        = ZRMovieRepresentationOriginal::movieRepresentationWithPath(inLibrary(QStringLiteral("gone.mov")));

    QMenu menu;
    // The file of this movie does not exist, so there is nothing to move and no item is added; the
    // count of one below depends on that.
    EXPECT_FALSE(
        controller().addMoveToLibraryFolderMenuItemsForMovieRepresentations(ZRArray { ZRValue(missing) }, &menu, true));
    ASSERT_TRUE(
        controller().addMoveToLibraryFolderMenuItemsForMovieRepresentations(ZRArray { ZRValue(movie) }, &menu, false));
    ASSERT_EQ(menu.actions().count(), 1); // the library folder holds the file already
    defaults().setBool(true, QStringLiteral("Do Not Check For Non-Library Files"));
    menu.actions().first()->trigger();
    // Moved into the satellite, then put in its group's folder there by the refresh
    // that follows with file locations updated.
    EXPECT_EQ(movie->path(), satellite + QStringLiteral("/Comedy/clip.mov"));
    EXPECT_TRUE(QFileInfo::exists(movie->path()));
    EXPECT_FALSE(QFileInfo::exists(inLibrary(QStringLiteral("Comedy/clip.mov"))));
    EXPECT_FALSE(controller().isMovingToLibraryFolder());
    EXPECT_FALSE(controller().isProgressSheetVisible());
}

TEST_F(ZRFileOrganisationTest, SaveLibrarySoonWritesOnceAfterTheLastRequest)
{
    const QString index = libraryFolder + QStringLiteral("/Movra.library/Movra.libraryindex");
    QFile::remove(index);
    controller().setSaveLibrarySoonDelay(0.3);
    const auto runEvents = [](int milliseconds) {
        QElapsedTimer timer;
        timer.start();
        // The delayed save needs the event loop to run. Each call may take at most 10 ms, so the
        // clock is checked often enough to end near the time asked for.
        while (timer.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    for (int i = 0; i < 5; ++i) {
        controller().saveLibrarySoon();
        runEvents(100); // each request moves the save again
    }
    // Five requests 100 ms apart take about 500 ms, longer than the delay of 300 ms. A save timed
    // from the first request would have been written by now; timed from the last, 100 ms ago, it
    // is still due.
    EXPECT_FALSE(QFileInfo::exists(index));
    runEvents(600);
    ASSERT_TRUE(QFileInfo::exists(index));
    QFile::remove(index);
    runEvents(600);
    EXPECT_FALSE(QFileInfo::exists(index)); // one write for all requests
}

TEST_F(ZRFileOrganisationTest, SwitchingLibrariesAndBackKeepsBothInLibraries)
{
    const QString second = folder->path() + QStringLiteral("/Second");
    QDir().mkpath(second);
    const QString satellite = folder->path() + QStringLiteral("/Satellite");
    QDir().mkpath(satellite);
    // Recorded for the first library, so the check after the switch shows that it is not taken
    // along to the second.
    controller().saveSupplementaryLibraryPaths(ZRDictionary { { QStringLiteral("Satellite"), satellite } });
    controller().setLibraryLocation(second, QString(), false, true);
    EXPECT_EQ(controller().libraryPath(), second);
    EXPECT_EQ(controller().libraryPaths(), QStringList { second }); // the new library has no satellites
    EXPECT_TRUE(QFileInfo(second + QStringLiteral("/Movra.library")).isDir());
    // The library left behind was saved, with its group.
    EXPECT_TRUE(QFileInfo::exists(libraryFolder + QStringLiteral("/Movra.library/Movra.libraryindex")));
    controller().setLibraryLocation(libraryFolder, QString(), false, true);
    EXPECT_EQ(controller().libraryPath(), libraryFolder);
    QStringList paths;
    const ZRDictionary libraries = defaults().dictionaryForKey(QStringLiteral("Libraries"));
    for (const QString& key : libraries.allKeys())
        paths << stringByExpandingTildeInPath(libraries.stringForKey(key));
    EXPECT_TRUE(paths.contains(libraryFolder)) << paths.join(',').toStdString();
    EXPECT_TRUE(paths.contains(second)) << paths.join(',').toStdString();
    // The first library came back with its group.
    bool hasComedy = false;
    // The library was loaded anew, so the group is looked for by name in the current section; the
    // comedy record of SetUp belongs to the library as it was before the switch.
    for (const ZRValue& child : controller().libraryStorageMoviesSection().arrayForKey(kChildren))
        hasComedy |= child.toDictionary().stringForKey(QStringLiteral("Name")) == QLatin1String("Comedy");
    EXPECT_TRUE(hasComedy);
}

TEST_F(ZRFileOrganisationTest, BlacklistAddsNewPathsOnce)
{
    const QString home = QDir::homePath();
    defaults().setObject(
        ZRArray::fromStringList({ QStringLiteral("~/Skip"), QStringLiteral("*.part") }), QStringLiteral("Blacklist"));
    // ~/Skip stands for the first path and *.part matches the second, so neither is new and the
    // list is left as it was, not even sorted.
    controller().addBlacklistPaths({ home + QStringLiteral("/Skip"), folder->path() + QStringLiteral("/x.part") });
    EXPECT_EQ(defaults().stringArrayForKey(QStringLiteral("Blacklist")),
        QStringList({ QStringLiteral("~/Skip"), QStringLiteral("*.part") }));
    controller().addBlacklistPaths({ home + QStringLiteral("/b.mov"), home + QStringLiteral("/a.mov") });
    // New paths are stored with a tilde and the list is sorted without regard to case: by
    // character codes ~/Skip would come before ~/a.mov. The star sorts before the tilde, so *.part
    // leads.
    EXPECT_EQ(defaults().stringArrayForKey(QStringLiteral("Blacklist")),
        QStringList({ QStringLiteral("*.part"), QStringLiteral("~/a.mov"), QStringLiteral("~/b.mov"),
            QStringLiteral("~/Skip") }));
    EXPECT_TRUE(isBlacklistedPath(home + QStringLiteral("/a.mov")));
    EXPECT_FALSE(isBlacklistedPath(home + QStringLiteral("/A.mov"))); // paths compare with case
}

TEST_F(ZRFileOrganisationTest, CollectingTakesTheFirstProxyOrResolves)
{
    const Movie plain = addMovie(inLibrary(QStringLiteral("p.mov")));
    const Movie proxied
        = ZRMovieRepresentationOriginal::movieRepresentationWithPath(write(inLibrary(QStringLiteral("q.mov")), "q"));
    ZRDictionary group = ZRLibraryContainer::create(QStringLiteral("Fan")).record();
    // Three children for two movies: one original and two proxies of the other movie. The group is
    // not part of the library, as collecting works on the containers it is given.
    group.setObject(ZRArray { ZRValue(plain), ZRValue(proxied->proxy()), ZRValue(proxied->proxy()) }, kChildren);
    const ZRValue firstProxy = group.arrayForKey(kChildren).objectAtIndex(1);

    ZRArray collected = ZRArray::create();
    controller().collectMovieRepresentations(collected, true, ZRArray { group }, {}, false, false, false, nullptr);
    ASSERT_EQ(collected.count(), 2);
    // The second proxy is dropped because its movie is already there; the first is passed on as
    // the very same node, not resolved or made anew.
    EXPECT_TRUE(collected.objectAtIndex(1).isIdenticalTo(firstProxy));

    ZRArray resolved = ZRArray::create();
    // With resolving on, the original takes the place of its proxy. The group is listed twice, yet
    // each movie is still collected once.
    controller().collectMovieRepresentations(resolved, true, ZRArray { group, group }, {}, false, false, true, nullptr);
    ASSERT_EQ(resolved.count(), 2);
    EXPECT_EQ(resolved.objectAtIndex(1).objectAs<ZRMovieRepresentationOriginal>(), proxied);

    // A path restriction drops files that are gone.
    QFile::remove(plain->path());
    ZRArray restricted = ZRArray::create();
    controller().collectMovieRepresentations(
        restricted, true, ZRArray { group }, { libraryFolder }, false, false, true, nullptr);
    ASSERT_EQ(restricted.count(), 1);
    EXPECT_EQ(restricted.objectAtIndex(0).objectAs<ZRMovieRepresentationOriginal>(), proxied);
}

TEST_F(ZRFileOrganisationTest, CopyingAllInAsksFirst)
{
    const Movie movie = addMovie(outside(QStringLiteral("c.mov")));
    alertAnswer = 1; // "Cancel"
    controller().copyAllToLibraryFolder(nullptr);
    EXPECT_EQ(alerts, QStringList { QStringLiteral("Copy Files to Library Folder?") });
    EXPECT_EQ(movie->path(), outside(QStringLiteral("c.mov")));
    EXPECT_FALSE(QFileInfo::exists(inLibrary(QStringLiteral("Comedy/c.mov"))));

    alertAnswer = 0; // "Copy Files"
    controller().copyAllToLibraryFolder(nullptr);
    EXPECT_EQ(movie->path(), inLibrary(QStringLiteral("Comedy/c.mov")));
    EXPECT_EQ(readBytes(movie->path()), QByteArray("c.mov"));
    EXPECT_TRUE(QFileInfo::exists(outside(QStringLiteral("c.mov"))));
    EXPECT_FALSE(controller().isProgressSheetVisible());

    // Nothing left outside: no question.
    controller().moveAllToLibraryFolder(nullptr);
    // The original of c.mov still lies outside, but the movie refers to its copy in the library,
    // so no movie is left to move and the count stays at the two questions before.
    EXPECT_EQ(alerts.count(), 2);
}

TEST_F(ZRFileOrganisationTest, FilteringAliasesRemovesStrayMovieLinksAndTheEmptiedFolder)
{
    const QString shelf = controller().frontRowMoviesPath() + QStringLiteral("/Shelf");
    const QString target = write(folder->filePath(QStringLiteral("files/a.mov")), "a");
    QDir().mkpath(folder->filePath(QStringLiteral("files/Trip.mseq")));
    QDir().mkpath(shelf + QStringLiteral("/Sub"));
    const QString kept = shelf + QStringLiteral("/kept.mov");
    const QString stray = shelf + QStringLiteral("/Sub/stray.mov");
    const QString sequence = shelf + QStringLiteral("/Trip.mseq");
    const QString plainFolder = shelf + QStringLiteral("/files");
    ASSERT_TRUE(QFile::link(target, kept));
    ASSERT_TRUE(QFile::link(target, stray));
    ASSERT_TRUE(QFile::link(folder->filePath(QStringLiteral("files/Trip.mseq")), sequence));
    ASSERT_TRUE(QFile::link(folder->filePath(QStringLiteral("files")), plainFolder));

    // Of the four links only kept is named. stray goes although it lies a level deeper, and the
    // link to Trip.mseq goes because a sequence folder counts as a movie.
    controller().filterAliases({ kept }, shelf);
    EXPECT_TRUE(QFileInfo(kept).isSymLink());
    EXPECT_FALSE(QFileInfo(stray).isSymLink());
    EXPECT_FALSE(QFileInfo(sequence).isSymLink());
    EXPECT_TRUE(QFileInfo(plainFolder).isSymLink()); // a link to a plain folder is left alone
    EXPECT_EQ(readBytes(target), QByteArray("a")); // the files themselves stay

    // Removes the link, not the folder it points to. Left in place, it would keep the shelf from
    // being empty.
    QFile::remove(plainFolder);
    // An empty list keeps nothing, so the link kept before goes too, and then Sub and the shelf.
    controller().filterAliases({}, shelf);
    EXPECT_FALSE(QFileInfo::exists(shelf)); // emptied, inside the movies folder: removed
    EXPECT_TRUE(QFileInfo(controller().frontRowMoviesPath()).isDir());
}
