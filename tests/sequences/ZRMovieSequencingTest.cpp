/*
 * Checks how several movie files open as one movie, using real clips generated with ffmpeg. The
 * clips differ in length, picture size, time scale and sound, so the opened movie shows which
 * member came first and which were left out. Each test builds packages from copies in its own
 * temporary folder, opens them through ZRMovieSequencing and compares segments, duration and size
 * with the single files. The loading time-out is reset together with the user defaults around each
 * test.
 */
#include "foundation/movies/ZRMovieSequencing.h"
#include "foundation/movies/ZRMovieSequencePackage.h"
#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "platform/movie/ZRMovieSource.h"
#include "platform/movie/ZRPlatformMovie.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Clips made with the ffmpeg program once per test program, in its temporary home.
QString madeClip(const QString& name, const QStringList& arguments)
{
    const QString folder = ZRTestEnvironment::homePath() + QStringLiteral("/clips");
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name;
    // A clip made earlier is reused, which lets SetUp ask for all of them before each test at
    // little cost.
    if (QFile::exists(path))
        return path;
    QProcess process;
    // Messages from ffmpeg go to the test's own error output, where they explain a clip that could
    // not be made.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(
        QStringLiteral("ffmpeg"), QStringList { "-nostdin", "-v", "error", "-y" } + arguments + QStringList { path });
    // A program that does not start, runs longer than two minutes, crashes or reports an error
    // gives an empty path, which the assertions in SetUp catch.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return path;
}

QStringList videoArguments(const QStringList& inputs, int timeScale, double seconds)
{
    // Options for ffmpeg apply to the input that follows them, so each input needs its own "-f
    // lavfi". The length stands after the inputs and therefore limits the output.
    QStringList arguments;
    for (const QString& input : inputs)
        arguments += { "-f", "lavfi", "-i", input };
    return arguments
        + QStringList { "-t", QString::number(seconds), "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
              "yuv420p", "-video_track_timescale", QString::number(timeScale), "-c:a", "aac" };
}

// 2 s, 320 x 240, with sound, time scale 600.
QString smallClip()
{
    return madeClip(
        QStringLiteral("small.mp4"), videoArguments({ "testsrc=size=320x240:rate=25", "sine=frequency=440" }, 600, 2));
}

// 1 s, 640 x 480, no sound, time scale 1000.
QString largeClip()
{
    return madeClip(QStringLiteral("large.mp4"), videoArguments({ "smptebars=size=640x480:rate=25" }, 1000, 1));
}

// 1 s of sound only.
QString toneClip()
{
    return madeClip(
        QStringLiteral("tone.m4a"), { "-f", "lavfi", "-i", "sine=frequency=220", "-t", "1", "-c:a", "aac" });
}

double secondsOf(const QString& path)
{
    // A file that does not open gives -1, which cannot be mistaken for the length of a real movie.
    ZRPlatformMovie movie;
    return movie.openFile(path) ? movie.duration().seconds() : -1;
}

QStringList locationsOf(const ZRPlatformMovie& movie)
{
    QStringList locations;
    // Neighbouring segments of one file count once, so A, A, B gives A, B. A file that returns
    // later is listed again, which keeps the playing order visible.
    for (const ZRMovieSegment& segment : movie.segments())
        if (locations.isEmpty() || locations.last() != segment.source->location())
            locations.append(segment.source->location());
    return locations;
}

class ZRMovieSequencingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        resetAsynchronousLoadingTimeoutForTesting();
        // A fatal failure here skips the test body, so no test runs with a missing clip.
        ASSERT_FALSE(smallClip().isEmpty());
        ASSERT_FALSE(largeClip().isEmpty());
        ASSERT_FALSE(toneClip().isEmpty());
    }
    void TearDown() override
    {
        ZRTestEnvironment::resetUserDefaults();
        resetAsynchronousLoadingTimeoutForTesting();
    }

    QString path(const QString& relative) const { return folder->filePath(relative); }
    QString makeFolder(const QString& relative) const
    {
        // Missing parent folders are made too, and an existing folder is no error.
        QDir().mkpath(path(relative));
        return path(relative);
    }
    QString copy(const QString& clip, const QString& relative) const
    {
        // QFile::copy does not overwrite, so using a name twice in one test is reported as a
        // failure.
        EXPECT_TRUE(QFile::copy(clip, path(relative))) << relative.toStdString();
        return path(relative);
    }
    // Without bytes this makes an empty file, enough for tests that only look at names.
    QString write(const QString& relative, const QByteArray& bytes = {}) const
    {
        QFile file(path(relative));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
        file.write(bytes);
        return path(relative);
    }

    // Googletest builds a new fixture object for each test, so names such as "Broken.mseq" can be
    // used again without meeting older files.
    std::unique_ptr<QTemporaryDir> folder = ZRTestEnvironment::makeTemporaryFolder();
};

} // namespace

TEST_F(ZRMovieSequencingTest, OpensAPackageAsOneMovieOfItsFilesInOrder)
{
    const QString package = makeFolder("Trip.mseq");
    const QString a = copy(smallClip(), "Trip.mseq/a.mp4");
    const QString b = copy(largeClip(), "Trip.mseq/b.mp4");
    // None of these may become a member: an icon file, a hidden file, subtitles, and a folder
    // whose movie would show up if subfolders were searched.
    write("Trip.mseq/Icon\r");
    write("Trip.mseq/.DS_Store");
    write("Trip.mseq/a.srt", "1\n00:00:00,000 --> 00:00:01,000\nHello\n");
    makeFolder("Trip.mseq/extras");
    copy(smallClip(), "Trip.mseq/extras/c.mp4");

    const std::shared_ptr<ZRPlatformMovie> movie = ZRMovieSequencing::retainedMovieWithPath(package, false, true);
    ASSERT_TRUE(movie);
    EXPECT_EQ(locationsOf(*movie), QStringList({ a, b }));
    EXPECT_NEAR(movie->duration().seconds(), secondsOf(a) + secondsOf(b), 0.01);
    EXPECT_TRUE(movie->isEditable());
    EXPECT_EQ(movie->loadState(), ZRPlatformMovie::LoadStateComplete);
    EXPECT_EQ(movie->currentTime().timeValue, 0);
    // The first member's time scale and picture size hold for the whole sequence.
    EXPECT_EQ(movie->timeScale(), 600);
    EXPECT_EQ(movie->naturalSize(), QSizeF(320, 240));
    // Half a second into the second member, whose own pictures are 640 x 480, the frame must
    // already have the first member's size.
    const QImage second = movie->frameImageAtTime(ZRMovieTime::fromSeconds(secondsOf(a) + 0.5, 600));
    EXPECT_EQ(second.size(), QSize(320, 240));

    // The same package refused where sequences are not accepted.
    EXPECT_FALSE(ZRMovieSequencing::retainedMovieWithPath(package, false, false));
    // A subclass of the movie gets instances of itself.
    struct SubclassMovie : ZRPlatformMovie { };
    const std::shared_ptr<SubclassMovie> subclassMovie
        = ZRMovieSequencing::retainedMovieWithPath<SubclassMovie>(package, false, true);
    ASSERT_TRUE(subclassMovie);
    // Going up to the base class and back down checks the type of the object that was really
    // created.
    EXPECT_TRUE(dynamic_cast<SubclassMovie*>(static_cast<ZRPlatformMovie*>(subclassMovie.get())));
}

TEST_F(ZRMovieSequencingTest, MembersFollowTheFileBrowserOrder)
{
    const QString package = makeFolder("Holiday.mseq");
    // The names are written out of order. Numbers compare by value and case is ignored, so "part
    // 3" comes between "Part 2" and "Part 10". The hidden file, the subtitles, the library and
    // "Desktop DB" must be left out.
    for (const char* name : { "Part 10.mov", "part 3.mov", "Part 2.mov", "Part 1.mov", ".hidden.mov", "Part 4.sub",
             "Movie.library", "Desktop DB" })
        write(QStringLiteral("Holiday.mseq/") + name);
    // Folders are no members even when their name ends like a movie's.
    makeFolder("Holiday.mseq/Part 5.mov");
    makeFolder("Holiday.mseq/Inner.mseq");
    // A link counts as what it points to: the one to a file is a member, the one to a package
    // folder is not.
    QFile::link(path("Holiday.mseq/Part 10.mov"), path("Holiday.mseq/Part 11.mov"));
    QFile::link(path("Holiday.mseq/Inner.mseq"), path("Holiday.mseq/Part 12.mov"));

    QStringList expected;
    for (const char* name : { "Part 1.mov", "Part 2.mov", "part 3.mov", "Part 10.mov", "Part 11.mov" })
        expected.append(path(QStringLiteral("Holiday.mseq/") + name));
    EXPECT_EQ(ZRMovieSequencePackage::memberPaths(package), expected);

    // Played in that order, not in the order of the listing.
    const QString ordered = makeFolder("Ordered.mseq");
    // Plain text order would put "Part 10" first. The large clip is "Part 2", so a wrong order
    // would also show in the time scale and the picture size.
    const QString second = copy(largeClip(), "Ordered.mseq/Part 2.mp4");
    const QString tenth = copy(smallClip(), "Ordered.mseq/Part 10.mp4");
    const std::shared_ptr<ZRPlatformMovie> movie = ZRMovieSequencing::retainedMovieWithPath(ordered, false, true);
    ASSERT_TRUE(movie);
    EXPECT_EQ(locationsOf(*movie), QStringList({ second, tenth }));
    EXPECT_EQ(movie->timeScale(), 1000);
    EXPECT_EQ(movie->naturalSize(), QSizeF(640, 480));
}

TEST_F(ZRMovieSequencingTest, RecognisesSequencePackages)
{
    enum Kind { Folder, MovieFile };
    // A sequence is a visible folder whose last extension is one of the accepted ones, so
    // "Trip.mseq.mov" is none. A plain file named "File.mseq" is no sequence either, but still
    // opens as an ordinary movie.
    const struct {
        const char* name;
        Kind kind;
        bool ignoreCameraBundles;
        bool isSequence;
        bool opens; // with sequences accepted
    } cases[] = {
        { "A.mseq", Folder, false, true, true },
        { "B.MovieSequence", Folder, false, true, true },
        { "C.MMS", Folder, false, true, true },
        { "d.tms", Folder, false, true, true },
        { "Plain", Folder, false, false, false },
        { "Trip.mseq.mov", Folder, false, false, false },
        { ".hidden.mseq", Folder, false, false, false },
        { "AVCHD", Folder, false, false, false },
        { "AVCHD", Folder, true, false, false },
        { "File.mseq", MovieFile, false, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The setting is written for each case, so the value from the case before does not carry
        // over.
        ZRUserDefaults::standardUserDefaults().setBool(c.ignoreCameraBundles, QStringLiteral("Ignore AVCHD Bundles"));
        // Each case gets its own folder because "AVCHD" occurs twice, and the second copy would
        // fail on the file left by the first.
        const auto caseFolder = ZRTestEnvironment::makeTemporaryFolder();
        const QString packagePath = caseFolder->filePath(QString::fromUtf8(c.name));
        if (c.kind == Folder) {
            QDir().mkpath(packagePath);
            ASSERT_TRUE(QFile::copy(smallClip(), packagePath + QStringLiteral("/a.mp4")));
        } else {
            ASSERT_TRUE(QFile::copy(smallClip(), packagePath));
        }
        EXPECT_EQ(ZRMovieSequencePackage::isSequencePackagePath(packagePath), c.isSequence);
        // A folder that is no sequence lists no members, although it holds a movie that would
        // open.
        EXPECT_EQ(ZRMovieSequencePackage::memberPaths(packagePath).size(), c.isSequence ? 1 : 0);
        const std::shared_ptr<ZRPlatformMovie> movie
            = ZRMovieSequencing::retainedMovieWithPath(packagePath, false, true);
        EXPECT_EQ(bool(movie), c.opens);
        if (movie) {
            EXPECT_NEAR(movie->duration().seconds(), secondsOf(smallClip()), 0.01);
        }
    }
}

TEST_F(ZRMovieSequencingTest, PicturesTakeTheSizeOfTheFirstPictureTrack)
{
    // A sound-only first member sets no size and gives its time scale; the first
    // member with pictures gives the size, and later pictures are fitted to it.
    const QString tone = copy(toneClip(), "1 tone.m4a");
    const QString large = copy(largeClip(), "2 large.mp4");
    const QString small = copy(smallClip(), "3 small.mp4");
    const std::shared_ptr<ZRPlatformMovie> movie
        = ZRMovieSequencing::retainedMovieSequenceWithFiles({ tone, large, small });
    ASSERT_TRUE(movie);
    // The sound file's time scale is read from the file itself, since the clip is made without
    // setting one.
    ZRPlatformMovie toneMovie;
    ASSERT_TRUE(toneMovie.openFile(tone));
    EXPECT_EQ(movie->timeScale(), toneMovie.timeScale());
    EXPECT_NEAR(movie->duration().seconds(), secondsOf(tone) + secondsOf(large) + secondsOf(small), 0.01);
    EXPECT_EQ(movie->naturalSize(), QSizeF(640, 480));
    // Both clips with pictures share a single track, and its size is that of the large clip, the
    // first with pictures.
    int pictureTracks = 0;
    for (const ZRMovieTrack& track : movie->tracks())
        if (track.isVisual()) {
            ++pictureTracks;
            EXPECT_EQ(track.dimensions, QSizeF(640, 480));
        }
    EXPECT_EQ(pictureTracks, 1);
    // Sound and large clip last about a second each, so this is about 3 s, the middle of the
    // two-second small clip. Its 320 x 240 picture must come out enlarged.
    const double inSmall = secondsOf(tone) + secondsOf(large) + 1.0;
    EXPECT_EQ(movie->frameImageAtTime(ZRMovieTime::fromSeconds(inSmall, 600)).size(), QSize(640, 480));
}

TEST_F(ZRMovieSequencingTest, LeavesOutMembersThatDoNotOpen)
{
    const QString package = makeFolder("Broken.mseq");
    // One file holds bytes that are no movie, the other nothing at all. When no member opens, the
    // result is null and not an empty movie.
    write("Broken.mseq/0 broken.mp4", QByteArray(4096, 'x'));
    write("Broken.mseq/1 empty.mp4");
    EXPECT_FALSE(ZRMovieSequencing::retainedMovieWithPath(package, false, true));

    // One member that opens gives a movie of it alone, with its time scale.
    const QString large = copy(largeClip(), "Broken.mseq/2 large.mp4");
    const std::shared_ptr<ZRPlatformMovie> movie = ZRMovieSequencing::retainedMovieWithPath(package, false, true);
    ASSERT_TRUE(movie);
    EXPECT_EQ(locationsOf(*movie), QStringList { large });
    EXPECT_EQ(movie->timeScale(), 1000);
    EXPECT_NEAR(movie->duration().seconds(), secondsOf(large), 0.001);

    // An empty list, a missing file, an empty package and a null path all answer null.
    EXPECT_FALSE(ZRMovieSequencing::retainedMovieSequenceWithFiles({}));
    EXPECT_FALSE(ZRMovieSequencing::retainedMovieSequenceWithFiles({ path("missing.mp4") }));
    EXPECT_FALSE(ZRMovieSequencing::retainedMovieWithPath(makeFolder("Empty.mseq"), false, true));
    EXPECT_FALSE(ZRMovieSequencing::retainedNonSequenceMovieWithPath(QString(), false, -1));
}

// What a conversion opens: the whole movie or nothing, since its output may take
// the original's place.
TEST_F(ZRMovieSequencingTest, AWholeMovieHasEveryMemberOfItsSequence)
{
    const QString plain = copy(smallClip(), "plain.mp4");
    const QString whole = makeFolder("Whole.mseq");
    copy(smallClip(), "Whole.mseq/1.mp4");
    copy(largeClip(), "Whole.mseq/2.mp4");
    // The good member stands first, so the refusal below cannot come from a failure at the start
    // of the sequence.
    const QString broken = makeFolder("Broken.mseq");
    copy(smallClip(), "Broken.mseq/1.mp4");
    write("Broken.mseq/2.mp4", QByteArray(4096, 'x'));
    const struct {
        QString path;
        double seconds; // -1: nothing opens
    } cases[] = {
        { plain, secondsOf(smallClip()) },
        { whole, secondsOf(smallClip()) + secondsOf(largeClip()) },
        { broken, -1 },
        { makeFolder("Empty.mseq"), -1 },
        { write("garbage.mp4", QByteArray(4096, 'x')), -1 },
    };
    for (const auto& c : cases) {
        const std::shared_ptr<ZRPlatformMovie> movie = ZRMovieSequencing::retainedCompleteMovieWithPath(c.path, 10);
        // The assertion also ends the test when a movie opens that should not, before its length
        // is compared with -1.
        ASSERT_EQ(bool(movie), c.seconds >= 0) << c.path.toStdString();
        if (movie) {
            EXPECT_NEAR(movie->duration().seconds(), c.seconds, 0.01) << c.path.toStdString();
        }
    }
    // Played, the broken sequence still shows the member that opens.
    EXPECT_TRUE(ZRMovieSequencing::retainedMovieWithPath(broken, false, true));
}

TEST_F(ZRMovieSequencingTest, FollowsAliasesToTheirFiles)
{
    const QString target = copy(smallClip(), "target.mp4");
    const QString alias = path("alias.mp4");
    ASSERT_TRUE(QFile::link(target, alias));
    const std::shared_ptr<ZRPlatformMovie> movie = ZRMovieSequencing::retainedMovieWithPath(alias, true, true);
    ASSERT_TRUE(movie);
    // The movie reports the path of the real file, not that of the link it was opened through.
    EXPECT_EQ(movie->path(), target);
}

// A member that keeps the reader waiting: a FIFO into which a writer trickles bytes
// that never make a movie. The loading time-out must end the wait; the writer
// notices when the reader has gone, long before its own limit.
TEST_F(ZRMovieSequencingTest, AMemberThatNeverFinishesLoadingIsLeftOutAfterTheTimeout)
{
    // Writing to a pipe without a reader raises SIGPIPE, which would end the whole test program.
    // When it is ignored, write() fails with EPIPE, the sign the writer waits for.
    std::signal(SIGPIPE, SIG_IGN);
    ZRUserDefaults::standardUserDefaults().setObject(
        ZRValue(1.0), QStringLiteral("Asynchronous Movie Loading Timeout"));
    // The reset makes the one second just stored take effect; the assertion below confirms it
    // before the slow part begins.
    resetAsynchronousLoadingTimeoutForTesting();
    ASSERT_DOUBLE_EQ(asynchronousLoadingTimeout(), 1.0);

    const QString package = makeFolder("Slow.mseq");
    const QString first = copy(smallClip(), "Slow.mseq/1.mp4");
    const QString slow = path("Slow.mseq/2.mp4");
    const QString third = copy(largeClip(), "Slow.mseq/3.mp4");
    ASSERT_EQ(mkfifo(QFile::encodeName(slow).constData(), 0600), 0);

    // Both flags are shared between the test's thread and the writer, hence atomic: one reports
    // that the reader left, the other tells the writer to end.
    std::atomic<bool> readerLeft { false };
    std::atomic<bool> stop { false };
    std::thread writer([&] {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int fd = -1;
        while (fd < 0 && !stop && std::chrono::steady_clock::now() < limit) {
            // Opened without blocking, a FIFO refuses a writer until someone reads it, so the loop
            // tries again every 5 ms. The same flag keeps later writes from blocking when the pipe
            // is full.
            fd = ::open(QFile::encodeName(slow).constData(), O_WRONLY | O_NONBLOCK);
            if (fd < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (fd < 0)
            return;
        const char junk[32] = "0123456789abcdefghijklmnopqrstu";
        while (!stop && std::chrono::steady_clock::now() < limit) {
            // Only EPIPE means that the reader has gone. Other errors, such as a full pipe, are
            // passed over and the write is tried again after 20 ms.
            if (::write(fd, junk, sizeof junk) < 0 && errno == EPIPE) {
                readerLeft = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::close(fd);
    });

    const std::shared_ptr<ZRPlatformMovie> movie = ZRMovieSequencing::retainedMovieWithPath(package, false, true);
    // This has to be settled before the writer is told to stop, or it could end without noticing
    // the closed pipe. The wait is at most 100 x 20 ms, about 2 s, far below the writer's limit of
    // 60 s.
    const bool leftBeforeTheEnd = readerLeft || [&] {
        // The reader closes its end before the call returns; give the writer a
        // moment to try its next write.
        for (int i = 0; i < 100 && !readerLeft; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return bool(readerLeft);
    }();
    stop = true;
    // Joining comes before the assertions, because a fatal one returns from the test, and
    // destroying a thread that is still joinable ends the program.
    writer.join();

    EXPECT_TRUE(leftBeforeTheEnd);
    ASSERT_TRUE(movie);
    // Only the slow member is missing; the one after it still follows the first, giving about 2 +
    // 1 = 3 s.
    EXPECT_EQ(locationsOf(*movie), QStringList({ first, third }));
    EXPECT_NEAR(movie->duration().seconds(), secondsOf(first) + secondsOf(third), 0.01);
}
