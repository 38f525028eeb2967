// Movies played by a movie view's own player core: the clock, pausing, turns and
// edits, checked against what ffmpeg decodes of the same movie.

#include "movie/ZRMovieFixture.h"

#include "foundation/movies/ZRMovieEditing.h"
#include "platform/movie/ZRMovieExporter.h"
#include "platform/player/ZRMoviePlayer.h"
#include "playback/ZRMovie.h"
#include "playback/ZRMovieView.h"
#include "support/ZRTestEnvironment.h"
#include "support/ZRWaitUntil.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace ZRMovieFixture;

namespace {

constexpr double kFrame = 0.04; // the clips' 25 frames per second

ZRMovieTime seconds(double value) { return ZRMovieTime::fromSeconds(value, 600); }

double secondsOf(const ZRMovieTime& time) { return time.timeScale > 0 ? double(time.timeValue) / time.timeScale : 0; }

void waitFor(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    ZRWaitUntil([&] { return timer.elapsed() >= milliseconds; }, milliseconds + 1000);
}

class ZRMoviePlaybackTest : public ::testing::Test {
protected:
    // Shows the movie in a view of its natural size and waits for the first picture.
    void show(const std::shared_ptr<ZRMovie>& movie)
    {
        ASSERT_TRUE(movie);
        m_movie = movie;
        m_view.resize(movie->naturalMovieSize().toSize());
        m_view.show();
        m_view.setMovie(movie);
        ASSERT_TRUE(ZRWaitUntil([&] { return m_view.player()->isLoaded() && m_view.drawnFrameCount() > 0; }, 10000))
            << m_view.player()->loadError().toStdString();
    }
    static std::shared_ptr<ZRMovie> open(const QString& path) { return ZRMovie::initWithURL(QUrl::fromLocalFile(path)); }

    // The picture the view shows after a seek to the time (set on the movie, the
    // player's clock).
    QImage pictureAt(double time)
    {
        m_movie->setCurrentTime(seconds(time));
        EXPECT_TRUE(ZRWaitUntil([&] { return !m_view.player()->isSeeking(); }, 5000));
        const quint64 drawn = m_view.drawnFrameCount();
        ZRWaitUntil([&] { return m_view.drawnFrameCount() > drawn; }, 1000);
        waitFor(150); // a picture the core had drawn before the seek may come first
        return picture();
    }
    QImage picture() { return m_view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    ZRMovieView m_view;
    std::shared_ptr<ZRMovie> m_movie;
};

TEST_F(ZRMoviePlaybackTest, TheClockAdvancesWhilePlayingAndHoldsWhilePaused)
{
    show(open(clipPath()));
    EXPECT_TRUE(m_view.player()->hasVideo());
    EXPECT_NEAR(secondsOf(m_movie->currentTime()), 0.0, kFrame);
    EXPECT_FALSE(m_view.isPlaying());
    const QImage first = picture();

    m_view.play();
    EXPECT_TRUE(ZRWaitUntil([&] { return secondsOf(m_movie->currentTime()) > 0.1; }, 3000));
    const double start = secondsOf(m_movie->currentTime());
    waitFor(1000);
    const double later = secondsOf(m_movie->currentTime());
    EXPECT_TRUE(m_view.isPlaying());
    EXPECT_NEAR(later - start, 1.0, 0.3);
    EXPECT_GT(meanDifference(picture(), first), 2.0);

    m_view.pause();
    EXPECT_FALSE(m_view.isPlaying());
    waitFor(200); // the core's threads stop within a frame
    const double held = secondsOf(m_movie->currentTime());
    waitFor(500);
    EXPECT_NEAR(secondsOf(m_movie->currentTime()), held, 0.001);

    // The time set on the movie is the picture shown: the frame ffmpeg decodes there.
    const double target = 2.5 + kFrame / 2;
    const QImage shown = pictureAt(target);
    EXPECT_NEAR(secondsOf(m_movie->currentTime()), target, kFrame);
    EXPECT_LT(meanDifference(shown, ffmpegFrame(clipPath(), target - kFrame / 2).convertToFormat(QImage::Format_RGB32)),
        meanDifference(shown, ffmpegFrame(clipPath(), target + kFrame).convertToFormat(QImage::Format_RGB32)));
}

TEST_F(ZRMoviePlaybackTest, PlayAndPauseHoldAgainstTheCoresEarlierReports)
{
    // The core reports its pause flag in its own time; a report from before the
    // latest request must not turn a paused player back into a playing one (or the
    // other way round), however quickly the requests follow each other.
    show(open(clipPath()));
    ZRMoviePlayer* player = m_view.player();
    bool askedPaused = true;
    int contrary = 0;
    QObject::connect(player, &ZRMoviePlayer::pauseChanged, &m_view, [&](bool paused) {
        if (paused != askedPaused)
            ++contrary;
    });
    for (int round = 0; round < 60; ++round) {
        askedPaused = false;
        player->play();
        if (round % 2)
            QCoreApplication::processEvents();
        askedPaused = true;
        player->pause();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 15) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            if (!player->isPaused())
                ++contrary;
        }
    }
    EXPECT_EQ(contrary, 0);
    EXPECT_TRUE(player->isPaused());
    // The core's own pause still counts: held at the end, the clip is paused.
    m_movie->setCurrentTime(seconds(secondsOf(m_movie->duration()) - 0.3));
    ASSERT_TRUE(ZRWaitUntil([&] { return !player->isSeeking(); }, 5000));
    player->play();
    ASSERT_TRUE(ZRWaitUntil([&] { return player->hasEnded(); }, 5000));
    EXPECT_TRUE(ZRWaitUntil([&] { return player->isPaused(); }, 2000));
}

// Between two frames (1.48 s and 1.52 s) the core shows the later one and reports
// its time; paused, the time is the one asked for.
TEST_F(ZRMoviePlaybackTest, PausedTimesStayWhereTheyWereSetAndPlayingReachesTheEndOnce)
{
    show(open(clipPath()));
    ZRMoviePlayer* player = m_view.player();
    int ends = 0;
    QObject::connect(player, &ZRMoviePlayer::endReached, [&] { ++ends; });

    m_movie->setCurrentTime(seconds(1.5));
    ASSERT_TRUE(ZRWaitUntil([&] { return !player->isSeeking(); }, 5000));
    waitFor(300); // the core's reports of the frame shown arrive meanwhile
    EXPECT_DOUBLE_EQ(player->timePosition(), 1.5);
    EXPECT_DOUBLE_EQ(secondsOf(m_movie->currentTime()), 1.5);
    // A frame step moves on from there.
    player->stepFrame(true);
    EXPECT_TRUE(ZRWaitUntil([&] { return player->timePosition() > 1.5 + kFrame / 2; }, 3000)) << player->timePosition();

    // Played to the end: reached once.
    m_movie->setCurrentTime(seconds(secondsOf(m_movie->duration()) - 0.3));
    ASSERT_TRUE(ZRWaitUntil([&] { return !player->isSeeking(); }, 5000));
    player->play();
    EXPECT_TRUE(ZRWaitUntil([&] { return ends == 1; }, 5000));
    waitFor(300);
    EXPECT_EQ(ends, 1);
}

TEST_F(ZRMoviePlaybackTest, TurnedMoviesShowPortraitPictures)
{
    // ffmpeg turns a clip by the filter, and a file by its display matrix on its own.
    const struct {
        const char* label;
        QString path;
        int angle;
        QString filter;
    } cases[] = {
        { "turned by the angle", clipPath(), 90, QStringLiteral("transpose=clock") },
        { "turned by the file", rotatedClipPath(), 0, QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto movie = open(c.path);
        ASSERT_TRUE(movie);
        if (c.angle) {
            ASSERT_TRUE(movie->setAngle(c.angle));
        }
        EXPECT_EQ(movie->naturalMovieSize(), QSizeF(240, 320));
        show(movie);
        const QImage turned = ffmpegFrame(c.path, 1.0, c.filter).convertToFormat(QImage::Format_RGB32);
        const QImage shown = pictureAt(1.0 + kFrame / 2);
        ASSERT_EQ(shown.size(), QSize(240, 320));
        const double difference = meanDifference(shown, turned);
        EXPECT_LT(difference, 8.0);
        // Turned the other way round it would differ far more.
        EXPECT_LT(difference * 2, meanDifference(shown, turned.mirrored(true, true)));
        m_view.setMovie(nullptr);
    }
}

TEST_F(ZRMoviePlaybackTest, EditsShowAsTheExporterWritesThem)
{
    auto movie = open(clipPath());
    ASSERT_TRUE(movie);
    ZRPlatformMovie snippet;
    ASSERT_TRUE(snippet.openFile(snippetPath()));
    // 0.5...3.5 of the clip, 1.0...1.5 of that cut out, the snippet pasted at 1.0,
    // the whole turned a quarter: 3.5 s of 240 x 320.
    ASSERT_TRUE(ZRMovieEditing::trimToTimeRange(*movie, { seconds(0.5), seconds(3.0) }));
    ASSERT_TRUE(ZRMovieEditing::deleteTimeRange(*movie, { seconds(1.0), seconds(0.5) }));
    ASSERT_TRUE(ZRMovieEditing::pasteMovie(*movie, snippet, seconds(1.0)));
    ASSERT_TRUE(movie->setAngle(90));

    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    const QString written = folder->filePath(QStringLiteral("edited.mp4"));
    const auto writer = ZRMovieExporter::exporterWithIdentifier(QStringLiteral("mp4-h264"));
    ASSERT_TRUE(writer);
    ZRDictionary settings = writer->defaultSettings();
    settings.setObject(8000000, ZRMovieExporter::videoBitRateKey);
    QString error;
    ASSERT_TRUE(writer->writeMovie(*movie, written, settings, &error)) << error.toStdString();
    const Probe probed = probe(written);
    ASSERT_TRUE(probed.ok);

    show(movie);
    EXPECT_NEAR(m_view.player()->duration(), probed.duration, 2 * kFrame);
    EXPECT_NEAR(secondsOf(movie->duration()), 3.5, kFrame);
    EXPECT_EQ(movie->naturalMovieSize(), QSizeF(probed.width, probed.height));
    // Frames of the clip before, inside and after the pasted snippet.
    for (const double time : { 0.42, 1.5, 2.22, 3.22 }) {
        SCOPED_TRACE(time);
        const QImage shown = pictureAt(time + kFrame / 2);
        const auto frame = [&](double at) { return ffmpegFrame(written, at).convertToFormat(QImage::Format_RGB32); };
        const double here = meanDifference(shown, frame(time));
        EXPECT_LT(here, 8.0);
        if (time < 1.0 || time >= 2.0) { // the snippet is a still picture
            EXPECT_LT(here, meanDifference(shown, frame(time - kFrame)));
            EXPECT_LT(here, meanDifference(shown, frame(time + kFrame)));
        }
    }
}

TEST_F(ZRMoviePlaybackTest, AnUnplayableFileReportsItsReasonAndTheCoreStays)
{
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    ZRMoviePlayer player;
    ASSERT_TRUE(player.isValid());
    QString reason;
    QObject::connect(&player, &ZRMoviePlayer::loadFailed, [&](const QString& text) { reason = text; });
    player.load(folder->filePath(QStringLiteral("missing.mp4")), 0);
    EXPECT_FALSE(player.waitUntilLoaded(5000));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(player.isLoaded());
    // The same core plays the next movie.
    const auto movie = open(audioPath());
    ASSERT_TRUE(movie);
    player.load(movie->mpvEDLString(), 0);
    EXPECT_TRUE(player.waitUntilLoaded(5000));
    EXPECT_FALSE(player.hasVideo());
}

} // namespace
