/*
 * Checks that representations of one URL share a single ZRMovie through a pool counting holders,
 * and that opening a movie applies its recorded settings. A test makes a representation with
 * movieAt, asks it for movie(), which opens the file or joins the pooled movie, and reads the
 * count through holders(). The pool and the user defaults are shared by the whole process, so
 * SetUp resets the defaults and TearDown demands an empty pool. Made files stay in one folder and
 * serve several tests; the tests that rename files therefore work on copies in temporary folders.
 */
#include "library/movies/ZRMoviePool.h"
#include "foundation/images/ZRImageAnalysis.h"
#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieRepresentationProxy.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "movie/ZRMovieFixture.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovie.h"
#include "support/ZRLogCapture.h"
#include "support/ZRTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {
using Settings = ZRMovieUserSettings;
using Original = std::shared_ptr<ZRMovieRepresentationOriginal>;

using ZRMovieFixture::clipPath;
using ZRMovieFixture::stillImagePath;

// The folder of the movies made here, beside those of the movie fixture.
QString fixtureFolder()
{
    const QString folder = ZRTestEnvironment::homePath() + QStringLiteral("/pool-fixtures");
    QDir().mkpath(folder);
    return folder;
}

// A movie or picture made once per test program by the ffmpeg program.
QString madeOnce(const QString& name, const QStringList& arguments)
{
    const QString path = fixtureFolder() + u'/' + name;
    // The file's existence is the only test for reuse, so new arguments under an old name take no
    // effect while the old file remains. A failed run gives a null string, which callers catch
    // with isEmpty().
    if (!QFile::exists(path) && !ZRMovieFixture::runFFmpeg(arguments + QStringList { path }))
        return {};
    return path;
}

// The clip with a subtitle track.
QString subtitledClipPath()
{
    const QString subtitles = fixtureFolder() + QStringLiteral("/subtitles.srt");
    QFile file(subtitles);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("1\n00:00:00,500 --> 00:00:02,000\nHello\n\n");
    file.close();
    // The two maps take every stream of the clip and of the subtitle file. Picture and sound are
    // copied unchanged, while the SRT text becomes mov_text, the subtitle form an MP4 file can
    // carry.
    return madeOnce(QStringLiteral("subtitled.mp4"),
        { "-i", clipPath(), "-i", subtitles, "-map", "0", "-map", "1", "-c:v", "copy", "-c:a", "copy", "-c:s",
            "mov_text" });
}

// A single 64 x 48 frame, the signature test's case of a picture that loads but has nothing except
// black in it.
QString blackImagePath()
{
    return madeOnce(QStringLiteral("black.png"), { "-f", "lavfi", "-i", "color=black:size=64x48", "-frames:v", "1" });
}

// A file of the given name holding bytes that are no movie and no picture.
QString brokenFilePath(const QString& name)
{
    const QString path = fixtureFolder() + u'/' + name;
    QFile file(path);
    // The file is written anew on each call, so a test that deleted or replaced it does not spoil
    // the next one.
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(4096, 'x'));
    return path;
}

// Each call makes a separate representation and opens nothing yet. Two of them for one path become
// two holders only once both have asked for their movie.
Original movieAt(const QString& path)
{
    return ZRMovieRepresentationOriginal::initWithURL(QUrl::fromLocalFile(path), false);
}

// Holds are counted per URL, and a URL without a pool entry counts 0, so this also shows that an
// entry has gone.
int holders(const QString& path) { return ZRMoviePool::sharedPool().holderCountForURL(QUrl::fromLocalFile(path)); }

// The movie of a new original of the path, opened with the boolean user default
// as given, and the lines logged meanwhile.
std::shared_ptr<ZRMovie> openedWithSwitch(const QString& path, const QString& key, bool on, QStringList* logged)
{
    // The default has to be set before the movie is opened, as the opening acts on it. It stays
    // set after the return; the next SetUp or the next call changes it.
    ZRUserDefaults::standardUserDefaults().setBool(on, key);
    ZRLogCapture log;
    // The pointer to the original is a temporary that ends with this statement. The returned
    // shared pointer is what keeps the movie alive for the caller.
    const auto opened = movieAt(path)->movie();
    *logged = log.lines;
    return opened;
}

// Since the pool outlives each test, a hold left behind would falsify the counts of later tests.
// The check in TearDown makes the test that left it fail instead.
class ZRMoviePoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        // A fatal failure in SetUp keeps the test body from running, so tests may use the clip's
        // path without checking it again.
        ASSERT_FALSE(clipPath().isEmpty());
    }
    // Every movie of a test has gone by now, and with it every hold.
    void TearDown() override { EXPECT_EQ(ZRMoviePool::sharedPool().count(), 0); }
};
} // namespace

// Follows the count through 1, 2, 1, 2 and 0. A representation holds at most once however often it
// is asked, and movieInstanceOnly takes a hold too when it finds a pooled movie.
TEST_F(ZRMoviePoolTest, TwoHoldersOfOneURLShareOneMovieUntilTheLastRelease)
{
    const QString clip = clipPath();
    const Original first = movieAt(clip);
    const Original second = movieAt(clip);

    const auto opened = first->movie();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->duration().seconds(), 4.0);
    EXPECT_EQ(holders(clip), 1);
    EXPECT_EQ(second->movie(), opened);
    EXPECT_EQ(holders(clip), 2);
    // Asking again adds no hold.
    EXPECT_EQ(second->movie(), opened);
    EXPECT_EQ(holders(clip), 2);

    first->releaseMovie();
    EXPECT_EQ(holders(clip), 1);
    EXPECT_EQ(first->movieInstanceOnly(true, false), opened) << "the other holder keeps it in the pool";
    EXPECT_EQ(holders(clip), 2);
    first->releaseMovie();
    second->releaseMovie();
    EXPECT_EQ(holders(clip), 0);
    // The local pointer still keeps the movie object alive here, yet the pool no longer gives it
    // out: an entry lasts as long as its holds, not as long as the object.
    EXPECT_FALSE(ZRMoviePool::sharedPool().movieForURL(QUrl::fromLocalFile(clip)));
    EXPECT_FALSE(second->movieInstanceOnly(true, false)) << "instance only never opens";
    EXPECT_EQ(holders(clip), 0);
    second->releaseMovie(); // nothing held, nothing happens
    EXPECT_EQ(holders(clip), 0);
}

// A proxy and its original count as one holder. Opening through the proxy serves the original
// without a second hold, and releasing through the proxy takes the movie from both.
TEST_F(ZRMoviePoolTest, AnOriginalAndItsProxyHoldOneMovie)
{
    const QString clip = clipPath();
    const Original original = movieAt(clip);
    const auto proxy = original->proxy();
    const auto opened = proxy->movie();
    ASSERT_TRUE(opened);
    EXPECT_EQ(original->movieInstanceOnly(true, false), opened);
    EXPECT_EQ(holders(clip), 1);
    EXPECT_TRUE(proxy->isMoviePlayable());
    proxy->releaseMovie();
    EXPECT_EQ(holders(clip), 0);
    EXPECT_FALSE(original->movieInstanceOnly(true, false));
    EXPECT_FALSE(original->isMoviePlayable());
}

// Failure is remembered by the representation, not by the path or the pool. A file that is not a
// movie and a file that does not exist are treated alike.
TEST_F(ZRMoviePoolTest, AFileThatCannotBeOpenedGivesNothingAndNoEntry)
{
    const QString broken = brokenFilePath(QStringLiteral("broken.mp4"));
    const QString missing = fixtureFolder() + QStringLiteral("/missing.mp4");
    for (const QString& path : { broken, missing }) {
        SCOPED_TRACE(path.toStdString());
        const Original movie = movieAt(path);
        EXPECT_FALSE(movie->movie());
        EXPECT_TRUE(movie->isLemon());
        EXPECT_EQ(holders(path), 0);
        EXPECT_EQ(ZRMoviePool::sharedPool().count(), 0);
    }
    // A movie that failed is not tried again, even once the file is fine.
    const Original lemon = movieAt(broken);
    EXPECT_FALSE(lemon->movie());
    // QFile::copy refuses to overwrite an existing file, so the broken one has to go before the
    // good clip can take its name.
    QFile::remove(broken);
    ASSERT_TRUE(QFile::copy(clipPath(), broken));
    EXPECT_FALSE(lemon->movie());
    EXPECT_TRUE(movieAt(broken)->movie()) << "a new movie of the path opens it";
    QFile::remove(broken);
}

TEST_F(ZRMoviePoolTest, ARemoteMovieThatNeverLoadsGivesUpAfterTheLoadingTimeOut)
{
    // A server that takes the connection and never answers.
    QTcpServer server;
    // Without a port argument the system picks a free one, which is read back for the URL below.
    // The connection succeeds, so only the time-out can end the wait.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    ZRUserDefaults::standardUserDefaults().setDouble(1.0, QStringLiteral("Asynchronous Movie Loading Timeout"));
    // Called after the 1 s default is set so that this value counts here, and once more at the end
    // so that it does not stay in force for later tests.
    resetAsynchronousLoadingTimeoutForTesting();
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/movie.mp4").arg(server.serverPort()));
    const auto movie = ZRMovieRepresentationOriginal::initWithURL(url, false);
    EXPECT_FALSE(movie->movie());
    EXPECT_TRUE(movie->isLemon());
    EXPECT_EQ(ZRMoviePool::sharedPool().holderCountForURL(url), 0);
    resetAsynchronousLoadingTimeoutForTesting();
}

// Three cases of setURL on a representation that holds a movie: its hold goes to the new URL,
// whether it was the only holder, one of two, or arrives where another movie is already pooled.
TEST_F(ZRMoviePoolTest, AURLChangeMovesThePoolEntry)
{
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    const QString oldPath = folder->filePath(QStringLiteral("Old.mp4"));
    const QString newPath = folder->filePath(QStringLiteral("New.mp4"));
    ASSERT_TRUE(QFile::copy(clipPath(), oldPath));

    {
        SCOPED_TRACE("the only holder");
        const Original movie = movieAt(oldPath);
        const auto opened = movie->movie();
        ASSERT_TRUE(opened);
        ASSERT_TRUE(QFile::rename(oldPath, newPath));
        movie->setURL(QUrl::fromLocalFile(newPath));
        EXPECT_EQ(holders(oldPath), 0);
        EXPECT_EQ(holders(newPath), 1);
        // Being the same object shows that the entry was moved and the file not opened a second
        // time.
        EXPECT_EQ(ZRMoviePool::sharedPool().movieForURL(QUrl::fromLocalFile(newPath)), opened);
        // The explicit update after the change finds nothing left to move.
        movie->updateMoviePoolForPreviousURLString(QUrl::fromLocalFile(oldPath).toString());
        EXPECT_EQ(holders(newPath), 1);
        // A new movie of the new URL shares the moved movie.
        const Original other = movieAt(newPath);
        EXPECT_EQ(other->movie(), opened);
        EXPECT_EQ(holders(newPath), 2);
        other->releaseMovie();
        movie->releaseMovie();
        EXPECT_EQ(holders(newPath), 0);
        // Gives the file its old name back, because the next two blocks open it there.
        ASSERT_TRUE(QFile::rename(newPath, oldPath));
    }
    {
        SCOPED_TRACE("one of two holders");
        const Original moved = movieAt(oldPath);
        const Original stays = movieAt(oldPath);
        const auto opened = moved->movie();
        ASSERT_EQ(stays->movie(), opened);
        // The file itself is not renamed this time. The movie is already open, so only the
        // bookkeeping changes: two holds on the old URL become one on each.
        moved->setURL(QUrl::fromLocalFile(newPath));
        EXPECT_EQ(holders(oldPath), 1);
        EXPECT_EQ(holders(newPath), 1);
        stays->releaseMovie();
        EXPECT_EQ(holders(oldPath), 0);
        moved->releaseMovie();
        EXPECT_EQ(holders(newPath), 0);
    }
    {
        SCOPED_TRACE("to a URL that has a movie of its own");
        const QString otherPath = ZRMovieFixture::snippetPath();
        const Original moved = movieAt(oldPath);
        const Original there = movieAt(otherPath);
        const auto movedMovie = moved->movie();
        const auto thereMovie = there->movie();
        ASSERT_TRUE(movedMovie && thereMovie);
        moved->setURL(QUrl::fromLocalFile(otherPath));
        EXPECT_EQ(holders(oldPath), 0);
        // The count covers both holders although they have different movies. Each goes on with its
        // own, and each release lowers the count by one, whichever movie it had.
        EXPECT_EQ(holders(otherPath), 2);
        EXPECT_EQ(there->movieInstanceOnly(true, false), thereMovie);
        EXPECT_EQ(moved->movieInstanceOnly(true, false), movedMovie) << "a holder keeps the movie it has";
        there->releaseMovie();
        EXPECT_EQ(holders(otherPath), 1);
        moved->releaseMovie();
        EXPECT_EQ(holders(otherPath), 0);
    }
}

TEST_F(ZRMoviePoolTest, AMovedFileIsOpenedWhereItsBookmarkFindsIt)
{
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    const QString oldPath = folder->filePath(QStringLiteral("Before.mp4"));
    const QString newPath = folder->filePath(QStringLiteral("After.mp4"));
    ASSERT_TRUE(QFile::copy(clipPath(), oldPath));
    const Original movie = movieAt(oldPath);
    // The bookmark is asked for while the file is still at its old path; after the rename it is
    // what leads to the new one.
    ASSERT_FALSE(movie->bookmark().isEmpty());
    ASSERT_TRUE(QFile::rename(oldPath, newPath));

    ASSERT_TRUE(movie->movie());
    EXPECT_EQ(movie->URL(), QUrl::fromLocalFile(newPath));
    EXPECT_EQ(movie->path(), oldPath) << "only the URL follows until the next setURL";
    // The hold is entered under the URL where the file was found, not the one the movie was made
    // with, so a release has to find it there.
    EXPECT_EQ(holders(newPath), 1);
    movie->releaseMovie();
    EXPECT_EQ(holders(newPath), 0);
}

TEST_F(ZRMoviePoolTest, OpeningSetsTheMovieUpFromItsSettings)
{
    const QString clip = clipPath();
    // The clip is 320 x 240 and 4 s long. The trim starts at 600/600 = 1 s and keeps 1200/600 = 2
    // s. The visible area gives 320 x 0.5 = 160 by 240 x 0.25 = 60. The aspect ratio is height
    // over width: the width stays and the height becomes 320 x 0.5 = 160. A quarter turn swaps the
    // sides to 240 x 320. With 270 in the settings and 90 remembered for the location, the movie's
    // own 270 wins.
    const struct {
        const char* name;
        ZRDictionary settings;
        int rememberedAngle;
        QSizeF size;
        double seconds;
        int angle;
    } cases[] = {
        { "nothing recorded", ZRDictionary::create(), 0, QSizeF(320, 240), 4.0, 0 },
        { "a trim step",
            ZRDictionary { { Settings::EditingSteps,
                ZRArray { ZRDictionary { { "Action", "Trim" },
                    { "Range",
                        ZRMovieTimeRange::make(ZRMovieTime::make(600, 600), ZRMovieTime::make(1200, 600))
                            .toString() } } } } },
            0, QSizeF(320, 240), 2.0, 0 },
        { "a visible area",
            ZRDictionary {
                { Settings::VisibleArea, ZRDictionary { { "x", 0.0 }, { "y", 0.0 }, { "w", 0.5 }, { "h", 0.25 } } } },
            0, QSizeF(160, 60), 4.0, 0 },
        { "an aspect ratio", ZRDictionary { { Settings::AspectRatio, 0.5 } }, 0, QSizeF(320, 160), 4.0, 0 },
        { "the movie's angle", ZRDictionary { { Settings::Angle, 270 } }, 90, QSizeF(240, 320), 4.0, 270 },
        { "the location's angle", ZRDictionary::create(), 90, QSizeF(240, 320), 4.0, 90 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZRTestEnvironment::resetUserDefaults();
        const Original movie = movieAt(clip);
        // The key comes from the representation, so the remembered angle can only be written after
        // the movie is made, but it must be there before movie() opens it.
        if (c.rememberedAngle)
            ZRUserDefaults::standardUserDefaults().setObject(
                ZRDictionary { { movie->locationKey(), c.rememberedAngle } }, QStringLiteral("Rotated Movies"));
        // This is a handle on the movie's own dictionary, not a copy: entries added here reach the
        // opening without being set back, and the removals it makes are seen through it below.
        ZRDictionary settings = movie->userSettings();
        settings.addEntriesFromDictionary(c.settings);
        // Wrong values on purpose: opening must drop a cached duration and size, not believe them.
        settings.setInteger(99, Settings::Duration);
        settings.setInteger(12345, Settings::Size);
        movie->setIsBeingCrawled(true);

        const auto opened = movie->movie();
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->rotationAdjustedNaturalMovieSize(), c.size);
        EXPECT_NEAR(opened->duration().seconds(), c.seconds, 0.041);
        EXPECT_EQ(opened->angle(), c.angle);
        EXPECT_EQ(settings.integerForKey(Settings::Angle), c.angle);
        // An angle of 0 is stored as no entry at all. Reading a missing integer also gives 0, so
        // the line above could not tell the two apart. The location's angle ends up in the movie's
        // own settings.
        EXPECT_EQ(settings.containsKey(Settings::Angle), c.angle != 0);
        EXPECT_FALSE(settings.containsKey(Settings::Duration));
        EXPECT_FALSE(settings.containsKey(Settings::Size));
        EXPECT_FALSE(movie->isBeingCrawled());
    }
}

TEST_F(ZRMoviePoolTest, SubtitleTracksAreSuppressedWhenAsked)
{
    const QString clip = subtitledClipPath();
    ASSERT_FALSE(clip.isEmpty());
    for (const bool suppress : { false, true }) {
        SCOPED_TRACE(suppress ? "suppressed" : "shown");
        QStringList logged;
        const auto opened = openedWithSwitch(clip, QStringLiteral("Suppress Subtitles"), suppress, &logged);
        ASSERT_TRUE(opened);
        int subtitles = 0;
        for (const ZRMovieTrack& track : opened->tracks()) {
            if (track.kind == ZRMovieTrack::Kind::Subtitle) {
                ++subtitles;
                // Suppressing switches the track off but leaves it in the list, which is why one
                // subtitle track is counted in both rounds.
                EXPECT_EQ(track.enabled, !suppress);
            } else {
                EXPECT_TRUE(track.enabled);
            }
        }
        EXPECT_EQ(subtitles, 1);
        EXPECT_EQ(logged.filter(QStringLiteral("suppressing subtitle track: ")).size(), suppress ? 1 : 0);
    }
}

TEST_F(ZRMoviePoolTest, ResumingAtTheSavedPlayerPosition)
{
    // The clip lasts 4 s, so positions from 3 s on are in its last second.
    const struct {
        const char* name;
        ZRValue stored;
        qint64 seconds; // -1: the zero time
    } cases[] = {
        { "no position", ZRValue(), -1 },
        { "whole seconds as a number", qint64(2), 2 },
        { "the time text form", "0:00:00:02.00/600", 2 },
        { "the text form, part of a second", "0:00:00:01.300/600", 1 },
        { "the text form, another scale", "0:00:00:01.00/1", 1 },
        { "the start", qint64(0), 0 },
        { "the last second", "0:00:00:03.00/600", -1 },
        { "past the end", qint64(10), -1 },
        { "negative", qint64(-5), -1 },
        { "text that is no time", "two seconds", -1 },
        { "a time without scale", "0:00:00:02.00/0", -1 },
    };
    // Positions are cut to whole seconds: 0:00:00:01.300/600 is 1 + 300/600 = 1.5 s and resumes at
    // 1 s. Unreadable, negative and too late positions all give the zero time, and 3 s is already
    // too late for a 4 s clip.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Original movie = movieAt(clipPath());
        movie->userSettings().setObject(c.stored, Settings::PlayerPosition);
        EXPECT_EQ(movie->savedCurrentTime().timeScale, 0) << "nothing without an opened movie";
        const auto opened = movie->movie();
        ASSERT_TRUE(opened);
        const ZRMovieTime time = movie->savedCurrentTime();
        if (c.seconds < 0) {
            EXPECT_EQ(time.timeValue, 0);
            EXPECT_EQ(time.timeScale, 0);
        } else {
            // The time comes back in the opened movie's scale, so 2 s is twice that scale in
            // units. The start is a real time of value 0 with a scale, unlike the zero time, whose
            // scale is 0.
            EXPECT_EQ(time.timeScale, opened->duration().timeScale);
            EXPECT_EQ(time.timeValue, c.seconds * time.timeScale);
        }
    }
}

// Two records are kept: the exact time in the representation and whole seconds in its settings.
// The exact one is preferred, and the stored one serves a representation that has none.
TEST_F(ZRMoviePoolTest, SavingThePositionKeepsTheTimeAndStoresWholeSeconds)
{
    const Original movie = movieAt(clipPath());
    movie->saveCurrentTime(); // not open: nothing
    EXPECT_FALSE(movie->userSettings().containsKey(Settings::PlayerPosition));
    const auto opened = movie->movie();
    ASSERT_TRUE(opened);

    opened->setCurrentTime(ZRMovieTime::make(1620, 600)); // 2.7 s
    movie->saveCurrentTime();
    const ZRValue stored = movie->userSettings().objectForKey(Settings::PlayerPosition);
    EXPECT_TRUE(stored.isNumber()) << "libraries store the position as a number";
    // 1620/600 is 2.7 s, and the fraction is cut off, not rounded up to 3.
    EXPECT_EQ(stored, ZRValue(2));
    EXPECT_EQ(movie->currentTime(), ZRMovieTime::make(1620, 600));
    // The same movie goes on from its own time; one opened afresh from the stored seconds.
    EXPECT_EQ(movie->savedCurrentTime(), ZRMovieTime::make(1620, 600));
    // It begins at another path and gets only the settings, so the stored 2 s is all it knows.
    // After setURL it joins the movie already in the pool, whose present time of 2.7 s must not
    // show through.
    const Original later = movieAt(QStringLiteral("/nowhere/else.mp4"));
    later->userSettings().addEntriesFromDictionary(movie->userSettings());
    later->setURL(movie->URL());
    ASSERT_EQ(later->movie(), opened);
    EXPECT_EQ(later->savedCurrentTime(), ZRMovieTime::make(2, 1));

    // A time without scale removes the position, and a kept time below 2 units
    // is no place to go on from.
    opened->setCurrentTime(ZRMovieTime::zero());
    movie->saveCurrentTime();
    EXPECT_FALSE(movie->userSettings().containsKey(Settings::PlayerPosition));
    EXPECT_EQ(movie->savedCurrentTime().timeScale, 0);

    movie->setLastMovieSize(QSizeF(640, 480), true);
    // Clearing gives up this representation's hold and forgets the last size, but the lock set
    // together with that size stays.
    movie->clearMovieState();
    EXPECT_EQ(holders(clipPath()), 1) << "the later movie still holds it";
    EXPECT_EQ(movie->lastMovieSize(), QSizeF(0, 0));
    EXPECT_TRUE(movie->lastMovieIsLocked());
}

// The angle is kept in the movie's settings and also under its location in the user defaults.
// Trip.mov need not exist, since angles can be changed without opening anything.
TEST_F(ZRMoviePoolTest, RotationIsKeptPerMovieAndRememberedPerLocation)
{
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    const auto remembered = [&](const Original& movie) {
        return defaults.dictionaryForKey(QStringLiteral("Rotated Movies")).objectForKey(movie->locationKey());
    };
    const Original movie = movieAt(QStringLiteral("/movies/Trip.mov"));
    ZRDictionary settings = movie->userSettings();
    settings.setObject(ZRDictionary { { "x", 0.0 }, { "y", 0.0 }, { "w", 0.5 }, { "h", 0.5 } }, Settings::VisibleArea);
    settings.setFloat(0.75f, Settings::AspectRatio);

    // Angles are brought into 0 to 359, so -90 is stored as 270. Turning also removes the visible
    // area and the aspect ratio from the settings.
    movie->rotateByAngle(-90);
    EXPECT_EQ(settings.objectForKey(Settings::Angle), ZRValue(qint64(270)));
    EXPECT_FALSE(settings.containsKey(Settings::VisibleArea));
    EXPECT_FALSE(settings.containsKey(Settings::AspectRatio));
    EXPECT_EQ(remembered(movie), ZRValue(qint64(270)));
    EXPECT_EQ(movieAt(QStringLiteral("/movies/Trip.mov"))->angle(), 270) << "another movie of the location";

    // 270 + 90 = 360 comes back to 0, which removes both records instead of storing a 0.
    movie->rotateByAngle(90);
    EXPECT_FALSE(settings.containsKey(Settings::Angle));
    EXPECT_TRUE(remembered(movie).isNil());
    // More than a full turn counts only by its remainder: 450 - 360 = 90.
    movie->rotateByAngle(450);
    EXPECT_EQ(movie->angle(), 90);
    movie->deleteAngle();
    EXPECT_EQ(movie->angle(), 0);
    EXPECT_TRUE(remembered(movie).isNil());

    // An open movie is turned itself.
    const Original clip = movieAt(clipPath());
    const auto opened = clip->movie();
    ASSERT_TRUE(opened);
    clip->rotateByAngle(90);
    EXPECT_EQ(opened->angle(), 90);
    // The opened movie reports its size as turned, so 320 x 240 becomes 240 x 320 at once, without
    // opening it again.
    EXPECT_EQ(opened->naturalSize(), QSizeF(240, 320));
    EXPECT_EQ(clip->angle(), 90);
    EXPECT_EQ(remembered(clip), ZRValue(qint64(90)));
}

// With the switch on, the 180 recorded for the location is not used, while the movie's own angle
// still works. The dictionary is compared as a whole at the end, so neither turning nor deleting
// may touch it.
TEST_F(ZRMoviePoolTest, ForgetRotationNeitherReadsNorWritesRememberedAngles)
{
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    const ZRDictionary rotated { { QStringLiteral("/movies/Trip.mov"), 180 } };
    defaults.setObject(rotated, QStringLiteral("Rotated Movies"));
    defaults.setBool(true, QStringLiteral("Forget Rotation"));
    const Original movie = movieAt(QStringLiteral("/movies/Trip.mov"));
    EXPECT_EQ(movie->angle(), 0);
    movie->rotateByAngle(90);
    EXPECT_EQ(movie->angle(), 90);
    movie->deleteAngle();
    EXPECT_EQ(defaults.dictionaryForKey(QStringLiteral("Rotated Movies")), rotated);
}

TEST_F(ZRMoviePoolTest, StillImagesAndTheirRasterSignatures)
{
    const QString still = stillImagePath();
    const QString black = blackImagePath();
    ASSERT_FALSE(still.isEmpty());
    ASSERT_FALSE(black.isEmpty());
    const QString expected = ZRImageAnalysis::grayScaleRasterString(QImage(still));
    ASSERT_FALSE(expected.isEmpty());
    const struct {
        const char* name;
        QString path;
        bool isStill;
        bool hasSignature;
        QString signature;
    } cases[] = {
        { "a picture", still, true, true, expected },
        { "an all-black picture", black, true, true, QStringLiteral("") },
        { "a movie", clipPath(), false, false, QString() },
        { "a picture file that does not load", brokenFilePath(QStringLiteral("broken.png")), true, false, QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Original movie = movieAt(c.path);
        // A picture file that does not load still counts as a still image. It gets a null
        // signature and nothing is stored.
        EXPECT_EQ(movie->isConsideredStillImage(), c.isStill);
        const QString signature = movie->stillImageRasterSignature();
        // QString's comparison takes a null and an empty string as equal, so the null state, which
        // means there is no signature, needs a check of its own.
        EXPECT_EQ(signature.isNull(), !c.hasSignature);
        EXPECT_EQ(signature, c.signature);
        const ZRValue stored = movie->userSettings().objectForKey(Settings::Signature);
        EXPECT_EQ(stored.isNil(), !c.hasSignature);
        if (c.hasSignature) {
            EXPECT_EQ(stored.toString(), c.signature);
            // Asked a second time with the signature already in the settings, the answer must be
            // the same and must not turn null on the way through them.
            EXPECT_EQ(movie->stillImageRasterSignature(), c.signature);
            EXPECT_FALSE(movie->stillImageRasterSignature().isNull());
        }
    }
    // A stored signature is answered without loading the picture.
    const Original gone = movieAt(QStringLiteral("/pictures/gone.png"));
    gone->userSettings().setObject(QStringLiteral("0123"), Settings::Signature);
    EXPECT_EQ(gone->stillImageRasterSignature(), QStringLiteral("0123"));
}

// Asking for the movie of a picture while pictures are drawn directly only adds a line to the log;
// the movie is opened in both modes and knows that it is a still image.
TEST_F(ZRMoviePoolTest, OpeningAnImageInDirectDrawingModeIsLoggedButDone)
{
    for (const bool direct : { false, true }) {
        SCOPED_TRACE(direct ? "direct drawing" : "movie drawing");
        QStringList logged;
        const auto opened = openedWithSwitch(stillImagePath(), QStringLiteral("Draw Images Directly"), direct, &logged);
        ASSERT_TRUE(opened);
        EXPECT_TRUE(opened->isStillImage());
        EXPECT_EQ(logged.filter(QStringLiteral("movie requested for image <ZRMovieRepresentationOriginal: ")).size(),
            direct ? 1 : 0);
    }
}
