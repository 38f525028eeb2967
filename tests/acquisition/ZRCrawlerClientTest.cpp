// The crawler client with a stand-in crawler that the tests built: batches of at
// most ten, the progress, a crawler that ends early, strangers and earlier runs that
// change nothing, stops that spare other processes, and answers that arrive while a
// refresh runs its menu.

#include "ZRCrawlerTestFixture.h"

#include "foundation/ZRTask.h"
#include "foundation/movies/ZRCrawlerProtocol.h"
#include "platform/gui/ZRInterfaceFile.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRLogCapture.h"
#include "support/ZRScreenshot.h"
#include "support/ZRTestEnvironment.h"
#include "support/ZRWaitUntil.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLocale>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <csignal>

#include <gtest/gtest.h>

using namespace ZRCrawlerTestFixture;

namespace {
using Movies = QList<std::shared_ptr<ZRMovieRepresentationOriginal>>;

class ZRCrawlerClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZRTestEnvironment::resetUserDefaults();
        folder = ZRTestEnvironment::makeTemporaryFolder();
        standIn = folder->filePath(QStringLiteral("tool/movracrawler"));
        QDir().mkpath(folder->filePath(QStringLiteral("tool")));
        ASSERT_TRUE(QFile::link(QStringLiteral(MOVRA_BINARY_DIR "/bin/ZRStandInCrawler"), standIn));
        qputenv("MOVRA_STAND_IN_LOG", folder->filePath(QStringLiteral("runs.txt")).toUtf8());
        qputenv("MOVRA_STAND_IN_ANSWERS", folder->filePath(QStringLiteral("answers.txt")).toUtf8());
        controller().setCrawlerLaunchPath(standIn);
        controller().setMayContinueCrawling(true);
    }
    void TearDown() override
    {
        release();
        controller().setRefreshInterfaceHook({});
        controller().stopCrawlingAndWaitUntilDone(true);
        controller().crawlerQueue().removeAllObjects();
        controller().setMayContinueCrawling(false);
        controller().continueCrawling(); // the long-term number back to 0
        controller().setCrawlerLaunchPath(QString());
        for (const char* name :
            { "MOVRA_STAND_IN_LOG", "MOVRA_STAND_IN_ANSWERS", "MOVRA_STAND_IN_HOLD", "MOVRA_STAND_IN_IGNORE_TERM" })
            qunsetenv(name);
    }

    // The stand-ins started from now on wait for release() before answering.
    void hold(const QString& name = QStringLiteral("hold"))
    {
        holdFile = folder->filePath(name);
        qputenv("MOVRA_STAND_IN_HOLD", holdFile.toUtf8());
    }
    void release()
    {
        if (holdFile.isEmpty())
            return;
        QFile file(holdFile);
        // Creating the file is the signal. It stays empty, and the QFile destructor closes it.
        file.open(QIODevice::WriteOnly);
    }
    // The command lines of the runs so far.
    QList<QStringList> runs() const
    {
        // Each run is one line of tab-separated fields: the number of arguments, the fraction,
        // then a location and an ID per movie. A run of two movies thus starts with 1 + 2 × 2 = 5
        // and has its IDs at the indexes 3 and 5. Without a log file the list is empty, which the
        // tests read as no run started.
        QList<QStringList> lines;
        QFile file(folder->filePath(QStringLiteral("runs.txt")));
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (!line.isEmpty())
                    lines.append(QString::fromUtf8(line).split(QLatin1Char('\t')));
            }
        }
        return lines;
    }
    // Queues the movies and continues, as the callers of the queue do.
    void crawl(const Movies& movies)
    {
        for (const auto& movie : movies)
            controller().addCrawler(ZRValue(movie));
        controller().continueCrawling();
    }
    // Both lists are needed: a batch leaves the queue when it is handed over and stays in
    // currentCrawlers() until it is answered, so an empty queue alone would end a wait too early.
    static bool isDone() { return controller().crawlerQueue().isEmpty() && controller().currentCrawlers().isEmpty(); }

    std::unique_ptr<QTemporaryDir> folder;
    QString standIn;
    QString holdFile;
};
} // namespace

TEST_F(ZRCrawlerClientTest, QueuesOriginalsOnceAndLeavesOutWhatCannotBeCrawled)
{
    const Movies movies = moviesIn(folder->path(), 5);
    // Closed while the movies are added, so that the queue can be looked at before a run takes
    // anything from it.
    controller().setMayContinueCrawling(false);
    movies[1]->setLemon(true);
    movies[2]->setDownloadingMovieBeforePlaying(true);
    movies[3]->setURL(QUrl()); // no location
    for (const auto& movie : movies)
        controller().addCrawler(ZRValue(movie));
    controller().addCrawler(ZRValue(movies[0]->proxy())); // the original, again
    // M-2 is a lemon and M-3 is to be downloaded before playing, so neither gets in. M-4 does, as
    // its lack of a location matters only once the batch is made. The proxy of M-1 leads to an
    // original that is queued already and adds nothing.
    EXPECT_EQ(uniqueIDsOf(controller().crawlerQueue()), (QStringList { "M-1", "M-4", "M-5" }));
    EXPECT_TRUE(movies[0]->isBeingCrawled());
    EXPECT_FALSE(movies[1]->isBeingCrawled());

    // With the gate closed nothing starts; opening it starts the batch, which leaves
    // out the movie without a location and clears its mark.
    controller().continueCrawling();
    EXPECT_TRUE(runs().isEmpty());
    // M-4 is part of this total, although only two movies will reach the command line.
    EXPECT_EQ(controller().longTermNumberOfCrawlers(), 3u);
    controller().setMayContinueCrawling(true);
    ASSERT_TRUE(ZRWaitUntil(isDone, 20000));
    ASSERT_EQ(runs().size(), 1);
    // mid(2) drops the argument count and the fraction, which leaves the pairs of location and ID.
    EXPECT_EQ(runs().first().mid(2), (QStringList { movies[0]->URLString(), "M-1", movies[4]->URLString(), "M-5" }));
    EXPECT_FALSE(movies[3]->isBeingCrawled());
    EXPECT_EQ(movies[0]->durationInstanceOnly(true), 61.0);
    EXPECT_EQ(controller().longTermNumberOfCrawlers(), 0u);
}

TEST_F(ZRCrawlerClientTest, HandsOverBatchesOfTenWithTheFractionInTheCLocale)
{
    const QLocale previous;
    // German writes a decimal comma, so a fraction formatted with the default locale would read
    // 0,25000 and fail the comparison with 0.25000 below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ZRUserDefaults::standardUserDefaults().setDouble(0.25, QStringLiteral("Preview Image Relative Time"));
    const Movies movies = moviesIn(folder->path(), 25);
    int refreshes = 0;
    controller().setRefreshInterfaceHook([&refreshes] { ++refreshes; });
    crawl(movies);
    // An EXPECT on purpose: a failing ASSERT would leave the function here, and the German locale
    // would stay set for the tests that follow.
    EXPECT_TRUE(ZRWaitUntil(isDone, 30000));
    QLocale::setDefault(previous);

    const QList<QStringList> lines = runs();
    ASSERT_EQ(lines.size(), 3);
    QStringList ids;
    for (const QStringList& line : lines) {
        EXPECT_EQ(line.at(1), "0.25000");
        for (qsizetype index = 3; index < line.size(); index += 2)
            ids.append(line.at(index));
    }
    // Twenty-five movies make batches of 10, 10 and 5. A run has the fraction and two arguments
    // per movie, so 1 + 2 × 10 = 21 and 1 + 2 × 5 = 11.
    EXPECT_EQ((QList<int> { lines[0].at(0).toInt(), lines[1].at(0).toInt(), lines[2].at(0).toInt() }),
        (QList<int> { 21, 21, 11 }));
    EXPECT_EQ(ids, uniqueIDsOf(ZRArray::fromList(QList<ZRValue>(movies.begin(), movies.end()))));
    for (const auto& movie : movies) {
        EXPECT_FALSE(movie->isBeingCrawled());
        EXPECT_EQ(movie->durationInstanceOnly(true), 61.0);
    }
    EXPECT_EQ(refreshes, 1) << "one refresh, after the last answer";
}

TEST_F(ZRCrawlerClientTest, ProgressCountsUpAndNeverShrinksWhileWorkJoins)
{
    controller().setMayContinueCrawling(false);
    const Movies movies = moviesIn(folder->path(), 12);
    crawl(movies.mid(0, 10));
    EXPECT_EQ(controller().longTermNumberOfCrawlers(), 10u);
    hold(QStringLiteral("first run"));
    const QString firstRunHold = holdFile;
    controller().setMayContinueCrawling(true); // ten handed over, none answered
    EXPECT_EQ(controller().currentCrawlers().count(), 10);
    // The two newcomers raise the total to 10 + 2 = 12 but have to wait in the queue, since the
    // first ten are still out.
    crawl(movies.mid(10));
    EXPECT_EQ(controller().longTermNumberOfCrawlers(), 12u);
    hold(QStringLiteral("second run")); // the run of the last two waits apart

    // release() would create the file of the second hold, so the first run is let go through its
    // saved path.
    QFile(firstRunHold).open(QIODevice::WriteOnly);
    // The count is 2 once the first ten are answered and the last two handed over. The second hold
    // keeps it there while the total is checked.
    ASSERT_TRUE(ZRWaitUntil([] { return controller().currentCrawlers().count() == 2; }, 20000));
    EXPECT_EQ(controller().longTermNumberOfCrawlers(), 12u) << "the total holds while work is out";
    release();
    ASSERT_TRUE(ZRWaitUntil(isDone, 20000));
    EXPECT_EQ(controller().longTermNumberOfCrawlers(), 0u);
}

TEST_F(ZRCrawlerClientTest, ACrawlerThatEndsEarlyGivesUpTheMovieItWasOn)
{
    {
        QFile answers(folder->filePath(QStringLiteral("answers.txt")));
        ASSERT_TRUE(answers.open(QIODevice::WriteOnly));
        answers.write("3");
    }
    // IDs of their own: the movie given up stays so for the rest of the program.
    const Movies movies = moviesIn(folder->path(), 12, QStringLiteral("EARLY-"));
    ZRLogCapture log;
    crawl(movies);
    ASSERT_TRUE(ZRWaitUntil(isDone, 30000));

    const QList<QStringList> lines = runs();
    // The first run gets EARLY-1 to EARLY-10, answers three and ends on EARLY-4, which is given
    // up. The six behind it go back ahead of EARLY-11 and EARLY-12, so the second run has 8 movies
    // and 1 + 2 × 8 = 17 arguments.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].at(0), "21");
    EXPECT_EQ(lines[1].at(3), "EARLY-5") << "the next run starts with the fifth";
    EXPECT_EQ(lines[1].at(0), "17");
    EXPECT_FALSE(movies[3]->isBeingCrawled());
    // A movie without a duration reports -1.
    EXPECT_EQ(movies[3]->durationInstanceOnly(true), -1.0);
    for (const int index : { 0, 1, 2, 4, 11 })
        EXPECT_EQ(movies[index]->durationInstanceOnly(true), 61.0) << index;
    // One line for the early end; the second run answers for all its movies and adds none.
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines.first().startsWith(QStringLiteral("crawler ended (status 0) without answering for")))
        << log.lines.first().toStdString();
    EXPECT_TRUE(log.lines.first().contains(movies[3]->description()));
    // Not queued again in this session.
    controller().addCrawler(ZRValue(movies[3]));
    EXPECT_TRUE(controller().crawlerQueue().isEmpty());
}

TEST_F(ZRCrawlerClientTest, ACallFromAProcessTheApplicationDidNotStartChangesNothing)
{
    const Movies movies = moviesIn(folder->path(), 2);
    // The movies have to be out and unanswered when the stranger calls, or its answers could be
    // turned down merely for naming movies that are not running.
    hold();
    crawl(movies);
    ASSERT_EQ(controller().currentCrawlers().count(), 2);

    // The same program under the same name, answering for the running movies, but
    // not started by the application.
    ZRLogCapture log;
    QProcess stranger;
    stranger.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    stranger.start(standIn, { "0.05000", movies[0]->URLString(), "M-1", movies[1]->URLString(), "M-2" });
    ASSERT_TRUE(stranger.waitForStarted());
    release(); // the stranger waits for the same file
    // The wait has to keep the event loop going. The stranger's calls are served by the controller
    // in this same process, so blocking in waitForFinished() would leave them without a reply.
    ASSERT_TRUE(ZRWaitUntil([&] { return stranger.state() == QProcess::NotRunning; }, 20000));
    // Our own run answers meanwhile; until then the stranger's calls were refused.
    bool refused = false;
    for (const QString& line : log.lines)
        refused = refused || line.startsWith(QStringLiteral("cannot answer <crawlMovie>"));
    // The durations cannot tell the two processes apart, as both run the same program with the
    // same answers. The log line is what shows that the stranger was turned down.
    EXPECT_TRUE(refused);
    ASSERT_TRUE(ZRWaitUntil(isDone, 20000));
    EXPECT_EQ(movies[0]->durationInstanceOnly(true), 61.0);
}

TEST_F(ZRCrawlerClientTest, StrangersAndEarlierRunsLeaveTheRunningMoviesAlone)
{
    const Movies movies = moviesIn(folder->path(), 2);
    // A run that ignores the stop's polite request and answers afterwards.
    hold(QStringLiteral("first"));
    qputenv("MOVRA_STAND_IN_IGNORE_TERM", "1");
    crawl(movies);
    ASSERT_EQ(controller().currentCrawlers().count(), 2);
    // Its command line is logged once it ignores SIGTERM.
    ASSERT_TRUE(ZRWaitUntil([this] { return runs().size() == 1; }, 20000));
    // Does not wait, because the test needs the first run alive while the next one works on the
    // same movies. It ignores SIGTERM and so lives on until the grace period is over.
    controller().stopCrawlingAndWaitUntilDone(false);
    EXPECT_EQ(uniqueIDsOf(controller().crawlerQueue()), (QStringList { "M-1", "M-2" }));
    EXPECT_TRUE(movies[0]->isBeingCrawled()) << "requeued movies keep their marks";

    // The next run takes the same movies and waits; the earlier one answers for them.
    const QString firstHold = holdFile;
    hold(QStringLiteral("second"));
    qunsetenv("MOVRA_STAND_IN_IGNORE_TERM");
    controller().continueCrawling();
    ASSERT_TRUE(ZRWaitUntil([this] { return runs().size() == 2; }, 20000));
    ASSERT_EQ(controller().currentCrawlers().count(), 2);
    {
        // Lets the first run go while the second stays held, so an answer that arrives now can
        // come only from the earlier one.
        QFile file(firstHold);
        file.open(QIODevice::WriteOnly);
    }
    // Until the earlier run is killed after its grace period, it may answer:
    // nothing it says counts.
    QTest::qWait(ZRTask::kGracePeriodMilliseconds + 500);
    // The earlier run names the same IDs as the current one, yet both movies are still out. An ID
    // on the running list is therefore not enough; the answer must also come from the current run.
    EXPECT_EQ(controller().currentCrawlers().count(), 2);
    EXPECT_TRUE(movies[0]->isBeingCrawled());
    EXPECT_EQ(movies[0]->durationInstanceOnly(true), -1.0);
    release();
    ASSERT_TRUE(ZRWaitUntil(isDone, 20000));
    EXPECT_EQ(movies[1]->durationInstanceOnly(true), 61.0);
}

TEST_F(ZRCrawlerClientTest, AStopEndsOnlyOurCrawlerAndIsNoCrash)
{
    const Movies movies = moviesIn(folder->path(), 3);
    hold();
    crawl(movies);
    ASSERT_EQ(controller().currentCrawlers().count(), 3);
    // Another process of the name, say of another session.
    QProcess foreign;
    // Without movies and with the inherited hold it has nothing to do but wait, so it is still
    // there after the stop unless the stop ended it.
    foreign.start(standIn, { "0.05000" });
    ASSERT_TRUE(foreign.waitForStarted());

    ZRLogCapture log;
    controller().stopCrawlingAndWaitUntilDone(true);
    // The result is the number of processes ended. Zero means that our run is gone already and
    // that the foreign process, despite its name, is not counted as ours.
    EXPECT_EQ(ZRTask::killAll(ZRCrawlerProtocol::kCrawlerProgramName, false), 0) << "none of ours runs";
    EXPECT_EQ(foreign.state(), QProcess::Running);
    QTest::qWait(300); // the stopped run's end has been seen
    // A run that ends with movies unanswered is normally logged, as in the test of the early end.
    // A run ended by a stop must not be reported that way.
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(uniqueIDsOf(controller().crawlerQueue()), (QStringList { "M-1", "M-2", "M-3" }));
    for (const auto& movie : movies)
        EXPECT_TRUE(movie->isBeingCrawled());
    foreign.kill();
    foreign.waitForFinished();

    release();
    // The stop left the gate open, so continuing is enough to start the requeued movies.
    controller().continueCrawling();
    ASSERT_TRUE(ZRWaitUntil(isDone, 20000));
    EXPECT_EQ(movies[2]->durationInstanceOnly(true), 61.0);
}

TEST_F(ZRCrawlerClientTest, WithBlockOnCrawlingTheSheetShowsTheProgressAndOnlyItsOwnIsHidden)
{
    ZRMainController& c = controller();
    // The controller outlives the single test, so its window may have been loaded before.
    if (!c.mainWindow())
        ZRInterfaceFile::loadNibNamed(QStringLiteral("MainWindow"), &c);
    ASSERT_TRUE(c.mainWindow());
    ZRUserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Block On Crawling"));
    const Movies movies = moviesIn(folder->path(), 4, QStringLiteral("SHEET-"));
    hold();
    crawl(movies);
    ASSERT_TRUE(c.isProgressSheetVisible());
    // The text counts the movie being worked on, so with no answer yet it reads 1 of 4, and the
    // bar stands at a quarter, 25.
    EXPECT_EQ(c.progressText()->text(), "Analyzing movies: 1 of 4");
    EXPECT_EQ(c.progressBar()->value(), 25);
    ZRSaveScreenshot(QStringLiteral("crawler-progress-sheet"), 800);
    release();
    ASSERT_TRUE(ZRWaitUntil(isDone, 20000));
    EXPECT_FALSE(c.isProgressSheetVisible());

    // Another task's sheet stays when crawling has nothing (more) to do.
    c.showProgressSheetWithStatus(QStringLiteral("Saving movie\u2026"), true, c.mainWindow(), false);
    // With an empty queue this call has only its own progress to clear away. It must leave a sheet
    // alone that it did not open.
    c.continueCrawling();
    EXPECT_TRUE(c.isProgressSheetVisible());
    EXPECT_EQ(c.progressText()->text(), QStringLiteral("Saving movie\u2026"));
    c.hideProgressSheetIfVisible();
    c.mainWindow()->hide();
}

TEST_F(ZRCrawlerClientTest, AnswersInARunningRefreshsMenuWaitForItsEnd)
{
    const Movies movies = moviesIn(folder->path(), 2);
    hold();
    crawl(movies);
    int refreshes = 0;
    bool inRefresh = false;
    bool nested = false;
    // The first call plays a refresh that is busy with a menu: exec() runs an event loop of its
    // own, in which the crawler's answers arrive. A later call only counts itself and notes
    // whether the first was still inside.
    controller().setRefreshInterfaceHook([&] {
        nested = nested || inRefresh;
        if (++refreshes != 1)
            return;
        // The refresh opens a menu; the crawler answers while it is open.
        inRefresh = true;
        release();
        QMenu menu;
        menu.addAction(QStringLiteral("Item"));
        QTimer poll;
        // Looks every 20 ms whether the answers are in. The start time is captured once, when
        // connecting, so the menu closes after 20 seconds at the latest and exec() returns even if
        // no answer comes.
        QObject::connect(&poll, &QTimer::timeout, &menu, [&menu, started = QDateTime::currentMSecsSinceEpoch()] {
            if (isDone() || QDateTime::currentMSecsSinceEpoch() - started > 20000)
                menu.close();
        });
        poll.start(20);
        menu.exec(QPoint(10, 10));
        inRefresh = false;
    });
    controller().updateLibraryAndInvalidateDependencies(true, false, false);
    // Checked without another wait: the refresh that was put off has to be done by the time the
    // update returns.
    EXPECT_TRUE(isDone());
    EXPECT_FALSE(nested) << "no refresh inside the running one";
    EXPECT_EQ(refreshes, 2) << "the answers' refresh follows the running one";
}

namespace {
// A preview image as a crawler's answer carries it, encoded in memory. Its 64 × 48 pixels tell it
// apart from the 8 × 8 poster set by hand in the test below.
QByteArray tiffOf(QColor colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "tiff").write(image);
    return data;
}

// Allows a difference of up to 15 per channel, because the poster is kept as a JPEG and loses a
// little. Against Qt::green (0, 255, 0) a pixel of (3, 250, 2) passes, while (0, 239, 0) is off by
// 16 and fails.
bool isNear(QRgb pixel, QColor colour)
{
    return qAbs(qRed(pixel) - colour.red()) < 16 && qAbs(qGreen(pixel) - colour.green()) < 16
        && qAbs(qBlue(pixel) - colour.blue()) < 16;
}
} // namespace

TEST_F(ZRCrawlerClientTest, AnswersSetDurationsAndGeneratedPostersOrTheUnplayableMark)
{
    const Movies movies = moviesIn(folder->path(), 5);
    // The names are references to the elements of the list, not copies of the pointers. The fifth
    // movie is left out of the batch, so that an answer for it comes from outside the running
    // ones.
    const auto& [kept, failed, unchanged, fresh, stranger]
        = std::tie(movies[0], movies[1], movies[2], movies[3], movies[4]);
    kept->setPosterImage(QImage(QSize(8, 8), QImage::Format_RGB32), false);
    kept->posterImage();
    unchanged->setDuration(59.7);
    hold(); // the run never answers: the answers below are given by hand
    crawl(movies.mid(0, 4));
    ASSERT_EQ(controller().currentCrawlers().count(), 4);
    int refreshes = 0;
    controller().setRefreshInterfaceHook([&refreshes] { ++refreshes; });
    using P = ZRCrawlerProtocol;

    controller().crawlMovie(ZRDictionary { { P::kDurationKey, 5 } }); // no ID
    controller().crawlMovie(ZRDictionary { { P::kIDKey, "M-5" }, { P::kDurationKey, 5 } }); // not running
    EXPECT_EQ(stranger->durationInstanceOnly(true), -1.0);
    // Neither answer took a movie off the running list: one had no ID, the other named a movie
    // that was never handed over.
    EXPECT_EQ(controller().currentCrawlers().count(), 4);

    // The error wins over the image sent with it: the movie becomes a lemon and no poster is kept,
    // neither in memory nor on disk.
    controller().crawlMovie(ZRDictionary {
        { P::kIDKey, "M-2" }, { P::kErrorKey, P::kMovieError }, { P::kPreviewImageKey, tiffOf(Qt::blue) } });
    EXPECT_TRUE(failed->isLemon());
    EXPECT_FALSE(failed->isBeingCrawled());
    EXPECT_TRUE(failed->posterImageInstanceOnly(true, false, false, false).isNull());
    EXPECT_FALSE(QFile::exists(failed->posterImagePath() + QStringLiteral(".jpg")));

    controller().crawlMovie(
        ZRDictionary { { P::kIDKey, "M-1" }, { P::kDurationKey, 30 }, { P::kPreviewImageKey, tiffOf(Qt::blue) } });
    EXPECT_EQ(kept->durationInstanceOnly(true), 30.0);
    EXPECT_EQ(kept->posterImageInstanceOnly(true, false, false, false).size(), QSize(8, 8)) << "its poster stays";

    controller().crawlMovie(ZRDictionary { { P::kIDKey, "M-3" }, { P::kDurationKey, 59 } });
    EXPECT_EQ(unchanged->durationInstanceOnly(true), 59.0);
    // Three of the four are answered, and M-4 still holds the refresh back.
    EXPECT_EQ(refreshes, 0) << "no refresh before the last answer";

    controller().crawlMovie(
        ZRDictionary { { P::kIDKey, "M-4" }, { P::kDurationKey, 10 }, { P::kPreviewImageKey, tiffOf(Qt::green) } });
    EXPECT_EQ(fresh->durationInstanceOnly(true), 10.0);
    // A generated poster is stored without counting as one chosen by the user.
    EXPECT_FALSE(fresh->hasCustomPosterImage());
    const QImage poster = fresh->posterImage(); // read back from its file
    ASSERT_EQ(poster.size(), QSize(64, 48));
    EXPECT_TRUE(isNear(poster.pixel(32, 24), Qt::green));
    EXPECT_TRUE(controller().currentCrawlers().isEmpty());
    EXPECT_EQ(refreshes, 1);

    // A batch whose durations all stay as they were asks for no refresh.
    controller().stopCrawlingAndWaitUntilDone(true);
    // The same 12 that the answer will bring. With no new duration and no image in it, the refresh
    // count has to stay at 1.
    stranger->setDuration(12.0);
    crawl({ stranger });
    ASSERT_TRUE(ZRWaitUntil([] { return controller().currentCrawlers().count() == 1; }, 20000));
    controller().crawlMovie(ZRDictionary { { P::kIDKey, "M-5" }, { P::kDurationKey, 12 } });
    EXPECT_TRUE(isDone());
    EXPECT_EQ(refreshes, 1);
}
