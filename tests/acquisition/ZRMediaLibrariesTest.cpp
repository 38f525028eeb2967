// The other media libraries read from real files under the test home: iTunes,
// iPhoto and Aperture XML property lists written by Python's plistlib (the domains
// by our own codec), a Photos-like SQLite database made by Python's sqlite3, and
// the movies the reader makes of them.

#include "acquisition/ZRILifeMediaLibrary.h"
#include "acquisition/medialibraries/ZRMediaLibraryEntries.h"
#include "app/ZRAppTestFixture.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRUtilities.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "support/ZRLogCapture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {
using Movie = std::shared_ptr<ZRMovieRepresentationPrototype>;

// The reader is one shared object, so what it has read outlives a test. SetUp and TearDown both
// reset it, and tests that read twice rely on it remembering the first read.
ZRILifeMediaLibrary& reader() { return ZRILifeMediaLibrary::sharedInstance(); }

// Runs a Python program with the arguments; true when it succeeded.
bool runPython(const QString& program, const QStringList& arguments = {})
{
    // With -c, Python puts "-c" itself into sys.argv[0], so the first entry of arguments is
    // sys.argv[1] in the programs below.
    QProcess python;
    python.start(QStringLiteral("python3"), QStringList { QStringLiteral("-c"), program } + arguments);
    // waitForFinished answers false when python3 could not start or ran longer than 30 seconds,
    // and the exit code counts only after a finish. A failure is reported here without ending the
    // test, so callers may ignore the answer.
    const bool finished = python.waitForFinished(30000);
    EXPECT_TRUE(finished && python.exitCode() == 0) << python.readAllStandardError().toStdString();
    return finished && python.exitCode() == 0;
}

// Writes the Python literal (a dict) as an XML property list with plistlib.
void writePlist(const QString& path, const QString& pythonLiteral)
{
    // Python's open creates the file but not its folders.
    QDir().mkpath(stringByDeletingLastPathComponent(path));
    // The literal is pasted into the program as code, so it must use Python's spelling (True,
    // single quotes) and may refer to home. The path travels as an argument instead and needs no
    // quoting.
    runPython(QStringLiteral("import plistlib, sys, os\nhome = os.environ['HOME']\n"
                             "with open(sys.argv[1], 'wb') as f: plistlib.dump(%1, f)")
                  .arg(pythonLiteral),
        { path });
}

// Sets the access and modification times alike. The fixed format with three decimals matters:
// 1.7e9 + 60 is passed as "1700000060.000", while the default six significant digits would give
// "1.7e+09" and lose the 60 seconds between two writes.
void setModificationTime(const QString& path, double secondsSince1970)
{
    runPython(QStringLiteral("import os, sys\nos.utime(sys.argv[1], (float(sys.argv[2]), float(sys.argv[2])))"),
        { path, QString::number(secondsSince1970, 'f', 3) });
}

// Another application's settings as a user copied them beside ours.
void writeDomain(const QString& domain, const ZRDictionary& values)
{
    // The assertion leaves this helper, not the test that called it. It needs a function returning
    // void, so the helper cannot answer a value.
    ASSERT_TRUE(ZRPropertyList::writeFile(values, ZRUserDefaults::pathForDomain(domain), ZRPropertyList::Format::XML));
}

// The iTunes and iPhoto tests write below these folders without a bookmark and expect the reader
// to find the files there, so both sides must agree on Qt's locations.
QString userFolder(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

// Keeps the order of the array, which the iPhoto test uses to check the sorting. The elements must
// be movies, since the cast result is used without a null check.
QStringList idsOf(const ZRArray& movies)
{
    QStringList ids;
    for (const ZRValue& value : movies)
        ids.append(value.objectAs<ZRMovieRepresentationPrototype>()->uniqueLibraryID());
    return ids;
}

// Answers the first movie with the ID, or null when there is none. The returned pointer is the
// array's own object, so tests can compare two reads for identity and not just for equal IDs.
Movie movieWithID(const ZRArray& movies, const QString& id)
{
    for (const ZRValue& value : movies) {
        const Movie movie = value.objectAs<ZRMovieRepresentationPrototype>();
        if (movie->uniqueLibraryID() == id)
            return movie;
    }
    return nullptr;
}

// Lower-case hex of the UTF-8 bytes, 40 characters. The tests build the expected IDs with it for
// entries that carry no ID of their own.
QString sha1(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Gives a test a reader without earlier results, no settings of the four Apple applications, a
// temporary folder, and a library holding a single movie, shared. The media files the tests list
// may name that movie's path too, which is how they check that it is left out.
class ZRMediaLibrariesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        // Several tests take a path or an error out of the log, so debug logging is switched on
        // after the settings were reset.
        appDefaults().setBool(true, QStringLiteral("ZRDebugLog"));
        // These domains are files apart from our own settings. One left by an earlier test would
        // send the reader to a library folder that test had made.
        for (const QString domain : { "com.apple.iTunes", "com.apple.iPhoto", "com.apple.Aperture", "com.apple.Photos" })
            QFile::remove(ZRUserDefaults::pathForDomain(domain));
        // The home is the program's: the files of earlier tests go.
        QDir(iTunesFolder()).removeRecursively();
        QDir(userFolder(QStandardPaths::PicturesLocation) + QStringLiteral("/iPhoto Library")).removeRecursively();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        // One movie of the library whose file iTunes lists too.
        shared = makeMovie(folder->path(), QStringLiteral("Shared"));
        controller.setLibrary(ZRArray { makeStorage(QStringLiteral("Library"), ZRArray { ZRValue(shared) }) });
        // The library must know the path of shared before a test reads media files, because
        // entries with a path of the library are expected to be left out.
        controller.updateLibraryAndInvalidateDependencies(true, false, false);
        // The refresh looked for the files: each test writes its own first.
        reader().resetForTesting();
    }
    void TearDown() override
    {
        // Removing a crawler changes the queue, so the loop runs over a copy.
        for (const ZRValue& movie : controller.crawlerQueue().copy())
            controller.removeCrawler(movie);
        // Empties the library that SetUp filled, since the controller lives on after the fixture.
        // The reader is reset last, because updating the library can make it look for files again.
        controller.setLibrary(ZRArray());
        controller.updateLibraryAndInvalidateDependencies(true, false, false);
        reader().resetForTesting();
    }

    // The content is just the text "movie". That is enough here, because the tests look at paths,
    // IDs and object identity and do not play anything.
    QString file(const QString& name)
    {
        const QString path = folder->filePath(name);
        writeFile(path, "movie");
        return path;
    }

    QString iTunesFolder() const { return userFolder(QStandardPaths::MusicLocation) + QStringLiteral("/iTunes"); }

    // The iTunes library of the Done-when list; answers the location without an ID.
    QString writeITunesLibrary(const QString& path, const QString& extraTracks = QString())
    {
        // toEncoded writes the space of the name as "%20", so this location is a valid URL, unlike
        // that of track 5 with its raw space. The same encoded text is returned, because the
        // expected ID is the hash of exactly this string.
        const QString noID = QString::fromUtf8(QUrl::fromLocalFile(file(QStringLiteral("No ID.m4v"))).toEncoded());
        // The arguments go in with one arg call, which replaces the markers in a single pass. The
        // "%20" inside the fourth argument is therefore not taken for a marker, as it could be
        // with chained calls. The extra tracks follow a comma; Python accepts a trailing comma in
        // a dict, so they may be empty.
        writePlist(path, QStringLiteral(R"({'Tracks': {
            '1': {'Persistent ID': 'AAA', 'Has Video': True, 'Name': 'Video',
                  'Location': 'file://localhost%1'},
            '2': {'Persistent ID': 'AUD', 'Name': 'Song', 'Location': 'file://%2'},
            '3': {'Persistent ID': 'BBB', 'Video Width': 1, 'Location': 'file://%3'},
            '4': {'Has Video': True, 'Location': '%4'},
            '5': {'Persistent ID': 'BAD', 'Has Video': True, 'Location': 'file:///has space.m4v'},
            '6': {'Persistent ID': 'SHR', 'Has Video': True, 'Location': 'file://%5'},
            '7': {'Persistent ID': 'WEB', 'Has Video': True, 'Location': 'http://127.0.0.1:9/clip.m4v'},
            '8': {'Persistent ID': 'NOL', 'Has Video': True},
            %6 }})")
                .arg(QUrl::fromLocalFile(file(QStringLiteral("Video.m4v"))).path(),
                    QUrl::fromLocalFile(file(QStringLiteral("Song.m4a"))).path(),
                    QUrl::fromLocalFile(file(QStringLiteral("Wide.m4v"))).path(), noID, shared->path(), extraTracks));
        return noID;
    }

    // The fixture holds just a reference, so whatever a test puts into the library or the crawler
    // queue stays in the controller until TearDown takes it out.
    ZRMainController& controller = controllerWithMainWindow();
    std::unique_ptr<QTemporaryDir> folder;
    // Kept as a member so that tests can write its path into a media file and compare against it.
    std::shared_ptr<ZRMovieRepresentationOriginal> shared;
};
} // namespace

// --- iTunes ---

TEST_F(ZRMediaLibrariesTest, ITunesVideosBecomeMoviesWithStableIDs)
{
    const QString noIDLocation = writeITunesLibrary(iTunesFolder() + QStringLiteral("/iTunes Music Library.xml"));
    ZRLogCapture log;
    const ZRArray movies = reader().iTunesMovieRepresentationsFromPool(ZRArray());

    // A track without a persistent ID gets the SHA-1 of its Location as written in the file, still
    // encoded, and not of the decoded path.
    const QString noID = QStringLiteral("iTunesTrack-") + sha1(noIDLocation);
    // Of the eight tracks four become movies. AUD has no sign of video, BAD has a space in its
    // URL, SHR is the file of the library's own movie and NOL has no location. BBB counts through
    // its Video Width of 1 alone. The sets are compared, so the order of the tracks is left open.
    const QStringList ids = idsOf(movies);
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()),
        (QSet<QString> { "iTunesTrack-AAA", "iTunesTrack-BBB", noID, "iTunesTrack-WEB" }));
    // "file://localhost/" is a local path.
    EXPECT_EQ(movieWithID(movies, "iTunesTrack-AAA")->path(), folder->filePath("Video.m4v"));
    // The movie leads back to the entry it was made from, here to its Name.
    EXPECT_EQ(movieWithID(movies, "iTunesTrack-AAA")->iTunesItem().stringForKey("Name"), "Video");
    // A remote track is not downloaded.
    const Movie web = movieWithID(movies, "iTunesTrack-WEB");
    EXPECT_EQ(web->URL().scheme(), "http");
    EXPECT_FALSE(web->isDownloading());
    // contains wants a whole line equal to this text, while the filter below accepts a line that
    // holds its text anywhere. The single line it finds belongs to NOL.
    EXPECT_TRUE(log.lines.contains("malformed iTunes video URL: <file:///has space.m4v>")) << log.lines.join("\n").toStdString();
    EXPECT_TRUE(log.lines.filter("missing iTunes video location:").size() == 1) << log.lines.join("\n").toStdString();
    // New movies are queued for the crawler.
    EXPECT_TRUE(idsOf(controller.crawlerQueue()).contains("iTunesTrack-AAA"));

    // A read without a change of the file answers the same objects.
    const ZRArray again = reader().iTunesMovieRepresentationsFromPool(movies);
    // The loop by itself would pass on an empty answer, so the counts are compared first.
    ASSERT_EQ(again.count(), movies.count());
    for (const ZRValue& value : again)
        EXPECT_EQ(value.toObject(), movieWithID(movies, value.objectAs<ZRMovieRepresentationPrototype>()->uniqueLibraryID()));
}

TEST_F(ZRMediaLibrariesTest, ATrackWithoutPersistentIDStaysTheSameMovieAcrossAFileChange)
{
    // The library is written under the other file name this time; the default folder is searched
    // for both.
    const QString path = iTunesFolder() + QStringLiteral("/iTunes Library.xml");
    const QString noIDLocation = writeITunesLibrary(path);
    // Fixed times 60 seconds apart make the second write look newer however fast the test runs.
    setModificationTime(path, 1.7e9);
    bool changed = false;
    // The first read after a reset counts as a change. Asking again without touching the file must
    // then answer false, and the flag is written on both calls, so the old value does not linger.
    reader().iTunesItemsAfterChange(&changed);
    EXPECT_TRUE(changed);
    const ZRArray first = reader().iTunesMovieRepresentationsFromPool(ZRArray());
    reader().iTunesItemsAfterChange(&changed);
    EXPECT_FALSE(changed);

    // Writes the same eight tracks and a ninth. The files have the same names in the same folder,
    // so the track without an ID keeps its location and with it its hash.
    writeITunesLibrary(path, QStringLiteral("'9': {'Persistent ID': 'NEW', 'Has Video': True, 'Location': 'file://%1'}")
                                 .arg(file(QStringLiteral("New.m4v"))));
    setModificationTime(path, 1.7e9 + 60);
    reader().iTunesItemsAfterChange(&changed);
    EXPECT_TRUE(changed);
    // The first answer is handed in as the pool. Movies whose ID is found there are taken over
    // instead of being made anew, which is what keeps the object the same after the file was read
    // again.
    const ZRArray second = reader().iTunesMovieRepresentationsFromPool(first);
    const QString noID = QStringLiteral("iTunesTrack-") + sha1(noIDLocation);
    // Without this check two null pointers would compare equal in the next line.
    ASSERT_TRUE(movieWithID(second, noID));
    EXPECT_EQ(movieWithID(second, noID), movieWithID(first, noID));
    EXPECT_TRUE(movieWithID(second, "iTunesTrack-NEW"));
}

TEST_F(ZRMediaLibrariesTest, TheITunesBookmarkPicksTheNewerFileAndOnATieTheMusicLibrary)
{
    // This lies outside the default iTunes folder, so the bookmark is the one way to it.
    const QString libraryFolder = folder->filePath("Elsewhere");
    const QString musicLibrary = libraryFolder + QStringLiteral("/iTunes Music Library.xml");
    const QString library = libraryFolder + QStringLiteral("/iTunes Library.xml");
    writePlist(musicLibrary, "{'Tracks': {}}");
    writePlist(library, "{'Tracks': {}}");
    // The bookmark names "iTunes Library.xml" and stays so through the cases. The second and third
    // expect the other file, so the lookup has to weigh the bookmarked file against its neighbour
    // in the same folder.
    writeDomain("com.apple.iTunes", ZRDictionary { { "Database Location", ZRPathBookmark(library) } });

    struct Case {
        double musicLibraryTime;
        double libraryTime;
        QString expected;
    };
    // With 1.6e9 against 1.7e9 the bookmarked library is newer and wins; the other way round the
    // music library wins; at 1.7e9 for both the music library is taken.
    for (const Case& c : { Case { 1.6e9, 1.7e9, library }, Case { 1.7e9, 1.6e9, musicLibrary },
             Case { 1.7e9, 1.7e9, musicLibrary } }) {
        setModificationTime(musicLibrary, c.musicLibraryTime);
        setModificationTime(library, c.libraryTime);
        EXPECT_EQ(ZRILifeMediaLibrary::iTunesDictionaryPathViaBookmark(), c.expected);
    }

    // Another system's bookmark resolves to nothing: the fallback paths follow.
    writeDomain("com.apple.iTunes", ZRDictionary { { "Database Location", QByteArray("book\0\0\0\0mark", 12) } });
    // The capture starts after the three cases, so the count of one covers the single lookup
    // below.
    ZRLogCapture log;
    EXPECT_TRUE(ZRILifeMediaLibrary::iTunesDictionaryPathViaBookmark().isEmpty());
    EXPECT_EQ(log.lines.filter("void iTunes library bookmark:").size(), 1) << log.lines.join("\n").toStdString();
    // The content "x" is no property list. Finding the path does not depend on parsing the file.
    writeFile(iTunesFolder() + QStringLiteral("/iTunes Library.xml"), "x");
    EXPECT_EQ(ZRILifeMediaLibrary::iTunesDictionaryPath(), iTunesFolder() + QStringLiteral("/iTunes Library.xml"));
}

// --- iPhoto and Aperture ---

TEST_F(ZRMediaLibrariesTest, IPhotoGivesItsMoviesInDateOrderWithKeywordsAsTags)
{
    file("Later.mov");
    file("Earlier.mov");
    const QString album = userFolder(QStandardPaths::PicturesLocation) + QStringLiteral("/iPhoto Library/AlbumData.xml");
    // The later movie comes first in the file, with 500 against 200, so the expected order shows
    // that the dates decide. The keywords are numbers to be looked up in the list of keywords;
    // they stand as '2', '1', yet the tag reads "Beach; Family".
    writePlist(album, QStringLiteral(R"({
        'List of Keywords': {'1': 'Beach', '2': 'Family'},
        'Master Image List': {
            '10': {'MediaType': 'Movie', 'GUID': 'LATE', 'ImagePath': '%1', 'DateAsTimerInterval': 500.0,
                   'Keywords': ['2', '1']},
            '11': {'MediaType': 'Image', 'GUID': 'PIC', 'ImagePath': '%2', 'DateAsTimerInterval': 100.0},
            '12': {'MediaType': 'Movie', 'GUID': 'EARLY', 'ImagePath': '%3', 'DateAsTimerInterval': 200.0}}})")
                         .arg(folder->filePath("Later.mov"), folder->filePath("Picture.jpg"),
                             stringByAbbreviatingWithTildeInPath(folder->filePath("Earlier.mov"))));
    // iPhoto gives way to a Photos library with movies, so the test stops at once should the
    // reader have found one.
    ASSERT_FALSE(reader().usesPhotos());

    const ZRArray movies = reader().iPhotoMovieRepresentationsFromPool(ZRArray());
    EXPECT_EQ(idsOf(movies), (QStringList { "iPhotoImage-EARLY", "iPhotoImage-LATE" }));
    // "~" of an image path is the home folder.
    EXPECT_EQ(movieWithID(movies, "iPhotoImage-EARLY")->path(), folder->filePath("Earlier.mov"));
    EXPECT_EQ(movieWithID(movies, "iPhotoImage-LATE")->iPhotoTags().dictionaryForKey("tags").stringForKey("Value"),
        "Beach; Family");
    // With the first answer as the pool, the same object comes back.
    EXPECT_EQ(reader().iPhotoMovieRepresentationsFromPool(movies).objectAtIndex(0).toObject(),
        movies.objectAtIndex(0).toObject());
}

TEST_F(ZRMediaLibrariesTest, ApertureIsReadFromACopiedDomainAndKeepsItsObjectsAfterItsEntriesShrink)
{
    file("Clip.mov");
    const QString libraryFolder = folder->filePath("Aperture Library.aplibrary");
    // The entries carry no GUID, so the ID is formed from the key in the image list: K1 becomes
    // "ApertureImage-K1".
    writePlist(libraryFolder + QStringLiteral("/ApertureData.xml"), QStringLiteral(R"({'Master Image List': {
            'K1': {'MediaType': 'Movie', 'ImagePath': '%1'},
            'K2': {'MediaType': 'Image', 'ImagePath': '%2'},
            'K3': {'MediaType': 'Movie', 'ImagePath': '%3'}}})")
                                                            .arg(folder->filePath("Clip.mov"),
                                                                folder->filePath("Photo.jpg"), shared->path()));
    // Unlike iTunes and Photos, this setting holds the folder as a plain path, and
    // ApertureData.xml is looked for inside it.
    writeDomain("com.apple.Aperture", ZRDictionary { { "LibraryPath", libraryFolder } });

    const ZRArray movies = reader().apertureMovieRepresentationsFromPool(ZRArray());
    // K3 is the library's own movie: left out, but its entry is kept.
    EXPECT_EQ(idsOf(movies), QStringList { "ApertureImage-K1" });
    // Null may be passed when the caller does not want to know about a change. The image K2 is
    // gone from the entries, which were cut down to the movies.
    EXPECT_EQ(reader().apertureItemsAfterChange(nullptr).allKeys(), (QStringList { "K1", "K3" }));
    const ZRArray again = reader().apertureMovieRepresentationsFromPool(movies);
    ASSERT_EQ(again.count(), 1);
    EXPECT_EQ(again.objectAtIndex(0).toObject(), movies.objectAtIndex(0).toObject());
    // The movie still finds its entry after the entries were cut down and read a second time.
    EXPECT_FALSE(movies.objectAtIndex(0).objectAs<ZRMovieRepresentationPrototype>()->apertureItem().isNil());
}

TEST_F(ZRMediaLibrariesTest, MoviesOfTheLibraryOrTheBlacklistAreLeftOut)
{
    // An empty path is no reason to leave an entry out.
    EXPECT_FALSE(controller.ignoreILifeMediaAtPath(QString()));
    EXPECT_TRUE(controller.ignoreILifeMediaAtPath(shared->path()));
    const QString other = file("Other.mov");
    EXPECT_FALSE(controller.ignoreILifeMediaAtPath(other));
    // The blacklist is a list of full paths in our settings, and a new entry counts without
    // updating the library.
    appDefaults().setObject(ZRArray { other }, QStringLiteral("Blacklist"));
    EXPECT_TRUE(controller.ignoreILifeMediaAtPath(other));
}

// --- Photos ---

namespace {
// A Photos-like database written by Python's sqlite3.
void writePhotosDatabase(const QString& path)
{
    // SQLite creates the database file but not its folders. The path must be new, since creating
    // the table fails where it exists already.
    QDir().mkpath(stringByDeletingLastPathComponent(path));
    // The three rows try the duration: 0.4 seconds and no duration at all are left out by the
    // reader, 12.5 seconds stays. Python's sqlite3 opens a transaction for the inserts, so without
    // the commit the rows would be gone when the program ends.
    runPython(QStringLiteral("import sqlite3, sys\ndb = sqlite3.connect(sys.argv[1])\n"
                             "db.execute('create table RKMaster (duration real, uuid text, imagePath text)')\n"
                             "db.executemany('insert into RKMaster values (?, ?, ?)', [(0.4, 'SHORT', 'a/Short.mov'),"
                             " (12.5, 'LONG', 'b/Long.mov'), (None, 'NONE', 'c/None.mov')])\n"
                             "db.commit()"),
        { path });
}

// Lists the folders of private copies in the shared temporary folder. The pattern needs the "-"
// after the name, so a file called "com.orbitfold.Movra.PhotosFallback.db" is not among them.
QStringList fallbackFolders()
{
    return QDir(QDir::tempPath()).entryList({ "com.orbitfold.Movra.PhotosFallback-*" }, QDir::AllEntries | QDir::Hidden);
}

// The database path the reader logged as the one it read.
QString accessedDatabase(const QStringList& lines)
{
    // The prefix may stand anywhere in a line, and the first line with it wins. The path is taken
    // up to the next space; without such a line the answer is empty.
    const QString prefix = QStringLiteral("[ZRILifeMediaLibrary] accessing Photos database: ");
    for (const QString& line : lines)
        if (const qsizetype at = line.indexOf(prefix); at >= 0)
            return line.mid(at + prefix.size()).section(QLatin1Char(' '), 0, 0);
    return {};
}
} // namespace

TEST_F(ZRMediaLibrariesTest, PhotosIsReadFromAPrivateCopyThatIsGoneAfterwards)
{
    const QString database = folder->filePath("Photos Library.photoslibrary/database/photos.db");
    writePhotosDatabase(database);
    // A file another user planted at a fixed name in the shared folder.
    const QString planted = QDir::tempPath() + QStringLiteral("/com.orbitfold.Movra.PhotosFallback.db");
    writeFile(planted, "planted");
    // Compared with the list after the read, so folders that were there before do not disturb the
    // check.
    const QStringList before = fallbackFolders();

    ZRLogCapture log;
    const ZRArray items = ZRILifeMediaLibrary::photosItemsFromApertureDatabaseAtPath(database, "/Masters");
    // LONG is the one row that passes the duration check. Its relative imagePath "b/Long.mov" is
    // put below the given "/Masters".
    ASSERT_EQ(items.count(), 1);
    EXPECT_EQ(items.objectAtIndex(0).toDictionary(),
        (ZRDictionary { { "Path", "/Masters/b/Long.mov" }, { "UUID", "LONG" } }));
    // The log is the way to learn which file was opened, because the copy is deleted before the
    // call returns.
    const QString read = accessedDatabase(log.lines);
    EXPECT_FALSE(read.isEmpty()) << log.lines.join("\n").toStdString();
    EXPECT_NE(read, database);
    EXPECT_FALSE(QFileInfo::exists(read));
    EXPECT_EQ(fallbackFolders(), before);
    EXPECT_EQ(readFile(planted), "planted");
    // This file lies in the shared temporary folder and not in the test's own, so the test has to
    // remove it itself.
    QFile::remove(planted);
}

TEST_F(ZRMediaLibrariesTest, DirectPhotosAccessReadsTheCopyWhileTheDatabaseIsLocked)
{
    const QString database = folder->filePath("Photos.db");
    writePhotosDatabase(database);
    // With this setting the reader opens the database itself first and turns to a copy when that
    // fails.
    appDefaults().setBool(true, QStringLiteral("Direct Photos Database Access"));
    {
        // Each part has its own capture, because accessedDatabase answers the first matching line
        // and would otherwise find the one of the earlier part.
        ZRLogCapture log;
        EXPECT_EQ(ZRILifeMediaLibrary::photosItemsFromApertureDatabaseAtPath(database, QString()).count(), 1);
        EXPECT_EQ(accessedDatabase(log.lines), database);
    }

    // Another connection writes: it holds the exclusive lock.
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(database).constData(), &writer), SQLITE_OK);
    // The exclusive lock keeps other SQLite connections from reading, but the bytes of the file
    // can still be copied. Nothing has been written yet, so the copy is complete.
    ASSERT_EQ(sqlite3_exec(writer, "begin exclusive;", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        ZRLogCapture log;
        const ZRArray items = ZRILifeMediaLibrary::photosItemsFromApertureDatabaseAtPath(database, QString());
        ASSERT_EQ(items.count(), 1);
        // With an empty masters folder the path stays relative, without a slash in front.
        EXPECT_EQ(items.objectAtIndex(0).toDictionary().stringForKey("Path"), "b/Long.mov");
        const QString read = accessedDatabase(log.lines);
        EXPECT_NE(read, database) << log.lines.join("\n").toStdString();
        EXPECT_FALSE(QFileInfo::exists(read));
    }
    // Ends the transaction and releases the lock before the connection is closed.
    sqlite3_exec(writer, "rollback;", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
}

TEST_F(ZRMediaLibrariesTest, APhotosLibraryWithMoviesReplacesIPhoto)
{
    const QString library = folder->filePath("Photos Library.photoslibrary");
    writePhotosDatabase(library + QStringLiteral("/database/photos.db"));
    // The file stands where the database says, with "b/Long.mov" below the library's Masters
    // folder.
    writeFile(library + QStringLiteral("/Masters/b/Long.mov"), "movie");
    writeDomain("com.apple.Photos", ZRDictionary { { "IPXDefaultLibraryURLBookmark", ZRPathBookmark(library) } });

    EXPECT_TRUE(reader().usesPhotos());
    const ZRArray movies = reader().photosMovieRepresentationsFromPool(ZRArray());
    // Stops here on a wrong answer, because the next line uses the movie without a null check.
    ASSERT_EQ(idsOf(movies), QStringList { "Photos-LONG" });
    EXPECT_EQ(movieWithID(movies, "Photos-LONG")->path(), library + QStringLiteral("/Masters/b/Long.mov"));
    EXPECT_EQ(reader().photosMovieRepresentationsFromPool(movies).objectAtIndex(0).toObject(),
        movies.objectAtIndex(0).toObject());
}

// These functions work on their arguments alone, so the test needs no fixture.
TEST(ZRMediaLibraryEntriesTest, LocationsAndIDs)
{
    EXPECT_EQ(ZRMediaLibraryEntries::urlFromLocation("file://localhost/Users/a%20b.m4v").toLocalFile(), "/Users/a b.m4v");
    EXPECT_EQ(ZRMediaLibraryEntries::urlFromLocation("file:///x.m4v").toLocalFile(), "/x.m4v");
    EXPECT_FALSE(ZRMediaLibraryEntries::urlFromLocation("no url").isValid());
    // Without a GUID the ID is the hash of the image path as written. The "~" is not expanded
    // first, so the ID does not depend on where the home folder is.
    EXPECT_EQ(ZRMediaLibraryEntries::iPhotoImageID(ZRDictionary { { "ImagePath", "~/a.mov" } }),
        QStringLiteral("iPhotoImage-") + sha1("~/a.mov"));
    // A width alone marks a video, but it has to be above zero.
    EXPECT_TRUE(ZRMediaLibraryEntries::isITunesVideo(ZRDictionary { { "Video Width", 1 } }));
    EXPECT_FALSE(ZRMediaLibraryEntries::isITunesVideo(ZRDictionary { { "Video Width", 0 } }));
}
