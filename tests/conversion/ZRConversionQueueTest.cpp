// The conversion queue with a stand-in converter: orders run one at a time in
// turn, cancelling a waiting and a running order, a converter that is killed or
// ends without a last update, updates from strangers and updates that name other
// files, and orders that cannot start.

#include "ZRConversionTestFixture.h"

#include "acquisition/conversion/ZRConversionQueue.h"
#include "foundation/ZRTask.h"
#include "foundation/movies/ZRConversionOrder.h"
#include "foundation/movies/ZRConversionUpdate.h"
#include "platform/ZRDistributedNotificationCenter.h"
#include "platform/values/ZRUserDefaults.h"
#include "support/ZRWaitUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>

namespace {
using Movie = std::shared_ptr<ZRMovieRepresentationOriginal>;

class ZRConversionQueueTest : public ZRConversionTest {
protected:
    // Builds the path of a converter's output from the library ID, not from the movie's file name.
    // It has to agree with the naming the queue uses, since tests compare it with the export path
    // of an order and look for leftovers there.
    static QString outputOf(const Movie& movie, const QString& extension = QStringLiteral("mp4"))
    {
        return ZRConversionQueue::intermediateConversionBasePath() + QStringLiteral("/Movra Conversion ")
            + movie->uniqueLibraryID() + QLatin1Char('.') + extension;
    }
    // Accepts more runs than asked for, so that a surplus run does not end in a timeout; the tests
    // check the exact list afterwards. The result is false after 20 seconds without enough runs.
    bool waitForRuns(int count) { return ZRWaitUntil([&] { return runIDs().size() >= count; }, 20000); }
    // Waits until the movie's converter has told its first progress.
    static bool waitForProgress(const Movie& movie)
    {
        return ZRWaitUntil([&] { return movie->conversionFraction() > 0; }, 20000);
    }
};
} // namespace

TEST_F(ZRConversionQueueTest, OrdersRunOneAtATimeInTheirTurn)
{
    // The converters have to be held before the first order: one that ran through at once would
    // free the slot and leave no moment with one order running and one waiting.
    hold();
    const Movie first = movieAt(QStringLiteral("first.mov"));
    const Movie second = movieAt(QStringLiteral("second.mov"));
    ASSERT_TRUE(convert(first, QStringLiteral("mp4-h264")));
    ASSERT_TRUE(convert(second, QStringLiteral("mp4-h264")));
    // A movie with an order refuses a second one.
    EXPECT_FALSE(convert(second, QStringLiteral("mkv-h264")));

    ASSERT_TRUE(waitForProgress(first));
    EXPECT_TRUE(first->isCurrentlyConverting());
    // isConverting() is true for a waiting order too, while isCurrentlyConverting() asks whether
    // the movie's converter is the one that runs.
    EXPECT_TRUE(second->isConverting());
    EXPECT_FALSE(second->isCurrentlyConverting());
    EXPECT_EQ(ZRConversionQueue::singletonConversionWaiters().count(), 1);
    EXPECT_EQ(runIDs(), QStringList { first->uniqueLibraryID() });
    EXPECT_FLOAT_EQ(first->conversionFraction(), 0.5f);
    EXPECT_EQ(first->shortConversionStatus(), QStringLiteral("50%"));
    EXPECT_EQ(second->shortConversionStatus(), QStringLiteral("…"));
    // The first progress names the output, which a cancel would remove.
    EXPECT_EQ(first->conversion().stringForKey(ZRConversionOrder::exportPathKey), outputOf(first));

    release();
    ASSERT_TRUE(waitUntilAllEnded({ first, second }));
    EXPECT_EQ(runIDs(), (QStringList { first->uniqueLibraryID(), second->uniqueLibraryID() }));
    // Both movies now point to a new file beside the old one, with only the extension changed, and
    // the second's intermediate file has left the Conversions folder.
    EXPECT_EQ(first->path(), path(QStringLiteral("first.mp4")));
    EXPECT_EQ(second->path(), path(QStringLiteral("second.mp4")));
    EXPECT_FALSE(QFile::exists(outputOf(second)));
}

TEST_F(ZRConversionQueueTest, CancellingAWaitingOrderStartsNothingAndARunningOneIsKilledAndCleanedUp)
{
    hold();
    const Movie running = movieAt(QStringLiteral("running.mov"));
    const Movie waiting = movieAt(QStringLiteral("waiting.mov"));
    const Movie next = movieAt(QStringLiteral("next.mov"));
    // The order of the list is the order of the queue: cancelling the middle one shows that the
    // last moves up without it.
    for (const Movie& movie : { running, waiting, next })
        ASSERT_TRUE(convert(movie, QStringLiteral("mp4-h264")));
    ASSERT_TRUE(waitForProgress(running));
    // What a converter stopped midway leaves: its partial file.
    const QString partial = ZRConversionQueue::intermediateConversionBasePath() + QStringLiteral("/.Movra Conversion ")
        + running->uniqueLibraryID() + QStringLiteral(".mp4.0badf00d.part");
    // An empty file is enough, as only its existence is checked. Opening creates it, and the
    // temporary QFile closes it at the end of the statement.
    QFile(partial).open(QIODevice::WriteOnly);
    // Read before the cancelling, because the later waits need the ID of the process that is to be
    // gone.
    const qint64 process = runProcessIdentifiers().value(0);

    // The result tells whether there was an order to cancel, so the same call a moment later gives
    // false.
    EXPECT_TRUE(waiting->cancelConversionAndCleanUp(true, true));
    EXPECT_FALSE(waiting->isConverting());
    EXPECT_FALSE(waiting->cancelConversionAndCleanUp(true, true)); // no order any more
    // Time for a wrongly started converter to show up. The cancelled order must neither start a
    // run nor disturb the one in progress.
    QTest::qWait(300);
    EXPECT_EQ(runIDs().size(), 1);
    EXPECT_TRUE(ZRTask::isRunningTaskWithProcessIdentifier(process));

    EXPECT_TRUE(running->cancelConversionAndCleanUp(true, true));
    EXPECT_FALSE(running->isConverting());
    // The order is off the movie at once, but the process may end and its partial file may vanish
    // a little later, hence the waits.
    ASSERT_TRUE(ZRWaitUntil([&] { return !ZRTask::isRunningTaskWithProcessIdentifier(process); }));
    EXPECT_TRUE(ZRWaitUntil([&] { return !QFile::exists(partial); }));
    // The freed slot goes to the next waiter.
    ASSERT_TRUE(waitForRuns(2));
    EXPECT_EQ(runIDs(), (QStringList { running->uniqueLibraryID(), next->uniqueLibraryID() }));
    EXPECT_EQ(running->path(), path(QStringLiteral("running.mov")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("running.mov"))));

    release();
    ASSERT_TRUE(waitUntilAllEnded({ next }));
    EXPECT_EQ(runIDs().size(), 2);
    EXPECT_EQ(next->path(), path(QStringLiteral("next.mp4")));
}

TEST_F(ZRConversionQueueTest, AKilledConverterFailsItsOrderAndTheNextStarts)
{
    hold();
    const Movie killed = movieAt(QStringLiteral("killed.mov"));
    const Movie next = movieAt(QStringLiteral("next.mov"));
    ASSERT_TRUE(convert(killed, QStringLiteral("mp4-h264")));
    ASSERT_TRUE(convert(next, QStringLiteral("mp4-h264")));
    ASSERT_TRUE(waitForProgress(killed));
    // SIGKILL cannot be caught, so the converter has no chance to post a last update and the queue
    // can learn of the end only from the exit of the process.
    ASSERT_EQ(::kill(pid_t(runProcessIdentifiers().value(0)), SIGKILL), 0);

    ASSERT_TRUE(ZRWaitUntil([&] { return !killed->isConverting(); }, 20000));
    EXPECT_TRUE(logged(QLatin1Char('<') + killed->displayName() + QStringLiteral("> conversion error: -2")));
    EXPECT_EQ(killed->path(), path(QStringLiteral("killed.mov")));
    ASSERT_TRUE(waitForRuns(2));
    EXPECT_EQ(runIDs().value(1), next->uniqueLibraryID());
    release();
    ASSERT_TRUE(waitUntilAllEnded({ next }));
}

TEST_F(ZRConversionQueueTest, AConverterWithoutALastUpdateIsJudgedByItsExitStatus)
{
    struct Case {
        const char* mode;
        bool replaced;         // the movie's file was replaced
        const char* logLine;   // logged for a failure
    };
    // An exit status has eight bits, so a negative error code comes back as 256 plus the code: 253
    // is -3 and 255 is -1. Status 1 matches neither and is logged as -2.
    const Case cases[] = {
        { "silent-success", true, nullptr },
        { "exit:253", false, "conversion error: -3" },
        { "exit:255", false, "conversion error: -1" },
        { "exit:1", false, "conversion error: -2" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A child process gets its environment when it starts, so the mode has to be set before
        // the order is placed.
        qputenv("MOVRA_CONVERTER_MODE", c.mode);
        const Movie movie = movieAt(QString::fromLatin1(c.mode).replace(QLatin1Char(':'), QLatin1Char('-')) + ".mov");
        const QString original = movie->path();
        ASSERT_TRUE(convert(movie, QStringLiteral("mp4-h264")));
        ASSERT_TRUE(waitUntilAllEnded({ movie }));
        EXPECT_EQ(movie->path() != original, c.replaced);
        EXPECT_EQ(QFile::exists(original), !c.replaced);
        if (c.logLine) {
            EXPECT_TRUE(logged(QString::fromLatin1(c.logLine)));
        }
    }
}

TEST_F(ZRConversionQueueTest, EachConversionEndsOnceThoughItsUpdateAndItsExitBothTellTheEnd)
{
    const Movie first = movieAt(QStringLiteral("first.mov"));
    const Movie second = movieAt(QStringLiteral("second.mov"));
    const Movie third = movieAt(QStringLiteral("third.mov"));
    ASSERT_TRUE(convert(first, QStringLiteral("mp4-h264")));
    ASSERT_TRUE(waitUntilAllEnded({ first }));
    const qint64 firstProcess = runProcessIdentifiers().value(0);
    // The first converter's update ended it; its exit comes after and must not
    // end another conversion: with the next one holding, a second ending would
    // start the third beside it.
    hold();
    ASSERT_TRUE(convert(second, QStringLiteral("mp4-h264")));
    ASSERT_TRUE(convert(third, QStringLiteral("mp4-h264")));
    ASSERT_TRUE(waitForProgress(second));
    // Only after the first process is gone can its exit be reported; the pause then gives the
    // report time to be handled.
    ASSERT_TRUE(ZRWaitUntil([&] { return !ZRTask::isRunningTaskWithProcessIdentifier(firstProcess); }));
    QTest::qWait(300);
    EXPECT_EQ(runIDs().size(), 2);
    // One conversion is active, the second. An ending counted twice would have freed its slot
    // while it was still running.
    EXPECT_EQ(ZRConversionQueue::singletonActiveConversionsCounter(), 1);
    release();
    ASSERT_TRUE(waitUntilAllEnded({ second, third }));
    EXPECT_EQ(runIDs().size(), 3);
}

TEST_F(ZRConversionQueueTest, UpdatesFromStrangersAndUpdatesNamingOtherFilesChangeNothing)
{
    hold();
    const Movie movie = movieAt(QStringLiteral("clip.mov"));
    // An existing file that is not the output of an order here. It must survive, whatever an
    // update says about it.
    const QString victim = path(QStringLiteral("victim.mov"));
    QFile(victim).open(QIODevice::WriteOnly);
    ASSERT_TRUE(convert(movie, QStringLiteral("mp4-h264")));
    ASSERT_TRUE(waitForProgress(movie));

    // This process is not the converter, whatever it posts.
    for (const ZRConversionUpdate& forged : { ZRConversionUpdate::progressUpdate(0.9, outputOf(movie)),
             ZRConversionUpdate::success(victim, false), ZRConversionUpdate::success(outputOf(movie), false),
             ZRConversionUpdate::failure(ZRConversionUpdate::ConversionFailed) })
        ASSERT_TRUE(forged.post(movie->uniqueLibraryID()));
    // The four updates carry the right library ID and two even name the right output, so only
    // their sender sets them apart. They have to be delivered before the checks, or unchanged
    // values would prove nothing.
    ASSERT_TRUE(waitForPostedNotifications());
    EXPECT_TRUE(movie->isCurrentlyConverting());
    EXPECT_FLOAT_EQ(movie->conversionFraction(), 0.5f);
    EXPECT_TRUE(QFile::exists(victim));

    // The converter itself naming another file than its output is not believed
    // either: its exit decides, with its own output.
    qputenv("MOVRA_CONVERTER_MODE", ("other-path:" + victim).toUtf8());
    // The converter already running started with the earlier environment, so the mode set above
    // reaches only this one.
    const Movie other = movieAt(QStringLiteral("other.mov"));
    ASSERT_TRUE(convert(other, QStringLiteral("mp4-h264")));
    release();
    ASSERT_TRUE(waitUntilAllEnded({ movie, other }));
    EXPECT_TRUE(logged(QStringLiteral("conversion update naming <") + victim + QStringLiteral("> ignored")));
    EXPECT_TRUE(QFile::exists(victim));
    EXPECT_EQ(movie->path(), path(QStringLiteral("clip.mp4")));
    EXPECT_EQ(other->path(), path(QStringLiteral("other.mp4")));
}

TEST_F(ZRConversionQueueTest, AnOrderThatCannotStartIsDroppedWithItsRequest)
{
    // Requests are .plist files in this folder. The list is taken first so that files already
    // there do not count at the end.
    const QStringList requestsBefore = QDir(ZRConversionQueue::intermediateConversionBasePath()).entryList({ "*.plist" });
    // No converter to start.
    ZRConversionQueue::setConverterLaunchPath(path(QStringLiteral("missing/movraconverter")));
    const Movie movie = movieAt(QStringLiteral("clip.mov"));
    // The order itself is accepted, so the call returns true; the failed start has taken it off
    // the movie by the time the call is back.
    EXPECT_TRUE(convert(movie, QStringLiteral("mp4-h264")));
    EXPECT_FALSE(movie->isConverting());
    EXPECT_TRUE(logged(QStringLiteral("cannot start conversion for")));

    // An ID that is more than one file name.
    log->lines.clear();
    // The converter exists again, so the ID alone can be the reason for the refusal below.
    ZRConversionQueue::setConverterLaunchPath(QStringLiteral(MOVRA_BINARY_DIR "/bin/ZRStandInConverter"));
    const Movie escaping = movieAt(QStringLiteral("escaping.mov"));
    // The ID goes into file names; with a slash in it, such a name would reach across a folder.
    escaping->setUniqueLibraryID(QStringLiteral("../x"));
    EXPECT_TRUE(convert(escaping, QStringLiteral("mp4-h264")));
    EXPECT_FALSE(escaping->isConverting());
    EXPECT_TRUE(logged(QStringLiteral("cannot start conversion for")));
    // Nothing is left in the Conversions folder, nothing was started.
    EXPECT_EQ(QDir(ZRConversionQueue::intermediateConversionBasePath()).entryList({ "*.plist" }), requestsBefore);
    EXPECT_TRUE(runIDs().isEmpty());
    // A failed start gives its slot back; a counter left above 0 could keep later orders waiting.
    EXPECT_EQ(ZRConversionQueue::singletonActiveConversionsCounter(), 0);
}

TEST_F(ZRConversionQueueTest, AutomaticConversionsUseTheChosenExporterWithItsStoredSettings)
{
    struct Case {
        const char* format;      // "Auto-Conversion Format"
        const char* identifier;  // the exporter the request carries
        const char* extension;
    };
    // A name that is not installed (none of the device exporters are) falls to the
    // first exporter by name.
    const Case cases[] = { { "WebM (VP9)", "webm-vp9", "webm" }, { "Apple TV 4K", "avi-mpeg4", "avi" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        ZRUserDefaults::standardUserDefaults().setObject(
            QString::fromLatin1(c.format), QStringLiteral("Auto-Conversion Format"));
        // Resolved before the settings are stored: for "Apple TV 4K" the name is that of the
        // exporter it falls to, and the settings key has to carry that name, not the chosen one.
        const QString name = ZRConversionQueue::currentConverterComponentName();
        ZRUserDefaults::standardUserDefaults().setObject(
            ZRDictionary { { QStringLiteral("Video Bit Rate"), 700000 } }, QStringLiteral("Export Settings: ") + name);
        const Movie movie = movieAt(QString::fromLatin1(c.identifier) + QStringLiteral(".mov"));
        // An order without exporter, as the automatic conversion of a download has.
        ASSERT_TRUE(movie->setConversion(ZRConversionOrder::make(false, ZRArray(), ZRDictionary(), ZRDictionary(), {})));
        movie->kickOffConversion(movie);
        ASSERT_TRUE(waitUntilAllEnded({ movie }));
        EXPECT_EQ(runExporters().last(), QString::fromLatin1(c.identifier));
        EXPECT_EQ(runBitRates().last(), QStringLiteral("700000"));
        EXPECT_EQ(movie->path(), path(QString::fromLatin1(c.identifier) + QLatin1Char('.') + c.extension));
    }
}

TEST_F(ZRConversionQueueTest, ProgressStopsShortOfDoneUntilTheEndAndCountsTheITunesStep)
{
    hold();
    qputenv("MOVRA_CONVERTER_PROGRESS", "1.0");
    const Movie movie = movieAt(QStringLiteral("clip.mov"));
    ASSERT_TRUE(convert(movie, QStringLiteral("mp4-h264")));
    ASSERT_TRUE(waitForProgress(movie));
    // The converter reports 1.0, but the fraction is capped at 0.99 until the end itself has been
    // handled.
    EXPECT_FLOAT_EQ(movie->conversionFraction(), 0.99f);
    EXPECT_EQ(movie->shortConversionStatus(), QStringLiteral("99%"));
    EXPECT_FLOAT_EQ(movie->completionFraction(), 0.99f);
    movie->userSettings().setBool(true, QStringLiteral("iTunes Auto-Add"));
    // Adding to iTunes counts as another 0.01 of work, so the total is 1.01 and the value drops to
    // 0.99 / 1.01, about 0.98.
    EXPECT_FLOAT_EQ(movie->completionFraction(), 0.99f / 1.01f);
    movie->setLemon(true);
    EXPECT_FLOAT_EQ(movie->completionFraction(), 0.0f);
    movie->setLemon(false);
    release();
    ASSERT_TRUE(waitUntilAllEnded({ movie }));
    EXPECT_FLOAT_EQ(movie->completionFraction(), 0.0f);
}

TEST_F(ZRConversionQueueTest, OnlyPlayableMoviesWithoutAnOrderCanBeConvertedAndLibraryItemsOnlyByExporting)
{
    const Movie plain = movieAt(QStringLiteral("plain.mov"));
    const Movie lemon = movieAt(QStringLiteral("lemon.mov"));
    lemon->setLemon(true);
    const Movie ordered = movieAt(QStringLiteral("ordered.mov"));
    // An empty dictionary is already an order: having one counts, not what it holds.
    ASSERT_TRUE(ordered->setConversion(ZRDictionary::create()));
    const Movie protectedItem = movieAt(QStringLiteral("protected.m4v"));
    protectedItem->setITunesItem(ZRDictionary { { QStringLiteral("Protected"), true } });
    const Movie iTunesItem = movieAt(QStringLiteral("itunes.m4v"));
    // An iTunes item without "Protected" can be converted, but by exporting only; the protected
    // one not at all.
    iTunesItem->setITunesItem(ZRDictionary { { QStringLiteral("Name"), "From iTunes" } });

    struct Case {
        Movie movie;
        bool convertible;
        bool exportingOnly;
    };
    for (const Case& c : { Case { plain, true, false }, Case { lemon, false, false }, Case { ordered, false, false },
             Case { protectedItem, false, false }, Case { iTunesItem, true, true } }) {
        SCOPED_TRACE(c.movie->path().toStdString());
        // Reset for each row, so a true from an earlier row cannot leak into one that leaves the
        // argument untouched.
        bool exportingOnly = false;
        EXPECT_EQ(c.movie->canConvertByExportingOnly(&exportingOnly), c.convertible);
        EXPECT_EQ(exportingOnly, c.exportingOnly);
        // Through a proxy the original answers.
        EXPECT_EQ(c.movie->proxy()->canConvertByExportingOnly(nullptr), c.convertible);
    }
    ordered->setConversion(ZRDictionary());
}
