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

void ZRMainControllerAcquisition::mergeSequence(QObject* sender)
{
    // Still to come with merging: collecting the mergeable movies and moving their
    // files into a new sequence package. Until movies can be merged there is none.
    ZRLog(QStringLiteral("no mergeable items"));
    QApplication::beep();
}
