#include "acquisition/ZRMainControllerAcquisition.h"

#include "acquisition/ZRCrawlerServer.h"
#include "app/ZRMainController.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/movies/ZRMovieRepresentationPrototype.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "library/search/ZRSearchHooks.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"

#include <QApplication>
#include <QFileInfo>
#include <QSet>
#include <QTimer>

namespace {
ZRMainController& controllerOf(ZRMainControllerAcquisition* facet) { return static_cast<ZRMainController&>(*facet); }

bool isLibraryIndexExtension(const QString& suffix)
{
    return suffix == QLatin1String("libraryindex") || suffix == QLatin1String("movralibrary")
        || suffix == QLatin1String("tessalylibrary");
}

bool isLibrarySettingsFolderName(const QString& name)
{
    return name == QLatin1String("Movra.library") || name == QLatin1String("Tessaly.library");
}
} // namespace

ZRMainControllerAcquisition::ZRMainControllerAcquisition()
    : m_crawlerQueue(ZRArray::create())
    , m_currentCrawlers(ZRArray::create())
{
}

ZRMainControllerAcquisition::~ZRMainControllerAcquisition() { delete m_crawlerServer; }

bool ZRMainControllerAcquisition::establishCrawlerServer()
{
    if (!m_crawlerServer) {
        ZRMainController& controller = controllerOf(this);
        m_crawlerServer = new ZRCrawlerServer(
            [&controller](const ZRDictionary& reply) { controller.crawlMovie(reply); },
            [&controller] { return controller.finishCrawlingSession(); });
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

ZRDictionary ZRMainControllerAcquisition::availableMovieRepresentationsByOriginalURLString()
{
    if (!m_availableMovieRepresentationsByOriginalURLString.isNil())
        return m_availableMovieRepresentationsByOriginalURLString;
    ZRDictionary available = ZRDictionary::create();
    ZRMainController& controller = controllerOf(this);
    for (const ZRValue& child : ZRLibraryContainer(controller.downloadStorage()).rawChildren()) {
        if (const auto movie = ZRLibraryItemFromValue(child))
            available.setObject(movie->unproxiedSelf(), ZRCurrentSearchHooks().urlString(*movie));
    }
    // Later entries win: a movie that came from the page stands for it.
    for (const auto& [path, value] : controller.movieRepresentationsByPath().entries()) {
        const auto movie = value.objectAs<ZRMovieRepresentationPrototype>();
        if (!movie || !movie->canPlay())
            continue;
        const QString originalURL = movie->userSettings().stringForKey(ZRMovieUserSettings::OriginalURL);
        if (!originalURL.isEmpty())
            available.setObject(value, originalURL);
    }
    m_availableMovieRepresentationsByOriginalURLString = available;
    return available;
}

void ZRMainControllerAcquisition::invalidateAvailableMovieRepresentationsByOriginalURLString()
{
    m_availableMovieRepresentationsByOriginalURLString = ZRDictionary();
}

void ZRMainControllerAcquisition::stopCrawlingAndWaitUntilDone(bool waitUntilDone)
{
    // Still to come with the crawler tool: stopping the running movracrawler
    // processes by their handles (and waiting for them when asked).
    for (qsizetype index = m_currentCrawlers.count() - 1; index >= 0; --index)
        m_crawlerQueue.insertObject(m_currentCrawlers.objectAtIndex(index), 0);
    m_currentCrawlers.removeAllObjects();
    if (ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Block On Crawling")))
        controllerOf(this).hideProgressSheetIfVisible();
}

void ZRMainControllerAcquisition::continueCrawling()
{
    // Still to come with the crawler tool: the crawl progress and starting
    // movracrawler with the next batch of at most 10 queued movies.
}

void ZRMainControllerAcquisition::addCrawler(const ZRValue& item)
{
    if (ZRLibraryContainer::isContainerValue(item)) {
        for (const ZRValue& child : ZRLibraryContainer::fromValue(item).rawChildren())
            addCrawler(child);
        return;
    }
    if (!ZRLibraryContainer::isMovieValue(item))
        return;
    const ZRValue original = ZRLibraryItemFromValue(item)->unproxiedSelf();
    auto movie = ZRLibraryItemFromValue(original);
    if (!movie || movie->isOnlineItem())
        return;
    // Still to come with the movie representations: the being-crawled mark, and
    // leaving out lemons and movies still downloading.
    const void* identity = ZRLibraryItemIdentity(original);
    for (const ZRArray& list : { m_crawlerQueue, m_currentCrawlers }) {
        for (const ZRValue& queued : list) {
            if (ZRLibraryItemIdentity(queued) == identity)
                return;
        }
    }
    m_crawlerQueue.addObject(original);
}

void ZRMainControllerAcquisition::crawlMovie(const ZRDictionary& reply)
{
    // Still to come with the crawler client: setting the duration and preview image
    // of the movie the reply names, or marking it a lemon on error.
}

QStringList ZRMainControllerAcquisition::nonLibraryFilesFromAllVolumes(bool includeExternalVolumes)
{
    // Still to come with the library folders: the movie files inside them that are
    // not part of the library.
    return {};
}

void ZRMainControllerAcquisition::includeNonLibraryFiles(
    const QStringList& paths, bool askForPermission, bool mayChangeAutoDetectSetting)
{
    // Still to come with importing: the alert "Found New Files in Library Folder",
    // adding, organising and blacklisting the files.
}

bool ZRMainControllerAcquisition::autoDetectAndIncludeNonLibraryFiles()
{
    ZRUserDefaults& defaults = ZRUserDefaults::standardUserDefaults();
    // A move to a library folder is running: its files are no new files.
    if (defaults.boolForKey(QStringLiteral("Do Not Check For Non-Library Files")) || QApplication::activeModalWidget()
        || static_cast<ZRMainController&>(*this).isMovingToLibraryFolder())
        return false;
    const QStringList files = nonLibraryFilesFromAllVolumes(
        !defaults.boolForKey(QStringLiteral("Do Not Check External Volumes For Non-Library Files")));
    if (files.isEmpty())
        return false;
    includeNonLibraryFiles(
        files, !defaults.boolForKey(QStringLiteral("Include Non-Library Files Without Prompt")), true);
    return true;
}

bool ZRMainControllerAcquisition::openMoviesWithURLs(
    const QList<QUrl>& urls, const QStringList& paths, const ZRArray& onlineStubs, ZRArray* getMovieRepresentations)
{
    if (paths.isEmpty() && !onlineStubs.isEmpty())
        return openOnlineStubs(onlineStubs, getMovieRepresentations);
    QStringList localPaths = paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            localPaths.append(url.toLocalFile());
    }
    bool handled = true;
    for (const QString& path : localPaths) {
        const QFileInfo info(path);
        const bool isIndex = isLibraryIndexExtension(info.suffix().toLower());
        const bool isSettingsFolder = isLibrarySettingsFolderName(info.fileName()) && info.isDir();
        if (!isIndex && !isSettingsFolder) {
            // Still to come with importing: movie files, folders and web URLs.
            handled = false;
            continue;
        }
        if (isIndex && !isLibrarySettingsFolderName(info.dir().dirName())) {
            ZRLog(QStringLiteral("<%1> appears to be a Movra library, but doesn't have proper surroundings").arg(path));
            QApplication::beep();
            handled = false;
            continue;
        }
        // Still to come with changing libraries: switching to the library folder
        // that holds this settings folder (saving first, no fading).
        handled = false;
    }
    if (getMovieRepresentations)
        *getMovieRepresentations = ZRArray::create();
    return handled;
}

void ZRMainControllerAcquisition::openMovieFiles(const QStringList& paths)
{
    ZRMainController& controller = controllerOf(this);
    const bool chose = openMoviesWithURLs({}, paths, ZRArray(), nullptr);
    // Still to come with opening: an open that changes the library shows the main
    // window itself; every other open that chose no movie shows a window here.
    if (!chose && m_openWindowAfterDelay) {
        m_openWindowAfterDelay = false;
        controller.showMainOrPlayerWindowIfNotVisible();
    }
}

void ZRMainControllerAcquisition::openMovieFilesAfterDelay(const QStringList& paths)
{
    m_openWindowAfterDelay = true;
    ZRMainController& controller = controllerOf(this);
    // Each hand-over keeps its own files (a delayed request of one name would drop
    // an earlier one still waiting).
    QTimer::singleShot(0, &controller, [&controller, paths] { controller.openMovieFiles(paths); });
}

void ZRMainControllerAcquisition::updateApplicationIconWithDownloads(
    const ZRArray& downloads, const ZRArray& conversions)
{
    // Still to come with the download and conversion display: the launcher badge
    // (com.canonical.Unity.LauncherEntry) with counts and overall progress.
}

void ZRMainControllerAcquisition::mergeSequence(QObject* sender)
{
    // Still to come with merging: collecting the mergeable movies and moving their
    // files into a new sequence package. Until movies can be merged there is none.
    ZRLog(QStringLiteral("no mergeable items"));
    QApplication::beep();
}
