/*
 * Follows the size a movie reports through an aspect ratio override, a visible area and quarter
 * turns, then checks the range of a stored preview time. The first test runs its changes on a
 * single movie, so each expectation rests on the calls before it. The second needs no movie and
 * works through the shared user defaults, which it resets first.
 */
#include "playback/ZRMovie.h"

#include "platform/values/ZRUserDefaults.h"
#include "support/ZRTestEnvironment.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// A 1 s clip of 320 x 240 made by the ffmpeg program.
QString makeClip(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("clip.mp4"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-t", "1", "-pix_fmt", "yuv420p",
            path });
    ffmpeg.waitForFinished(60000);
    // A failed run gives an empty path, which the test stops at before it opens a movie.
    return ffmpeg.exitCode() == 0 ? path : QString();
}
} // namespace

TEST(ZRMovie, NaturalSizeOverridesAndAngle)
{
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    const QString clip = makeClip(*folder);
    ASSERT_FALSE(clip.isEmpty());
    const auto movie = ZRMovie::initWithURL(QUrl::fromLocalFile(clip));
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->angle(), 0);
    EXPECT_EQ(movie->rotationAdjustedNaturalMovieSize(), QSizeF(320, 240));

    // The ratio is height over width here: 320 * 0.5 gives the height of 160.
    movie->setAspectRatio(0.5f);
    EXPECT_EQ(movie->rotationAdjustedNaturalMovieSize(), QSizeF(320, 160));
    movie->invalidateNaturalMovieSizeWithCustomVisibleArea(
        ZRDictionary { { "x", 0.1 }, { "y", 0.0 }, { "w", 0.55 }, { "h", 0.5 } });
    // The area is a share of the full 320 x 240, not of the 320 x 160 set above: 0.5 * 240 is 120,
    // where the overridden height would give 80.
    EXPECT_EQ(movie->rotationAdjustedNaturalMovieSize(), QSizeF(176, 120)); // rounded down
    movie->invalidateNaturalMovieSizeWithCustomVisibleArea(ZRDictionary());
    // Clearing the area does not bring the earlier ratio of 0.5 back.
    EXPECT_EQ(movie->rotationAdjustedNaturalMovieSize(), QSizeF(320, 240));

    EXPECT_TRUE(movie->rotateByAngle(90));
    EXPECT_EQ(movie->angle(), 90);
    EXPECT_EQ(movie->naturalSize(), QSizeF(240, 320));
    // 90 - 180 is -90, which is kept as 270.
    EXPECT_TRUE(movie->rotateByAngle(-180));
    EXPECT_EQ(movie->angle(), 270);
    // Setting the angle the movie already has reports false, as nothing changes.
    EXPECT_FALSE(movie->setAngle(270));

    EXPECT_FALSE(ZRMovie::initWithURL(QUrl::fromLocalFile(folder->filePath(QStringLiteral("none.mp4")))));
}

TEST(ZRMovie, PreviewImageRelativeTimeIsClamped)
{
    ZRTestEnvironment::resetUserDefaults();
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    const struct {
        ZRValue stored;
        double expected;
    } cases[] = { { ZRValue(), 0.05 }, { 0.5, 0.5 }, { -1.0, 0.0 }, { 3.0, 1.0 } };
    // An empty value falls back to 0.05; stored numbers are held to 0...1, so -1 becomes 0 and 3
    // becomes 1.
    for (const auto& c : cases) {
        defaults.setObject(c.stored, QStringLiteral("Preview Image Relative Time"));
        EXPECT_DOUBLE_EQ(ZRMovie::previewImageRelativeTime(), c.expected) << c.stored.debugDescription().toStdString();
    }
}
