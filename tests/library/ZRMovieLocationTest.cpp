/*
 * Checks where a movie is, what its location is called, where it would be filed in a library
 * folder, and how a lost file is found again. Most tests build a movie from a path, change names,
 * flags, mounts or files, and compare the answers of the movie and often of its proxy, which work
 * on the same state. Repair goes through fixedPath(), which can draw on a bookmark, on a relative
 * path and on the configured library folders. Mounts are simulated by a text table, while files
 * are real ones in a temporary folder. Defaults and the mount source are shared by the tests and
 * are reset by the fixture; the cache for external volumes has to be cleared by the test that uses
 * it.
 */
#include "app/ZRMainController.h"
#include "foundation/ZRFileManagerExtensions.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRUtilities.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieRepresentationProxy.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "platform/ZRMountTable.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// The file does not have to exist. Several tests use paths such as "/m/a.mov" to check answers
// that come from the text of the path or from the settings.
std::shared_ptr<ZRMovieRepresentationOriginal> movieAt(const QString& path)
{
    return ZRMovieRepresentationOriginal::initWithURL(QUrl::fromLocalFile(path), false);
}

class ZRMovieLocationTest : public ::testing::Test {
protected:
    void SetUp() override { ZRTestEnvironment::resetUserDefaults(); }
    void TearDown() override
    {
        // The source is held outside the fixture; without this the next test would still see the
        // mounts of this one.
        ZRMountTable::setSource({});
        ZRTestEnvironment::resetUserDefaults();
    }

    // Makes a file together with its missing parent folders and returns its absolute path. An
    // existing file is overwritten. The content is flushed and the file closed when the local
    // QFile is destroyed on return, so callers can rename or link it at once.
    QString touch(const QString& relativePath, const QByteArray& content = "movie")
    {
        const QString path = folder->filePath(relativePath);
        QDir().mkpath(stringByDeletingLastPathComponent(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    // The fake mount table: "/" and the given mount points, each with its device.
    void setMounts(const QList<std::pair<QString, QString>>& mounts)
    {
        QByteArray table = "/dev/root / ext4 rw 0 0\n";
        // The pair is copied because replace() changes the string in place. Mount tables separate
        // their fields by blanks, so a blank in a mount point is written as an octal escape: "Disk
        // 1" becomes "Disk\0401".
        for (auto [device, point] : mounts)
            table += device.toUtf8() + ' ' + point.replace(QLatin1Char(' '), QLatin1String("\\040")).toUtf8()
                + " ext4 rw 0 0\n";
        // The table is captured by value because the source is read long after this function has
        // returned.
        ZRMountTable::setSource([table] { return table; });
    }

    std::unique_ptr<QTemporaryDir> folder = ZRTestEnvironment::makeTemporaryFolder();
};
} // namespace

TEST_F(ZRMovieLocationTest, PathAndLocationKeyOfFileAndRemoteMovies)
{
    const QString home = QDir::homePath();
    const auto file = movieAt(home + QStringLiteral("/Videos/a b.mov"));
    const auto remote
        = ZRMovieRepresentationOriginal::initWithURL(QUrl(QStringLiteral("https://example.org/v?id=1")), false);
    const auto outside = movieAt(QStringLiteral("/srv/a.mov"));
    const struct {
        const char* label;
        std::shared_ptr<ZRMovieRepresentationPrototype> movie;
        QString path, locationKey;
    } cases[] = {
        { "file in the home folder", file, home + QStringLiteral("/Videos/a b.mov"),
            QStringLiteral("~/Videos/a b.mov") },
        { "its proxy", file->proxy(), home + QStringLiteral("/Videos/a b.mov"), QStringLiteral("~/Videos/a b.mov") },
        { "file elsewhere", outside, QStringLiteral("/srv/a.mov"), QStringLiteral("/srv/a.mov") },
        { "remote", remote, QString(), QStringLiteral("https://example.org/v?id=1") },
    };
    // The key of a local file is its path with the home folder shortened to "~", and the path
    // itself elsewhere. A remote movie has no path, so its URL serves as the key.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.movie->path(), c.path);
        EXPECT_EQ(c.movie->locationKey(), c.locationKey);
    }
    EXPECT_EQ(remote->readableLocation(), QStringLiteral("https://example.org/v?id=1"));
    EXPECT_TRUE(remote->bookmark().isEmpty());
    // A new URL drops the cached path and the names.
    file->setURL(QUrl::fromLocalFile(QStringLiteral("/srv/b.mov")));
    // The loop above has already asked for the path, so an answer kept from the old URL would show
    // up here.
    EXPECT_EQ(file->path(), QStringLiteral("/srv/b.mov"));
    // The derived name is the file name without its extension.
    EXPECT_EQ(file->displayName(), QStringLiteral("b"));
}

TEST_F(ZRMovieLocationTest, ReadableLocations)
{
    // With only "/" mounted, the temporary folder belongs to the start-up disk and is shown under
    // "Computer", while nothing is mounted at "/mnt/Gone".
    setMounts({});
    const QString existing = touch(QStringLiteral("Trip.mov"));
    const auto present = movieAt(existing);
    const auto gone = movieAt(QStringLiteral("/mnt/Gone/Clips/a.mov"));
    const auto named = movieAt(existing);
    named->setDisplayName(QStringLiteral("Holiday"));
    const auto sameName = movieAt(existing);
    sameName->setDisplayName(QStringLiteral("Trip.mov"));

    const QString readable = present->readableLocation();
    // Only both ends are compared, since the components between them depend on where the temporary
    // folder was made.
    EXPECT_TRUE(readable.startsWith(QStringLiteral("Computer \u25B8 "))) << readable.toStdString();
    EXPECT_TRUE(readable.endsWith(QStringLiteral(" \u25B8 Trip.mov"))) << readable.toStdString();
    // For an absent volume the text starts with the name of the volume: "/mnt" is dropped and
    // "Gone" takes the place of "Computer".
    EXPECT_EQ(
        gone->readableLocation(), QStringLiteral("Gone \u25B8 Clips \u25B8 a.mov \u2014 Currently not available"));

    const struct {
        const char* label;
        std::shared_ptr<ZRMovieRepresentationOriginal> movie;
        QString text;
    } cases[] = {
        { "derived name", present, readable },
        { "name equal to the file name", sameName, readable },
        { "other name", named, QStringLiteral("Holiday \u2014 ") + readable },
    };
    // A name is put in front only if it tells more than the path. The derived name "Trip" and the
    // full "Trip.mov" add nothing to a path that ends in "Trip.mov"; "Holiday" does.
    for (const auto& c : cases)
        EXPECT_EQ(c.movie->readableLocationPrefixedByDisplayNameIfDifferent(), c.text) << c.label;
}

TEST_F(ZRMovieLocationTest, FileExtensionPrefersTheNamesExtension)
{
    // A null name keeps the one derived from the file. In the first row the file name is the
    // display name plus one more suffix, so the suffix of the file wins. In the second row the
    // names differ in their extension and the display name wins. Letters keep their case.
    const struct {
        const char* name;
        const char* file;
        const char* extension;
    } cases[] = {
        { "clip.mov", "/m/clip.mov.part", "part" }, // a download in progress
        { "clip.mov", "/m/clip.avi", "mov" },
        { nullptr, "/m/a.MOV", "MOV" },
        { "Clip.MOV", "/m/x.mov", "MOV" },
        { "my.clip two", "/m/x.mp4", "mp4" }, // an extension with a blank is none
        { nullptr, "/m/noextension", "" },
        { "a.mov", "/m/noextension", "mov" },
    };
    for (const auto& c : cases) {
        const auto movie = movieAt(QString::fromUtf8(c.file));
        if (c.name)
            movie->setDisplayName(QString::fromUtf8(c.name));
        EXPECT_EQ(movie->fileExtension(), QString::fromUtf8(c.extension)) << c.file;
        // Comparing with "" would also accept a null string, so this separately requires a movie
        // without an extension to return an empty string that is not null.
        EXPECT_FALSE(movie->fileExtension().isNull());
    }
}

// Flags are set on one of the two objects and read from the other in turn, which shows that movie
// and proxy share one state.
TEST_F(ZRMovieLocationTest, StateFlagsAndPlayTests)
{
    const auto movie = movieAt(QStringLiteral("/m/a.mov"));
    const auto proxy = movie->proxy();
    EXPECT_TRUE(proxy->canPlay());
    proxy->setIsBeingCrawled(true);
    EXPECT_TRUE(movie->isBeingCrawled());
    proxy->setIsBeingCrawled(false);
    // Switching the flag off removes its key; a stored false would still be found by
    // containsKey().
    EXPECT_FALSE(movie->userSettings().containsKey(ZRMovieUserSettings::Crawling));
    // The first argument marks the movie as missing, the second its whole volume. Both have to be
    // cleared again below, or the later canPlay() check would fail for the wrong reason.
    proxy->setMissing(true, true);
    EXPECT_TRUE(movie->isMissing());
    EXPECT_TRUE(movie->isMissingVolume());
    EXPECT_FALSE(movie->canPlay());
    EXPECT_FALSE(movie->canPlayPreview());
    movie->setMissing(false, false);
    movie->setDownloadingMovieBeforePlaying(true);
    EXPECT_FALSE(proxy->canPlay());
    // While the download has to finish first, the duration reads as zero.
    EXPECT_EQ(proxy->duration(), 0.0);
    movie->setDownloadingMovieBeforePlaying(false);
    EXPECT_TRUE(movie->canMove());
    movie->setIPhotoItem(ZRDictionary { { "Caption", "x" } });
    EXPECT_TRUE(proxy->isILifeItem());
    // Setting the iPhoto item on the movie is enough to make its proxy immovable; canMove() was
    // still true just before.
    EXPECT_FALSE(proxy->canMove());
    // A still image plays no preview.
    EXPECT_FALSE(movieAt(QStringLiteral("/m/picture.png"))->canPlayPreview());
    EXPECT_TRUE(movieAt(QStringLiteral("/m/clip.mp4"))->canPlayPreview());
    const struct {
        const char* path;
        qint64 storedDuration; // -1: unknown
        bool still;
    } cases[] = {
        { "/m/picture.PNG", -1, true },
        { "/m/picture.jpg", 0, true },
        { "/m/animation.gif", 5, false },
        { "/m/clip.mov", -1, false },
        { "/m/noextension", -1, false },
    };
    for (const auto& c : cases) {
        const auto movie = movieAt(QString::fromUtf8(c.path));
        // A duration of -1 leaves the setting absent, so "unknown" and a stored 0 are separate
        // cases. Both make a picture a still image. The GIF with a duration of 5 is not one, and a
        // clip of unknown duration is not one either because of its extension.
        if (c.storedDuration >= 0)
            movie->userSettings().setInteger(c.storedDuration, ZRMovieUserSettings::Duration);
        EXPECT_EQ(movie->proxy()->isConsideredStillImage(), c.still) << c.path;
    }
}

// Each ancestor group becomes a folder, except the library and its section. "Shorts" in "Comedy:
// Best" in "Movies" in "Library" gives base/Comedy.../Shorts/name, with each name passed through
// cleanFileName().
TEST_F(ZRMovieLocationTest, SupposedOrganisePathsMirrorTheGroupChain)
{
    ZRLibraryContainer library = ZRLibraryContainer::create(QStringLiteral("Library"));
    library.record().setObject(QStringLiteral("Library"), QStringLiteral("Top Level"));
    ZRLibraryContainer movies = ZRLibraryContainer::create(QStringLiteral("Movies"));
    movies.record().setObject(QStringLiteral("Movies"), QStringLiteral("Library Section"));
    ZRLibraryContainer comedy = ZRLibraryContainer::create(QStringLiteral("Comedy: Best"));
    ZRLibraryContainer shorts = ZRLibraryContainer::create(QStringLiteral("Shorts"));
    ZRLibraryContainer hidden = ZRLibraryContainer::create(QStringLiteral("_Private"));
    ZRLibraryContainer temporary = ZRLibraryContainer::create(QStringLiteral("Playlist"));
    // This record carries a "Top Level" value just as the library does, but it must still add a
    // folder.
    temporary.record().setObject(QStringLiteral("Temporary"), QStringLiteral("Top Level"));

    const QString base = folder->filePath(QStringLiteral("Movra"));
    const QString other = folder->filePath(QStringLiteral("Satellite"));
    const auto movie = movieAt(folder->filePath(QStringLiteral("elsewhere/clip.mov")));
    // The name holds a slash, which must not open a further folder level, and an extension, which
    // must not appear twice: "Best/Of" is cleaned and ".mov" is added once.
    movie->setDisplayName(QStringLiteral("Best/Of.mov"));

    // Ancestors run from the innermost group outwards, the reverse of the order in the path.
    const ZRArray chain { shorts.record(), comedy.record(), movies.record(), library.record() };
    const struct {
        const char* label;
        ZRArray ancestors;
        // The switches mean: give up at a group whose name begins with an underline, mark missing
        // movies with " (!)" before the extension, treat the movie as missing, and append the
        // extension.
        bool bail, reflectMissing, missing, extension;
        QString expected;
    } cases[] = {
        { "group chain", chain, true, true, false, true,
            base + QStringLiteral("/") + cleanFileName(QStringLiteral("Comedy: Best")) + QStringLiteral("/Shorts/")
                + cleanFileName(QStringLiteral("Best/Of")) + QStringLiteral(".mov") },
        { "without extension", chain, true, true, false, false,
            base + QStringLiteral("/") + cleanFileName(QStringLiteral("Comedy: Best")) + QStringLiteral("/Shorts/")
                + cleanFileName(QStringLiteral("Best/Of")) },
        { "missing, marked", ZRArray { movies.record(), library.record() }, true, true, true, true,
            base + QStringLiteral("/") + cleanFileName(QStringLiteral("Best/Of")) + QStringLiteral(" (!).mov") },
        { "missing, not marked", ZRArray { movies.record(), library.record() }, true, false, true, true,
            base + QStringLiteral("/") + cleanFileName(QStringLiteral("Best/Of")) + QStringLiteral(".mov") },
        { "temporary storage counts", ZRArray { temporary.record() }, true, false, false, true,
            base + QStringLiteral("/") + temporary.folderNameIncludingNumberOfDisplayChildren(false)
                + QStringLiteral("/") + cleanFileName(QStringLiteral("Best/Of")) + QStringLiteral(".mov") },
        { "underline gives up", ZRArray { hidden.record(), library.record() }, true, false, false, true, QString() },
        { "underline kept", ZRArray { hidden.record(), library.record() }, false, false, false, true,
            base + QStringLiteral("/_Private/") + cleanFileName(QStringLiteral("Best/Of")) + QStringLiteral(".mov") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one movie, so the flag is set in each round and not only where it is
        // true.
        movie->setMissing(c.missing, false);
        QString chosenBase;
        // The movie lies in neither base folder, so the first one is used. The last argument,
        // false, keeps the call from creating folders.
        const QString path = movie->supposedPathForLibraryAncestors(
            c.ancestors, false, c.bail, c.reflectMissing, { base, other }, &chosenBase, c.extension, false);
        EXPECT_EQ(path, c.expected);
        // The base is reported even when the underline case gives up and returns no path.
        EXPECT_EQ(chosenBase, base);
    }
    EXPECT_FALSE(QFileInfo::exists(base)); // nothing made without asking

    // The base folder that holds the movie is chosen before the first one.
    const auto inSatellite = movieAt(other + QStringLiteral("/x/a.mov"));
    QString chosenBase;
    // The movie is under the second folder, which therefore wins over the first. Its present
    // subfolder "x" plays no part in the result, since the place comes from the groups. The last
    // argument, true, makes the group folder but not the file.
    EXPECT_EQ(inSatellite->supposedPathForLibraryAncestors(ZRArray { shorts.record(), library.record() }, false, true,
                  false, { base, other }, &chosenBase, true, true),
        other + QStringLiteral("/Shorts/a.mov"));
    EXPECT_EQ(chosenBase, other);
    EXPECT_TRUE(QFileInfo(other + QStringLiteral("/Shorts")).isDir());
}

// The tests in this body build on each other: the file made first gives the group folder for the
// alias and later occupies the name "a.mov".
TEST_F(ZRMovieLocationTest, AvailablePathsRecogniseTheMovieAndItsAlias)
{
    ZRLibraryContainer group = ZRLibraryContainer::create(QStringLiteral("Group"));
    const QString base = folder->filePath(QStringLiteral("Movra"));
    const ZRArray ancestors { group.record() };
    // Returns the place for the movie and tells through the two flags why it may already be
    // occupied: by the movie itself or by an alias to it. The base folder chosen is not asked for,
    // hence the nullptr.
    const auto available
        = [&](const std::shared_ptr<ZRMovieRepresentationOriginal>& movie, bool* fileMatch, bool* aliasMatch) {
              return movie->availablePathForLibraryAncestors(
                  ancestors, false, true, false, { base }, nullptr, true, fileMatch, aliasMatch);
          };

    // Already in place.
    const QString inPlace = touch(QStringLiteral("Movra/Group/a.mov"));
    bool fileMatch = false;
    bool aliasMatch = false;
    EXPECT_EQ(available(movieAt(inPlace), &fileMatch, &aliasMatch), inPlace);
    EXPECT_TRUE(fileMatch);

    // An alias at the place points to the movie.
    const QString outside = touch(QStringLiteral("outside/b.mov"));
    // The link can be made because touch() has already created the group folder. It stands at the
    // place where the movie would be filed.
    ASSERT_TRUE(QFile::link(outside, base + QStringLiteral("/Group/b.mov")));
    // The occupied place is returned as it is, without a number, because the alias already leads
    // to this movie.
    EXPECT_EQ(available(movieAt(outside), &fileMatch, &aliasMatch), base + QStringLiteral("/Group/b.mov"));
    EXPECT_FALSE(fileMatch);
    EXPECT_TRUE(aliasMatch);

    // Another file at the place: the next free name.
    const QString third = touch(QStringLiteral("outside/a.mov"));
    EXPECT_EQ(available(movieAt(third), &fileMatch, &aliasMatch), base + QStringLiteral("/Group/a 1.mov"));
    // Both flags were set to true by earlier calls, so these checks also show that the call resets
    // them.
    EXPECT_FALSE(fileMatch);
    EXPECT_FALSE(aliasMatch);
}

TEST_F(ZRMovieLocationTest, MovedFilesAreFoundAgainThroughTheirBookmark)
{
    const QString oldPath = touch(QStringLiteral("Movra/Comedy/a.mov"), "the movie");
    // Has to be taken while the file is still at its old place, since the moves below are to be
    // undone through it.
    const QByteArray bookmark = ZRPathBookmark(oldPath);
    ASSERT_FALSE(bookmark.isEmpty());

    // Moved into another group folder.
    const QString newPath = folder->filePath(QStringLiteral("Movra/Drama/a.mov"));
    QDir().mkpath(stringByDeletingLastPathComponent(newPath));
    ASSERT_TRUE(QFile::rename(oldPath, newPath));
    EXPECT_EQ(ZRPathFromBookmark(bookmark), newPath);
    // The stored path no longer exists at this point, so the bookmark decides and the movie starts
    // out with the new path.
    const auto movie = ZRMovieRepresentationPrototype::movieRepresentationWithPath(oldPath, QString(), bookmark);
    EXPECT_EQ(movie->path(), newPath);
    EXPECT_EQ(movie->bookmark(), bookmark); // the given bookmark is kept

    // The repair updates a given movie and leaves an existing path alone.
    const auto stale = movieAt(oldPath);
    // The repaired path is both returned and set on the movie that is passed in. Where nullptr is
    // passed, as further down, only the return value matters.
    EXPECT_EQ(ZRMovieRepresentationPrototype::fixedPath(oldPath, QString(), bookmark, stale.get()), newPath);
    EXPECT_EQ(stale->path(), newPath);
    const auto current = movieAt(newPath);
    EXPECT_EQ(ZRMovieRepresentationPrototype::fixedPath(newPath, QString(), bookmark, current.get()), newPath);

    // Another file of the same name in the old place is not the bookmarked one.
    touch(QStringLiteral("Movra/Comedy/a.mov"), "another movie, longer");
    // A file now exists at the old path as well, with other content and another length. The
    // bookmark must still lead to the moved one, so a matching name and place are not enough.
    EXPECT_EQ(ZRPathFromBookmark(bookmark), newPath);

    // Once the file is gone, whatever is at the old path answers.
    QFile::remove(newPath);
    // Here the order of preference shows: the bookmarked file first, and the file at the
    // remembered path only when the former cannot be found.
    EXPECT_EQ(ZRPathFromBookmark(bookmark), oldPath);
    // The repair by bookmark can be turned off.
    defaults().setBool(true, QStringLiteral("Ignore Bookmarks When Fixing Paths"));
    const QString gone = folder->filePath(QStringLiteral("Movra/Horror/b.mov"));
    const QString b = touch(QStringLiteral("Movra/Horror/b.mov"));
    const QByteArray bBookmark = ZRPathBookmark(b);
    ASSERT_TRUE(QFile::rename(b, folder->filePath(QStringLiteral("Movra/Drama/b.mov"))));
    // The file was only moved to "Drama" and its bookmark is valid, but with the setting on the
    // bookmark is not used and nothing is found.
    EXPECT_TRUE(ZRMovieRepresentationPrototype::fixedPath(gone, QString(), bBookmark, nullptr).isNull());
    // Data in a foreign format yields a null path.
    EXPECT_TRUE(ZRPathFromBookmark(QByteArray("bplist00 of another system")).isNull());
}

// Both mount points are plain folders. Renaming the folder and listing the same device at the new
// place imitates a disk that comes back under another name.
TEST_F(ZRMovieLocationTest, BookmarksFollowAVolumeMountedElsewhere)
{
    const QString first = folder->filePath(QStringLiteral("Disk"));
    const QString second = folder->filePath(QStringLiteral("Disk 1"));
    setMounts({ { QStringLiteral("/dev/sdz1"), first } });
    const QString oldPath = touch(QStringLiteral("Disk/Films/a.mov"));
    // The bookmark must be made while the first table is in force, so that it is tied to the mount
    // at "Disk".
    const QByteArray bookmark = ZRPathBookmark(oldPath);
    ASSERT_TRUE(QDir().rename(first, second));
    setMounts({ { QStringLiteral("/dev/sdz1"), second } });
    // The part below the mount point, "/Films/a.mov", is kept and joined to the new mount point of
    // the same device. The blank in "Disk 1" also takes the escaped form through the table.
    EXPECT_EQ(ZRPathFromBookmark(bookmark), second + QStringLiteral("/Films/a.mov"));
}

TEST_F(ZRMovieLocationTest, PathsThatCannotBeRepairedStillMakeAnOriginal)
{
    const QString missing = folder->filePath(QStringLiteral("gone/a.mov"));
    // With no file, no bookmark and no relative path there is nothing to repair from, and the
    // result is null.
    EXPECT_TRUE(ZRMovieRepresentationPrototype::fixedPath(missing, QString(), QByteArray(), nullptr).isNull());
    const auto movie = ZRMovieRepresentationPrototype::movieRepresentationWithPath(missing);
    ASSERT_TRUE(movie);
    // A failed repair must not lose the item: the movie keeps the path it was stored with.
    EXPECT_EQ(movie->path(), missing);
    EXPECT_TRUE(ZRMovieRepresentationPrototype::fixedPath(QString(), QString(), QByteArray(), nullptr).isNull());
}

TEST_F(ZRMovieLocationTest, RepairFindsTheSamePlaceUnderAnotherLibraryFolderByWholeComponents)
{
    const QString library = folder->filePath(QStringLiteral("Movra"));
    const QString satellite = folder->filePath(QStringLiteral("Sat"));
    QDir().mkpath(library);
    defaults().setObject(library, QStringLiteral("Library Path"));
    defaults().setObject(ZRDictionary { { "Sat", satellite } }, QStringLiteral("Secondary Library Paths"));
    // The only copy lies in the satellite, so a hit in the main library folder is impossible.
    const QString moved = touch(QStringLiteral("Sat/Comedy/a.mov"));
    // A decoy for the last case. Cutting ".../Movra" off ".../Movra Old/a.mov" by characters would
    // leave " Old/a.mov", and joined to ".../Sat" that names this existing file.
    touch(QStringLiteral("Sat Old/a.mov"));

    const struct {
        const char* label;
        QString path, relativePath, expected;
    } cases[] = {
        { "relative path found in the stored path", library + QStringLiteral("/Comedy/a.mov"), QString(), moved },
        { "relative path given", folder->filePath(QStringLiteral("old disk/x/a.mov")), QStringLiteral("/Comedy/a.mov"),
            moved },
        // "Movra Old" is not inside "Movra": no relative path, so no repair.
        { "folder name only a prefix of a component", folder->filePath(QStringLiteral("Movra Old/a.mov")), QString(),
            QString() },
    };
    // In the first case "/Comedy/a.mov" is what remains below the library folder, and it is tried
    // under the satellite. In the second the stored path is in no library folder, so the given
    // relative path is needed.
    for (const auto& c : cases)
        EXPECT_EQ(ZRMovieRepresentationPrototype::fixedPath(c.path, c.relativePath, QByteArray(), nullptr), c.expected)
            << c.label;
}

TEST_F(ZRMovieLocationTest, RepairWithTheSimplifiedCacheOfExternalVolumes)
{
    defaults().setBool(true, QStringLiteral("Use Simplified Cache For External Volume File Checks"));
    const QString library = folder->filePath(QStringLiteral("Movra"));
    defaults().setObject(library, QStringLiteral("Library Path"));
    const QString mounted = folder->filePath(QStringLiteral("Disk"));
    QDir().mkpath(mounted);
    setMounts({ { QStringLiteral("/dev/sdz1"), mounted } });
    // Volumes are remembered from earlier checks, so the cache has to be emptied after the mounts
    // have changed and before the first path is asked for.
    clearSimplifiedExternalVolumesCache();

    // A file on a mounted volume counts as there, even when it was deleted.
    const QString deleted = mounted + QStringLiteral("/Films/gone.mov");
    // Neither the file nor its "Films" folder was ever made; the mounted volume alone lets the
    // path pass unchanged.
    EXPECT_EQ(ZRMovieRepresentationPrototype::fixedPath(deleted, QString(), QByteArray(), nullptr), deleted);

    // A volume that is not mounted: nothing is there, its bookmark is not asked, and
    // the same place under a library folder is not looked for either.
    const QString unmounted = QStringLiteral("/mnt/MovraTestGone/Movra/Comedy/a.mov");
    // This copy makes the null result below meaningful: a file at the same place under the library
    // folder exists and is still not used.
    touch(QStringLiteral("Movra/Comedy/a.mov"));
    EXPECT_FALSE(fileExistsAtPath(unmounted, true));
    EXPECT_TRUE(ZRMovieRepresentationPrototype::fixedPath(unmounted, QString(), QByteArray(), nullptr).isNull());
    // With the stored relative path, the library folder's copy is found.
    EXPECT_EQ(
        ZRMovieRepresentationPrototype::fixedPath(unmounted, QStringLiteral("/Comedy/a.mov"), QByteArray(), nullptr),
        library + QStringLiteral("/Comedy/a.mov"));
    // The cache outlives the test and would carry the simulated volumes into later ones.
    clearSimplifiedExternalVolumesCache();
}

// An application is started only through an installed desktop entry. The test installs a small
// script as a player that writes down its arguments, so the record file shows whether something
// ran and what it was given.
TEST_F(ZRMovieLocationTest, MoviesOpenOnlyWithInstalledApplications)
{
    const QString record = folder->filePath(QStringLiteral("arguments.txt"));
    // Each argument is written on a line of its own, which makes a path split into several
    // arguments visible in the record.
    const QString script = touch(QStringLiteral("bin/player"),
        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record.toUtf8() + "'\n");
    // touch() writes a plain file; without the execute permission the script could not be started
    // from the entry.
    QFile(script).setPermissions(QFile(script).permissions() | QFile::ExeOwner);
    const QString entry = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation)
        + QStringLiteral("/movra-test-player.desktop");
    QDir().mkpath(stringByDeletingLastPathComponent(entry));
    QFile entryFile(entry);
    ASSERT_TRUE(entryFile.open(QIODevice::WriteOnly));
    entryFile.write("[Desktop Entry]\nType=Application\nName=Player\nExec=" + script.toUtf8() + " %f\n");
    // The entry has to be complete on disk before it is read, and this QFile stays in scope until
    // the end of the test.
    entryFile.close();
    // Executable like the player but named by no desktop entry. Were it started, it would create
    // the record file.
    const QString stray = touch(QStringLiteral("stray"), "#!/bin/sh\ntouch '" + record.toUtf8() + "'\n");
    QFile(stray).setPermissions(QFile(stray).permissions() | QFile::ExeOwner);

    // The file name contains blanks and characters with a meaning to a shell. It has to reach the
    // player unchanged as a single argument.
    const auto movie = movieAt(touch(QStringLiteral("a; rm -rf $(x).mov")));
    EXPECT_FALSE(movie->openWithApplication(stray)); // no installed entry runs it
    EXPECT_FALSE(movie->openWithApplication(QStringLiteral("/Applications/Player.app")));
    EXPECT_FALSE(movie->openWithApplication(QString()));
    EXPECT_FALSE(QFile::exists(record));
    // The application is given here by the path of its desktop entry, and the call goes through
    // the proxy.
    ASSERT_TRUE(movie->proxy()->openWithApplication(entry));
    // The player runs as a separate process, so the test waits for it, at most 200 times 10 ms or
    // about two seconds. The size is checked because the shell creates the record file empty
    // before the first line is written.
    for (int i = 0; i < 200 && QFileInfo(record).size() == 0; ++i)
        QThread::msleep(10);
    QFile arguments(record);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    // Exactly one line is expected: "%f" stands for one file and the path was not split.
    EXPECT_EQ(QString::fromUtf8(arguments.readAll()), movie->path() + QStringLiteral("\n"));
}
