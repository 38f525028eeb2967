#include "library/movies/ZRMovieRepresentationOriginal.h"

#include "acquisition/conversion/ZRConversionRun.h"
#include "foundation/ZRDateExtensions.h"
#include "foundation/ZRPathExtensions.h"
#include "foundation/ZRStringExtensions.h"
#include "foundation/ZRUtilities.h"
#include "library/movies/ZRMovieRepresentationFanOutProxy.h"
#include "library/movies/ZRMovieRepresentationSearchResultProxy.h"
#include "library/movies/ZRMovieRepresentationStaticPlaylistProxy.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "library/search/ZRSortStringCache.h"
#include "library/tags/ZRTagDictionary.h"
#include "platform/ZRLocalizedString.h"
#include "platform/values/ZRUserDefaults.h"
#include "playback/ZRMovie.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <limits>
#include <mutex>
#include <vector>

using Settings = ZRMovieUserSettings;

ZRMovieRepresentationOriginal::ZRMovieRepresentationOriginal() = default;

ZRMovieRepresentationOriginal::ZRMovieConversionState::ZRMovieConversionState() = default;
ZRMovieRepresentationOriginal::ZRMovieConversionState::~ZRMovieConversionState() = default;

ZRMovieRepresentationOriginal::ZRMovieConversionState& ZRMovieRepresentationOriginal::conversionState()
{
    if (!m_conversionState)
        m_conversionState = std::make_unique<ZRMovieConversionState>();
    return *m_conversionState;
}

ZRMovieRepresentationOriginal::~ZRMovieRepresentationOriginal()
{
    // The pooled movie is given back, never released here.
    releaseMovie();
}

std::shared_ptr<ZRMovieRepresentationOriginal> ZRMovieRepresentationOriginal::initWithURL(
    const QUrl& url, bool download)
{
    auto movie = std::make_shared<ZRMovieRepresentationOriginal>(ZROriginalConstructionKey());
    movie->initialise(url, download);
    return movie;
}

std::shared_ptr<ZRMovieRepresentationOriginal> ZRMovieRepresentationOriginal::initWithPath(
    const QString& path, ZRDictionary savedSettings)
{
    if (path.isEmpty()) {
        auto movie = initWithURL(QUrl::fromLocalFile(path), false);
        movie->takeOverUserSettings(std::move(savedSettings));
        return movie;
    }
    auto movie = std::make_shared<ZRMovieRepresentationOriginal>(ZROriginalConstructionKey());
    movie->m_path = path;
    movie->takeOverUserSettings(std::move(savedSettings));
    // The steps of initialise for a file URL: a local file is never downloaded.
    movie->date();
    movie->m_lastMovieSize = QSizeF(0, 0);
    movie->scheduleAutoTag();
    return movie;
}

void ZRMovieRepresentationOriginal::initialise(const QUrl& url, bool download)
{
    // A new settings record has no "Added Timestamp": asking stamps it now.
    date();
    m_lastMovieSize = QSizeF(0, 0);
    if (url.isEmpty())
        return;
    m_URL = url;
    if (download && !url.isLocalFile()) {
        kickOffDownload(std::static_pointer_cast<ZRMovieRepresentationOriginal>(shared_from_this()));
        return;
    }
    scheduleAutoTag();
}

namespace {
// The new movies waiting for their tagging, and whether the event that tags them
// is posted. Movies are made on the main thread; the lock keeps the list sound
// should one be made elsewhere.
struct ZRNewMovies {
    std::mutex lock;
    std::vector<std::weak_ptr<ZRMovieRepresentationOriginal>> movies;
};
ZRNewMovies& newMovies()
{
    static ZRNewMovies movies;
    return movies;
}
} // namespace

void ZRMovieRepresentationOriginal::scheduleAutoTag()
{
    // Tagging runs after the current event, once whoever made the movie has set it
    // up: one posted event for all movies made meanwhile (a library load makes
    // 100,000), not one each.
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    ZRNewMovies& pending = newMovies();
    bool first = false;
    {
        std::lock_guard lock(pending.lock);
        first = pending.movies.empty();
        pending.movies.push_back(std::static_pointer_cast<ZRMovieRepresentationOriginal>(shared_from_this()));
    }
    if (first)
        QTimer::singleShot(0, application, &ZRMovieRepresentationOriginal::autoTagNewMovies);
}

void ZRMovieRepresentationOriginal::autoTagNewMovies()
{
    std::vector<std::weak_ptr<ZRMovieRepresentationOriginal>> movies;
    {
        ZRNewMovies& pending = newMovies();
        std::lock_guard lock(pending.lock);
        movies.swap(pending.movies);
    }
    // With background tagging off each movie would only find it off: none is asked
    // (a library load makes 100,000).
    if (!isBackgroundTaggingOn())
        return;
    for (const auto& weak : movies) {
        if (const auto movie = weak.lock())
            movie->autoTag(nullptr);
    }
}

void ZRMovieRepresentationOriginal::takeOverUserSettings(ZRDictionary settings)
{
    if (settings.isNil())
        return;
    const bool hasDate = settings.containsKey(Settings::AddedTimestamp);
    const bool olderDateOnly = !hasDate && settings.containsKey(Settings::AddedTimestampArchivedFallback);
    ZRDictionary::Storage::Chunk missing;
    // A movie just made has no settings yet; one made earlier has at least its date.
    for (const auto& [key, value] : m_userSettings.entries()) {
        if (settings.containsKey(key) || (olderDateOnly && key == Settings::AddedTimestamp))
            continue;
        missing.emplace_back(key, value);
    }
    const bool ownDate = m_userSettings.containsKey(Settings::AddedTimestamp);
    if (!hasDate && !olderDateOnly && !ownDate)
        missing.emplace_back(Settings::AddedTimestamp, ZRDate::now());
    if (!missing.empty()) {
        // One record of both, made without room to spare: a saved record is read at
        // its size, and an entry set into it would grow it by half.
        ZRDictionary::Storage::Chunk merged;
        merged.reserve(size_t(settings.count()) + missing.size());
        for (const auto& entry : settings.entries())
            merged.push_back(entry);
        std::move(missing.begin(), missing.end(), std::back_inserter(merged));
        settings = ZRDictionary::fromEntries(std::move(merged));
    }
    m_userSettings = std::move(settings);
    recacheDate();
}

// Proxies -------------------------------------------------------------------------------

template <class Proxy> std::shared_ptr<ZRMovieRepresentationProxy> ZRMovieRepresentationOriginal::makeProxy()
{
    return ZRMovieRepresentationProxy::makeFor<Proxy>(
        std::static_pointer_cast<ZRMovieRepresentationOriginal>(shared_from_this()));
}

std::shared_ptr<ZRMovieRepresentationProxy> ZRMovieRepresentationOriginal::proxy()
{
    return makeProxy<ZRMovieRepresentationProxy>();
}
std::shared_ptr<ZRMovieRepresentationProxy> ZRMovieRepresentationOriginal::fanOutProxy()
{
    return makeProxy<ZRMovieRepresentationFanOutProxy>();
}
std::shared_ptr<ZRMovieRepresentationProxy> ZRMovieRepresentationOriginal::searchResultProxy()
{
    return makeProxy<ZRMovieRepresentationSearchResultProxy>();
}
std::shared_ptr<ZRMovieRepresentationProxy> ZRMovieRepresentationOriginal::staticPlaylistProxy()
{
    return makeProxy<ZRMovieRepresentationStaticPlaylistProxy>();
}

// State and location ------------------------------------------------------------------------

void ZRMovieRepresentationOriginal::setMissing(bool missing, bool volumeMissing)
{
    // Every refresh sets the flags again: only a change counts.
    if (missing != m_isMissing || volumeMissing != m_isMissingVolume)
        noteChange();
    m_isMissing = missing;
    m_isMissingVolume = volumeMissing;
}

void ZRMovieRepresentationOriginal::setURL(const QUrl& url)
{
    const QString previousURLString = URLString();
    noteChange();
    m_URL = url;
    m_path.reset();
    m_bookmark = ZRPathBookmark(path());
    invalidateDisplayNameRecursively();
    m_applicationPath.reset();
    // An open movie keeps its pool entry under the URL it now has.
    updateMoviePoolForPreviousURLString(previousURLString);
}

QUrl ZRMovieRepresentationOriginal::URL()
{
    if (m_URL.isEmpty() && m_path && !m_path->isEmpty())
        m_URL = QUrl::fromLocalFile(*m_path);
    return m_URL;
}

QString ZRMovieRepresentationOriginal::path()
{
    if (!m_path)
        m_path = m_URL.isLocalFile() ? m_URL.toLocalFile() : QString();
    return *m_path;
}

QByteArray ZRMovieRepresentationOriginal::bookmark()
{
    // A file the last refresh found missing has nothing to make a bookmark of (the
    // refresh and every save would ask for it again); the refresh that finds the
    // file again clears the flag.
    if (m_bookmark.isEmpty() && !m_isMissing)
        m_bookmark = ZRPathBookmark(path());
    return m_bookmark;
}

// The opened movie ------------------------------------------------------------------------

// Opening, the pool and the playback position: ZRMovieRepresentationInstances.cpp

void ZRMovieRepresentationOriginal::setLastMovieSize(const QSizeF& size, bool isLocked)
{
    m_lastMovieSize = size;
    m_lastMovieIsLocked = isLocked;
}

ZRDictionary ZRMovieRepresentationOriginal::userSettings()
{
    if (m_userSettings.isNil())
        m_userSettings = ZRMovieUserSettings::create();
    return m_userSettings;
}

QString ZRMovieRepresentationOriginal::cachedLowercaseValueForLowercaseTag(const QString& lowercaseTag)
{
    if (m_cachedLowercaseTagValues.isNil())
        m_cachedLowercaseTagValues = ZRDictionary::create();
    const ZRValue cached = m_cachedLowercaseTagValues.objectForKey(lowercaseTag);
    if (cached.isString())
        return cached.toString();
    // Reading file-browser tags may drop the cache (the combination is made anew).
    const ZRDictionary tags = tagsInstanceOnly(true);
    QString value;
    if (lowercaseTag == QLatin1String("?")) {
        // Any tag: the first entry in the record's order.
        if (!tags.isEmpty())
            value = ZRTagEntry::value(tags.entries().begin()->second.toDictionary());
    } else {
        value = ZRTagDictionary::valueForKey(tags, lowercaseTag);
    }
    value = value.isNull() ? QStringLiteral("") : value.toLower();
    if (m_cachedLowercaseTagValues.isNil())
        m_cachedLowercaseTagValues = ZRDictionary::create();
    m_cachedLowercaseTagValues.setObject(value, lowercaseTag);
    return value;
}

// Names and dates ---------------------------------------------------------------------------

void ZRMovieRepresentationOriginal::setDisplayName(const QString& name)
{
    changedSettings().setObject(name.isEmpty() ? ZRValue() : ZRValue(name), Settings::Name);
    invalidateDisplayNameRecursively();
}

QString ZRMovieRepresentationOriginal::displayName()
{
    if (m_displayName.isNull()) {
        const QString name = displayNameWithExtension(
            ZRUserDefaults::standardUserDefaults().boolForKey(QStringLiteral("Show File Extensions")));
        m_displayName = name.isNull() ? QStringLiteral("") : name;
    }
    return m_displayName;
}

void ZRMovieRepresentationOriginal::invalidateDisplayNameRecursively()
{
    noteChange();
    m_displayName = QString();
    invalidateSortNameRecursively();
}

QString ZRMovieRepresentationOriginal::sortName()
{
    // The display name without its ignorable title prefixes ("The", "A", ...).
    if (m_sortName.isNull())
        m_sortName = ZRRetainedSortString(displayName());
    return m_sortName;
}

void ZRMovieRepresentationOriginal::setDate(const ZRDate& date)
{
    changedSettings().setDate(date, Settings::AddedTimestamp);
    m_date = date;
}

ZRDate ZRMovieRepresentationOriginal::date()
{
    if (!m_date) {
        ZRDictionary settings = userSettings();
        m_date = settings.dateForKey(Settings::AddedTimestamp, Settings::AddedTimestampArchivedFallback);
        if (!m_date)
            setDate(ZRDate::now());
    }
    return *m_date;
}

ZRDate ZRMovieRepresentationOriginal::creationDate()
{
    if (m_creationDate)
        return *m_creationDate;
    const qint64 iPhotoTime = iPhotoTimeInterval();
    if (iPhotoTime != std::numeric_limits<qint64>::min()) {
        m_creationDate = ZRDate::fromReferenceDateSeconds(double(iPhotoTime));
        return *m_creationDate;
    }
    // Not cached: the file's own date is read once the file is back.
    if (m_isMissing)
        return neverDate();
    const QString moviePath = path();
    m_creationDate = (moviePath.isEmpty() ? std::nullopt : creationDateFromPath(moviePath)).value_or(neverDate());
    return *m_creationDate;
}

void ZRMovieRepresentationOriginal::setLastPlaybackDate(const ZRDate& date)
{
    changedSettings().setDate(date, Settings::LastPlaybackTimestamp);
    m_lastPlaybackDate = date;
}

ZRDate ZRMovieRepresentationOriginal::lastPlaybackDate()
{
    if (!m_lastPlaybackDate) {
        ZRDictionary settings = userSettings();
        m_lastPlaybackDate
            = settings.dateForKey(Settings::LastPlaybackTimestamp, Settings::LastPlaybackTimestampArchivedFallback)
                  .value_or(ZRDate::distantPast());
    }
    return *m_lastPlaybackDate;
}

void ZRMovieRepresentationOriginal::incrementCounterOnlyIfNecessary(bool onlyIfNecessary)
{
    // Marking as watched (only if necessary) stamps only a movie never played and
    // raises only a counter of 0; a playback stamps now and counts.
    ZRDictionary settings = changedSettings();
    if (!onlyIfNecessary
        || (!settings.containsKey(Settings::LastPlaybackTimestamp)
            && !settings.containsKey(Settings::LastPlaybackTimestampArchivedFallback)))
        setLastPlaybackDate(ZRDate::now());
    const qint64 count = counter().longLongValue();
    if (onlyIfNecessary && count >= 1)
        return;
    settings.setInteger(count + 1, Settings::Counter);
}

void ZRMovieRepresentationOriginal::invalidateCounter()
{
    m_lastPlaybackDate.reset();
    changedSettings().removeObjectsForKeys(
        { Settings::LastPlaybackTimestamp, Settings::LastPlaybackTimestampArchivedFallback, Settings::Counter });
}

void ZRMovieRepresentationOriginal::setApplicationPath(const QString& path)
{
    changedSettings().setObject(
        path.isEmpty() ? ZRValue() : ZRValue(stringByAbbreviatingWithTildeInPath(path)), Settings::ApplicationPath);
    m_applicationPath.reset();
}

QString ZRMovieRepresentationOriginal::applicationPath()
{
    if (!m_applicationPath)
        m_applicationPath = chosenApplicationPath();
    return *m_applicationPath;
}

// Download and conversion ------------------------------------------------------------------

// The conversion operations are in acquisition/conversion/ZRMovieRepresentationConversions.cpp.
bool ZRMovieRepresentationOriginal::setConversion(const ZRDictionary& conversion)
{
    if (conversion.isNil()) {
        if (m_conversionState) {
            m_conversionState->order = ZRDictionary();
            m_conversionState->fraction = 0.0f;
            if (!m_conversionState->run)
                m_conversionState.reset();
        }
        changedSettings().removeObjectForKey(Settings::ITunesAutoAdd);
        return true;
    }
    if (isConverting())
        return false;
    conversionState().order = conversion.copy();
    conversionState().fraction = 0.0f;
    return true;
}

