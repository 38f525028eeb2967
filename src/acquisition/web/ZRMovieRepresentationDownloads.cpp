// The movie classes' download queue and each movie's web download: queueing and
// spooling, the resolution's hand-over, the transfer with resuming, cancelling,
// the download names and folders, the user agent, the status texts, and saving a
// movie that is still remote (which means downloading it).

#include "acquisition/web/ZRVideoSite.h"
#include "acquisition/web/ZRWebMovieResolver.h"
#include "app/ZRMainController.h"
#include "foundation/ZRDebugLog.h"
#include "foundation/ZRFileSize.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/ZRUtilities.h"
#include "kit/notifications/ZRUserNotificationManager.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "platform/ZRBundleInfo.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovie.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <limits>

using Settings = ZRMovieUserSettings;

namespace {
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// The movies waiting for a download slot, and the downloads resolving or transferring.
ZRArray& downloadWaiters()
{
    // Created on first use, so it does not depend on the initialization order of other static
    // objects.
    static ZRArray waiters = ZRArray::create();
    return waiters;
}
// Raised by spoolDownloads() and lowered by kickOffDownload(nullptr). Each started download has to
// reach that call once, or its slot stays taken.
int gActiveDownloads = 0;

constexpr int kDefaultConcurrentDownloads = 4;
// Progress is told in steps of about 1 %.
constexpr float kProgressStep = 0.009f;
constexpr int kDownloadTimeOutMilliseconds = 60 * 1000;

ZRMainController* controller() { return ZRMainController::defaultController(); }

// The untranslated name identifies the notification; its translation is the title.
void notifyUser(const char* name, const QString& text)
{
    ZRUserNotificationManager::defaultManager().sendNotification(
        QString::fromLatin1(name), ZRLocalizedString(name), text, false);
}

// Gives the path back if the folder exists or could be made, else a null string, so callers need
// only one check.
QString madeFolder(const QString& path)
{
    return !path.isEmpty() && QDir().mkpath(path) ? path : QString();
}

// Without a usable cache folder this is the temporary folder itself, with no subfolder of that
// name.
QString subfolderOfCache(const QString& name)
{
    const QString cache = ZRMovieRepresentationOriginal::cachePath();
    const QString folder = cache.isEmpty() ? QString() : madeFolder(stringByAppendingPathComponent(cache, name));
    return folder.isEmpty() ? QDir::tempPath() : folder;
}

// A partial file the settings may name: a regular file (no link) inside the
// Downloads folder. Anything else is never touched.
bool isPartialDownloadFile(const QString& path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || file.isSymLink() || !file.isFile())
        return false;
    // Canonical paths resolve links and ".." parts, so a stored path that leads out of the folder
    // that way is refused. They are empty for a folder that does not exist, which is refused too.
    const QString folder = QFileInfo(ZRMovieRepresentationOriginal::intermediateDownloadTargetBasePath()).canonicalFilePath();
    const QString parent = QFileInfo(file.absolutePath()).canonicalFilePath();
    return !folder.isEmpty() && isEqualToOrChildOfPath(parent, folder);
}

QString builtInUserAgent()
{
    // Put together once and kept for the rest of the run. The short version stands in when the
    // bundle has no version of its own.
    static const QString agent = [] {
        QString version = ZRBundleInfo::stringForInfoDictionaryKey(QStringLiteral("CFBundleVersion"));
        if (version.isEmpty())
            version = ZRBundleInfo::shortVersionString();
        return QStringLiteral("Mozilla/5.0 (Macintosh; Mac OS X) Version/%1 %2/%3")
            .arg(ZRBundleInfo::shortVersionString(), ZRBundleInfo::bundleName(), version);
    }();
    return agent;
}
} // namespace

// --- The queue ----------------------------------------------------------------------

void ZRMovieRepresentationPrototype::kickOffDownload(const std::shared_ptr<ZRMovieRepresentationOriginal>& movie)
{
    // A null movie means that a running download has ended: its slot is given back and the next
    // waiter may start. The count stops at 0.
    if (!movie) {
        gActiveDownloads = std::max(0, gActiveDownloads - 1);
        spoolDownloads();
        return;
    }
    movie->setDownloadingMovieBeforePlaying(true);
    if (!defaults().boolForKey(QStringLiteral("Omit Web Download Tag")))
        movie->addValue(ZRLocalizedString("Web Download"), QStringLiteral("Tags"),
            defaults().integerForKey(QStringLiteral("Auto-Tag Separator")));
    // The queue holds the object behind a proxy, compared by identity, so a movie queued both
    // directly and through its proxy waits only once. removeDownloadWaiter() looks it up the same
    // way.
    const ZRValue original = movie->unproxiedSelf();
    if (downloadWaiters().indexOfObjectIdenticalTo(original) < 0)
        downloadWaiters().addObject(original);
    if (ZRMainController* main = controller())
        main->invalidateLongTermNumberOfDownloads();
    spoolDownloads();
}

// Fills the free slots from the front of the queue. With a limit of 4, 3 active downloads and 2
// waiters, one starts and the other waits for the next call.
void ZRMovieRepresentationPrototype::spoolDownloads()
{
    while (!downloadWaiters().isEmpty() && gActiveDownloads < numberOfConcurrentDownloadsForSetting(false)) {
        const auto movie = downloadWaiters().objectAtIndex(0).objectAs<ZRMovieRepresentationOriginal>();
        // Taken out before it starts, so an entry that is no original movie is dropped as well and
        // cannot keep the loop going forever.
        downloadWaiters().removeObjectAtIndex(0);
        if (!movie)
            continue;
        // The slot is taken for the resolution already, not just for the transfer. Both counts
        // rise before the resolver gets the movie, because setWebMovieProperties() counts the
        // pending resolution down again.
        ++gActiveDownloads;
        movie->beginResolution();
        ZRWebMovieResolver::detachResolution(movie->URL(), movie);
    }
}

// Unset gives 4, and 1 to 9 stand for themselves. Any other number, such as 0 or 12, means no
// limit: the settings pop-up gets 0 for it, the queue the largest int.
int ZRMovieRepresentationPrototype::numberOfConcurrentDownloadsForSetting(bool forSettingsPopUp)
{
    const ZRValue setting = defaults().objectForKey(QStringLiteral("Number Of Concurrent Downloads"));
    if (setting.isNil())
        return kDefaultConcurrentDownloads;
    const qint64 number = setting.longLongValue();
    if (number >= 1 && number <= 9)
        return int(number);
    return forSettingsPopUp ? 0 : std::numeric_limits<int>::max();
}

// A raised limit takes effect at once. A lowered one stops nothing: going from 4 to 2 with 4
// active, the next waiter starts only when 3 of them have ended.
void ZRMovieRepresentationPrototype::setNumberOfConcurrentDownloads(int number)
{
    defaults().setInteger(number, QStringLiteral("Number Of Concurrent Downloads"));
    spoolDownloads();
}

void ZRMovieRepresentationPrototype::removeDownloadWaiter(const std::shared_ptr<ZRMovieRepresentationPrototype>& movie)
{
    if (!movie)
        return;
    const qsizetype index = downloadWaiters().indexOfObjectIdenticalTo(movie->unproxiedSelf());
    if (index >= 0)
        downloadWaiters().removeObjectAtIndex(index);
}

ZRArray ZRMovieRepresentationPrototype::downloadQueue() { return downloadWaiters(); }
bool ZRMovieRepresentationPrototype::isLoading() { return gActiveDownloads > 0; }
int ZRMovieRepresentationPrototype::numberOfActiveDownloads() { return gActiveDownloads; }

// --- Saving a movie ---------------------------------------------------------------------

bool ZRMovieRepresentationPrototype::hasChangesRelevantForSaving()
{
    // An angle counts only when it is not 0, but an aspect ratio or visible area counts by its
    // mere presence, whatever its value.
    const ZRDictionary settings = userSettings();
    return !settings.arrayForKey(Settings::EditingSteps).isEmpty() || settings.integerForKey(Settings::Angle) != 0
        || settings.containsKey(Settings::AspectRatio) || settings.containsKey(Settings::VisibleArea);
}

bool ZRMovieRepresentationPrototype::canSaveChangedMovie()
{
    // The movie must have loaded completely before its edits can be written.
    const std::shared_ptr<ZRMovie> movie = movieInstanceOnly(true, false);
    return movie && movie->loadState() >= ZRMovie::LoadStateComplete && !isILifeItem() && hasChangesRelevantForSaving();
}

// With toNewFile, only a local file that exists will do, changed or not. Without it, a local file
// needs changes to save, while a remote one can always be saved. isChanged may be null; it is only
// ever set to true, so the caller has to start it at false.
bool ZRMovieRepresentationPrototype::canSaveAs(bool toNewFile, bool* isChanged)
{
    const QUrl url = URL();
    if (url.isEmpty() || isDownloading())
        return false;
    if (toNewFile) {
        if (!url.isLocalFile() || isMissing())
            return false;
        if (isChanged && hasChangesRelevantForSaving())
            *isChanged = true;
        return true;
    }
    if (!url.isLocalFile())
        return true; // saving it means downloading it
    if (!canSaveChangedMovie())
        return false;
    if (isChanged)
        *isChanged = true;
    return true;
}

// Returns false on every path, because the work it starts, a conversion or a download, ends later.
bool ZRMovieRepresentationPrototype::didSaveRightAway()
{
    if (isDownloading())
        return false;
    if (canSaveChangedMovie()) {
        // Saved in place: the converter writes the edited movie, which then takes
        // the file's place.
        if (ZRMainController* controller = ZRMainController::defaultController())
            controller->saveMovieForMovieRepresentation(
                ZRValue(std::static_pointer_cast<ZRObject>(shared_from_this())), false, QString(), QString(), false);
        return false;
    }
    const QUrl url = URL();
    if (!url.isEmpty() && !url.isLocalFile()) {
        // Queued as the original behind any proxy, since the queue and the transfer work on
        // originals.
        if (const auto original = std::dynamic_pointer_cast<ZRMovieRepresentationOriginal>(unproxiedMovie()))
            kickOffDownload(original);
    }
    return false;
}

// --- Folders and the user agent ----------------------------------------------------------

QString ZRMovieRepresentationOriginal::cachePath()
{
    // An empty result means that there is no cache location or that the folder could not be made;
    // subfolderOfCache() then falls back.
    const QString caches = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (caches.isEmpty())
        return {};
    return madeFolder(stringByAppendingPathComponent(caches, QStringLiteral("com.orbitfold.Movra")));
}

QString ZRMovieRepresentationOriginal::intermediateDownloadTargetBasePath()
{
    return subfolderOfCache(QStringLiteral("Downloads"));
}

QString ZRMovieRepresentationOriginal::intermediateConversionBasePath()
{
    return subfolderOfCache(QStringLiteral("Conversions"));
}

QString ZRMovieRepresentationOriginal::userAgentForURL(const QUrl& url)
{
    const ZRValue custom = defaults().objectForKey(QStringLiteral("Custom User Agent"));
    // A custom agent goes before all others. An empty one gives a null string, on which
    // startDownload() sets no agent header.
    if (custom.isString()) {
        if (custom.toString().isEmpty())
            return {};
        ZRDebugLog(QStringLiteral("using custom user agent: %1"), custom.toString());
        return custom.toString();
    }
    // The host must stand between "://" and "/", so a longer host name that merely ends in it does
    // not match by itself. An empty host is ruled out first, as ":///" would match file URLs.
    const QString trailerHost = ZRVideoSite::trailerSiteHost().toLower();
    if (!trailerHost.isEmpty()
        && url.toString(QUrl::FullyEncoded).toLower().contains(QStringLiteral("://") + trailerHost + u'/')) {
        static const QString trailerAgent = QStringLiteral("QuickTime/7.6.6 ") + builtInUserAgent();
        ZRDebugLog(QStringLiteral("using QuickTime-like user agent: %1"), trailerAgent);
        return trailerAgent;
    }
    ZRDebugLog(QStringLiteral("using default user agent: %1"), builtInUserAgent());
    return builtInUserAgent();
}

// --- Names and the target path ------------------------------------------------------------

QString ZRMovieRepresentationOriginal::downloadNameWithUniqueFallBack(bool uniqueFallBack, bool startWithDisplayName)
{
    QString name = startWithDisplayName ? rawDisplayNameFromURLString(false) : QString();
    if (name.isEmpty()) {
        // The lowercase copy only serves to recognize the site. The name is cut from the original
        // string, since identifiers in URLs can depend on case.
        const QString urlString = URLString();
        const QString lowercase = urlString.toLower();
        const auto afterPrefix = [&](const char* prefix) {
            return substringAfterPrefix(urlString, QString::fromLatin1(prefix), false);
        };
        const QString lastComponent = stringByDeletingPathExtension(lastPathComponent(m_URL.path()));
        // No matching site gives 0 and so the default: the last path component without its
        // extension.
        switch (ZRVideoSite::firstMatch(lowercase).value_or(0)) {
        case 1:
            name = afterPrefix("v=");
            break;
        case 3:
            name = afterPrefix("watch/");
            break;
        case 4:
            name = substringBeforeSuffix(afterPrefix("video/"), QStringLiteral("/"), true);
            break;
        case 5:
            name = substringBeforeSuffix(afterPrefix("videos/"), QStringLiteral("/"), true);
            break;
        case 6:
            name = afterPrefix("videoid=");
            break;
        case 7:
            name = afterPrefix("video:");
            break;
        case 9:
            // With an extension already there, the step at the end adds no second one.
            name = lastComponent.isEmpty() ? QString() : lastComponent + QStringLiteral(".divx");
            break;
        case 2:
            name = afterPrefix("docid=");
            break;
        default:
            name = lastComponent;
            break;
        }
        // Cuts off what follows in the query: "abc&t=5" leaves "abc".
        if (!name.isEmpty())
            name = substringBeforeSuffix(substringBeforeSuffix(name, QStringLiteral("?"), true), QStringLiteral("&"), true);
        if (name.isEmpty())
            return uniqueFallBack ? newUUIDString() : QString();
    }
    // The extension comes from the URL being transferred, which can differ from the page's URL.
    // Without a transfer the name stays without one.
    if (pathExtension(name).isEmpty() && download()) {
        const QString extension = pathExtension(download()->requestURL().path());
        if (!extension.isEmpty())
            name += u'.' + extension;
    }
    return name;
}

QString ZRMovieRepresentationOriginal::intermediateDownloadTargetPath()
{
    // Chosen once and kept: a new search for a free name would give a different path as soon as
    // the file exists, and finishing, cancelling and resuming must all find the same file.
    QString& path = downloadState().intermediateTargetPath;
    if (path.isEmpty())
        path = availablePath(stringByAppendingPathComponent(
            intermediateDownloadTargetBasePath(), cleanFileName(downloadNameWithUniqueFallBack(true, true))));
    return path;
}

// --- Resolution and transfer -----------------------------------------------------------------

std::shared_ptr<ZRMovieRepresentationOriginal> ZRMovieRepresentationOriginal::selfOriginal()
{
    return std::static_pointer_cast<ZRMovieRepresentationOriginal>(shared_from_this());
}

// The transfer may be released from inside one of its own callbacks, as in downloadDidFinish(), so
// it is cancelled now but deleted only when control is back in the event loop.
void ZRMovieRepresentationOriginal::ZRDownloadDeleter::operator()(ZRURLDownload* download) const
{
    download->cancel();
    download->deleteLater();
}

// A count rather than a flag, because a movie can be cancelled and queued again while its earlier
// resolution is still under way.
void ZRMovieRepresentationOriginal::beginResolution() { ++m_pendingResolutions; }

// Takes the resolver's result and starts the transfer. On success the slot stays taken until the
// transfer ends; on the other paths it is given back here.
void ZRMovieRepresentationOriginal::setWebMovieProperties(const ZRWebMovieProperties& properties)
{
    const auto self = selfOriginal();
    if (m_pendingResolutions > 0)
        --m_pendingResolutions;
    // After a cancellation and a new start, 2 resolutions are pending and 1 is cancelled: the
    // first result to come is dropped, the second is used.
    if (m_cancelledResolutions > 0) {
        // The download was cancelled while its page was being resolved.
        --m_cancelledResolutions;
        kickOffDownload(nullptr);
        return;
    }
    if (!properties.name().isEmpty())
        setDisplayNameIfNecessary(properties.name());
    const QUrl referer = properties.refererURL();
    if (startDownload(properties.downloadURL(), referer.isEmpty() ? QString() : referer.toString(QUrl::FullyEncoded))) {
        // Kept now, while the movie still has its web address; downloadDidFinish() replaces that
        // with the local file.
        userSettings().setObject(URLString(), Settings::OriginalURL);
        return;
    }
    // An empty download URL also ends here, since startDownload() refuses it.
    setDownloadingMovieBeforePlaying(false);
    setLemon(true);
    kickOffDownload(nullptr);
    if (ZRMainController* main = controller())
        main->updateMovieRepresentation(ZRValue(self), false);
}

// Gives null when there is nothing to resume, and startDownload() then loads the whole file.
std::unique_ptr<ZRURLDownload> ZRMovieRepresentationOriginal::resumedDownload(const QNetworkRequest& headers)
{
    ZRDictionary settings = userSettings();
    const QString storedPath = settings.stringForKey(Settings::ResumePath);
    const ZRDictionary resumeData = settings.dictionaryForKey(Settings::ResumeData);
    const bool hasResumeData = settings.containsKey(Settings::ResumeData);
    // Removed before they are tried, so stored resume data serves for one attempt at most and a
    // bad set cannot fail again and again.
    settings.removeObjectForKey(Settings::ResumePath);
    settings.removeObjectForKey(Settings::ResumeData);
    if (storedPath.isEmpty() || !hasResumeData)
        return nullptr;
    const QString path = stringByExpandingTildeInPath(storedPath);
    if (!isPartialDownloadFile(path)) {
        // Not a partial file of ours: left alone, and the download gets a path of its own.
        if (downloadState().intermediateTargetPath == path)
            downloadState().intermediateTargetPath.clear();
        return nullptr;
    }
    std::unique_ptr<ZRURLDownload> download = ZRURLDownload::initWithResumeData(resumeData, path, headers, this);
    // Later steps must write, move or remove the file being resumed, not a newly chosen one.
    if (download)
        downloadState().intermediateTargetPath = path;
    return download;
}

bool ZRMovieRepresentationOriginal::startDownload(const QUrl& url, const QString& referer)
{
    if (url.isEmpty())
        return false;
    QNetworkRequest request(url);
    // Qt applies this to a stretch without any data, not to the whole transfer, so a long download
    // that keeps moving is not cut off.
    request.setTransferTimeout(kDownloadTimeOutMilliseconds);
    if (!referer.isEmpty())
        request.setRawHeader("Referer", referer.toUtf8());
    // Null means to set no agent header.
    if (const QString agent = userAgentForURL(url); !agent.isNull())
        request.setHeader(QNetworkRequest::UserAgentHeader, agent);

    // Whether this is a resumption is noted in the settings, because downloadDidFailWithError()
    // gives a failed resumption a second try as a full load.
    std::unique_ptr<ZRURLDownload> download = resumedDownload(request);
    if (download) {
        userSettings().setBool(true, Settings::ResumesDownload);
    } else {
        userSettings().removeObjectForKey(Settings::ResumesDownload);
        download = ZRURLDownload::initWithRequest(request, this);
    }
    if (!download)
        return false;
    // Passes to the pointer whose deleter cancels the transfer and deletes it later.
    downloadState().transfer.reset(download.release());
    if (ZRMainController* main = controller())
        main->updateMovieRepresentationDownloadStatus(ZRValue(selfOriginal()));
    // The transfer knows its movie only by a plain pointer, so the movie holds itself while the
    // transfer runs. releaseDownload() breaks this cycle; without that the movie would never be
    // freed.
    downloadState().hold = selfOriginal();
    return true;
}

// Ends the transfer and sets its counters back to 0, so that the next download's progress starts
// afresh. Does nothing if the movie has never had a download.
void ZRMovieRepresentationOriginal::releaseDownload()
{
    if (!m_downloadState)
        return;
    // The target path stays for the next download of the movie.
    ZRMovieDownloadState& state = *m_downloadState;
    state.transfer.reset();
    state.response.reset();
    state.expectedBytes = 0;
    state.offset = 0;
    state.bytes = 0;
    state.fraction = 0.0f;
    // Given up on the next pass of the event loop, so that no caller inside this
    // movie sees it go.
    if (state.hold) {
        QTimer::singleShot(0, QCoreApplication::instance(), [hold = std::move(state.hold)] { });
        state.hold.reset();
    }
}

// Handles a download in each of its stages: transferring, resolving its page, or still waiting in
// the queue. Returns false if there is none. With cleanUp the movie itself goes too.
bool ZRMovieRepresentationOriginal::cancelDownloadAndCleanUp(bool cleanUp, bool storeResumeData, bool kickOffNextDownload)
{
    if (!isDownloading())
        return false;
    // Keeps the movie alive to the end, even when the queue or the controller lets go of it on the
    // way.
    const auto self = selfOriginal();
    if (ZRURLDownload* transfer = download()) {
        // Asked for before the transfer is cancelled, while it still has its state.
        const ZRDictionary resumeData = transfer->resumeData();
        transfer->cancel();
        if (storeResumeData && !resumeData.isNil()) {
            userSettings().setObject(resumeData, Settings::ResumeData);
            // Stored with a tilde for the home folder; resumedDownload() expands it again.
            userSettings().setObject(stringByAbbreviatingWithTildeInPath(intermediateDownloadTargetPath()), Settings::ResumePath);
        } else {
            // Without resume data the partial file is of no further use.
            QFile::remove(intermediateDownloadTargetPath());
        }
        releaseDownload();
        // Waits for the event loop, so the next download starts only after this cancellation is
        // complete.
        if (kickOffNextDownload)
            QTimer::singleShot(0, QCoreApplication::instance(), [] { kickOffDownload(nullptr); });
    } else if (m_pendingResolutions > m_cancelledResolutions) {
        // Its result is dropped when it comes, and counted as an ended download then.
        ++m_cancelledResolutions;
    } else {
        // A waiter holds no slot, so none is given back.
        removeDownloadWaiter(self);
    }
    if (cleanUp) {
        setDownloadingMovieBeforePlaying(false);
        cancelConversionAndCleanUp(false, kickOffNextDownload);
        if (ZRMainController* main = controller())
            main->deleteMovieRepresentationRegardless(ZRValue(self));
    }
    return true;
}

// --- The transfer's callbacks -------------------------------------------------------------------

void ZRMovieRepresentationOriginal::downloadDidReceiveResponse(ZRURLDownload* download, const ZRURLResponse& response)
{
    // A released transfer lives on until the event loop deletes it. The check, repeated in the
    // other callbacks, keeps a late call from touching the state of its successor.
    if (download != this->download())
        return;
    downloadState().response = response;
    downloadState().expectedBytes = response.expectedContentLength;
    // A response that starts the body afresh (also the answer to a resumption).
    downloadState().offset = 0;
    downloadState().bytes = 0;
    invalidateDownloadDate(true);
    // The server's extension replaces that of the display name, so "clip.MP4" gives ".mp4".
    // Extensions that begin with "htm", "txt" or "fid" are passed over and the name stays.
    const QString extension = pathExtension(response.suggestedFilename).toLower();
    if (!extension.isEmpty() && !extension.startsWith(QLatin1String("htm")) && !extension.startsWith(QLatin1String("txt"))
        && !extension.startsWith(QLatin1String("fid")))
        setDisplayName(displayNameWithExtension(false) + u'.' + extension);
    ZRDebugLog(QStringLiteral("downloading <%1> at <%2>"), response.suggestedFilename,
        download->requestURL().toString(QUrl::FullyEncoded));
}

void ZRMovieRepresentationOriginal::downloadWillResumeWithResponseFromByte(
    ZRURLDownload* download, const ZRURLResponse& response, qint64 startingByte)
{
    if (download != this->download())
        return;
    downloadState().response = response;
    downloadState().expectedBytes = response.expectedContentLength;
    // The bytes already in the file. The expected length covers only the rest, so the whole size
    // is the sum of both: 400 there and 600 to come make 1000.
    downloadState().offset = startingByte;
    downloadState().bytes = 0;
    invalidateDownloadDate(true);
}

QString ZRMovieRepresentationOriginal::downloadDecideDestinationWithSuggestedFilename(ZRURLDownload* download, const QString&)
{
    // A transfer that is no longer the current one gets an empty path.
    return download == this->download() ? intermediateDownloadTargetPath() : QString();
}

void ZRMovieRepresentationOriginal::downloadDidReceiveDataOfLength(ZRURLDownload* download, qint64 length)
{
    if (download != this->download())
        return;
    ZRMovieDownloadState& state = downloadState();
    state.bytes += length;
    // Without a length from the server there is no fraction to tell, but the bytes are still
    // counted.
    if (state.expectedBytes <= 0)
        return;
    // With an offset of 400, 600 expected and 100 received, this is 500 / 1000 = 0.5. The next
    // report then comes above 0.509, which spares the interface an update for every block of data.
    const float fraction
        = float(double(state.bytes + state.offset) / double(state.expectedBytes + state.offset));
    if (fraction <= state.fraction + kProgressStep)
        return;
    state.fraction = fraction;
    if (ZRMainController* main = controller())
        main->updateMovieRepresentationDownloadStatus(ZRValue(selfOriginal()));
}

void ZRMovieRepresentationOriginal::downloadDidFinish(ZRURLDownload* download)
{
    if (download != this->download())
        return;
    const auto self = selfOriginal();
    userSettings().removeObjectForKey(Settings::ResumesDownload);
    // Read before the release and set as the movie's URL after it; from then on the movie counts
    // as a local file.
    const QUrl fileURL = QUrl::fromLocalFile(intermediateDownloadTargetPath());
    setDownloadingMovieBeforePlaying(false);
    releaseDownload();
    invalidateSortNameRecursively();
    releaseMovie();
    setURL(fileURL);
    if (isConverting()) {
        // The order that waited for the download joins the conversion queue.
        const std::weak_ptr<ZRMovieRepresentationOriginal> weak = self;
        QTimer::singleShot(0, QCoreApplication::instance(), [weak] {
            if (const auto movie = weak.lock())
                movie->kickOffConversion(movie);
        });
    }
    if (ZRMainController* main = controller())
        main->updateMovieRepresentation(ZRValue(self), true);
    notifyUser("Download Complete", displayName());
    setOriginalURLFileAttributes();
    // The slot is given back only now that the movie has its new URL, so the next download starts
    // from a settled state.
    kickOffDownload(nullptr);
    autoTag(nullptr);
}

void ZRMovieRepresentationOriginal::downloadDidFailWithError(ZRURLDownload* download, const QString& error)
{
    if (download != this->download())
        return;
    // Keeps the movie alive for the queueing and updates below, after its own hold is given up.
    const auto self = selfOriginal();
    // The path stays remembered, so a full reload can write to the same place.
    QFile::remove(intermediateDownloadTargetPath());
    releaseDownload();
    // The stored resume data is gone by now and the flag is cleared here, so the second try loads
    // the whole file, and if that fails too the movie takes the path below.
    if (userSettings().boolForKey(Settings::ResumesDownload)) {
        userSettings().removeObjectForKey(Settings::ResumesDownload);
        ZRLog(QStringLiteral("%1 cannot resume download -- will try a complete reload...").arg(description()));
        // The failed transfer ends and the full reload queues anew, so that it
        // takes a slot of its own rather than keeping this one forever.
        kickOffDownload(nullptr);
        // Joins at the end of the queue: with a limit of 1 and another movie waiting, that one
        // goes first.
        kickOffDownload(self);
        return;
    }
    setDownloadingMovieBeforePlaying(false);
    ZRLog(QStringLiteral("%1 download error: %2").arg(description(), error));
    invalidateSortNameRecursively();
    setLemon(true);
    if (ZRMainController* main = controller())
        main->updateMovieRepresentation(ZRValue(self), false);
    notifyUser("Download Failed", displayName());
    kickOffDownload(nullptr);
}

// --- Status texts ---------------------------------------------------------------------------

QString ZRMovieRepresentationOriginal::shortDownloadStatus()
{
    // Rounded down, so 0.256 shows as 25 %, and anything below 1 % shows as an ellipsis.
    const int percent = int(downloadFraction() * 100.0f);
    return percent >= 1 ? ZRLocalizedString("%1%").arg(percent) : ellipsisString();
}

QString ZRMovieRepresentationOriginal::longDownloadStatus()
{
    // Also the text for a running transfer whose length the server did not tell.
    if (!m_downloadState || m_downloadState->expectedBytes <= 0)
        return ZRLocalizedString("Download pending");
    const ZRMovieDownloadState& state = *m_downloadState;
    // Both sums include the bytes from before a resumption, so the text speaks of the whole file.
    const quint64 done = quint64(state.bytes + state.offset);
    const quint64 total = quint64(state.expectedBytes + state.offset);
    const QString partial = ZRFileSize::partialFileSizeDescriptionWithBytesCount(done, total);
    const QString totalText = ZRFileSize::fileSizeDescriptionWithBytesCount(total);
    const double elapsed = ZRDate::now().secondsSince1970 - downloadDate().secondsSince1970;
    // In the first second a rate would be unsteady, or a division by zero.
    if (elapsed < 1.0)
        return ZRLocalizedString("%1 of %2").arg(partial, totalText);
    // Only this transfer's bytes count; those from before a resumption would make the rate too
    // high.
    quint64 rate = quint64(double(state.bytes) / elapsed);
    // Within this range the rate is rounded down to a multiple of 1024, so 1500 becomes 1024 and
    // the text changes less often.
    if (rate >= 1025 && rate <= 1048575)
        rate -= rate % 1024;
    const QString rateText = ZRFileSize::fileSizeDescriptionWithBytesCount(rate);
    // The time so far, scaled by what is left: 100 of 600 bytes in 10 seconds leave 10 * 500 / 100
    // = 50 seconds.
    const double remaining = state.bytes > 0
        ? elapsed * double(state.expectedBytes - state.bytes) / double(state.bytes)
        : 0.0;
    // With nothing received there is no estimate, and under about a second it is not worth
    // showing.
    if (state.bytes <= 0 || remaining <= 0.999)
        return ZRLocalizedString("%1 of %2 at %3/s").arg(partial, totalText, rateText);
    return ZRLocalizedString("%1 of %2 at %3/s - %4 remaining")
        .arg(partial, totalText, rateText, ZRDurationStringFromTimeInterval(remaining, false, true));
}
