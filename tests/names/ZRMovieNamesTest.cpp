/*
 * Checks what a movie answers about itself: names, rating, dates, play counter, duration, size,
 * application path and library ID. The tests make a movie from a path or URL, change its settings
 * record or the user defaults, and compare the answers with expected values and often with what
 * the record then holds. Several tables make a new movie for each case, so neither settings nor
 * kept answers pass from one case to the next. The fixture resets the user defaults before each
 * test, because names and application rules depend on them, and supplies a temporary folder for
 * the tests that need real files.
 */
#include "foundation/ZRPathExtensions.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/search/ZRSortStringCache.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "platform/ZRDesktopEntry.h"
#include "platform/movie/ZRMovieDataSize.h"
#include "platform/movie/ZRPlatformMovie.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {
using Settings = ZRMovieUserSettings;

ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// The path need not exist: many tests use invented ones such as /movies/a.mov and work on the path
// text and the settings alone.
std::shared_ptr<ZRMovieRepresentationOriginal> movieAt(const QString& path)
{
    return ZRMovieRepresentationOriginal::initWithURL(QUrl::fromLocalFile(path), false);
}

// GoogleTest constructs a new fixture for each test, so the temporary folder and its files go away
// with the object when the test ends.
class ZRMovieNamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The defaults are shared by the whole process. Without the reset, the "Application Rules"
        // or "Show File Extensions" of one test would decide the results of another.
        ZRTestEnvironment::resetUserDefaults();
        folder = ZRTestEnvironment::makeTemporaryFolder();
    }
    // Writes a file below the temporary folder, replacing one of the same name, and answers its
    // full path. The QFile is closed when the method returns, so the content is on disk before a
    // caller asks for its size.
    QString touch(const QString& name, const QByteArray& content = "data")
    {
        const QString path = folder->filePath(name);
        // The name may hold a subfolder, as in "bin/player", and QFile does not create missing
        // folders itself.
        QDir().mkpath(stringByDeletingLastPathComponent(path));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }
    // An installed desktop entry running the program; answers the entry file.
    QString installEntry(const QString& fileName, const QString& name, const QString& program)
    {
        // The entry goes to the user's applications folder rather than the temporary one, because
        // the folder is what makes it count as installed. The same kind of file elsewhere is
        // refused, as the "x.desktop" case shows.
        const QString applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        QDir().mkpath(applications);
        const QString path = applications + QLatin1Char('/') + fileName;
        QFile entry(path);
        entry.open(QIODevice::WriteOnly);
        // "%f" is the desktop entry placeholder for a single file. A lookup from program to entry
        // therefore has to compare the path in front of it, not the whole Exec line.
        entry.write(
            "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=" + program.toUtf8() + " %f\n");
        return path;
    }
    std::unique_ptr<QTemporaryDir> folder;
};
} // namespace

TEST_F(ZRMovieNamesTest, DisplayNamesFollowShowFileExtensions)
{
    // With extensions shown, a custom name without one gets the extension of the file in the
    // file's own spelling: "Holiday" for "Clip.MOV" becomes "Holiday.MOV". "Holiday.mov" already
    // carries it, since case is ignored, so nothing is added. The name with "%20" holds these
    // characters literally on disk, because fromLocalFile does not decode them, and is still shown
    // with a space.
    const struct {
        const char* file;
        const char* customName;
        bool showExtensions;
        const char* displayName;
    } cases[] = {
        { "Clip.MOV", nullptr, false, "Clip" },
        { "Clip.MOV", nullptr, true, "Clip.MOV" },
        { "Clip.MOV", "Holiday", false, "Holiday" },
        { "Clip.MOV", "Holiday", true, "Holiday.MOV" },
        // A custom name that carries the extension keeps its own spelling.
        { "Clip.MOV", "Holiday.mov", true, "Holiday.mov" },
        { "Clip.MOV", "Holiday.mov", false, "Holiday" },
        { "Spring%20Trip.mp4", nullptr, false, "Spring Trip" },
        { "notes", nullptr, true, "notes" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " / " + (c.customName ? c.customName : "-") + " / "
            + (c.showExtensions ? "on" : "off"));
        // Set before the movie is made, so that no name derived under the setting of the previous
        // case can be answered.
        defaults().setBool(c.showExtensions, QStringLiteral("Show File Extensions"));
        const auto movie = movieAt(QStringLiteral("/movies/") + QString::fromUtf8(c.file));
        if (c.customName)
            movie->setDisplayName(QString::fromUtf8(c.customName));
        EXPECT_EQ(movie->displayName(), QString::fromUtf8(c.displayName));
        // The proxy has to give the same name as the original it stands for.
        EXPECT_EQ(movie->proxy()->displayName(), QString::fromUtf8(c.displayName));
    }
}

TEST_F(ZRMovieNamesTest, SortNamesLoseIgnorableTitlePrefixes)
{
    // Sort strings are cached outside the movies, so results of earlier tests are dropped first.
    ZRInvalidateSortStringCache();
    // A prefix counts only as a whole word: "The Matrix" loses "The", while "Thereafter" begins
    // with the same letters and stays whole. The language of the title plays no part, so the
    // French "A" goes too. The file extension is not in the sort name either.
    const struct {
        const char* file;
        const char* sortName;
    } cases[] = {{"The Matrix.mov", "Matrix"}, {"Thereafter.mov", "Thereafter"}, {"A Bout de Souffle.mov", "Bout de Souffle"}};
    for (const auto& c : cases) {
        const auto movie = movieAt(QStringLiteral("/movies/") + QString::fromUtf8(c.file));
        EXPECT_EQ(movie->sortName(), QString::fromUtf8(c.sortName)) << c.file;
        EXPECT_EQ(movie->proxy()->sortName(), QString::fromUtf8(c.sortName)) << c.file;
    }
}

TEST_F(ZRMovieNamesTest, NamesOfRecordsDownloadsAndURLs)
{
    const auto iTunes = movieAt(QStringLiteral("/music/track 07.m4v"));
    iTunes->setITunesItem(ZRDictionary { { "Name", "The Pilot" } });
    // Discards a name kept from before the record was set, so the next call takes "The Pilot" from
    // the record rather than "track 07" from the file.
    iTunes->invalidateDisplayNameRecursively();
    EXPECT_EQ(iTunes->displayName(), QStringLiteral("The Pilot"));

    const auto photo = movieAt(QStringLiteral("/photos/IMG_0001.MOV"));
    photo->setIPhotoItem(ZRDictionary { { "Caption", "Beach" } });
    photo->invalidateDisplayNameRecursively();
    EXPECT_EQ(photo->displayName(), QStringLiteral("Beach"));
    // The user's own name comes first.
    photo->setDisplayName(QStringLiteral("Sea"));
    EXPECT_EQ(photo->displayName(), QStringLiteral("Sea"));

    // The name comes from the last part of the URL path, percent-decoded and without its
    // extension: "Big%20Talk.mp4" gives "Big Talk".
    const auto remote = ZRMovieRepresentationOriginal::initWithURL(
        QUrl(QStringLiteral("https://example.com/videos/Big%20Talk.mp4")), false);
    EXPECT_EQ(remote->displayName(), QStringLiteral("Big Talk"));
    EXPECT_TRUE(remote->rawDisplayNameFromURLString(false).isNull()); // no file path
    remote->setDownloadingMovieBeforePlaying(true);
    remote->setDisplayName(QString()); // drops the cache
    // Without a transfer there is no extension to add to the download name.
    EXPECT_EQ(remote->rawDisplayNameFromURLString(true), QStringLiteral("Big Talk"));
    // Removing the custom name derives it again.
    remote->setDisplayName(QStringLiteral("Talk"));
    remote->setDisplayName(QString());
    // A null name removes the key instead of storing an empty text. A stored empty name would
    // stand in the way of the one derived from the URL.
    EXPECT_FALSE(remote->userSettings().containsKey(Settings::Name));
    EXPECT_EQ(remote->displayName(), QStringLiteral("Big Talk"));
}

TEST_F(ZRMovieNamesTest, ExtensionRulesAndNamesFromOutside)
{
    // The extension is given without a dot and compared without regard to case. If the name has it
    // already, it is kept in its own spelling or cut off. If not, it is appended as given, so
    // "Clip" with "mov" becomes "Clip.mov". An empty extension leaves the name alone.
    const struct {
        const char* name;
        const char* extension;
        bool include;
        const char* result;
    } rules[] = {
        { "Clip", "", true, "Clip" },
        { "Clip.MOV", "mov", true, "Clip.MOV" },
        { "Clip.MOV", "mov", false, "Clip" },
        { "Clip", "mov", true, "Clip.mov" },
        { "Clip", "mov", false, "Clip" },
    };
    for (const auto& c : rules)
        EXPECT_EQ(ZRMovieRepresentationPrototype::displayNameWithExtensionIncludeExtension(
                      QString::fromUtf8(c.name), QString::fromUtf8(c.extension), c.include),
            QString::fromUtf8(c.result))
            << c.name << " " << c.extension << " " << c.include;

    // Without a stored name the title from outside is taken whole. Otherwise the user's wording
    // stays and only the extension follows the title: "My talk.mp4" with "Talk.flv" gives "My
    // talk.flv". Extensions that differ only in case count as equal, so "My talk.MP4" is left as
    // it is.
    const struct {
        const char* stored;
        const char* title;
        const char* result;
    } titles[] = {
        { nullptr, "Talk.flv", "Talk.flv" },
        { "My talk.mp4", "Talk.flv", "My talk.flv" },
        { "My talk.MP4", "Talk.mp4", "My talk.MP4" },
        { "My talk", "Talk", "My talk" },
    };
    for (const auto& c : titles) {
        // The extension "part" of the file itself must not turn up in any of the results.
        const auto movie = movieAt(QStringLiteral("/downloads/x.part"));
        if (c.stored)
            movie->setDisplayName(QString::fromUtf8(c.stored));
        movie->setDisplayNameIfNecessary(QString::fromUtf8(c.title));
        EXPECT_EQ(movie->userSettings().stringForKey(Settings::Name), QString::fromUtf8(c.result)) << c.title;
    }
}

TEST_F(ZRMovieNamesTest, RatingsAreWholeStars)
{
    const auto movie = movieAt(QStringLiteral("/movies/a.mov"));
    // An unrated movie answers 0, and reading the rating must not write that 0 into the settings.
    EXPECT_EQ(movie->rating().floatValue(), 0.0f);
    EXPECT_FALSE(movie->userSettings().containsKey(Settings::Rating));
    // Halves round up: 2.5 becomes 3, where rounding to the nearest even number would give 2, and
    // 2.49 becomes 2. All cases use one movie, so each value also has to replace the one before,
    // down to 0.
    const struct {
        double given;
        float stored;
    } cases[] = { { 4.5, 5 }, { 2.5, 3 }, { 2.49, 2 }, { 0, 0 } };
    for (const auto& c : cases) {
        movie->proxy()->setRating(c.given);
        EXPECT_EQ(movie->rating().floatValue(), c.stored) << c.given;
    }
    // This setter does not round, so the half star is stored as given.
    movie->setRatingFloatValue(3.5f);
    EXPECT_EQ(movie->userSettings().floatForKey(Settings::Rating), 3.5f);
}

TEST_F(ZRMovieNamesTest, LegacyDatesAreConvertedOnce)
{
    const ZRDate old { 1000000000.0 };
    // Each case pairs a key holding seconds since 1970 with the older key for a date object, and
    // with the accessor that has to convert one into the other.
    const struct {
        const char* key;
        const char* fallbackKey;
        std::function<ZRDate(ZRMovieRepresentationPrototype&)> read;
    } cases[] = {
        { "Added Timestamp", "Date", [](ZRMovieRepresentationPrototype& m) { return m.date(); } },
        { "Last Playback Timestamp", "Last Playback",
            [](ZRMovieRepresentationPrototype& m) { return m.lastPlaybackDate(); } },
        { "Download Timestamp", "Download Date", [](ZRMovieRepresentationPrototype& m) { return m.downloadDate(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto movie = movieAt(QStringLiteral("/movies/a.mov"));
        // This refers to the movie's own record and is not a detached copy: the checks below read
        // through it what the movie has written.
        ZRDictionary settings = movie->userSettings();
        // The newer key is taken away so that the accessor has only the older one to go by.
        settings.removeObjectForKey(QString::fromUtf8(c.key));
        settings.setObject(old, QString::fromUtf8(c.fallbackKey));
        // The record was changed directly, without the movie's setters, so a date kept from before
        // must be given up before reading.
        movie->recacheDate();
        EXPECT_EQ(c.read(*movie), old);
        // Reading moves the value: it now stands under the newer key as a number and the older key
        // is gone, so there is nothing left to convert next time.
        EXPECT_EQ(settings.doubleForKey(QString::fromUtf8(c.key)), old.secondsSince1970);
        EXPECT_FALSE(settings.containsKey(QString::fromUtf8(c.fallbackKey)));
    }

    const auto movie = movieAt(QStringLiteral("/movies/b.mov"));
    // A movie never played answers the distant past rather than a null date, so dates can be
    // compared without a special case.
    EXPECT_TRUE(movie->lastPlaybackDate().isDistantPast());
    const ZRDate downloaded = movie->downloadDate(); // stamped on first request
    // The tolerance of five seconds allows for the time between the stamp and this line. The next
    // check shows that the stamp is kept and not taken anew with each request.
    EXPECT_NEAR(downloaded.secondsSince1970, ZRDate::now().secondsSince1970, 5);
    EXPECT_EQ(movie->downloadDate(), downloaded);
    movie->userSettings().setObject(old, Settings::DownloadTimestamp);
    // The stored stamp is put back to 1000000000 seconds, in 2001, so an answer later than that
    // can only be a new date.
    EXPECT_GT(movie->invalidateDownloadDate(true), old);
}

TEST_F(ZRMovieNamesTest, CreationDatesOfPhotosFilesAndMissingMovies)
{
    const auto photo = movieAt(QStringLiteral("/photos/a.mov"));
    // The interval counts seconds from the reference date and loses its fraction, so 100.75
    // becomes 100, for the creation date as well.
    photo->setIPhotoItem(ZRDictionary { { "DateAsTimerInterval", 100.75 } });
    EXPECT_EQ(photo->iPhotoTimeInterval(), 100);
    EXPECT_EQ(photo->creationDate(), ZRDate::fromReferenceDateSeconds(100));
    // The smallest qint64 stands for "no photo record". Zero would not do, since it is a valid
    // interval, the reference date itself.
    EXPECT_EQ(movieAt(QStringLiteral("/a.mov"))->iPhotoTimeInterval(), std::numeric_limits<qint64>::min());

    // A missing movie is never created, and that is not kept once the file is back.
    const QString path = touch(QStringLiteral("back.mov"));
    const auto movie = movieAt(path);
    movie->setMissing(true, false);
    EXPECT_TRUE(movie->creationDate().isDistantPast());
    movie->setMissing(false, false);
    // Not every file system reports a creation date. Where it is absent, the distant past is
    // expected, so the test holds in both situations.
    const std::optional<ZRDate> fileDate = creationDateFromPath(path);
    EXPECT_EQ(movie->creationDate(), fileDate.value_or(ZRDate::distantPast()));
}

TEST_F(ZRMovieNamesTest, IncrementCounterOnlyIfNecessary)
{
    const ZRDate earlier { 1000000000.0 };
    // With onlyIfNecessary the counter is raised to at least 1: nothing or 0 becomes 1, while 3
    // stays 3. Without it, one is added each time, so 3 becomes 4. The playback date is stamped
    // for a real playback, or when marking a movie that has no date yet. An existing date survives
    // the marking, even if the counter was 0 or absent.
    const struct {
        const char* state;
        bool playedBefore;
        ZRValue counter;
        bool onlyIfNecessary;
        qint64 counterAfter;
        bool stamped;
    } cases[] = {
        { "never played, marked", false, ZRValue(), true, 1, true },
        { "played before, marked", true, ZRValue(3), true, 3, false },
        { "played with counter 0, marked", true, ZRValue(0), true, 1, false },
        { "never counted but stamped, marked", true, ZRValue(), true, 1, false },
        { "played", true, ZRValue(3), false, 4, true },
        { "never played, played", false, ZRValue(), false, 1, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        const auto movie = movieAt(QStringLiteral("/movies/a.mov"));
        ZRDictionary settings = movie->userSettings();
        if (c.playedBefore)
            settings.setObject(earlier, Settings::LastPlaybackTimestamp);
        settings.setObject(c.counter, Settings::Counter);
        movie->proxy()->incrementCounterOnlyIfNecessary(c.onlyIfNecessary);
        EXPECT_EQ(movie->counter().longLongValue(), c.counterAfter);
        // A new stamp is later than the date of 2001. A date left alone equals it, and is
        // therefore not greater.
        EXPECT_EQ(movie->lastPlaybackDate() > earlier, c.stamped);
    }

    const auto movie = movieAt(QStringLiteral("/movies/a.mov"));
    // Before the first playback the counter is nil, not 0, and counting starts from there.
    EXPECT_TRUE(movie->counter().isNil());
    movie->incrementCounter();
    movie->incrementCounter();
    EXPECT_EQ(movie->counter().longLongValue(), 2);
    // The last playback date goes together with the counter, so the movie counts as never played
    // again.
    movie->invalidateCounter();
    EXPECT_TRUE(movie->counter().isNil());
    EXPECT_TRUE(movie->lastPlaybackDate().isDistantPast());
    EXPECT_FALSE(movie->userSettings().containsKey(Settings::LastPlaybackTimestamp));
}

TEST_F(ZRMovieNamesTest, DurationsKnownWithoutOpening)
{
    const auto movie = movieAt(QStringLiteral("/movies/a.mov"));
    // -1 means that the duration is not known, as distinct from the 0 answered further down.
    EXPECT_EQ(movie->durationInstanceOnly(true), -1.0);
    movie->setIsBeingCrawled(true);
    EXPECT_EQ(movie->duration(), -1.0); // the crawler will report it; nothing opened
    EXPECT_FALSE(movie->userSettings().containsKey(Settings::Duration));
    // Fractions of a second are cut off, not rounded: 83.9 is stored as the integer 83 and read
    // back as 83.0.
    movie->setDuration(83.9); // as the crawler reports it
    EXPECT_EQ(movie->userSettings().objectForKey(Settings::Duration), ZRValue(83));
    EXPECT_EQ(movie->duration(), 83.0);
    EXPECT_EQ(movie->proxy()->durationInstanceOnly(true), 83.0);
    // The flag hides the stored 83 seconds and makes the answer 0. It is cleared before the next
    // step, so that the second 0 comes from the download flag alone.
    movie->setLemon(true);
    EXPECT_EQ(movie->duration(), 0.0);
    movie->setLemon(false);
    movie->setDownloadingMovieBeforePlaying(true);
    EXPECT_EQ(movie->duration(), 0.0);
}

TEST_F(ZRMovieNamesTest, SizesAndTheirTexts)
{
    const auto movie = movieAt(touch(QStringLiteral("a.mov"), QByteArray(1500, 'x')));
    EXPECT_EQ(movie->movieFileSize().unsignedLongLongValue(), 1500u);
    // Asking for the size also stores it in the settings.
    EXPECT_EQ(movie->userSettings().objectForKey(Settings::Size).unsignedLongLongValue(), 1500u);
    EXPECT_EQ(movie->movieFileSizeDescriptionIncludingEditedSize(true), QStringLiteral("1.5 KB"));

    // Nothing is kept for a file that is not there, so its size is read once it is back.
    const auto missing = movieAt(folder->filePath(QStringLiteral("later.mov")));
    // If this 0 were stored, the last request below would find it and never see the 2000 bytes.
    // The text is null for the same state, so no size of zero is shown.
    EXPECT_EQ(missing->movieFileSize().unsignedLongLongValue(), 0u);
    EXPECT_FALSE(missing->userSettings().containsKey(Settings::Size));
    EXPECT_TRUE(missing->movieFileSizeDescriptionIncludingEditedSize(false).isNull());
    touch(QStringLiteral("later.mov"), QByteArray(2000, 'x'));
    EXPECT_EQ(missing->movieFileSize().unsignedLongLongValue(), 2000u);

    const auto remote
        = ZRMovieRepresentationOriginal::initWithURL(QUrl(QStringLiteral("https://example.com/a")), false);
    EXPECT_EQ(remote->movieFileSize().unsignedLongLongValue(), 0u);
}

TEST_F(ZRMovieNamesTest, TheDataSizeOfAnEditedMovie)
{
    const QString clip = folder->filePath(QStringLiteral("clip.mp4"));
    QProcess ffmpeg;
    // Generates four seconds of a test pattern at 25 frames per second, so the test needs the
    // ffmpeg program but no sample file.
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-t", "4", "-pix_fmt", "yuv420p",
            clip });
    ffmpeg.waitForFinished(60000);
    ASSERT_EQ(ffmpeg.exitCode(), 0);
    ZRPlatformMovie movie;
    ASSERT_TRUE(movie.openFile(clip));
    const qint64 fileSize = QFileInfo(clip).size();
    // Until it is edited, a movie's data size is simply the size of its file.
    EXPECT_EQ(ZRMovieDataSize(movie), fileSize);
    movie.setEditable(true);
    const qint32 scale = movie.timeScale();
    // Cuts the first three of the four seconds. The factor is widened to 64 bits before
    // multiplying, so a large time scale cannot overflow.
    ASSERT_TRUE(movie.deleteSegment({ ZRMovieTime::make(0, scale), ZRMovieTime::make(3 * qint64(scale), scale) }));
    // One second of four remains, so about a quarter of the bytes should count. Compressed frames
    // differ in size, hence the tolerance of 2 percent of the file.
    EXPECT_NEAR(double(ZRMovieDataSize(movie)), fileSize / 4.0, fileSize * 0.02);
    EXPECT_EQ(ZRMovieDataSize(ZRPlatformMovie()), 0);
}

TEST_F(ZRMovieNamesTest, ApplicationPathsFromLibraryFilesMustBeInstalled)
{
    const QString program = touch(QStringLiteral("bin/player"), "#!/bin/sh\n");
    // Both this program and the stray one are made executable, so the stray one can be refused
    // only because no installed entry runs it.
    QFile(program).setPermissions(QFile(program).permissions() | QFile::ExeOwner);
    const QString entry = installEntry(QStringLiteral("org.example.Player.desktop"), QStringLiteral("Player"), program);
    const QString stray = touch(QStringLiteral("bin/stray"), "#!/bin/sh\n");
    QFile(stray).setPermissions(QFile(stray).permissions() | QFile::ExeOwner);

    // A stored path is answered only if it is an installed entry file or the program of one.
    // Anything else gives the empty path, which stands for the built-in player.
    const struct {
        const char* what;
        QString stored;
        QString answer;
    } cases[] = {
        { "an installed entry file", entry, entry },
        { "the program of an installed entry", program, program },
        { "a program no installed entry runs", stray, "" },
        { "an application of another system", "/Applications/VLC.app", "" },
        { "a stray entry file outside the applications folders",
            touch(QStringLiteral("x.desktop"), "[Desktop Entry]\nType=Application\nExec=/bin/sh\n"), "" },
        { "the built-in player", "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto movie = movieAt(QStringLiteral("/movies/a.mov"));
        // Written straight into the record, as a value from a library file would arrive, without
        // passing through setApplicationPath.
        movie->userSettings().setObject(c.stored, Settings::ApplicationPath);
        EXPECT_EQ(movie->applicationPath(), c.answer);
    }

    // setApplicationPath keeps a "~"-path; the cache follows the setting.
    const auto movie = movieAt(QStringLiteral("/movies/a.mov"));
    EXPECT_EQ(movie->applicationPath(), QStringLiteral(""));
    movie->proxy()->setApplicationPath(entry);
    EXPECT_EQ(
        movie->userSettings().stringForKey(Settings::ApplicationPath), stringByAbbreviatingWithTildeInPath(entry));
    EXPECT_EQ(movie->applicationPath(), entry);
    // A null path removes the key, and the answer falls back to the built-in player at once.
    movie->setApplicationPath(QString());
    EXPECT_FALSE(movie->userSettings().containsKey(Settings::ApplicationPath));
    EXPECT_EQ(movie->applicationPath(), QStringLiteral(""));
}

TEST_F(ZRMovieNamesTest, ApplicationRules)
{
    const QString program = touch(QStringLiteral("bin/viewer"), "#!/bin/sh\n");
    // The file ID "viewer" and the name "Viewer 2.0" differ, so the cases below show which of the
    // two was matched.
    const QString entry = installEntry(QStringLiteral("viewer.desktop"), QStringLiteral("Viewer 2.0"), program);
    // A rule maps a pattern to a full path, a desktop-file ID or an application name. The pattern
    // may match anywhere in the movie's path, in either case, so "mov" and "\.MOV$" both fit
    // "/m/a.mov". "x*" finds only an empty match there, which does not count. In "/m/ab.mov" both
    // "a" and "b" match, but the first names no installed application, so the second decides.
    // Unlike a stored path, a full path in a rule need not be installed.
    const struct {
        const char* what;
        ZRDictionary rules;
        const char* movie;
        QString answer;
    } cases[] = {
        { "a full path is taken as it stands", ZRDictionary { { "\\.mov$", "/opt/Somewhere/player" } }, "/m/a.mov",
            "/opt/Somewhere/player" },
        { "an identifier not installed falls back to the name, ignoring case",
            ZRDictionary { { "\\.MOV$", "VIEWER 2.0" } }, "/m/a.mov", entry },
        { "neither identifier nor name", ZRDictionary { { "\\.mov$", "org.example.None" } }, "/m/a.mov", "" },
        { "by desktop-file ID", ZRDictionary { { "mov", "viewer" } }, "/m/a.mov", entry },
        { "white space in patterns is ignored", ZRDictionary { { "\\. m o v $", "viewer" } }, "/m/a.mov", entry },
        { "no match", ZRDictionary { { "\\.mkv$", "viewer" } }, "/m/a.mov", "" },
        { "empty matches do not count", ZRDictionary { { "x*", "viewer" } }, "/m/a.mov", "" },
        { "a broken pattern matches nothing", ZRDictionary { { "(", "viewer" } }, "/m/a.mov", "" },
        { "a rule without application is passed over",
            ZRDictionary { { "a", "No Such Application" }, { "b", "viewer" } }, "/m/ab.mov", entry },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        defaults().setObject(c.rules, QStringLiteral("Application Rules"));
        EXPECT_EQ(movieAt(QString::fromUtf8(c.movie))->applicationPath(), c.answer);
    }
    // A stored empty path (the built-in player) overrides the rules.
    defaults().setObject(ZRDictionary { { "mov", "viewer" } }, QStringLiteral("Application Rules"));
    // The rule matches this path and would answer the viewer if the key were absent. A stored
    // empty text is thus a choice of its own, different from no setting.
    const auto movie = movieAt(QStringLiteral("/m/a.mov"));
    movie->userSettings().setObject(QStringLiteral(""), Settings::ApplicationPath);
    EXPECT_EQ(movie->applicationPath(), QStringLiteral(""));
    // Disc images play with the DVD player, which is not installed here.
    EXPECT_EQ(movieAt(QStringLiteral("/m/Film.dvdmedia"))->applicationPath(), QStringLiteral(""));
}

TEST_F(ZRMovieNamesTest, UniqueIDsAreMadeOnce)
{
    const auto movie = movieAt(QStringLiteral("/m/a.mov"));
    const QString id = movie->uniqueLibraryID();
    // 36 characters is the length of a UUID written with hyphens and without braces.
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(movie->proxy()->uniqueLibraryID(), id);
    movie->setUniqueLibraryID(QStringLiteral("iTunesTrack-12"));
    EXPECT_EQ(movie->uniqueLibraryID(), QStringLiteral("iTunesTrack-12"));
    // A null ID only drops the old one. The next request makes a new ID, which must not repeat the
    // first.
    movie->setUniqueLibraryID(QString());
    EXPECT_NE(movie->uniqueLibraryID(), id);
}
