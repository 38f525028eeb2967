/*
 * Reads the iTunes, Photos, iPhoto and Aperture libraries and turns their video records into movie
 * objects. Each library passes through two stages: an ...ItemsAfterChange method caches the raw
 * records until the file's modification date changes, and a read...Movies method filters them and
 * builds movies, reusing those of the caller's pool by unique ID. The second stage writes the
 * filtered records back into the cache, so later reads go through fewer of them. A source set with
 * setSource replaces both stages for building movies. The caches live in one shared instance.
 */
#include "acquisition/ZRILifeMediaLibrary.h"

#include "acquisition/medialibraries/ZRMediaLibraryEntries.h"
#include "app/ZRMainController.h"
#include "foundation/ZRDebugLog.h"
#include "foundation/ZRPathExtensions.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "library/movies/ZRMovieUserSettings.h"
#include "library/search/ZRSortFunctions.h"
#include "platform/ZRLog.h"
#include "platform/values/ZRPropertyList.h"

#include <QHash>

namespace {
using Movie = std::shared_ptr<ZRMovieRepresentationPrototype>;
using Settings = ZRMovieUserSettings;

// The previous read's movies by unique ID.
QHash<QString, Movie> indexPoolByID(const ZRArray& pool)
{
    // Values that are no movies are skipped, and of two movies with the same ID the later one
    // wins.
    QHash<QString, Movie> index;
    for (const ZRValue& value : pool) {
        if (const auto movie = value.objectAs<ZRMovieRepresentationPrototype>())
            index.insert(movie->uniqueLibraryID(), movie);
    }
    return index;
}

// The pool's movie of the ID pointed at the location, with the cached tags of its
// source dropped so that the library computes them from the new record; else a new
// movie for the location with the ID, queued for the crawler. Null when no movie
// can be made.
Movie takeOverOrMakeMovie(
    const QHash<QString, Movie>& pool, const QString& uniqueID, const QUrl& url, const QString& sourceTagsKey)
{
    // Reusing the object keeps what is attached to the movie across reads; it is not queued for
    // the crawler again.
    if (const Movie movie = pool.value(uniqueID)) {
        movie->setURL(url);
        movie->noteChange();
        movie->userSettings().removeObjectsForKeys({ sourceTagsKey, Settings::CombinedTags });
        return movie;
    }
    // A location that is no local file, such as a remote track's, goes through the other factory.
    Movie movie = url.isLocalFile() ? Movie(ZRMovieRepresentationPrototype::movieRepresentationWithURL(url))
                                    : Movie(ZRMovieRepresentationOriginal::initWithURL(url, false));
    if (!movie)
        return nullptr;
    movie->setUniqueLibraryID(uniqueID);
    if (ZRMainController* controller = ZRMainController::defaultController())
        controller->addCrawler(ZRValue(movie));
    return movie;
}

bool isIgnoredPath(const QString& path)
{
    // Without a default controller no path is ignored.
    ZRMainController* controller = ZRMainController::defaultController();
    return controller && controller->ignoreILifeMediaAtPath(path);
}

// A property list file's root record, or nil (logged) when it cannot be read.
ZRDictionary readDictionaryFile(const QString& path)
{
    // A library that is not there is an ordinary case and gives nil without a log entry.
    if (path.isEmpty() || !fileExistsAtPath(path))
        return {};
    QString error;
    const ZRValue root = ZRPropertyList::readFile(path, nullptr, &error);
    if (!root.isDictionary()) {
        ZRLog(QStringLiteral("cannot read <%1>").arg(path));
        return {};
    }
    return root.toDictionary();
}

// Hands the change out when asked for; answers it.
bool reportChange(bool didChange, bool* changed)
{
    // Answering the flag lets the callers report and test it in one condition; a null pointer
    // means the caller does not want to know.
    if (changed)
        *changed = didChange;
    return didChange;
}

// For an iPhoto or Aperture image record that is a movie with a file: true, and
// the movie of it (null when the library leaves it out or none can be made).
bool albumMovie(const ZRDictionary& image, const QHash<QString, Movie>& pool, const QString& uniqueID,
    const QString& sourceTagsKey, Movie* movie)
{
    // False tells the caller to drop the record from its cache, while true with a null movie tells
    // it to keep the record but list no movie.
    if (!ZRMediaLibraryEntries::isAlbumMovie(image))
        return false;
    const QString path = ZRMediaLibraryEntries::albumImagePath(image);
    if (path.isEmpty())
        return false;
    *movie = isIgnoredPath(path) ? nullptr : takeOverOrMakeMovie(pool, uniqueID, QUrl::fromLocalFile(path), sourceTagsKey);
    return true;
}

// The values of a record, in its key order.
ZRArray valuesOf(const ZRDictionary& record)
{
    ZRArray values = ZRArray::create();
    for (const auto& [key, value] : record.entries())
        values.addObject(value);
    return values;
}
} // namespace

ZRILifeMediaLibrary& ZRILifeMediaLibrary::sharedInstance()
{
    static ZRILifeMediaLibrary reader;
    return reader;
}

bool ZRILifeMediaLibrary::usesPhotos()
{
    // The answer is worked out once and held until setSource for Photos or resetForTesting clears
    // it. With a source set its movies are counted, otherwise the database's items.
    if (!m_usesPhotos) {
        if (m_sources[int(Library::Photos)])
            m_usesPhotos = !photosMovieRepresentationsFromPool(ZRArray()).isEmpty();
        else
            m_usesPhotos = !photosItemsAfterChange(nullptr).isEmpty();
    }
    return *m_usesPhotos;
}

QString ZRILifeMediaLibrary::iPhotoKeywordForKey(const QString& key)
{
    // The keywords are filled as a side effect of reading the iPhoto items, so the first lookup
    // triggers that read. They stay nil when the file gives no image list, and the answer is then
    // an empty string.
    if (m_iPhotoKeywords.isNil())
        iPhotoItemsAfterChange(nullptr);
    return m_iPhotoKeywords.isNil() ? QString() : m_iPhotoKeywords.stringForKey(key);
}

// --- Change detection ---

bool ZRILifeMediaLibrary::noteModificationDate(const QString& path, std::optional<ZRDate>& storedDate)
{
    // A file without a date, such as a missing one, counts as unchanged, so records read earlier
    // stay in use. The first date seen counts as a change because nothing is stored yet. Dates are
    // compared for equality, so an older file put in place is noticed too: stored 200, found 150,
    // gives true.
    const std::optional<ZRDate> date = path.isEmpty() ? std::nullopt : modificationDateFromPath(path);
    if (!date || (storedDate && storedDate->secondsSince1970 == date->secondsSince1970))
        return false;
    storedDate = date;
    return true;
}

ZRArray ZRILifeMediaLibrary::iTunesItemsAfterChange(bool* changed)
{
    const QString path = iTunesDictionaryPath();
    // The new date is stored by this call, so a change is reported once: a second call finds equal
    // dates and sets the flag to false, even if the first caller passed null.
    if (reportChange(noteModificationDate(path, m_iTunesLastDictionaryDate), changed))
        m_iTunesItems = ZRArray();
    // Nil means not read yet or not readable, and is tried again on the next call; an empty but
    // non-nil list counts as read and stays.
    if (m_iTunesItems.isNil()) {
        const ZRDictionary tracks = readDictionaryFile(path).dictionaryForKey(QStringLiteral("Tracks"));
        if (!tracks.isNil())
            m_iTunesItems = valuesOf(tracks);
    }
    return m_iTunesItems.isNil() ? ZRArray::create() : m_iTunesItems;
}

ZRArray ZRILifeMediaLibrary::photosItemsAfterChange(bool* changed)
{
    const QString path = photosDatabasePath();
    if (reportChange(noteModificationDate(path, m_photosLastDatabaseDate), changed))
        m_photosItems = ZRArray();
    if (m_photosItems.isNil() && !path.isEmpty()) {
        const ZRArray items = photosItemsFromApertureDatabaseAtPath(
            path, stringByAppendingPathComponent(photosLibraryPath(), QStringLiteral("Masters")));
        // An empty result is not cached, so the database is queried again on the next call even
        // when its date is the same.
        if (!items.isEmpty())
            m_photosItems = items;
    }
    return m_photosItems.isNil() ? ZRArray::create() : m_photosItems;
}

ZRArray ZRILifeMediaLibrary::iPhotoItemsAfterChange(bool* changed)
{
    const QString path = iPhotoDictionaryPath();
    if (reportChange(noteModificationDate(path, m_iPhotoLastDictionaryDate), changed)) {
        // Items and keywords come from the same file and are dropped together, so that keys are
        // not looked up in an outdated keyword list.
        m_iPhotoItems = ZRArray();
        m_iPhotoKeywords = ZRDictionary();
    }
    if (m_iPhotoItems.isNil()) {
        const ZRDictionary album = readDictionaryFile(path);
        const ZRDictionary images = album.dictionaryForKey(QStringLiteral("Master Image List"));
        if (!images.isNil()) {
            m_iPhotoItems = valuesOf(images);
            m_iPhotoKeywords = album.dictionaryForKey(QStringLiteral("List of Keywords"));
            // An empty record marks the keywords as read; left nil, every lookup in
            // iPhotoKeywordForKey would go through iPhotoItemsAfterChange again.
            if (m_iPhotoKeywords.isNil())
                m_iPhotoKeywords = ZRDictionary::create();
        }
    }
    return m_iPhotoItems.isNil() ? ZRArray::create() : m_iPhotoItems;
}

ZRDictionary ZRILifeMediaLibrary::apertureItemsAfterChange(bool* changed)
{
    const QString path = apertureDictionaryPath();
    if (reportChange(noteModificationDate(path, m_apertureLastDictionaryDate), changed))
        m_apertureItems = ZRDictionary();
    // Unlike the other libraries this cache stays a dictionary, because readApertureMovies builds
    // the unique IDs from its keys.
    if (m_apertureItems.isNil())
        m_apertureItems = readDictionaryFile(path).dictionaryForKey(QStringLiteral("Master Image List"));
    return m_apertureItems.isNil() ? ZRDictionary::create() : m_apertureItems;
}

// --- Building movies ---

ZRArray ZRILifeMediaLibrary::iTunesMovieRepresentationsFromPool(const ZRArray& pool)
{
    // A source given by setSource takes the place of the reader, and the cached records are then
    // neither used nor changed.
    return m_sources[int(Library::ITunes)] ? moviesFromSource(Library::ITunes, pool) : readITunesMovies(pool);
}

ZRArray ZRILifeMediaLibrary::photosMovieRepresentationsFromPool(const ZRArray& pool)
{
    return m_sources[int(Library::Photos)] ? moviesFromSource(Library::Photos, pool) : readPhotosMovies(pool);
}

ZRArray ZRILifeMediaLibrary::iPhotoMovieRepresentationsFromPool(const ZRArray& pool)
{
    return m_sources[int(Library::IPhoto)] ? moviesFromSource(Library::IPhoto, pool) : readIPhotoMovies(pool);
}

ZRArray ZRILifeMediaLibrary::apertureMovieRepresentationsFromPool(const ZRArray& pool)
{
    return m_sources[int(Library::Aperture)] ? moviesFromSource(Library::Aperture, pool) : readApertureMovies(pool);
}

ZRArray ZRILifeMediaLibrary::readITunesMovies(const ZRArray& pool)
{
    const QHash<QString, Movie> poolByID = indexPoolByID(pool);
    const ZRArray items = iTunesItemsAfterChange(nullptr);
    ZRArray movies = ZRArray::create();
    ZRArray kept = ZRArray::create();
    for (const ZRValue& value : items) {
        const ZRDictionary track = value.toDictionary();
        // Records that are no videos, or have no usable location, are skipped before they reach
        // the kept list and so leave the cache below.
        if (!ZRMediaLibraryEntries::isITunesVideo(track))
            continue;
        const ZRValue location = track.objectForKey(QStringLiteral("Location"));
        if (!location.isString()) {
            ZRDebugLog(QStringLiteral("missing iTunes video location: %1").arg(value.debugDescription()));
            continue;
        }
        const QUrl url = ZRMediaLibraryEntries::urlFromLocation(location.toString());
        if (!url.isValid()) {
            ZRLog(QStringLiteral("malformed iTunes video URL: <%1>").arg(location.toString()));
            continue;
        }
        // Kept before the ignore check, so that a track whose folder is no longer ignored comes
        // back on the next read although the iTunes file has not changed.
        kept.addObject(track);
        if (url.isLocalFile() && isIgnoredPath(url.toLocalFile()))
            continue;
        // Tracks that only iTunes can play (protected or remote ones) would get its
        // application path here; there is no iTunes on this platform to give them.
        const Movie movie = takeOverOrMakeMovie(
            poolByID, ZRMediaLibraryEntries::iTunesTrackID(track), url, Settings::ITunesTags);
        if (!movie)
            continue;
        movie->setITunesItem(track);
        movies.addObject(ZRValue(movie));
    }
    // The cache shrinks to the usable videos. Of 100 tracks with 12 usable videos, 2 of them in
    // ignored folders, 10 movies are returned and 12 records cached; the next read passes through
    // those 12, finds the counts equal and leaves the cache alone.
    if (kept.count() < items.count())
        m_iTunesItems = kept;
    return movies;
}

ZRArray ZRILifeMediaLibrary::readPhotosMovies(const ZRArray& pool)
{
    const QHash<QString, Movie> poolByID = indexPoolByID(pool);
    ZRArray movies = ZRArray::create();
    for (const ZRValue& value : photosItemsAfterChange(nullptr)) {
        const ZRDictionary record = value.toDictionary();
        const QString path = record.stringForKey(QStringLiteral("Path"));
        if (path.isEmpty() || isIgnoredPath(path))
            continue;
        // The ID must come out the same on every read, or the pool's movie is not found and a new
        // one is made and queued for the crawler. The prefix sets these IDs apart from those of
        // the other libraries.
        const Movie movie = takeOverOrMakeMovie(poolByID,
            QStringLiteral("Photos-") + record.stringForKey(QStringLiteral("UUID")), QUrl::fromLocalFile(path),
            Settings::IPhotoTags);
        if (!movie)
            continue;
        movie->setIPhotoItem(record);
        movies.addObject(ZRValue(movie));
    }
    // The records come in the order the database reader gave them, so the movies are sorted here;
    // readITunesMovies leaves its list in record order.
    ZRSortLibraryItemArray(movies, &ZRCompareLibraryItems, nullptr);
    return movies;
}

ZRArray ZRILifeMediaLibrary::readIPhotoMovies(const ZRArray& pool)
{
    const QHash<QString, Movie> poolByID = indexPoolByID(pool);
    const ZRArray items = iPhotoItemsAfterChange(nullptr);
    ZRArray movies = ZRArray::create();
    ZRArray kept = ZRArray::create();
    for (const ZRValue& value : items) {
        const ZRDictionary image = value.toDictionary();
        Movie movie;
        if (!albumMovie(image, poolByID, ZRMediaLibraryEntries::iPhotoImageID(image), Settings::IPhotoTags, &movie))
            continue;
        // The record stays cached even when its path is ignored or no movie could be made, so a
        // later read can try it again.
        kept.addObject(image);
        if (!movie)
            continue;
        movie->setIPhotoItem(image);
        movies.addObject(ZRValue(movie));
    }
    ZRSortLibraryItemArray(movies, &ZRCompareLibraryItemsByIPhotoDate, nullptr);
    if (kept.count() < items.count())
        m_iPhotoItems = kept;
    return movies;
}

ZRArray ZRILifeMediaLibrary::readApertureMovies(const ZRArray& pool)
{
    const QHash<QString, Movie> poolByID = indexPoolByID(pool);
    const ZRDictionary items = apertureItemsAfterChange(nullptr);
    ZRArray movies = ZRArray::create();
    ZRDictionary kept = ZRDictionary::create();
    // The filtered records go into a separate dictionary, so the one being walked is not changed
    // during the loop.
    for (const auto& [key, value] : items.entries()) {
        const ZRDictionary image = value.toDictionary();
        Movie movie;
        if (!albumMovie(image, poolByID, QStringLiteral("ApertureImage-") + key, Settings::ApertureTags, &movie))
            continue;
        // The original key has to be kept with the record, since the next read derives the same
        // unique ID from it.
        kept.setObject(image, key);
        if (!movie)
            continue;
        movie->setApertureItem(image);
        movies.addObject(ZRValue(movie));
    }
    ZRSortLibraryItemArray(movies, &ZRCompareLibraryItems, nullptr);
    if (kept.count() < items.count())
        m_apertureItems = kept;
    return movies;
}

// --- Tests ---

void ZRILifeMediaLibrary::setSource(Library library, Source source)
{
    // An empty source brings back reading from the library's files.
    m_sources[int(library)] = std::move(source);
    // The kept answer of usesPhotos may stem from the former source or from the database, so it is
    // worked out anew.
    if (library == Library::Photos)
        m_usesPhotos.reset();
}

void ZRILifeMediaLibrary::resetForTesting()
{
    // Records and their dates are cleared together: with a date left behind, the next read would
    // still load the file but report no change. The sources set by setSource stay in place.
    forgetCachedPaths();
    m_iTunesItems = ZRArray();
    m_iTunesLastDictionaryDate.reset();
    m_photosItems = ZRArray();
    m_photosLastDatabaseDate.reset();
    m_iPhotoItems = ZRArray();
    m_iPhotoKeywords = ZRDictionary();
    m_iPhotoLastDictionaryDate.reset();
    m_apertureItems = ZRDictionary();
    m_apertureLastDictionaryDate.reset();
    m_usesPhotos.reset();
}

ZRArray ZRILifeMediaLibrary::moviesFromSource(Library library, const ZRArray& pool)
{
    // The source must not be empty here, as calling an empty std::function throws; the callers
    // test it first.
    const ZRArray movies = m_sources[int(library)](pool);
    // A copy: the caller owns the list it is given.
    return movies.isNil() ? ZRArray::create() : movies.copy();
}
