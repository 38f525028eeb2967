// The crawler as the application uses it: the real movracrawler started by the
// controller for twelve new movies of the Temporary storage, answering over the
// crawler connection on this test's own bus.

#include "ZRCrawlerTestFixture.h"

#include "app/ZRAppTestFixture.h"
#include "movie/ZRMovieFixture.h"

#include <QEvent>
#include <QSlider>

#include <gtest/gtest.h>

namespace {
// Records what the status slider shows while it changes.
class ProgressRecorder : public QObject {
public:
    // Watches in two ways, because a slider announces a new value by a signal but a new tool tip
    // only by an event. The slider must be valid; the filter ends by itself when the recorder is
    // destroyed.
    explicit ProgressRecorder(QSlider* slider)
    {
        slider->installEventFilter(this);
        connect(slider, &QSlider::valueChanged, this, [this](int value) { values.append(value); });
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTipChange)
            toolTips.append(static_cast<QWidget*>(watched)->toolTip());
        // The event is only observed; returning true would keep it from the slider.
        return false;
    }
    QList<int> values;
    QStringList toolTips;
};
} // namespace

TEST(ZRCrawlerEndToEnd, TheRealToolGivesTwelveNewMoviesTheirDurationsAndPosters)
{
    ZRTestEnvironment::resetUserDefaults();
    ZRMainController& controller = controllerWithMainWindow();
    const auto folder = ZRTestEnvironment::makeTemporaryFolder();
    // Clips of one, two and three seconds, four of each.
    QStringList clips;
    // Different lengths let the checks notice an answer given to the wrong neighbour: the movie at
    // index 4 comes from the clip of 4 % 3 + 1 = 2 seconds.
    for (int seconds = 1; seconds <= 3; ++seconds) {
        const QString clip = folder->filePath(QStringLiteral("source-%1.mp4").arg(seconds));
        ASSERT_TRUE(ZRMovieFixture::runFFmpeg({ "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25", "-t",
            QString::number(seconds), "-c:v", "libx264", "-pix_fmt", "yuv420p", clip }));
        clips.append(clip);
    }
    ZRArray movies = ZRArray::create();
    QList<std::shared_ptr<ZRMovieRepresentationOriginal>> list;
    for (int index = 0; index < 12; ++index) {
        const QString path = folder->filePath(QStringLiteral("Clip %1.mp4").arg(index + 1, 2, 10, QLatin1Char('0')));
        ASSERT_TRUE(QFile::copy(clips[index % 3], path));
        list.append(ZRCrawlerTestFixture::movieAt(path, QStringLiteral("CLIP-%1").arg(index + 1)));
        movies.addObject(list.last());
    }
    const ZRDictionary temporary = makeStorage(QStringLiteral("Temporary"), movies);
    controller.setLibrary(ZRArray { temporary });
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
    controller.mainWindow()->show();

    // The real tool, behind a script of its name that counts its runs.
    const QString runs = folder->filePath(QStringLiteral("runs.txt"));
    // The script notes the number of its arguments and then replaces itself with the tool by exec.
    // The process ID stays the one the controller started, so the tool's answers count as those of
    // its own run.
    const QString tool = writeScript(folder->filePath(QStringLiteral("tool")), QStringLiteral("movracrawler"),
        "echo $# >> '" + QFile::encodeName(runs) + "'\nexec '" MOVRA_BINARY_DIR "/bin/movracrawler' \"$@\"");
    controller.setCrawlerLaunchPath(tool);
    ProgressRecorder progress(controller.statusProgressSlider());
    // Counted from here on, after the update above, so that only the refresh caused by crawling is
    // seen.
    int refreshes = 0;
    controller.setRefreshInterfaceHook([&refreshes] { ++refreshes; });

    // A whole storage is handed over, and the controller queues the movies in it. Nothing runs
    // until the gate is opened on the next line.
    controller.addCrawler(temporary);
    controller.setMayContinueCrawling(true);
    EXPECT_TRUE(waitUntil(
        [&] { return controller.crawlerQueue().isEmpty() && controller.currentCrawlers().isEmpty(); }, 60000));

    // Twelve movies make runs of ten and two: 1 + 2 × 10 = 21 and 1 + 2 × 2 = 5 arguments.
    EXPECT_EQ(
        QString::fromUtf8(readFile(runs)).split(QLatin1Char('\n'), Qt::SkipEmptyParts), (QStringList { "21", "5" }));
    for (int index = 0; index < 12; ++index) {
        SCOPED_TRACE(index);
        const auto& movie = list[index];
        EXPECT_FALSE(movie->isBeingCrawled());
        EXPECT_FALSE(movie->isLemon());
        EXPECT_EQ(movie->durationInstanceOnly(true), double(index % 3 + 1));
        EXPECT_FALSE(movie->hasCustomPosterImage());
        // The generated poster, read back from its file: the frame at 5 %.
        const QImage poster = movie->posterImageInstanceOnly(false, false, false, false);
        ASSERT_EQ(poster.size(), QSize(160, 120));
        // The expected frame is taken from the source clip at 5 % of its length, 0.1 seconds for
        // the clip of two. The mean difference may reach almost 6, as scaling and compression
        // alter single pixels.
        EXPECT_LT(ZRMovieFixture::meanDifference(poster.convertToFormat(QImage::Format_RGB32),
                      ZRMovieFixture::ffmpegFrame(clips[index % 3], 0.05 * (index % 3 + 1))),
            6.0);
    }
    ASSERT_FALSE(progress.toolTips.isEmpty());
    EXPECT_EQ(progress.toolTips.first(), "Analyzing movies: 1 of 12");
    EXPECT_EQ(progress.toolTips.last(), "Analyzing movies: 12 of 12");
    ASSERT_FALSE(progress.values.isEmpty());
    EXPECT_EQ(progress.values.last(), 1000) << "the fraction 1.0 with the last movie";
    EXPECT_FALSE(controller.statusProgressSlider()->isVisible());
    EXPECT_EQ(refreshes, 1);

    // The hook refers to a local counter and the controller lives on, so it has to go before the
    // test returns and before the update below.
    controller.setRefreshInterfaceHook({});
    controller.setMayContinueCrawling(false);
    controller.setCrawlerLaunchPath(QString());
    controller.setLibrary(ZRArray());
    controller.updateLibraryAndInvalidateDependencies(true, false, false);
}
