/*
 * Opens real files with ZRPlatformMovie and holds the results against what ffmpeg and ffprobe make
 * of the same files. Pictures are compared by their mean difference with a small tolerance,
 * because two decoding paths need not agree to the last bit in their colours. The tests go from
 * opening and refusing inputs over decoding single frames to editing, where movies are appended,
 * cut and written out as an edit list. Shared movies come from the fixture, and tests that need
 * special files write them into a temporary folder.
 */
#include "ZRMovieFixture.h"

#include "platform/movie/ZRPlatformMovie.h"
#include "support/ZRTestEnvironment.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace ZRMovieFixture;

namespace {

// One frame of the 25 frames-per-second clips.
constexpr double kFrame = 0.04;

// Gives the bare values without their names, such as "1/12800" for a time base. When ffprobe fails
// the text is empty, so a comparison with it fails too.
QString ffprobe(const QString& path, const QString& entries)
{
    QProcess process;
    process.start(QStringLiteral("ffprobe"),
        { "-v", "error", "-select_streams", "v:0", "-show_entries", entries, "-of", "csv=p=0", path });
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// At 600 units a second one frame of 0.04 s is exactly 24 units, so frame times and half frames
// are whole numbers.
ZRMovieTime seconds(double value) { return ZRMovieTime::fromSeconds(value, 600); }

TEST(ZRPlatformMovie, OpensMoviesOfEveryKind)
{
    // The natural size is the size as shown: the quarter turn swaps 320 x 240, the wide pixels
    // stretch 320 to 426.67, rounded to 427, and audio alone has no size. A picture counts as a
    // movie one frame long.
    const struct {
        const char* label;
        QString path;
        double duration;
        QSizeF naturalSize;
        bool hasVideo, hasAudio, isStillImage;
    } cases[] = {
        { "clip with audio", clipPath(), 4.0, QSizeF(320, 240), true, true, false },
        { "rotated clip", rotatedClipPath(), 4.0, QSizeF(240, 320), true, true, false },
        { "non-square pixels", anamorphicClipPath(), 4.0, QSizeF(427, 240), true, false, false },
        { "audio only", audioPath(), 2.0, QSizeF(0, 0), false, true, false },
        { "picture", stillImagePath(), kFrame, QSizeF(320, 240), true, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ZRPlatformMovie movie;
        QString error;
        ASSERT_TRUE(movie.openFile(c.path, 0, &error)) << error.toStdString();
        EXPECT_EQ(movie.loadState(), ZRPlatformMovie::LoadStateComplete);
        EXPECT_EQ(movie.url(), QUrl::fromLocalFile(c.path));
        // One frame of slack, as audio comes in whole packets that need not end together with the
        // pictures.
        EXPECT_NEAR(movie.duration().seconds(), c.duration, kFrame);
        EXPECT_EQ(movie.naturalSize(), c.naturalSize);
        EXPECT_EQ(movie.hasVideo(), c.hasVideo);
        EXPECT_EQ(movie.hasAudio(), c.hasAudio);
        EXPECT_EQ(movie.isStillImage(), c.isStillImage);
        // A null image is expected exactly when there is no video.
        EXPECT_EQ(movie.frameImageAtTime(seconds(0)).isNull(), !c.hasVideo);
    }
}

// Inputs are read with a whitelist of formats: the usual movie, audio and picture
// files (made here by ffmpeg, 1 s each) are on it, whatever their names.
TEST(ZRPlatformMovie, OpensTheUsualFormatsOfTheWhitelist)
{
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    // In ffmpeg's command line an option belongs to the next file named. When both lists are
    // joined, the first -t therefore limits the sound input and the last one the output; codec
    // options have to follow all the inputs.
    const QStringList picture = { "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-t", "1" };
    const QStringList sound = { "-f", "lavfi", "-i", "sine=frequency=440", "-t", "1" };
    // Where -f is given it sets the container, which ffmpeg would otherwise choose by the file's
    // extension. The last case relies on this to hide a Matroska movie behind a name that says
    // nothing.
    const struct {
        const char* name;
        QStringList arguments;
        bool hasVideo, hasAudio;
    } cases[] = {
        { "movie.mkv", picture + sound + QStringList { "-c:v", "libx264", "-c:a", "aac" }, true, true },
        { "movie.webm", picture + sound + QStringList { "-c:v", "libvpx", "-c:a", "libopus" }, true, true },
        { "movie.avi", picture + QStringList { "-c:v", "mpeg4" }, true, false },
        { "movie.mpg", picture + QStringList { "-c:v", "mpeg2video" }, true, false },
        { "movie.ts", picture + QStringList { "-c:v", "libx264" }, true, false },
        { "movie.flv", picture + QStringList { "-c:v", "libx264" }, true, false },
        { "movie.ogv", picture + QStringList { "-c:v", "libtheora" }, true, false },
        { "movie.m4v", picture + QStringList { "-c:v", "libx264", "-f", "mp4" }, true, false },
        { "motion.gif", picture, true, false },
        { "sound.mp3", sound, false, true },
        { "sound.wav", sound, false, true },
        { "sound.flac", sound, false, true },
        { "sound.ogg", sound + QStringList { "-c:a", "libvorbis" }, false, true },
        { "sound.m4a", sound + QStringList { "-c:a", "aac" }, false, true },
        { "named as something else.dat", picture + QStringList { "-c:v", "libx264", "-f", "matroska" }, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder->filePath(QLatin1String(c.name));
        ASSERT_TRUE(runFFmpeg(c.arguments + QStringList { path }));
        ZRPlatformMovie movie;
        QString error;
        ASSERT_TRUE(movie.openFile(path, 0, &error)) << error.toStdString();
        EXPECT_EQ(movie.hasVideo(), c.hasVideo);
        EXPECT_EQ(movie.hasAudio(), c.hasAudio);
        EXPECT_NEAR(movie.duration().seconds(), 1.0, 0.1);
        if (c.hasVideo) {
            // Asked in the middle of the second, so a decoder that delivers just the first picture
            // is not enough.
            EXPECT_FALSE(movie.frameImageAtTime(seconds(0.5)).isNull());
        }
    }
    // Still pictures are tested apart, since they have no length of 1 s to check.
    for (const char* name : { "still.jpg", "still.bmp", "still.tiff", "still.webp" }) {
        SCOPED_TRACE(name);
        const QString path = folder->filePath(QLatin1String(name));
        ASSERT_TRUE(runFFmpeg({ "-i", stillImagePath(), "-frames:v", "1", path }));
        ZRPlatformMovie movie;
        ASSERT_TRUE(movie.openFile(path, 0));
        EXPECT_EQ(movie.naturalSize(), QSizeF(320, 240));
        EXPECT_FALSE(movie.frameImageAtTime(seconds(0)).isNull());
    }
}

TEST(ZRPlatformMovie, TakesTheTimeScaleOfTheFirstVideoStream)
{
    ZRPlatformMovie movie;
    // Stops here on failure, as everything below asks the opened movie.
    ASSERT_TRUE(movie.openFile(clipPath()));
    // ffprobe says "1/12800" for the clip's video stream.
    EXPECT_EQ(QStringLiteral("1/%1").arg(movie.timeScale()), ffprobe(clipPath(), "stream=time_base"));
    // The tracks are indexed below, so a wrong count has to end the test.
    ASSERT_EQ(movie.tracks().size(), 2);
    EXPECT_EQ(movie.tracks()[0].kind, ZRMovieTrack::Kind::Video);
    EXPECT_EQ(movie.tracks()[0].dimensions, QSizeF(320, 240));
    EXPECT_EQ(movie.tracks()[1].kind, ZRMovieTrack::Kind::Audio);
    EXPECT_FALSE(movie.tracks()[1].isVisual());
}

TEST(ZRPlatformMovie, RefusesWhatIsNoMovie)
{
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    // The name promises a movie, so the refusal has to come from the contents.
    const QString text = folder->filePath("notes.mov");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("just some words, no movie at all\n");
    // Closing writes the buffered text to disk; before that the movie might find an empty file.
    file.close();
    for (const QString& path : { text, folder->filePath("missing.mp4") }) {
        ZRPlatformMovie movie;
        QString error;
        EXPECT_FALSE(movie.openFile(path, 0, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(movie.loadState(), ZRPlatformMovie::LoadStateError);
    }
    ZRPlatformMovie movie;
    EXPECT_FALSE(movie.openURL(QUrl("ftp://127.0.0.1/movie.mp4")));
}

// An input is read as itself only: playlists and scripts that name other inputs
// are refused whatever their names (an HLS playlist or a concat script called
// ".mp4"), a picture's name is never a numbered series of other files, and a URL
// opened on purpose still plays over the network. A small local web server serves
// the remote side.
TEST(ZRPlatformMovie, ReadsNoInputButItself)
{
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    // The playlists and the script below name this file, and it is opened directly at the end.
    // That shows it to be playable, so a refusal cannot be put down to a bad target.
    const QString segment = folder->filePath("segment.ts");
    ASSERT_TRUE(runFFmpeg({ "-i", clipPath(), "-c", "copy", "-f", "mpegts", segment }));
    ASSERT_TRUE(
        runFFmpeg({ "-i", clipPath(), "-c", "copy", "-movflags", "+faststart", folder->filePath("remote.mp4") }));
    // Read as a numbered series, "shot%d.png" would find this file. No file carries that name
    // literally, so opening it must fail.
    ASSERT_TRUE(QFile::copy(stillImagePath(), folder->filePath("shot1.png")));

    // Declared after the folder and so destroyed before it: the server has stopped by the time the
    // folder object goes.
    const FileServer server(folder->path());
    ASSERT_FALSE(server.port().isEmpty());
    const QString port = server.port();
    const QString remoteSegment = QStringLiteral("http://127.0.0.1:%1/segment.ts").arg(port);

    // The file object is destroyed on return, which closes it and writes out the text, so the path
    // handed back can be opened at once.
    auto writeFile = [&](const QString& name, const QString& text) {
        QFile file(folder->filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return file.fileName();
    };
    // A complete playlist with a single entry and an end mark, so the entry is the one thing that
    // varies between the cases.
    auto writePlaylist = [&](const QString& name, const QString& entry) {
        return writeFile(name, "#EXTM3U\n#EXT-X-TARGETDURATION:5\n#EXTINF:4.0,\n" + entry + "\n#EXT-X-ENDLIST\n");
    };
    // Opening alone does not count: a movie that opens but gives no picture at 1 s is treated as
    // refused. The order matters too, since a picture is requested only after opening has worked
    // and video was found.
    auto opensWithPictures = [](ZRPlatformMovie& movie, bool opened) {
        return opened && movie.hasVideo() && !movie.frameImageAtTime(ZRMovieTime::make(1, 1)).isNull();
    };
    {
        ZRPlatformMovie movie; // a URL opened on purpose
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/remote.mp4").arg(port));
        EXPECT_TRUE(opensWithPictures(movie, movie.openURL(url, 10)));
        EXPECT_EQ(movie.url(), url);
    }
    const QString refusedFiles[] = {
        writePlaylist("local.m3u8", segment),                 // local to local
        writePlaylist("outward.m3u8", remoteSegment),         // local to the network
        writePlaylist("trap.mp4", segment),                   // a playlist named as a movie
        writeFile("list.mp4", "ffconcat version 1.0\nfile '" + segment + "'\n"), // a concat script
        folder->filePath("shot%d.png"),                       // a numbered series
    };
    // The movie is new for each path, so nothing is left over from the one before.
    for (const QString& path : refusedFiles) {
        ZRPlatformMovie movie;
        EXPECT_FALSE(opensWithPictures(movie, movie.openFile(path, 10))) << path.toStdString();
    }
    {
        ZRPlatformMovie movie; // the network to a local file
        // The playlist itself is fetched over the network, and its entry is a file address on this
        // machine.
        writePlaylist("inward.m3u8", QUrl::fromLocalFile(segment).toString());
        const QUrl playlist(QStringLiteral("http://127.0.0.1:%1/inward.m3u8").arg(port));
        EXPECT_FALSE(opensWithPictures(movie, movie.openURL(playlist, 10)));
    }
    {
        ZRPlatformMovie movie; // the movie the disguises named opens as itself
        EXPECT_TRUE(opensWithPictures(movie, movie.openFile(segment, 10)));
    }
}

TEST(ZRPlatformMovie, DecodesTheFrameShownAtATime)
{
    ZRPlatformMovie movie;
    ASSERT_TRUE(movie.openFile(clipPath()));
    const QImage at1 = movie.frameImageAtTime(seconds(1));
    const QImage at3 = movie.frameImageAtTime(seconds(3));
    ASSERT_EQ(at1.size(), QSize(320, 240));
    ASSERT_EQ(at3.size(), QSize(320, 240));
    // Proves that the test picture changes with time; if it did not, the comparisons below would
    // accept any frame.
    EXPECT_GT(meanDifference(at1, at3), 1.0);

    // The same frame as ffmpeg's exact seek, not a neighbour; a time inside a frame
    // shows that frame; asking again (cached) and after seeking back gives the same.
    const QImage reference = ffmpegFrame(clipPath(), 1.0);
    // The following frame is a control. Neighbours look much alike and one might pass the fixed
    // limit, so the right frame also has to be nearer than this one.
    const QImage next = ffmpegFrame(clipPath(), 1.0 + kFrame);
    EXPECT_LT(meanDifference(at1, reference), 2.0);
    EXPECT_LT(meanDifference(at1, reference), meanDifference(at1, next));
    // 1.02 s is 612 units, inside the frame that lasts from 600 to 624.
    EXPECT_LT(meanDifference(movie.frameImageAtTime(seconds(1.0 + kFrame / 2)), reference), 2.0);
    EXPECT_LT(
        meanDifference(movie.frameImageAtTime(ZRMovieTime::make(38400 + 512, 12800)), ffmpegFrame(clipPath(), 3.0)),
        2.0);
    EXPECT_LT(meanDifference(movie.frameImageAtTime(seconds(1)), reference), 2.0);
    // Times past the end show the last frame.
    EXPECT_LT(meanDifference(movie.frameImageAtTime(seconds(60)), ffmpegFrame(clipPath(), 4.0 - kFrame)), 2.0);
}

TEST(ZRPlatformMovie, TurnsFramesAsTheContainerAsks)
{
    ZRPlatformMovie movie;
    ASSERT_TRUE(movie.openFile(rotatedClipPath()));
    const QImage frame = movie.frameImageAtTime(seconds(2));
    // The coded pictures are still 320 x 240; the swapped size shows that the turn was carried out
    // on the frame itself.
    ASSERT_EQ(frame.size(), QSize(240, 320));
    // ffmpeg turns by the display matrix on its own.
    EXPECT_LT(meanDifference(frame, ffmpegFrame(rotatedClipPath(), 2.0)), 2.0);
}

TEST(ZRPlatformMovie, WidensNonSquarePixels)
{
    ZRPlatformMovie movie;
    ASSERT_TRUE(movie.openFile(anamorphicClipPath()));
    // ffmpeg writes the coded 320 x 240 pixels without widening them. The filter brings its frame
    // to 427 x 240, as meanDifference gives its large failure value for unequal sizes.
    EXPECT_LT(meanDifference(movie.frameImageAtTime(seconds(2)), ffmpegFrame(anamorphicClipPath(), 2.0, "scale=427:240")),
        2.0);
}

TEST(ZRPlatformMovie, ShowsAPictureFileAtEveryTime)
{
    ZRPlatformMovie movie;
    ASSERT_TRUE(movie.openFile(stillImagePath()));
    // Qt loads the PNG directly here, so the reference does not pass through any movie decoder.
    const QImage picture(stillImagePath());
    EXPECT_LT(meanDifference(movie.frameImageAtTime(seconds(0)), picture), 1.0);
    // 5 s is far beyond the picture's length of one frame.
    EXPECT_LT(meanDifference(movie.frameImageAtTime(seconds(5)), picture), 1.0);
    EXPECT_LT(meanDifference(movie.posterImage(), picture), 1.0);
}

// A sequence is an empty movie to which its files are appended: one time scale
// (the first file's), the first picture size, the durations summed.
TEST(ZRPlatformMovie, AppendsMoviesToAnEmptyMovie)
{
    ZRPlatformMovie first, second;
    ASSERT_TRUE(first.openFile(clipPath()));
    ASSERT_TRUE(second.openFile(snippetPath()));
    ZRPlatformMovie sequence;
    EXPECT_FALSE(sequence.appendMovie(first)); // not editable yet
    sequence.setEditable(true);
    ASSERT_TRUE(sequence.appendMovie(first));
    ASSERT_TRUE(sequence.appendMovie(second));
    // An empty movie takes over the scale of the first file appended, and the second file's times
    // have to fit into it.
    EXPECT_EQ(sequence.timeScale(), first.timeScale());
    // The sum may be off by a rounding to the common scale, hence the millisecond.
    EXPECT_NEAR(sequence.duration().seconds(), first.duration().seconds() + second.duration().seconds(), 0.001);
    EXPECT_EQ(sequence.naturalSize(), QSizeF(320, 240));
    EXPECT_EQ(sequence.segments().size(), 2);
    EXPECT_EQ(sequence.url(), QUrl::fromLocalFile(clipPath()));
    // Half a second after the seam must be half a second into the second file. Both frames come
    // from the same decoder, so the limit is tighter than in the comparisons with ffmpeg.
    EXPECT_LT(meanDifference(sequence.frameImageAtTime(seconds(first.duration().seconds() + 0.5)),
                  second.frameImageAtTime(seconds(0.5))),
        0.5);
}

TEST(ZRPlatformMovie, WritesItsEditListForThePlayer)
{
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    // The name holds the list's own separators, a percent sign and a letter outside ASCII, so
    // simple joining would break the entry apart.
    const QString path = folder->filePath(QString::fromUtf8("a;b,c %é.mp4"));
    ASSERT_TRUE(QFile::copy(clipPath(), path));
    ZRPlatformMovie movie;
    ASSERT_TRUE(movie.openFile(path));
    movie.setEditable(true);
    // The range starts at 1 s and lasts 2 s, which leaves the pieces from 0 to 1 s and from 3 s to
    // the end.
    ASSERT_TRUE(movie.deleteSegment({ seconds(1), seconds(2) }));
    // The number between the percent signs counts UTF-8 bytes, not characters: the accented letter
    // counts as two. The path is joined on after arg(), so its own percent sign is never taken for
    // a place marker.
    const QString prefix = QStringLiteral("%%1%").arg(path.toUtf8().size()) + path;
    // Each entry is the file, a start in that file and a length, with six decimals. The second
    // length is what remains of the movie after the first piece of 1 s.
    EXPECT_EQ(movie.mpvEDLString(),
        QStringLiteral("edl://") + prefix + ",0.000000,1.000000;" + prefix + ",3.000000,"
            + QString::number(movie.duration().seconds() - 1.0, 'f', 6));
    // A movie without any content gives no list at all, not even the prefix.
    EXPECT_EQ(ZRPlatformMovie().mpvEDLString(), QString());
}

TEST(ZRPlatformMovie, CutsAndInsertsStretches)
{
    ZRPlatformMovie movie, snippet;
    ASSERT_TRUE(movie.openFile(clipPath()));
    ASSERT_TRUE(snippet.openFile(snippetPath()));
    const double length = movie.duration().seconds();
    EXPECT_FALSE(movie.deleteSegment({ seconds(1), seconds(1) })); // not editable
    movie.setEditable(true);
    // Takes the snippet's 0.25 s to 0.75 s and puts it at 1 s, which splits the clip there: 4 s
    // become 4.5 s.
    ASSERT_TRUE(movie.insertSegment(snippet, { seconds(0.25), seconds(0.5) }, seconds(1)));
    EXPECT_NEAR(movie.duration().seconds(), length + 0.5, 0.001);
    // Removes exactly the inserted stretch, so the old length must come back.
    ASSERT_TRUE(movie.deleteSegment({ seconds(1), seconds(0.5) }));
    EXPECT_NEAR(movie.duration().seconds(), length, 0.001);
    EXPECT_EQ(movie.segments().size(), 2); // split at 1 s, the stretch gone again
    // 1 s is the very point of the split, where the second piece begins; it has to show the clip's
    // own frame and nothing of the snippet.
    EXPECT_LT(meanDifference(movie.frameImageAtTime(seconds(1)), ffmpegFrame(clipPath(), 1.0)), 2.0);
    // Deleting past the end only removes what is there.
    ASSERT_TRUE(movie.deleteSegment({ seconds(3), seconds(100) }));
    EXPECT_NEAR(movie.duration().seconds(), 3.0, 0.001);
    // Rescaling keeps the times.
    movie.setTimeScale(600);
    // 3 s at 600 units a second is 1800. The comparison is exact, so the change of scale may not
    // shift the end by even one unit.
    EXPECT_EQ(movie.duration(), ZRMovieTime::make(1800, 600));
}

} // namespace
