/*
 * Checks the still pictures made for movie files, both through the background image loader and by
 * a direct call. The loader only knows movies once a provider has been installed, and it answers
 * later through a callback, so the first test installs the provider, waits for the answer and
 * removes the provider again.
 */
#include "foundation/movies/ZRMovieFrameThumbnail.h"
#include "foundation/images/ZRBackgroundImageLoader.h"
#include "images/ZRImageTestFixture.h"
#include "movie/ZRMovieFixture.h"

#include <gtest/gtest.h>

namespace {

// Keeps the last answer and counts the answers, so a test can wait for the first one.
class Receiver : public QObject {
public:
    int calls = 0;
    QImage image;
    void store(const QImage& answer, const ZRImageLoadRequest&)
    {
        ++calls;
        image = answer;
    }
};

class Loader : public ZRBackgroundImageLoader {
public:
    // Waits in the derived destructor, before the base class begins to be taken down.
    ~Loader() override { waitForDone(); }
};

} // namespace

TEST(ZRMovieFrameThumbnail, MovieFilesGetAFrameThroughTheLoader)
{
    ZRInstallMovieFrameThumbnailProvider();
    Loader loader;
    const struct {
        QString path;
        QSize size;
        const char* filters; // how ffmpeg shows the same frame
    } cases[] = {
        { ZRMovieFixture::clipPath(), { 320, 240 }, "" },
        { ZRMovieFixture::rotatedClipPath(), { 240, 320 }, "" },
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.path.isEmpty());
        // A new receiver per path makes a count of 1 mean an answer for this path.
        Receiver receiver;
        loader.loadQuickLookPreviewImageForPath(c.path, &receiver, ZRImageLoadCallbackTo(&Receiver::store));
        ASSERT_TRUE(ZRWaitUntil([&] { return receiver.calls == 1; }, 20000)) << c.path.toStdString();
        EXPECT_EQ(receiver.image.size(), c.size);
        // The frame a tenth into the 4 s clip.
        const QImage expected = ZRMovieFixture::ffmpegFrame(c.path, 0.4, c.filters);
        EXPECT_LT(ZRMovieFixture::meanDifference(receiver.image, expected), 6.0) << c.path.toStdString();
    }
    ZRBackgroundImageLoader::setMovieFrameThumbnailProvider({});
}

TEST(ZRMovieFrameThumbnail, FitsTheMaximumSizeAndRefusesWhatShowsNoPicture)
{
    // 320 by 240 is scaled by 100/320, which gives 100 by 75: the picture fits into the box and
    // keeps its shape.
    const QImage small = ZRMovieFrameThumbnail(QUrl::fromLocalFile(ZRMovieFixture::clipPath()), QSize(100, 100), 10);
    EXPECT_EQ(small.size(), QSize(100, 75));
    EXPECT_TRUE(ZRMovieFrameThumbnail(QUrl::fromLocalFile(ZRMovieFixture::audioPath()), QSize(512, 512), 10).isNull());
    EXPECT_TRUE(ZRMovieFrameThumbnail(QUrl("http://example.invalid/clip.mp4"), QSize(512, 512), 10).isNull());
}
