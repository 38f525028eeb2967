// What movracrawler learns of a movie, in this process: the reply for each kind of
// location, the preview time and the TIFF frame, checked against ffmpeg's own
// decoding of that time.

#include "ZRMovieCrawler.h"

#include "foundation/movies/ZRCrawlerProtocol.h"
#include "movie/ZRMovieFixture.h"
#include "support/ZRTestEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using namespace ZRMovieFixture;

// The fatal assertion returns from this helper only, so the caller carries on even after a failed
// open. The text is flushed and the file closed when the QFile goes out of scope.
void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The value of a tag of the first directory of a TIFF file (0 when absent).
quint32 tiffTag(const QByteArray& data, quint16 wanted)
{
    // A TIFF header takes 8 bytes: the byte order mark, a fixed number and, at offset 4, the
    // position of the first directory.
    if (data.size() < 8)
        return 0;
    // Any mark other than "II" is read as big-endian; nothing here checks for "MM".
    const bool little = data.startsWith("II");
    auto u16 = [&](qsizetype at) {
        return little ? qFromLittleEndian<quint16>(data.constData() + at)
                      : qFromBigEndian<quint16>(data.constData() + at);
    };
    auto u32 = [&](qsizetype at) {
        return little ? qFromLittleEndian<quint32>(data.constData() + at)
                      : qFromBigEndian<quint32>(data.constData() + at);
    };
    const quint32 directory = u32(4);
    if (directory + 2 > quint32(data.size()))
        return 0;
    const quint16 entries = u16(directory);
    for (quint16 index = 0; index < entries; ++index) {
        // A directory is a 16-bit count followed by entries of 12 bytes: tag at 0, type at 2,
        // count at 4, value at 8. With the directory at 8, entry 1 starts at 8 + 2 + 12 = 22.
        const qsizetype entry = directory + 2 + 12 * index;
        // A directory cut off by the end of the data ends the search as if the tag were absent.
        if (entry + 12 > data.size())
            return 0;
        // A SHORT fills only the first two bytes of the value field. Read as 32 bits in a
        // big-endian file, the value 5 would come out as 5 << 16 = 327680.
        if (u16(entry) == wanted)
            return u16(entry + 2) == 3 ? u16(entry + 8) : u32(entry + 8); // SHORT or LONG
    }
    return 0;
}

// The tests share one folder of prepared files, built once for the suite. A file added by one test
// stays there for the tests that run after it.
class ZRMovieCrawlerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // release() hands the folder to the static raw pointer, so TearDownTestSuite has to delete
        // it; that also removes the directory with its files.
        folder = ZRTestEnvironment::makeTemporaryFolder().release();
        // A sequence package of two clips, audio with cover art, and two files that
        // are no movies although named like ones.
        QDir().mkpath(path("Trip.mseq"));
        QFile::copy(clipPath(), path("Trip.mseq/Part 1.mp4"));
        QFile::copy(snippetPath(), path("Trip.mseq/Part 2.mp4"));
        // Both inputs are copied without encoding, and the disposition marks the still image as
        // cover art rather than a film track. That is why the reply for this file is expected to
        // have a duration but no preview image.
        ASSERT_TRUE(runFFmpeg({ "-i", audioPath(), "-i", stillImagePath(), "-map", "0", "-map", "1", "-c", "copy",
            "-disposition:v:0", "attached_pic", path("covered.m4a") }));
        writeText(path("garbage.mov"), QByteArray(4096, '\x5a'));
        // The playlist and the script below both name this real segment, so a reader that followed
        // them would find playable media. Their expected error thus shows that they are refused,
        // not that their target is broken.
        ASSERT_TRUE(runFFmpeg({ "-i", clipPath(), "-c", "copy", "-f", "mpegts", path("segment.ts") }));
        writeText(path("trap.mp4"),
            "#EXTM3U\n#EXT-X-TARGETDURATION:5\n#EXTINF:4.0,\n" + QFile::encodeName(path("segment.ts"))
                + "\n#EXT-X-ENDLIST\n");
        writeText(path("list.mp4"), "ffconcat version 1.0\nfile '" + QFile::encodeName(path("segment.ts")) + "'\n");
        QFile::copy(clipPath(), path("With Space ä.mp4"));
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    static QString path(const QString& name) { return folder->filePath(name); }

    // Static because SetUpTestSuite runs before any fixture object exists.
    static QTemporaryDir* folder;
};
QTemporaryDir* ZRMovieCrawlerTest::folder = nullptr;

struct LocationCase {
    const char* name;
    QString location;
    // In whole seconds, as the reply carries it. With -1 the key itself has to be missing; a
    // duration of 0 would not pass.
    qint64 duration; // -1: none
    bool image;
    const char* error; // nullptr: none
};

} // namespace

TEST_F(ZRMovieCrawlerTest, RepliesForEveryKindOfLocation)
{
    const FileServer server(folder->path());
    ASSERT_FALSE(server.port().isEmpty());
    // The index first, since the test server answers no range requests.
    ASSERT_TRUE(runFFmpeg({ "-i", clipPath(), "-c", "copy", "-movflags", "+faststart", path("remote.mp4") }));

    // The error tells two stages apart: text that does not parse as an absolute URL gives "URL",
    // while a well-formed location that yields no movie, such as the ftp one, gives "Movie". The
    // package lasts 5 s although its first clip alone takes 4 s, so the second clip has to be
    // counted in.
    const LocationCase cases[] = {
        { "a clip by path", clipPath(), 4, true, nullptr },
        { "a clip by file URL", QUrl::fromLocalFile(path("With Space ä.mp4")).toString(QUrl::FullyEncoded), 4, true,
            nullptr },
        { "a package of two clips", path("Trip.mseq"), 5, true, nullptr },
        { "audio with cover art", path("covered.m4a"), 2, false, nullptr },
        { "no movie", path("garbage.mov"), -1, false, "Movie" },
        { "a missing file", path("missing.mp4"), -1, false, "Movie" },
        { "no URL", QStringLiteral("http://[::1"), -1, false, "URL" },
        { "text that is no URL", QStringLiteral("not a movie"), -1, false, "URL" },
        { "another scheme", QStringLiteral("ftp://127.0.0.1/remote.mp4"), -1, false, "Movie" },
        { "a relative file URL", QStringLiteral("file:remote.mp4"), -1, false, "Movie" },
        { "over local HTTP", server.urlOf(QStringLiteral("remote.mp4")), 4, true, nullptr },
        { "an HLS playlist named .mp4", path("trap.mp4"), -1, false, "Movie" },
        { "a concat script named .mp4", path("list.mp4"), -1, false, "Movie" },
    };
    // One crawler answers all cases in turn, so a failed location must leave nothing behind that
    // alters the next reply.
    const ZRMovieCrawler crawler(0.05f);
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ZRDictionary reply = crawler.replyForLocation(c.location, QStringLiteral("ID-1"));
        EXPECT_EQ(reply.stringForKey(ZRCrawlerProtocol::kIDKey), "ID-1");
        EXPECT_EQ(reply.containsKey(ZRCrawlerProtocol::kDurationKey), c.duration >= 0);
        if (c.duration >= 0) {
            EXPECT_EQ(reply.longLongForKey(ZRCrawlerProtocol::kDurationKey), c.duration);
        }
        // A null QString equals an empty one, so for a case without an error this passes whether
        // the key is missing or holds empty text.
        EXPECT_EQ(reply.stringForKey(ZRCrawlerProtocol::kErrorKey), c.error ? QString::fromLatin1(c.error) : QString());
        const QByteArray image = reply.dataForKey(ZRCrawlerProtocol::kPreviewImageKey);
        EXPECT_EQ(!image.isEmpty(), c.image);
        if (c.image) {
            EXPECT_EQ(QImage::fromData(image).size(), QSize(320, 240));
        }
    }
}

TEST_F(ZRMovieCrawlerTest, TakesTheFrameAtThePreviewTimeAsLZWTIFF)
{
    // 4 s at 12800 units a second: 5 % is unit 2560, 0.2 s.
    const ZRDictionary reply = ZRMovieCrawler(0.05f).replyForLocation(clipPath(), QStringLiteral("ID"));
    const QByteArray data = reply.dataForKey(ZRCrawlerProtocol::kPreviewImageKey);
    ASSERT_FALSE(data.isEmpty());
    QBuffer buffer;
    buffer.setData(data);
    // The buffer has no file name, so the format is recognised from the bytes alone.
    EXPECT_EQ(QImageReader(&buffer).format(), "tiff");
    EXPECT_EQ(tiffTag(data, 259), 5u) << "compression: LZW";
    const QImage frame = QImage::fromData(data);
    const QImage atP = ffmpegFrame(clipPath(), 0.2);
    EXPECT_LT(meanDifference(frame, atP), 3.0);
    // Another frame is told apart.
    EXPECT_GT(meanDifference(frame, ffmpegFrame(clipPath(), 2.0)), 3.0);
    // At the fraction 0 the first frame.
    const QImage first = QImage::fromData(ZRMovieCrawler(0.0f)
                                              .replyForLocation(clipPath(), QStringLiteral("ID"))
                                              .dataForKey(ZRCrawlerProtocol::kPreviewImageKey));
    EXPECT_LT(meanDifference(first, ffmpegFrame(clipPath(), 0.0)), 3.0);
}

TEST(ZRMovieCrawler, PreviewTimeIsTheFractionOfTheDurationInSinglePrecision)
{
    struct Case {
        ZRMovieTime duration;
        float fraction;
        // Counted in units of the duration's own time scale, which the result keeps. For the first
        // case 3240000 units times 0.05 is 162000, and 162000 / 600 is 270 s.
        qint64 value;
    } const cases[] = {
        { ZRMovieTime::make(90 * 60 * 600, 600), 0.05f, 270 * 600 }, // 90 minutes: 270 s
        { ZRMovieTime::make(51200, 12800), 0.05f, 2560 },
        { ZRMovieTime::make(1001, 1000), 0.5f, 500 }, // truncated
        { ZRMovieTime::make(16777217, 600), 1.0f, 16777216 }, // the value in single precision
        { ZRMovieTime::make(51200, 12800), 0.0f, 0 },
        { ZRMovieTime::indefinite(), 0.05f, 0 },
    };
    // The indefinite duration goes through the same two checks: its value becomes 0 and its time
    // scale is passed on unchanged.
    for (const Case& c : cases) {
        const ZRMovieTime time = ZRMovieCrawler::previewTime(c.duration, c.fraction);
        EXPECT_EQ(time.timeValue, c.value) << c.duration.toString().toStdString();
        EXPECT_EQ(time.timeScale, c.duration.timeScale);
    }
}
