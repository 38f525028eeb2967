#include "library/movies/ZRMovieRepresentationPrototype.h"

#include "acquisition/web/ZRWebMovieLoading.h"

#include "app/ZRMainController.h"
#include "foundation/ZRDebugLog.h"
#include "foundation/ZRFileManagerExtensions.h"
#include "foundation/ZRFileSize.h"
#include "foundation/movies/ZRMovieSequencingStringAdditions.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/ZRURLExtensions.h"
#include "foundation/ZRUtilities.h"
#include "foundation/gui/ZRPathWorkspaceExtensions.h"
#include "library/items/ZRLibraryContainer.h"
#include "library/items/ZRLibraryContainerIcons.h"
#include "library/movies/ZRFileSystemSnapshot.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieRepresentationProxy.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "library/search/ZRSearchHooks.h"
#include "library/tags/ZRTagDictionary.h"
#include "platform/ZRLocalizedString.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovie.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMimeData>

using Settings = ZRMovieUserSettings;

namespace {
ZRUserDefaults& defaults() { return ZRUserDefaults::standardUserDefaults(); }

// An extension with a blank in it is no extension.
QString extensionWithoutBlanks(const QString& path)
{
    const QString extension = pathExtension(path);
    return extension.contains(QLatin1Char(' ')) ? QString() : extension;
}
} // namespace

// Refusing initialisers ------------------------------------------------------------

ZRMovieRepresentationPrototype::ZRMovieRepresentationPrototype() = default;
ZRMovieRepresentationPrototype::~ZRMovieRepresentationPrototype() = default;

void ZRMovieRepresentationPrototype::refuseInitialisation(const QString& argumentKind, const QString& argument)
{
    ZRLog(QStringLiteral("attempted to initialize ZRMovieRepresentationPrototype: %1 (%2: %3)")
              .arg(ZRCallStackDescription(), argumentKind, argument));
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

std::shared_ptr<ZRMovieRepresentationPrototype> ZRMovieRepresentationPrototype::initWithURL(const QUrl& url, bool)
{
    refuseInitialisation(QStringLiteral("URL"), url.toString());
    return nullptr;
}

std::shared_ptr<ZRMovieRepresentationPrototype> ZRMovieRepresentationPrototype::initWithOriginal(
    const std::shared_ptr<ZRMovieRepresentationPrototype>& original)
{
    refuseInitialisation(QStringLiteral("original"), original ? original->description() : QStringLiteral("(null)"));
    return nullptr;
}

std::shared_ptr<ZRMovieRepresentationPrototype> ZRMovieRepresentationPrototype::selfPointer()
{
    return std::static_pointer_cast<ZRMovieRepresentationPrototype>(shared_from_this());
}

// Factories -------------------------------------------------------------------------

std::shared_ptr<ZRMovieRepresentationOriginal> ZRMovieRepresentationPrototype::movieRepresentationWithURL(
    const QUrl& url)
{
    const bool mandatory = isMandatoryMovieDownloadURL(url);
    const bool download = mandatory || defaults().boolForKey(QStringLiteral("Always Download Remote Movies"));
    auto movie = ZRMovieRepresentationOriginal::initWithURL(url, download);
    if (mandatory && defaults().boolForKey(QStringLiteral("Auto-Convert")))
        movie->setConversion(
            ZRDictionary { { Settings::ITunesAutoAdd, defaults().boolForKey(QStringLiteral("iTunes Auto-Add")) } });
    return movie;
}

std::shared_ptr<ZRMovieRepresentationOriginal> ZRMovieRepresentationPrototype::movieRepresentationWithURLString(
    const QString& string)
{
    const QUrl url(string, QUrl::StrictMode);
    if (string.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return nullptr;
    return movieRepresentationWithURL(url);
}

std::shared_ptr<ZRMovieRepresentationOriginal> ZRMovieRepresentationPrototype::movieRepresentationWithPath(
    const QString& path, const QString& relativePath, const QByteArray& bookmark)
{
    ZRFileSystemSnapshot snapshot;
    return movieRepresentationWithPath(path, relativePath, bookmark, snapshot);
}

std::shared_ptr<ZRMovieRepresentationOriginal> ZRMovieRepresentationPrototype::movieRepresentationWithPath(
    const QString& path, const QString& relativePath, const QByteArray& bookmark, ZRFileSystemSnapshot& snapshot,
    ZRDictionary savedSettings)
{
    if (path.isNull())
        return nullptr;
    const QString fixed = fixedPath(path, relativePath, bookmark, nullptr, snapshot);
    // A file is never downloaded, so the settings movieRepresentationWithURL reads
    // do not matter here; the movie makes its URL when asked for it.
    auto movie = ZRMovieRepresentationOriginal::initWithPath(fixed.isEmpty() ? path : fixed, std::move(savedSettings));
    if (!bookmark.isEmpty())
        movie->setBookmark(bookmark);
    return movie;
}

std::shared_ptr<ZRMovieRepresentationOriginal> ZRMovieRepresentationPrototype::movieRepresentationWithPath(
    const QString& path)
{
    return movieRepresentationWithPath(path, QString(), QByteArray());
}

// Identity ---------------------------------------------------------------------------

ZRValue ZRMovieRepresentationPrototype::proxyOriginal()
{
    auto owner = original();
    return owner ? ZRValue(owner) : ZRValue();
}

ZRValue ZRMovieRepresentationPrototype::unproxiedSelf() { return ZRValue(unproxiedMovie()); }

std::shared_ptr<ZRMovieRepresentationPrototype> ZRMovieRepresentationPrototype::unproxiedMovie()
{
    if (auto owner = original())
        return owner;
    return selfPointer();
}

QString ZRMovieRepresentationPrototype::description()
{
    return QStringLiteral("<%1: %2 %3>")
        .arg(className(), locationKey(), QStringLiteral("0x%1").arg(quintptr(this), 0, 16));
}

// Forwarders: the original overrides each of these with its own state ------------------

#define ZR_FORWARD(call, fallback)                                                                                     \
    if (auto owner = original())                                                                                       \
        return owner->call;                                                                                            \
    return fallback;
#define ZR_FORWARD_VOID(call)                                                                                          \
    if (auto owner = original())                                                                                       \
        owner->call;

void ZRMovieRepresentationPrototype::setLemon(bool lemon) { ZR_FORWARD_VOID(setLemon(lemon)) }
bool ZRMovieRepresentationPrototype::isLemon() { ZR_FORWARD(isLemon(), false) }
void ZRMovieRepresentationPrototype::setMissing(bool missing, bool volumeMissing)
{
    ZR_FORWARD_VOID(setMissing(missing, volumeMissing))
}
bool ZRMovieRepresentationPrototype::isMissing() { ZR_FORWARD(isMissing(), false) }
bool ZRMovieRepresentationPrototype::isMissingVolume() { ZR_FORWARD(isMissingVolume(), false) }
void ZRMovieRepresentationPrototype::setURL(
    const QUrl& url) { ZR_FORWARD_VOID(setURL(url)) } QUrl ZRMovieRepresentationPrototype::URL() { ZR_FORWARD(URL(),
    QUrl()) } QString ZRMovieRepresentationPrototype::path() { ZR_FORWARD(path(),
    QString()) } QByteArray ZRMovieRepresentationPrototype::bookmark()
{
    ZR_FORWARD(bookmark(), QByteArray())
}
void ZRMovieRepresentationPrototype::setBookmark(const QByteArray& bookmark) {
    ZR_FORWARD_VOID(setBookmark(bookmark))
} std::shared_ptr<ZRMovie> ZRMovieRepresentationPrototype::movieInstanceOnly(bool instanceOnly, bool openAsynchronously)
{
    ZR_FORWARD(movieInstanceOnly(instanceOnly, openAsynchronously), nullptr)
}
void ZRMovieRepresentationPrototype::releaseMovie() { ZR_FORWARD_VOID(releaseMovie()) }
void ZRMovieRepresentationPrototype::saveCurrentTime() { ZR_FORWARD_VOID(
    saveCurrentTime()) } ZRMovieTime ZRMovieRepresentationPrototype::currentTime() { ZR_FORWARD(currentTime(),
    ZRMovieTime::zero()) } ZRMovieTime ZRMovieRepresentationPrototype::savedCurrentTime()
{
    ZR_FORWARD(savedCurrentTime(), ZRMovieTime::zero())
}
void ZRMovieRepresentationPrototype::setLastMovieSize(const QSizeF& size, bool isLocked) { ZR_FORWARD_VOID(
    setLastMovieSize(size, isLocked)) } QSizeF ZRMovieRepresentationPrototype::lastMovieSize()
{
    ZR_FORWARD(lastMovieSize(), QSizeF())
}
bool ZRMovieRepresentationPrototype::lastMovieIsLocked() { ZR_FORWARD(lastMovieIsLocked(), false) }
void ZRMovieRepresentationPrototype::clearMovieState() { ZR_FORWARD_VOID(
    clearMovieState()) } ZRDictionary ZRMovieRepresentationPrototype::userSettings() {
    ZR_FORWARD(userSettings(), ZRDictionary())
} QString ZRMovieRepresentationPrototype::cachedLowercaseValueForLowercaseTag(const QString& lowercaseTag)
{
    ZR_FORWARD(cachedLowercaseValueForLowercaseTag(lowercaseTag), QString())
}
quint32 ZRMovieRepresentationPrototype::changeStamp() { ZR_FORWARD(changeStamp(), 0) }
void ZRMovieRepresentationPrototype::noteChange() { ZR_FORWARD_VOID(noteChange()) }
void ZRMovieRepresentationPrototype::invalidateCachedLowercaseTagValues()
{
    ZR_FORWARD_VOID(invalidateCachedLowercaseTagValues())
}
void ZRMovieRepresentationPrototype::setDisplayName(
    const QString& name) { ZR_FORWARD_VOID(setDisplayName(name)) } QString ZRMovieRepresentationPrototype::displayName()
{
    ZR_FORWARD(displayName(), QString())
}
void ZRMovieRepresentationPrototype::invalidateDisplayNameRecursively() { ZR_FORWARD_VOID(
    invalidateDisplayNameRecursively()) } QString ZRMovieRepresentationPrototype::sortName()
{
    ZR_FORWARD(sortName(), QString())
}
void ZRMovieRepresentationPrototype::invalidateSortNameRecursively()
{
    ZR_FORWARD_VOID(invalidateSortNameRecursively())
}
void ZRMovieRepresentationPrototype::setDate(const ZRDate& date) { ZR_FORWARD_VOID(setDate(date)) }
void ZRMovieRepresentationPrototype::recacheDate() { ZR_FORWARD_VOID(
    recacheDate()) } ZRDate ZRMovieRepresentationPrototype::date() { ZR_FORWARD(date(),
    ZRDate::distantPast()) } ZRDate ZRMovieRepresentationPrototype::creationDate()
{
    ZR_FORWARD(creationDate(), ZRDate::distantPast())
}
void ZRMovieRepresentationPrototype::setLastPlaybackDate(const ZRDate& date) { ZR_FORWARD_VOID(
    setLastPlaybackDate(date)) } ZRDate ZRMovieRepresentationPrototype::lastPlaybackDate()
{
    ZR_FORWARD(lastPlaybackDate(), ZRDate::distantPast())
}
void ZRMovieRepresentationPrototype::incrementCounterOnlyIfNecessary(bool onlyIfNecessary)
{
    ZR_FORWARD_VOID(incrementCounterOnlyIfNecessary(onlyIfNecessary))
}
void ZRMovieRepresentationPrototype::invalidateCounter() { ZR_FORWARD_VOID(invalidateCounter()) }
void ZRMovieRepresentationPrototype::setApplicationPath(const QString& path) { ZR_FORWARD_VOID(
    setApplicationPath(path)) } QString ZRMovieRepresentationPrototype::applicationPath() {
    ZR_FORWARD(applicationPath(), QString())
} QImage ZRMovieRepresentationPrototype::posterImage()
{
    ZR_FORWARD(posterImage(), QImage())
}
bool ZRMovieRepresentationPrototype::indexImageHasSettings(const ZRDictionary& settings) {
    ZR_FORWARD(indexImageHasSettings(settings), false)
} QImage ZRMovieRepresentationPrototype::indexImageInstanceOnly(bool instanceOnly, QObject* progressDelegate) {
    ZR_FORWARD(indexImageInstanceOnly(instanceOnly, progressDelegate), QImage())
} QString ZRMovieRepresentationPrototype::downloadNameWithUniqueFallBack(bool uniqueFallBack,
    bool startWithDisplayName) { ZR_FORWARD(downloadNameWithUniqueFallBack(uniqueFallBack, startWithDisplayName),
    QString()) } QString ZRMovieRepresentationPrototype::intermediateDownloadTargetPath()
{
    ZR_FORWARD(intermediateDownloadTargetPath(), QString())
}
bool ZRMovieRepresentationPrototype::cancelDownloadAndCleanUp(bool cleanUp, bool storeResumeData, bool kickOffNext)
{
    ZR_FORWARD(cancelDownloadAndCleanUp(cleanUp, storeResumeData, kickOffNext), false)
}
float ZRMovieRepresentationPrototype::downloadFraction() { ZR_FORWARD(downloadFraction(),
    0.0f) } QString ZRMovieRepresentationPrototype::longDownloadStatus() { ZR_FORWARD(longDownloadStatus(),
    QString()) } QString ZRMovieRepresentationPrototype::shortDownloadStatus()
{
    ZR_FORWARD(shortDownloadStatus(), QString())
}
void ZRMovieRepresentationPrototype::setDownloadingMovieBeforePlaying(bool downloading)
{
    ZR_FORWARD_VOID(setDownloadingMovieBeforePlaying(downloading))
}
bool ZRMovieRepresentationPrototype::isDownloading() { ZR_FORWARD(isDownloading(), false) }
bool ZRMovieRepresentationPrototype::isCurrentlyDownloading() { ZR_FORWARD(isCurrentlyDownloading(), false) }
bool ZRMovieRepresentationPrototype::canConvertByExportingOnly(bool* exportingOnly)
{
    ZR_FORWARD(canConvertByExportingOnly(exportingOnly), false)
}
bool ZRMovieRepresentationPrototype::setConversion(const ZRDictionary& conversion)
{
    ZR_FORWARD(setConversion(conversion), false)
}
bool ZRMovieRepresentationPrototype::isConverting() { ZR_FORWARD(isConverting(), false) }
bool ZRMovieRepresentationPrototype::isCurrentlyConverting() { ZR_FORWARD(isCurrentlyConverting(), false) }
bool ZRMovieRepresentationPrototype::startConversion() { ZR_FORWARD(startConversion(), false) }
bool ZRMovieRepresentationPrototype::cancelConversionAndCleanUp(bool cleanUp, bool kickOffNextConversion)
{
    ZR_FORWARD(cancelConversionAndCleanUp(cleanUp, kickOffNextConversion), false)
}
float ZRMovieRepresentationPrototype::conversionFraction() { ZR_FORWARD(
    conversionFraction(), 0.0f) } QString ZRMovieRepresentationPrototype::shortConversionStatus()
{
    ZR_FORWARD(shortConversionStatus(), QString())
}
float ZRMovieRepresentationPrototype::completionFraction() { ZR_FORWARD(completionFraction(), 0.0f) }
void ZRMovieRepresentationPrototype::autoTag(QObject* sender) { ZR_FORWARD_VOID(autoTag(sender)) }

#undef ZR_FORWARD
#undef ZR_FORWARD_VOID

// The search's hooks -------------------------------------------------------------------------

void ZRMovieRepresentationPrototype::connectSearchHooks()
{
    const ZRSearchHooks fallback = ZRCurrentSearchHooks();
    const auto asMovie = [](ZRLibraryItem& item) { return dynamic_cast<ZRMovieRepresentationPrototype*>(&item); };
    ZRSearchHooks hooks;
    hooks.readableLocation = [=](ZRLibraryItem& item) {
        auto* movie = asMovie(item);
        return movie ? movie->readableLocation() : fallback.readableLocation(item);
    };
    hooks.originalURLString = [=](ZRLibraryItem& item) {
        auto* movie = asMovie(item);
        return movie ? movie->userSettings().stringForKey(Settings::OriginalURL) : fallback.originalURLString(item);
    };
    hooks.applicationPath = [=](ZRLibraryItem& item) {
        auto* movie = asMovie(item);
        return movie ? movie->applicationPath() : fallback.applicationPath(item);
    };
    hooks.tags = [=](ZRLibraryItem& item) {
        auto* movie = asMovie(item);
        return movie ? movie->tags() : fallback.tags(item);
    };
    hooks.urlString = [=](ZRLibraryItem& item) {
        auto* movie = asMovie(item);
        return movie ? movie->URLString() : fallback.urlString(item);
    };
    hooks.visibleArea = [=](ZRLibraryItem& item) {
        auto* movie = asMovie(item);
        if (!movie)
            return fallback.visibleArea(item);
        const ZRDictionary area = movie->userSettings().dictionaryForKey(Settings::VisibleArea);
        if (area.isNil())
            return QRectF(0, 0, 1, 1);
        return QRectF(area.doubleForKey(QStringLiteral("x")), area.doubleForKey(QStringLiteral("y")),
            area.doubleForKey(QStringLiteral("w")), area.doubleForKey(QStringLiteral("h")));
    };
    hooks.searchResultProxy = [=](const ZRValue& original) {
        const auto movie = original.objectAs<ZRMovieRepresentationPrototype>();
        if (!movie)
            return fallback.searchResultProxy(original);
        const auto proxy = movie->unproxiedMovie()->searchResultProxy();
        return proxy ? ZRValue(proxy) : original;
    };
    ZRSetSearchHooks(hooks);
}

// Location ------------------------------------------------------------------------------

QString ZRMovieRepresentationPrototype::URLString() { return URL().toString(QUrl::FullyEncoded); }

QString ZRMovieRepresentationPrototype::volumePath()
{
    const QString moviePath = path();
    return moviePath.isEmpty() ? QString() : ::volumePath(moviePath);
}

QString ZRMovieRepresentationPrototype::locationKey()
{
    const QString moviePath = path();
    return moviePath.isEmpty() ? URLString() : stringByAbbreviatingWithTildeInPath(moviePath);
}

QString ZRMovieRepresentationPrototype::readableLocation()
{
    const QString moviePath = path();
    return moviePath.isEmpty() ? URLString() : readablePathRepresentation(moviePath);
}

QString ZRMovieRepresentationPrototype::readableLocationPrefixedByDisplayNameIfDifferent()
{
    const QString name = displayName();
    const QString lastComponent = lastPathComponent(URL().path());
    if (lastComponent == name || stringByDeletingPathExtension(lastComponent) == name)
        return readableLocation();
    return QStringLiteral("%1 %2 %3").arg(name, QChar(0x2014), readableLocation());
}

QString ZRMovieRepresentationPrototype::fileExtension()
{
    const QString nameExtension = extensionWithoutBlanks(rawDisplayNameFromURLString(true));
    // A file's own path when it has one: asking for the URL would make and keep one
    // for every movie whose name is shown or sorted.
    const QString filePath = path();
    const QString urlPath = filePath.isEmpty() ? URL().path() : filePath;
    const QString fileExtension = extensionWithoutBlanks(urlPath);
    if (nameExtension.isEmpty())
        return fileExtension.isNull() ? QStringLiteral("") : fileExtension;
    if (fileExtension.isEmpty())
        return nameExtension;
    if (nameExtension.compare(fileExtension, Qt::CaseInsensitive) == 0)
        return nameExtension;
    // "clip.mov.part" of a movie named "clip.mov": the file's own extension.
    if (extensionWithoutBlanks(stringByDeletingPathExtension(urlPath)).compare(nameExtension, Qt::CaseInsensitive) == 0)
        return fileExtension;
    return nameExtension;
}

QImage ZRMovieRepresentationPrototype::icon()
{
    const QString application = applicationPath();
    if (!application.isEmpty())
        return ZRLibraryContainerIcons::applicationIconForPath(stringByExpandingTildeInPath(application));
    const QString moviePath = path();
    if (!moviePath.isEmpty()) {
        const QString extension = pathExtension(moviePath).toLower();
        return cachedIconFromExtension(
            extension.isEmpty() ? QStringLiteral("com.orbitfold.imaginaryfiletype") : extension);
    }
    if (isDownloading())
        return ZRLibraryContainerIcons::namedImage(QStringLiteral("ZRDownloadSmall"));
    return ZRLibraryContainerIcons::namedImage(QStringLiteral("NSMenuGlobe"));
}

// State --------------------------------------------------------------------------------

void ZRMovieRepresentationPrototype::setIsBeingCrawled(bool crawled)
{
    // The duration of a movie being crawled is not asked of the movie.
    if (crawled)
        changedSettings().setBool(true, Settings::Crawling);
    else
        changedSettings().removeObjectForKey(Settings::Crawling);
}

bool ZRMovieRepresentationPrototype::isBeingCrawled() { return userSettings().boolForKey(Settings::Crawling); }

bool ZRMovieRepresentationPrototype::canPlay() { return !isLemon() && !isMissing() && !isDownloading(); }

bool ZRMovieRepresentationPrototype::isConsideredStillImage()
{
    if (isDownloading() || isLemon())
        return false;
    // The duration known without opening; an unknown one (-1) passes.
    if (durationInstanceOnly(true) >= 0.1)
        return false;
    const QString extension = pathExtension(path()).toLower();
    if (extension.isEmpty())
        return false;
    // The class-wide cache: extension -> whether the image reader reads it.
    static QHash<QString, bool> cache;
    const auto cached = cache.constFind(extension);
    if (cached != cache.constEnd())
        return *cached;
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    const bool isImage = formats.contains(extension.toUtf8());
    ZRDebugLog(QStringLiteral("%1 %2 considered an image filename extension (types: %3)"), extension,
        isImage ? QStringLiteral("is") : QStringLiteral("is not"), extension);
    cache.insert(extension, isImage);
    return isImage;
}

bool ZRMovieRepresentationPrototype::canPlayPreview()
{
    if (!canPlay() || isConsideredStillImage())
        return false;
    ZRMainController* controller = ZRMainController::defaultController();
    if (!controller)
        return true;
    const auto current = ZRLibraryItemFromValue(controller->currentMovieRepresentation());
    if (!current)
        return true;
    return ZRLibraryItemIdentity(current->unproxiedSelf()) != ZRLibraryItemIdentity(unproxiedSelf());
}

bool ZRMovieRepresentationPrototype::isOnlineItem()
{
    const auto owner = original();
    return owner && owner->isOnlineItem();
}

bool ZRMovieRepresentationPrototype::canMove() { return !isILifeItem(); }

bool ZRMovieRepresentationPrototype::openWithApplication(const QString& applicationPath)
{
    const QUrl url = URL();
    if (url.isEmpty() || applicationPath.isEmpty())
        return false;
    return openWithApplicationURL(url, QUrl::fromLocalFile(stringByExpandingTildeInPath(applicationPath)));
}

// Web origin -------------------------------------------------------------------------------

void ZRMovieRepresentationPrototype::setOriginalURLFileAttributes()
{
    const QString originalURL = userSettings().stringForKey(Settings::OriginalURL);
    const QString moviePath = path();
    if (!originalURL.isEmpty() && !moviePath.isEmpty())
        setSourceURLString(moviePath, originalURL, true);
}

void ZRMovieRepresentationPrototype::openOriginalURL(QObject*)
{
    QString address = userSettings().stringForKey(Settings::OriginalURL);
    if (address.isEmpty())
        address = URLString();
    // The address comes from a library file: only web pages are handed to the
    // desktop, never a file or another scheme that could start a program.
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && QDesktopServices::openUrl(url))
        return;
    QApplication::beep();
}

void ZRMovieRepresentationPrototype::copyOriginalURL(QObject*)
{
    QString address = userSettings().stringForKey(Settings::OriginalURL);
    if (address.isEmpty())
        address = URLString();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || address.isEmpty()) {
        QApplication::beep();
        return;
    }
    auto* data = new QMimeData;
    data->setUrls({ QUrl(address) });
    data->setText(address);
    clipboard->setMimeData(data);
}

// External media libraries ----------------------------------------------------------------

void ZRMovieRepresentationPrototype::setITunesItem(const ZRDictionary& item)
{
    changedSettings().setObject(item, Settings::ITunes);
}
ZRDictionary ZRMovieRepresentationPrototype::iTunesItem() { return userSettings().dictionaryForKey(Settings::ITunes); }
void ZRMovieRepresentationPrototype::setIPhotoItem(const ZRDictionary& item)
{
    changedSettings().setObject(item, Settings::IPhoto);
}
ZRDictionary ZRMovieRepresentationPrototype::iPhotoItem() { return userSettings().dictionaryForKey(Settings::IPhoto); }
void ZRMovieRepresentationPrototype::setApertureItem(const ZRDictionary& item)
{
    changedSettings().setObject(item, Settings::Aperture);
}
ZRDictionary ZRMovieRepresentationPrototype::apertureItem()
{
    return userSettings().dictionaryForKey(Settings::Aperture);
}
bool ZRMovieRepresentationPrototype::isILifeItem()
{
    const ZRDictionary settings = userSettings();
    return settings.containsKey(Settings::ITunes) || settings.containsKey(Settings::IPhoto)
        || settings.containsKey(Settings::Aperture);
}

// Names, values and tags --------------------------------------------------------------------

QString ZRMovieRepresentationPrototype::rawDisplayNameFromURLString(bool allowURLString)
{
    const ZRDictionary settings = userSettings();
    for (const QString& name : { settings.stringForKey(Settings::Name),
             settings.dictionaryForKey(Settings::ITunes).stringForKey(QStringLiteral("Name")),
             settings.dictionaryForKey(Settings::IPhoto).stringForKey(QStringLiteral("Caption")) })
        if (!name.isEmpty())
            return name;
    QString name = lastPathComponent(path());
    if (name.isEmpty()) {
        if (!allowURLString)
            return QString();
        if (isDownloading())
            name = stringByReplacingPercentEscapesIfNecessary(downloadNameWithUniqueFallBack(false, false));
        if (name.isEmpty())
            name = lastPathComponent(URLString());
    }
    return stringByReplacingPercentEscapesIfNecessary(name);
}

QString ZRMovieRepresentationPrototype::displayNameWithExtension(bool includeExtension)
{
    return displayNameWithExtensionIncludeExtension(
        rawDisplayNameFromURLString(true), fileExtension(), includeExtension);
}

ZRValue ZRMovieRepresentationPrototype::rating()
{
    const ZRValue rating = userSettings().objectForKey(Settings::Rating);
    return rating.isNil() ? ZRValue(0.0f) : rating;
}
ZRValue ZRMovieRepresentationPrototype::counter() { return userSettings().objectForKey(Settings::Counter); }
double ZRMovieRepresentationPrototype::duration() { return durationInstanceOnly(false); }
ZRValue ZRMovieRepresentationPrototype::movieFileSize()
{
    ZRDictionary settings = userSettings();
    const ZRValue size = settings.objectForKey(Settings::Size);
    if (!size.isNil())
        return size;
    const QString moviePath = path();
    // Nothing is stored for a file that is not there (a volume not mounted): a 0
    // kept in the library would outlive the file's return.
    if (moviePath.isEmpty() || !fileExistsAtPath(moviePath))
        return ZRValue(quint64(0));
    const ZRValue total(ZRFileSize::totalFileSizeAtPath(moviePath));
    settings.setObject(total, Settings::Size);
    return total;
}
QString ZRMovieRepresentationPrototype::uniqueLibraryID()
{
    ZRDictionary settings = userSettings();
    QString uniqueID = settings.stringForKey(Settings::UniqueID);
    if (uniqueID.isEmpty()) {
        uniqueID = newUUIDString();
        settings.setObject(uniqueID, Settings::UniqueID);
    }
    return uniqueID;
}

void ZRMovieRepresentationPrototype::setUniqueLibraryID(const QString& uniqueID)
{
    changedSettings().setObject(uniqueID.isNull() ? ZRValue() : ZRValue(uniqueID), Settings::UniqueID);
}

void ZRMovieRepresentationPrototype::setTags(const ZRDictionary& tags)
{
    ZRDictionary settings = changedSettings();
    if (tags.isNil()) {
        settings.removeObjectForKey(Settings::Tags);
    } else {
        // A value that a source gives already is no own value: it is left out, so the
        // source's later changes show.
        ZRDictionary own = tags;
        const ZRDictionary sources[] = { iTunesTags(), iPhotoTags(), apertureTags(), finderTags() };
        for (const QString& key : own.allKeys()) {
            const ZRValue value = ZRTagDictionary::storedValueForKey(own, key);
            for (const ZRDictionary& source : sources)
                if (ZRTagDictionary::givesValue(source, key, value)) {
                    own.removeObjectForKey(key);
                    break;
                }
        }
        settings.setObject(own.isEmpty() ? ZRValue() : ZRValue(own), Settings::Tags);
    }
    settings.removeObjectForKey(Settings::CombinedTags);
    invalidateCachedLowercaseTagValues();
}

void ZRMovieRepresentationPrototype::setValueForTag(const QString& value, const QString& tag)
{
    ZRDictionary settings = changedSettings();
    const QString key = tag.toLower();
    bool givenBySource = false;
    for (const ZRDictionary& source : { iTunesTags(), iPhotoTags(), apertureTags(), finderTags() })
        if (ZRTagDictionary::givesValue(source, key, ZRValue(value))) {
            givenBySource = true;
            break;
        }
    ZRDictionary own = settings.dictionaryForKey(Settings::Tags);
    if (!value.isEmpty() && !givenBySource) {
        if (own.isNil()) {
            own = ZRDictionary::create();
            settings.setObject(own, Settings::Tags);
        }
        ZRTagDictionary::setValueForTag(own, value, tag);
    } else if (!own.isNil()) {
        own.removeObjectForKey(key);
        if (own.isEmpty())
            settings.removeObjectForKey(Settings::Tags);
    }
    settings.removeObjectForKey(Settings::CombinedTags);
    invalidateCachedLowercaseTagValues();
}

void ZRMovieRepresentationPrototype::addTagValuesFromSubdivisionBranch(const ZRDictionary& branch)
{
    const int separatorIndex = branch.integerForKey(QStringLiteral("Separator"));
    const ZRDictionary tags = branch.dictionaryForKey(QStringLiteral("Tags"));
    for (const auto& [tag, values] : tags.entries())
        for (const ZRValue& value : values.toArray())
            addValue(value.toString(), tag, separatorIndex);
}

// Exporting ------------------------------------------------------------------------------

bool ZRMovieRepresentationPrototype::kickOffExportingToPath(const QString& exportPath, const ZRDictionary& component,
    bool save, bool selectionOnly, const ZRDictionary& settings)
{
    const ZRDictionary movieSettings = userSettings();
    ZRArray steps = editingSteps().copy();
    if (steps.isNil())
        steps = ZRArray::create();
    const int angle = movieSettings.integerForKey(Settings::Angle);
    if (angle != 0)
        steps.addObject(ZRDictionary { { QStringLiteral("Action"), "Set Angle" }, { QStringLiteral("Angle"), angle } });
    const ZRDictionary area = movieSettings.dictionaryForKey(Settings::VisibleArea);
    if (!area.isNil())
        steps.addObject(
            ZRDictionary { { QStringLiteral("Action"), "Set Visible Area" }, { QStringLiteral("Area"), area } });
    const ZRValue ratio = movieSettings.objectForKey(Settings::AspectRatio);
    if (ratio.isNumber())
        steps.addObject(
            ZRDictionary { { QStringLiteral("Action"), "Set Aspect Ratio" }, { QStringLiteral("Ratio"), ratio } });
    if (selectionOnly) {
        const auto movie = movieInstanceOnly(true, false);
        const ZRMovieTimeRange selection = movie ? movie->selection() : ZRMovieTimeRange();
        if (selection.duration.timeValue >= 1)
            steps.addObject(ZRDictionary {
                { QStringLiteral("Action"), "Trim" }, { QStringLiteral("Range"), selection.toString() } });
    }
    ZRDictionary order = ZRDictionary::create();
    order.setObject(steps, Settings::EditingSteps);
    order.setBool(save, QStringLiteral("Save"));
    order.tryToSetObject(component, QStringLiteral("Component"));
    order.tryToSetObject(settings, QStringLiteral("Settings"));
    order.tryToSetObject(exportPath.isEmpty() ? ZRValue() : ZRValue(exportPath), QStringLiteral("Export Path"));
    if (!setConversion(order))
        return false;
    queueRecordedConversion();
    return true;
}

// Organised paths -----------------------------------------------------------------------

QString ZRMovieRepresentationPrototype::folderPathForLibraryAncestors(const ZRArray& ancestors, bool includeCounts,
    bool bailOnUnderline, const QString& basePath, bool createFoldersIfNecessary)
{
    if (createFoldersIfNecessary && !checkFolderPathAndCreateIfNecessary(basePath))
        return QString();
    QString folder = basePath;
    // From the outermost container (the top-level storage) in to the parent.
    for (qsizetype i = ancestors.count() - 1; i >= 0; --i) {
        ZRLibraryContainer container = ZRLibraryContainer::fromValue(ancestors.objectAtIndex(i));
        if (container.isNil() || container.isLibraryStorageMoviesSection())
            continue;
        const QString role = container.topLevelRole();
        if (!role.isEmpty() && role != QLatin1String("Temporary"))
            continue;
        QString name = cleanFileName(container.folderNameIncludingNumberOfDisplayChildren(includeCounts));
        if (name.isEmpty())
            name = ZRLocalizedString("(Untitled)");
        if (bailOnUnderline && name.startsWith(QLatin1Char('_')))
            return QString();
        folder = stringByAppendingPathComponent(folder, name);
        if (createFoldersIfNecessary && !checkFolderPathAndCreateIfNecessary(folder))
            return QString();
    }
    return folder;
}

QString ZRMovieRepresentationPrototype::supposedPathForLibraryAncestors(const ZRArray& ancestors, bool includeCounts,
    bool bailOnUnderline, bool reflectMissingState, const QStringList& possibleBasePaths, QString* getBasePath,
    bool includeFileExtension, bool createFoldersIfNecessary)
{
    if (possibleBasePaths.isEmpty())
        return QString();
    const QString moviePath = path();
    QString basePath;
    if (!moviePath.isEmpty()) {
        for (const QString& candidate : possibleBasePaths)
            if (isEqualToOrChildOfPath(moviePath, candidate)) {
                basePath = candidate;
                break;
            }
        if (basePath.isNull()) {
            const QString movieVolume = ::volumePath(moviePath);
            for (const QString& candidate : possibleBasePaths)
                if (::volumePath(candidate) == movieVolume) {
                    basePath = candidate;
                    break;
                }
        }
    }
    if (basePath.isNull())
        basePath = possibleBasePaths.constFirst();
    if (getBasePath)
        *getBasePath = basePath;
    const QString folder
        = folderPathForLibraryAncestors(ancestors, includeCounts, bailOnUnderline, basePath, createFoldersIfNecessary);
    if (folder.isNull())
        return QString();
    QString name = cleanFileName(displayNameWithExtension(false));
    if (name.isEmpty())
        name = ZRLocalizedString("(Untitled)");
    if (reflectMissingState && isMissing())
        name += QStringLiteral(" (!)");
    const QString extension = fileExtension();
    if (includeFileExtension && !extension.isEmpty())
        name += QLatin1Char('.') + extension;
    return stringByAppendingPathComponent(folder, name);
}

QString ZRMovieRepresentationPrototype::availablePathForLibraryAncestors(const ZRArray& ancestors, bool includeCounts,
    bool bailOnUnderline, bool reflectMissingState, const QStringList& possibleBasePaths, QString* getBasePath,
    bool includeFileExtension, bool* isFileMatch, bool* isAliasMatch)
{
    const QString supposed = supposedPathForLibraryAncestors(ancestors, includeCounts, bailOnUnderline,
        reflectMissingState, possibleBasePaths, getBasePath, includeFileExtension, true);
    if (supposed.isNull())
        return QString();
    const QString moviePath = path();
    if (isEqualToPath(moviePath, supposed)) {
        if (isFileMatch)
            *isFileMatch = true;
        return supposed;
    }
    if (isFileMatch)
        *isFileMatch = false;
    if (QFileInfo(supposed).isSymLink()) {
        const QString target = resolvedAliasPathOrNil(supposed);
        if (!target.isNull() && isEqualToPath(target, moviePath)) {
            if (isAliasMatch)
                *isAliasMatch = true;
            return supposed;
        }
        if (!target.isNull())
            ZRLog(QStringLiteral("encountered mismatch alias at <%1>\n- pointing to <%2>\n- instead of <%3>")
                      .arg(supposed, target, moviePath));
    }
    if (isAliasMatch)
        *isAliasMatch = false;
    bool match = false;
    const QString available = availablePathWithCurrentPath(supposed, moviePath, &match);
    if (isFileMatch && match)
        *isFileMatch = true;
    return available;
}

// Path repair -------------------------------------------------------------------------------

namespace {
// The text after the first occurrence of the folder in the path that is a whole
// run of components ("/x/Movra/a.mov" holds "/x/Movra", "/x/Movra Old/a.mov" does
// not); null when there is none.
QString relativePathAfterFolder(const QString& path, const QString& folder)
{
    if (folder.isEmpty() || folder == QLatin1String("/"))
        return QString();
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
    for (qsizetype at = path.indexOf(prefix); at >= 0; at = path.indexOf(prefix, at + 1)) {
        const qsizetype end = at + prefix.length();
        const bool startsComponent
            = prefix.startsWith(QLatin1Char('/')) || at == 0 || path.at(at - 1) == QLatin1Char('/');
        if (startsComponent && end < path.length() && path.at(end) == QLatin1Char('/'))
            return path.mid(end);
    }
    return QString();
}
} // namespace

QString ZRMovieRepresentationPrototype::fixedPath(const QString& path, const QString& relativePath,
    const QByteArray& bookmark, ZRMovieRepresentationPrototype* updateURLIfNecessaryForMovieRepresentation)
{
    ZRFileSystemSnapshot snapshot;
    return fixedPath(path, relativePath, bookmark, updateURLIfNecessaryForMovieRepresentation, snapshot);
}

QString ZRMovieRepresentationPrototype::fixedPath(const QString& path, const QString& relativePath,
    const QByteArray& bookmark, ZRMovieRepresentationPrototype* updateURLIfNecessaryForMovieRepresentation,
    ZRFileSystemSnapshot& snapshot)
{
    if (path.isNull())
        return QString();
    // The first test uses the simplified cache of external volumes when asked for.
    if (snapshot.fileExists(path, snapshot.usesSimplifiedCacheForExternalVolumes()))
        return path;
    const bool volumeExists = snapshot.isVolumeOfPathThere(path);
    const auto moveTo = [&](const QString& newPath) {
        if (updateURLIfNecessaryForMovieRepresentation)
            updateURLIfNecessaryForMovieRepresentation->setURL(QUrl::fromLocalFile(newPath));
        return newPath;
    };

    if (!bookmark.isEmpty() && volumeExists && !snapshot.ignoresBookmarksWhenFixingPaths()) {
        const QString resolved = ZRPathFromBookmark(bookmark);
        if (!resolved.isEmpty() && resolved != path && fileExistsAtPath(resolved)) {
            ZRDebugLog(
                QStringLiteral("%1 moved to path: %2 (identified via bookmark)"), lastPathComponent(path), resolved);
            return moveTo(resolved);
        }
    }

    const QStringList& folders = snapshot.libraryFolders();
    QString relative = relativePath;
    if (relative.isEmpty() && volumeExists) {
        for (const QString& folder : folders) {
            relative = relativePathAfterFolder(path, folder);
            if (!relative.isNull())
                break;
        }
    }
    if (relative.isEmpty())
        return QString();
    if (!relative.startsWith(QLatin1Char('/')))
        relative.prepend(QLatin1Char('/'));
    for (const QString& folder : folders) {
        const QStringView base = folder.endsWith(QLatin1Char('/')) ? QStringView(folder).chopped(1) : folder;
        // The movie's own path (most often: a missing file of the library folder)
        // is no candidate, and its text is not made for the comparison.
        if (isPathJoinedFrom(path, base, relative))
            continue;
        QString candidate;
        candidate.reserve(base.size() + relative.size());
        candidate.append(base).append(relative);
        if (snapshot.fileExists(candidate)) {
            ZRDebugLog(QStringLiteral("%1 moved to path: %2 (found on a different satellite)"), lastPathComponent(path),
                candidate);
            return moveTo(candidate);
        }
    }
    return QString();
}

// --- The cancel glyph of the library outline ---

namespace {
QString topLevelRoleOfMovie(ZRMovieRepresentationPrototype* movie)
{
    ZRMainController* controller = ZRMainController::defaultController();
    if (!controller)
        return {};
    const ZRDictionary ancestor = controller->topLevelAncestorOfItem(ZRValue(movie->shared_from_this()));
    return ancestor.isNil() ? QString() : ZRLibraryContainer(ancestor).topLevelRole();
}
} // namespace

bool ZRMovieRepresentationPrototype::canCancelDownloadOrConversionViaMouseInCell()
{
    if (!isDownloading() && !isConverting())
        return false;
    const QString role = topLevelRoleOfMovie(this);
    return role == QLatin1String("Downloads") || role == QLatin1String("Conversions");
}

bool ZRMovieRepresentationPrototype::cancelDownloadOrConversionViaMouseInCell()
{
    const QString role = topLevelRoleOfMovie(this);
    ZRMainController* controller = ZRMainController::defaultController();
    if (isDownloading() && role == QLatin1String("Downloads")) {
        if (controller && controller->longTermNumberOfDownloads() > 0)
            controller->setLongTermNumberOfDownloads(controller->longTermNumberOfDownloads() - 1);
        cancelDownloadAndCleanUp(true, false, true);
        return true;
    }
    if (isConverting() && role == QLatin1String("Conversions")) {
        if (controller && controller->longTermNumberOfConversions() > 0)
            controller->setLongTermNumberOfConversions(controller->longTermNumberOfConversions() - 1);
        cancelConversionAndCleanUp(true, true);
        return true;
    }
    return false;
}
