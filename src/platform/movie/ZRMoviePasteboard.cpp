/*
 * Turns a stretch of a movie into clipboard data and clipboard data back into an editable movie.
 * For copying, the range is inserted into a temporary movie, whose edit list is then written out
 * as a property list next to the URLs of the files involved. For pasting, each record is checked,
 * its file opened and the stretch appended to a new movie; without such records, local file URLs
 * are tried in turn. Failures come back as null, with a text for the caller on the pasting side.
 */
#include "platform/movie/ZRMoviePasteboard.h"

#include "platform/movie/ZRMovieSource.h"
#include "platform/movie/ZRPlatformMovie.h"
#include "platform/values/ZRPropertyList.h"

#include <QHash>
#include <QMimeData>
#include <QUrl>

#include <limits>

const QString ZRMoviePasteboard::movieSegmentsMimeType = QStringLiteral("application/x-movra-movie-segments");

namespace {

// The writer and the reader below share these keys, and they are part of the data format: changing
// one makes stretches copied by a running older process unreadable.
const QString TimeScaleKey = QStringLiteral("Time Scale");
const QString SegmentsKey = QStringLiteral("Segments");
const QString PathKey = QStringLiteral("Path");
const QString URLKey = QStringLiteral("URL");
const QString StartKey = QStringLiteral("Start");
const QString DurationKey = QStringLiteral("Duration");

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

bool isWebURL(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// The files of the clipboard movie, each opened once however often it is cut from.
class ZRPastedSources {
public:
    // The returned pointer belongs to the cache and lives only as long as this object. A failed
    // opening is not remembered, but the caller gives up at the first one.
    const ZRPlatformMovie* movieAt(const QString& location, bool isURL, QString* error)
    {
        // The prefix keeps a path and a URL with the same text apart, since they are opened in
        // different ways.
        const QString key = (isURL ? QStringLiteral("u:") : QStringLiteral("f:")) + location;
        if (auto found = m_movies.constFind(key); found != m_movies.constEnd())
            return found->get();
        auto movie = std::make_shared<ZRPlatformMovie>();
        const bool opened = isURL ? movie->openURL(QUrl(location), 0, error) : movie->openFile(location, 0, error);
        if (!opened)
            return nullptr;
        m_movies.insert(key, movie);
        return movie.get();
    }

private:
    QHash<QString, std::shared_ptr<ZRPlatformMovie>> m_movies;
};

std::unique_ptr<ZRPlatformMovie> movieFromSegments(const ZRDictionary& record, QString* error)
{
    const qint64 scale = record.longLongForKey(TimeScaleKey);
    const ZRArray segments = record.arrayForKey(SegmentsKey);
    // The upper limit matters because the scale is narrowed to 32 bits below; a larger number
    // would change its value there.
    if (scale <= 0 || scale > std::numeric_limits<qint32>::max() || segments.isNil() || segments.isEmpty()
        || segments.count() > ZRMoviePasteboard::maximumSegmentCount) {
        setError(error, QStringLiteral("the clipboard's movie has no usable stretches"));
        return nullptr;
    }
    auto movie = std::make_unique<ZRPlatformMovie>();
    movie->setEditable(true);
    ZRPastedSources sources;
    for (const ZRValue& value : segments) {
        const ZRDictionary segment = value.toDictionary();
        const QString path = segment.stringForKey(PathKey);
        const QUrl url(segment.stringForKey(URLKey));
        const qint64 start = segment.longLongForKey(StartKey);
        const qint64 duration = segment.longLongForKey(DurationKey);
        // A start of 0 is the beginning of the file and allowed, while a duration must be at least
        // 1. With both keys present the path wins and the URL is ignored.
        if (segment.isNil() || (path.isEmpty() && !isWebURL(url)) || start < 0 || duration <= 0) {
            setError(error, QStringLiteral("the clipboard's movie has a stretch without file or time"));
            return nullptr;
        }
        const ZRPlatformMovie* source
            = path.isEmpty() ? sources.movieAt(url.toString(), true, error) : sources.movieAt(path, false, error);
        if (!source)
            return nullptr;
        const qint32 timeScale = qint32(scale);
        const ZRMovieTimeRange range { ZRMovieTime::make(start, timeScale), ZRMovieTime::make(duration, timeScale) };
        // Inserting at the current end keeps the stretches in their recorded order: lengths 300
        // and 200 land at 0 and 300. Segments hold their file by shared pointer, so they do not
        // need the local cache after the return.
        if (!movie->insertSegment(*source, range, movie->duration())) {
            setError(error, QStringLiteral("a stretch of the clipboard's movie cannot be inserted"));
            return nullptr;
        }
    }
    // Catches the case where every insertion was accepted but none left an entry.
    if (movie->segments().isEmpty()) {
        setError(error, QStringLiteral("the clipboard's movie lies outside its files"));
        return nullptr;
    }
    return movie;
}

std::unique_ptr<ZRPlatformMovie> movieFromFileURLs(const QList<QUrl>& urls, QString* error)
{
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        auto movie = std::make_unique<ZRPlatformMovie>();
        if (movie->openFile(url.toLocalFile(), 0, error) && !movie->segments().isEmpty()) {
            movie->setEditable(true);
            return movie;
        }
    }
    // Replaces the reason that the last failed file may have left with one that fits the whole
    // list.
    setError(error, QStringLiteral("the clipboard holds no movie"));
    return nullptr;
}

} // namespace

QMimeData* ZRMoviePasteboard::mimeDataForRange(const ZRPlatformMovie& movie, const ZRMovieTimeRange& range)
{
    // The stretch as an edit list of its own: the movie layer cuts it from the
    // movie's edit list exactly as a paste would.
    ZRPlatformMovie stretch;
    stretch.setEditable(true);
    if (range.duration.timeValue < 1 || !stretch.insertSegment(movie, range, ZRMovieTime::make(0, movie.timeScale()))
        || stretch.segments().isEmpty())
        return nullptr;
    ZRArray segments = ZRArray::create();
    QList<QUrl> urls;
    for (const ZRMovieSegment& segment : stretch.segments()) {
        ZRDictionary record = ZRDictionary::create();
        const QUrl url = segment.source->isURL() ? QUrl(segment.source->location())
                                                 : QUrl::fromLocalFile(segment.source->location());
        // Exactly one of the two keys is written, which is how the reader learns the kind of
        // location.
        record.setObject(segment.source->location(), segment.source->isURL() ? URLKey : PathKey);
        record.setInteger(segment.sourceStart, StartKey);
        record.setInteger(segment.duration, DurationKey);
        segments.addObject(record);
        // Three stretches cut from one file give three records but a single URL.
        if (!urls.contains(url))
            urls.append(url);
    }
    // The times were taken from the temporary movie's edit list, so its scale has to go with them.
    const ZRDictionary root { { TimeScaleKey, qint64(stretch.timeScale()) }, { SegmentsKey, segments } };
    const std::optional<QByteArray> bytes = ZRPropertyList::write(root, ZRPropertyList::Format::XML);
    if (!bytes)
        return nullptr;
    // Created only after the last step that can fail, so no early return has to delete it. It has
    // no parent; the caller takes ownership.
    auto* data = new QMimeData;
    data->setData(movieSegmentsMimeType, *bytes);
    data->setUrls(urls);
    return data;
}

std::unique_ptr<ZRPlatformMovie> ZRMoviePasteboard::movieFromMimeData(const QMimeData* data, QString* error)
{
    if (!data) {
        setError(error, QStringLiteral("the clipboard is empty"));
        return nullptr;
    }
    // When our type is present but unusable, the URLs are not tried instead: they name whole
    // files, and the paste would bring in more than the copied stretch.
    if (data->hasFormat(movieSegmentsMimeType)) {
        const ZRDictionary record = ZRPropertyList::read(data->data(movieSegmentsMimeType)).toDictionary();
        if (record.isNil()) {
            setError(error, QStringLiteral("the clipboard's movie cannot be read"));
            return nullptr;
        }
        return movieFromSegments(record, error);
    }
    if (data->hasUrls())
        return movieFromFileURLs(data->urls(), error);
    setError(error, QStringLiteral("the clipboard holds no movie"));
    return nullptr;
}
