#include "acquisition/ZRMainControllerAcquisition.h"

#include "acquisition/crawler/ZRCrawlerRun.h"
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

ZRMainControllerAcquisition::ZRMainControllerAcquisition() = default;

ZRMainControllerAcquisition::~ZRMainControllerAcquisition() { delete m_crawlerServer; }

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
    controller.movieRepresentationsByPath().forEachEntry([&available](const QString&, const ZRValue& value) {
        const auto movie = value.objectAs<ZRMovieRepresentationPrototype>();
        if (!movie || !movie->canPlay())
            return;
        const QString originalURL = movie->userSettings().stringForKey(ZRMovieUserSettings::OriginalURL);
        if (!originalURL.isEmpty())
            available.setObject(value, originalURL);
    });
    m_availableMovieRepresentationsByOriginalURLString = available;
    return available;
}

void ZRMainControllerAcquisition::invalidateAvailableMovieRepresentationsByOriginalURLString()
{
    m_availableMovieRepresentationsByOriginalURLString = ZRDictionary();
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

void ZRMainControllerAcquisition::mergeSequence(QObject* sender)
{
    // Still to come with merging: collecting the mergeable movies and moving their
    // files into a new sequence package. Until movies can be merged there is none.
    ZRLog(QStringLiteral("no mergeable items"));
    QApplication::beep();
}
