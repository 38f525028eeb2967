// Movies on the clipboard: a copied stretch travels as its files with exact times
// and pastes back frame for frame; what another program put there is read with
// care.

#include "ZRMovieFixture.h"

#include "platform/movie/ZRMoviePasteboard.h"
#include "platform/movie/ZRPlatformMovie.h"
#include "platform/values/ZRPropertyList.h"

#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using namespace ZRMovieFixture;

namespace {

ZRMovieTime at(double seconds, qint32 scale) { return ZRMovieTime::fromSeconds(seconds, scale); }

// A nil record leaves the format out altogether, which is not the same as an empty record.
std::unique_ptr<QMimeData> segmentsData(const ZRValue& record)
{
    auto data = std::make_unique<QMimeData>();
    if (!record.isNil())
        data->setData(ZRMoviePasteboard::movieSegmentsMimeType, *ZRPropertyList::write(record, ZRPropertyList::Format::XML));
    return data;
}

TEST(ZRMoviePasteboard, CopiesStretchesOfEditedMoviesExactly)
{
    // The clip with its second second pasted in front: a stretch across the seam.
    ZRPlatformMovie movie;
    ASSERT_TRUE(movie.openFile(clipPath()));
    movie.setEditable(true);
    const qint32 scale = movie.timeScale();
    ZRPlatformMovie original;
    ASSERT_TRUE(original.openFile(clipPath()));
    // The movie now runs through the clip's seconds 1 to 2 and then the whole clip from 0, with
    // the seam at 1 s.
    ASSERT_TRUE(movie.insertSegment(original, { at(1, scale), at(1, scale) }, at(0, scale)));
    // A range is a start and a duration, so this one covers 0.5 s to 1.75 s: half a second before
    // the seam, out of the clip's 1.5 to 2.0, and 0.75 s after it, out of the clip's 0 to 0.75.
    const ZRMovieTimeRange range { at(0.5, scale), at(1.25, scale) };

    // The function hands over a bare pointer, which the caller has to own.
    std::unique_ptr<QMimeData> data(ZRMoviePasteboard::mimeDataForRange(movie, range));
    ASSERT_TRUE(data);
    // Both stretches come from one file, and it is listed once.
    EXPECT_EQ(data->urls(), QList<QUrl> { QUrl::fromLocalFile(clipPath()) });
    const ZRDictionary record = ZRPropertyList::read(data->data(ZRMoviePasteboard::movieSegmentsMimeType)).toDictionary();
    EXPECT_EQ(record.integerForKey("Time Scale"), scale);
    ASSERT_EQ(record.arrayForKey("Segments").count(), 2);
    const ZRDictionary first = record.arrayForKey("Segments").objectAtIndex(0).toDictionary();
    EXPECT_EQ(first.stringForKey("Path"), clipPath());
    // The start counts in the file's time, not the movie's: the inserted piece begins at the
    // clip's 1 s and the range 0.5 s later. At a scale of 12800 that is 19200, with a duration of
    // 6400 up to the seam.
    EXPECT_EQ(first.longLongForKey("Start"), at(1.5, scale).timeValue);
    EXPECT_EQ(first.longLongForKey("Duration"), at(0.5, scale).timeValue);

    QString error;
    const std::unique_ptr<ZRPlatformMovie> pasted = ZRMoviePasteboard::movieFromMimeData(data.get(), &error);
    ASSERT_TRUE(pasted) << error.toStdString();
    // Compared exactly, without a tolerance: times travel as whole units of the time scale, so
    // nothing may be lost on the way.
    EXPECT_TRUE(pasted->duration() == range.duration);
    EXPECT_TRUE(pasted->isEditable());
    // 1.0 s into the stretch is 0.5 s into the clip's own start.
    EXPECT_LT(meanDifference(pasted->frameImageAtTime(at(1.0, scale)), ffmpegFrame(clipPath(), 0.5)), 2.5);

    // Nothing selected: nothing for the clipboard.
    EXPECT_FALSE(std::unique_ptr<QMimeData>(ZRMoviePasteboard::mimeDataForRange(movie, { at(1, scale), at(0, scale) })));
}

TEST(ZRMoviePasteboard, TakesAMovieFileAmongTheURLs)
{
    QMimeData data;
    // The usable file comes last on purpose. A web address and a path at which no file was made
    // stand before it, and neither may end the search.
    data.setUrls({ QUrl(QStringLiteral("https://example.invalid/a.mp4")), QUrl::fromLocalFile(stillImagePath() + "x"),
        QUrl::fromLocalFile(snippetPath()) });
    QString error;
    const std::unique_ptr<ZRPlatformMovie> pasted = ZRMoviePasteboard::movieFromMimeData(&data, &error);
    ASSERT_TRUE(pasted) << error.toStdString();
    EXPECT_NEAR(pasted->duration().seconds(), 1.0, 0.04);
}

TEST(ZRMoviePasteboard, RefusesWhatHoldsNoUsableMovie)
{
    // The location's key is a parameter because a record can name its file by "Path" or by "URL".
    const auto segment = [](const char* key, const QString& location, qint64 start, qint64 duration) {
        return ZRDictionary { { key, location }, { "Start", start }, { "Duration", duration } };
    };
    const QString clip = clipPath();
    // Most records differ from a usable one in a single point, so that point must cause the
    // refusal. At 600 units a second a start of 6000 is 10 s, well after the end of the 4 s clip.
    // The record with a URL names the same existing clip, but by a file address, which is refused
    // under that key.
    const struct {
        const char* label;
        ZRValue record;
    } cases[] = {
        { "no time scale", ZRDictionary { { "Segments", ZRArray { segment("Path", clip, 0, 600) } } } },
        { "no segments", ZRDictionary { { "Time Scale", 600 }, { "Segments", ZRArray::create() } } },
        { "a negative start", ZRDictionary { { "Time Scale", 600 }, { "Segments", ZRArray { segment("Path", clip, -1, 600) } } } },
        { "no duration", ZRDictionary { { "Time Scale", 600 }, { "Segments", ZRArray { segment("Path", clip, 0, 0) } } } },
        { "a missing file", ZRDictionary { { "Time Scale", 600 }, { "Segments", ZRArray { segment("Path", clip + "x", 0, 600) } } } },
        { "a URL of another scheme", ZRDictionary { { "Time Scale", 600 },
                                          { "Segments", ZRArray { segment("URL", QUrl::fromLocalFile(clip).toString(), 0, 600) } } } },
        { "a stretch after the file's end", ZRDictionary { { "Time Scale", 600 }, { "Segments", ZRArray { segment("Path", clip, 6000, 600) } } } },
        { "no record", ZRArray { 1 } },
    };
    for (const auto& c : cases) {
        QString error;
        // The temporary data lives until the end of the whole expression, so the bare pointer is
        // valid during the call.
        EXPECT_FALSE(ZRMoviePasteboard::movieFromMimeData(segmentsData(c.record).get(), &error)) << c.label;
        EXPECT_FALSE(error.isEmpty()) << c.label;
    }
    // Too many stretches are refused before any file is opened.
    ZRArray many = ZRArray::create();
    // The <= adds one stretch more than the limit. Each is a valid single unit of an existing
    // file, so their number alone is at fault.
    for (int i = 0; i <= ZRMoviePasteboard::maximumSegmentCount; ++i)
        many.addObject(segment("Path", clip, 0, 1));
    EXPECT_FALSE(ZRMoviePasteboard::movieFromMimeData(
        segmentsData(ZRDictionary { { "Time Scale", 600 }, { "Segments", many } }).get()));
    // Not a property list, nothing at all, and text only.
    QMimeData garbage;
    garbage.setData(ZRMoviePasteboard::movieSegmentsMimeType, "<plist");
    EXPECT_FALSE(ZRMoviePasteboard::movieFromMimeData(&garbage));
    EXPECT_FALSE(ZRMoviePasteboard::movieFromMimeData(nullptr));
    QMimeData text;
    // The text is the path of a movie that exists, yet plain text must not be taken as a file to
    // open.
    text.setText(clip);
    EXPECT_FALSE(ZRMoviePasteboard::movieFromMimeData(&text));
}

} // namespace
