// The crawler client of the application controller: queueing new movies, starting
// movracrawler with batches of them, showing the progress and applying the answers
// that arrive over the crawler connection (docs/crawler-connection.md).

#include "acquisition/ZRMainControllerAcquisition.h"

#include "acquisition/crawler/ZRCrawlerRun.h"
#include "app/ZRMainController.h"
#include "metadata/info/ZRInfoPreviewWell.h"
#include "browser/ZRGroupView.h"
#include "foundation/ZRBundleExtensions.h"
#include "foundation/ZRDebugLog.h"
#include "foundation/ZRTask.h"
#include "foundation/movies/ZRCrawlerProtocol.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRBackgroundMovieRepresentationImageLoader.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovie.h"

#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>

#include <cmath>

namespace {
ZRMainController& controllerOf(ZRMainControllerAcquisition* facet) { return static_cast<ZRMainController&>(*facet); }

// Durations that answers changed since the last refresh they caused.
int singletonNumberOfExactDurationChanges = 0;

bool blocksOnCrawling()
{
    return ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Block On Crawling"));
}

// "Analyzing movies: <number> of <total>".
QString crawlStatus(quint32 number, quint32 total)
{
    QString text = ZRLocalizedString("Analyzing movies: %lu of %lu");
    for (const quint32 value : { number, total }) {
        const qsizetype at = text.indexOf(QLatin1String("%lu"));
        if (at >= 0)
            text.replace(at, 3, QString::number(value));
    }
    return text;
}

// What every crawl status begins with, so that only the crawl's own progress
// sheet is hidden when crawling ends.
QString crawlStatusLeadingPart()
{
    const QString status = crawlStatus(1, 1);
    const qsizetype colon = status.indexOf(QLatin1Char(':'));
    return colon < 0 ? status : status.left(colon);
}

std::shared_ptr<ZRMovieRepresentationPrototype> movieOf(const ZRValue& value)
{
    return value.objectAs<ZRMovieRepresentationPrototype>();
}
} // namespace

bool ZRMainControllerAcquisition::establishCrawlerServer(const QDBusConnection& connection)
{
    if (!m_crawlerServer) {
        m_crawlerServer
            = new ZRCrawlerServer([this](const ZRDictionary& reply,
                                      const ZRCrawlerServer::Caller& caller) { crawlMovieFromCaller(reply, caller); },
                [this](const ZRCrawlerServer::Caller&) { return finishCrawlingSession(); }, connection);
    }
    return m_crawlerServer->registerService();
}

void ZRMainControllerAcquisition::invalidateCrawlerServer()
{
    if (m_crawlerServer)
        m_crawlerServer->invalidate();
}

void ZRMainControllerAcquisition::setMayContinueCrawling(bool mayContinue)
{
    m_mayContinueCrawling = mayContinue;
    if (mayContinue)
        continueCrawling();
}

QString ZRMainControllerAcquisition::crawlerLaunchPath() const
{
    return m_crawlerLaunchPath.isEmpty() ? pathForHelper(ZRCrawlerProtocol::kCrawlerProgramName) : m_crawlerLaunchPath;
}

// --- Queueing ---

void ZRMainControllerAcquisition::addCrawler(const ZRValue& item)
{
    if (ZRLibraryContainer::isContainerValue(item)) {
        for (const ZRValue& child : ZRLibraryContainer::fromValue(item).rawChildren())
            addCrawler(child);
        return;
    }
    m_crawler.addMovie(item);
}

void ZRMainControllerAcquisition::removeCrawler(const ZRValue& movie) { m_crawler.removeMovie(movie); }

// --- Progress and launch ---

void ZRMainControllerAcquisition::continueCrawling()
{
    const bool blockOnCrawling = blocksOnCrawling();
    const std::optional<ZRCrawlerQueue::Progress> progress = m_crawler.updateProgress();
    if (!progress) {
        hideCrawlProgress(blockOnCrawling);
        return;
    }
    showCrawlProgress(*progress, blockOnCrawling);
    // No crawler starts while nothing could answer it.
    const bool offered = m_crawlerServer && m_crawlerServer->isValid();
    if (!m_crawler.waiting().isEmpty() && m_crawler.running().isEmpty() && m_mayContinueCrawling && offered)
        launchCrawler();
}

void ZRMainControllerAcquisition::showCrawlProgress(const ZRCrawlerQueue::Progress& progress, bool blockOnCrawling)
{
    ZRMainController& controller = controllerOf(this);
    const QString status = crawlStatus(progress.number, progress.total);
    if (blockOnCrawling) {
        controller.showProgressSheetWithStatus(QString(), false, controller.mainWindow(), false);
        if (QLabel* text = controller.progressText())
            text->setText(status);
        if (QProgressBar* bar = controller.progressBar())
            bar->setValue(int(progress.fraction * 100.0));
        return;
    }
    if (QSlider* slider = controller.statusProgressSlider()) {
        slider->setValue(slider->minimum() + qRound(progress.fraction * (slider->maximum() - slider->minimum())));
        slider->setToolTip(status);
        slider->show();
    }
}

void ZRMainControllerAcquisition::hideCrawlProgress(bool blockOnCrawling)
{
    ZRMainController& controller = controllerOf(this);
    if (blockOnCrawling) {
        // Another task's progress sheet stays.
        const QLabel* text = controller.progressText();
        if (text && text->text().startsWith(crawlStatusLeadingPart()))
            controller.hideProgressSheetIfVisible();
    }
    if (QSlider* slider = controller.statusProgressSlider())
        slider->hide();
}

void ZRMainControllerAcquisition::launchCrawler()
{
    QStringList arguments = m_crawler.takeBatch();
    if (arguments.isEmpty())
        return;
    // The fraction as the tool reads it, whatever the user's locale.
    arguments.prepend(QString::number(ZRMovie::previewImageRelativeTime(), 'f', 5));
    const quint64 runNumber = ++m_crawlerRunNumber;
    m_crawlerRun = ZRCrawlerRun::launch(crawlerLaunchPath(), arguments, [this, runNumber](int status) {
        // Answers sent just before the end are handled first.
        if (m_crawlerServer)
            m_crawlerServer->performAfterDeliveredCalls(
                [this, runNumber, status] { crawlerDidEnd(runNumber, status); });
        else
            crawlerDidEnd(runNumber, status);
    });
    // Without the tool the batch stays where it is until a stop or a new library
    // puts it back into the queue.
    if (!m_crawlerRun)
        ZRLog(QStringLiteral("cannot launch crawler <%1>").arg(crawlerLaunchPath()));
}

void ZRMainControllerAcquisition::crawlerDidEnd(quint64 runNumber, int terminationStatus)
{
    if (!m_crawlerRun || runNumber != m_crawlerRunNumber)
        return; // stopped meanwhile: its movies went back into the queue
    m_crawlerRun.reset();
    const ZRValue givenUp = m_crawler.releaseUnansweredBatch();
    if (const auto movie = movieOf(givenUp)) {
        ZRLog(QStringLiteral("crawler ended (status %1) without answering for %2; it is not crawled again in this "
                             "session")
                  .arg(terminationStatus)
                  .arg(movie->description()));
        controllerOf(this).updateMovieRepresentationPreview(givenUp, false);
    }
    continueCrawling();
}

// --- Stopping ---

void ZRMainControllerAcquisition::stopCrawlingAndWaitUntilDone(bool waitUntilDone)
{
    // The run's end is no crash: it was asked for.
    if (m_crawlerRun)
        m_crawlerRun->markStopped();
    m_crawlerRun.reset();
    ZRTask::killAll(ZRCrawlerProtocol::kCrawlerProgramName, waitUntilDone);
    m_crawler.requeueRunning();
    if (blocksOnCrawling())
        controllerOf(this).hideProgressSheetIfVisible();
}

// --- Answers ---

void ZRMainControllerAcquisition::crawlMovieFromCaller(const ZRDictionary& reply, const ZRCrawlerServer::Caller& caller)
{
    if (!m_crawlerRun || !m_crawlerRun->acceptsCaller(caller)) {
        ZRDebugLog(QStringLiteral("ignored crawler answer from <%1>: not the current crawler"), caller.uniqueName);
        return;
    }
    crawlMovie(reply);
}

void ZRMainControllerAcquisition::crawlMovie(const ZRDictionary& reply)
{
    if (!reply.containsKey(ZRCrawlerProtocol::kIDKey)) {
        continueCrawling();
        return;
    }
    const ZRValue value = m_crawler.runningMovieWithID(reply.stringForKey(ZRCrawlerProtocol::kIDKey));
    if (const auto movie = movieOf(value)) {
        ZRMainController& controller = controllerOf(this);
        ZRDebugLog(QStringLiteral("crawled: %1"), movie->description());
        movie->setIsBeingCrawled(false);
        if (reply.containsKey(ZRCrawlerProtocol::kErrorKey)) {
            movie->setLemon(true);
            controller.updateMovieRepresentationPreview(value, false);
        } else {
            const bool storedPoster = applyCrawledPreviewImage(movie, reply);
            const double before = movie->durationInstanceOnly(true);
            const qint64 seconds = reply.longLongForKey(ZRCrawlerProtocol::kDurationKey);
            movie->setDuration(double(seconds));
            if (qint64(std::trunc(before)) != seconds)
                ++singletonNumberOfExactDurationChanges;
            if (!storedPoster)
                controller.updateMovieRepresentationPreview(value, false);
        }
        // An unplayable movie leaves the batch too, so that the next one can start.
        m_crawler.finishRunningMovie(value);
    }
    if (m_crawler.waiting().isEmpty() && m_crawler.running().isEmpty() && singletonNumberOfExactDurationChanges > 0) {
        // Goes through the refresh's guard: an answer that arrives in a menu or an
        // alert of a running refresh is applied after it.
        controllerOf(this).updateLibraryWhileKeepingSelections();
        singletonNumberOfExactDurationChanges = 0;
    }
    continueCrawling();
}

bool ZRMainControllerAcquisition::applyCrawledPreviewImage(
    const std::shared_ptr<ZRMovieRepresentationPrototype>& movie, const ZRDictionary& reply)
{
    // A poster the movie holds, or the user's own poster on disk, is kept.
    if (!movie->posterImageInstanceOnly(true, false, false, false).isNull() || movie->hasCustomPosterImage())
        return false;
    const QByteArray data = reply.dataForKey(ZRCrawlerProtocol::kPreviewImageKey);
    const QImage image = data.isEmpty() ? QImage() : QImage::fromData(data);
    if (image.isNull())
        return false;
    movie->setPosterImage(
        ZRBackgroundMovieRepresentationImageLoader::posterImageFromImage(image, movie->userSettings(), 0, QSizeF()),
        false);
    movie->uncacheImages();
    ZRInfoPreviewImageDidChangeForMovieRepresentation(controllerOf(this), *movie);
    // A tile that shows the movie loads the new poster in the background and draws
    // it when it is there.
    if (auto* grid = qobject_cast<ZRGroupView*>(controllerOf(this).groupView())) {
        if (ZRPreviewView* tile = grid->previewViewForMovieRepresentation(ZRValue(movie))) {
            movie->loadImagesInBackground();
            tile->update();
        }
    }
    return true;
}
