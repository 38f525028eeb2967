/*
 * Keeps a movie as an ordered list of segments, each a stretch of a shared media source, and edits
 * that list without touching the media. A segment's start and duration count units of the movie's
 * time scale, and its place in the movie is the sum of the durations before it. Opening replaces
 * the list and the tracks; deleting and inserting clip their range, cut segments at the edges and
 * then change the list. A frame request finds the segment at the time, asks its source for a
 * picture and draws it through the first enabled video track.
 */
#include "platform/movie/ZRPlatformMovie.h"

#include "platform/movie/ZRMovieSource.h"

#include <QPainter>

#include <algorithm>

namespace {

qint64 unitsInScale(const ZRMovieTime& time, qint32 scale) { return time.convertedToScale(scale).timeValue; }

// Fixed notation with six decimals keeps microseconds and never yields an exponent.
QString edlSeconds(qint64 units, qint32 scale) { return QString::number(double(units) / scale, 'f', 6); }

} // namespace

ZRPlatformMovie::ZRPlatformMovie() = default;
ZRPlatformMovie::~ZRPlatformMovie() = default;

bool ZRPlatformMovie::adoptSource(const std::shared_ptr<ZRMovieSource>& source)
{
    // A failed opening changes only the load state; tracks, segments and location stay as they
    // were.
    if (!source) {
        m_loadState = LoadStateError;
        return false;
    }
    m_timeScale = source->naturalTimeScale();
    m_tracks.clear();
    for (const ZRMovieSource::Stream& stream : source->streams()) {
        ZRMovieTrack track;
        track.kind = stream.kind;
        track.codecName = stream.codecName;
        track.dimensions = stream.dimensions;
        m_tracks.append(track);
    }
    m_segments.clear();
    // A source of unknown length still gives its tracks but no segment, so the movie's duration is
    // then 0.
    if (source->duration() > 0)
        m_segments.append({ source, 0, source->duration() });
    m_location = source->location();
    m_locationIsURL = source->isURL();
    m_loadState = LoadStateComplete;
    m_currentTime = ZRMovieTime::make(0, m_timeScale);
    // The selection starts out empty: it begins at time 0 and has length 0.
    m_selection = { m_currentTime, m_currentTime };
    m_posterTime = m_currentTime;
    return true;
}

bool ZRPlatformMovie::openFile(const QString& path, double maximumLoadTime, QString* error)
{
    return adoptSource(ZRMovieSource::openFile(path, maximumLoadTime, error));
}

bool ZRPlatformMovie::openURL(const QUrl& url, double maximumLoadTime, QString* error)
{
    if (url.isLocalFile())
        return openFile(url.toLocalFile(), maximumLoadTime, error);
    // This refusal happens before any source is opened, and like a failed opening it leaves the
    // rest of the movie unchanged.
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        if (error)
            *error = QStringLiteral("unsupported URL scheme");
        m_loadState = LoadStateError;
        return false;
    }
    return adoptSource(ZRMovieSource::openURL(url.toString(QUrl::FullyEncoded), maximumLoadTime, error));
}

QUrl ZRPlatformMovie::url() const
{
    if (m_location.isEmpty())
        return {};
    return m_locationIsURL ? QUrl(m_location) : QUrl::fromLocalFile(m_location);
}

QString ZRPlatformMovie::path() const { return m_locationIsURL ? QString() : m_location; }

void ZRPlatformMovie::setTimeScale(qint32 timeScale)
{
    if (timeScale <= 0 || timeScale == m_timeScale)
        return;
    // Only the segments need converting: the current time, selection and poster time carry their
    // own scales and are converted where they are used.
    if (m_timeScale > 0) {
        QList<ZRMovieSegment> converted;
        for (ZRMovieSegment segment : m_segments) {
            // Both edges are converted and the duration is their difference, so stretches that met
            // in the source still meet. At scale 2, stretches 1 to 2 and 2 to 3 become 1 to 1 and
            // 1 to 2 at scale 1, one unit in all; rounding each length by itself would give two.
            const qint64 start = unitsInScale(ZRMovieTime::make(segment.sourceStart, m_timeScale), timeScale);
            const qint64 end
                = unitsInScale(ZRMovieTime::make(segment.sourceStart + segment.duration, m_timeScale), timeScale);
            segment.sourceStart = start;
            segment.duration = end - start;
            // A stretch that rounds to nothing is dropped, so the list holds no empty segments.
            if (segment.duration > 0)
                converted.append(segment);
        }
        m_segments = converted;
    }
    m_timeScale = timeScale;
}

ZRMovieTime ZRPlatformMovie::duration() const
{
    qint64 total = 0;
    for (const ZRMovieSegment& segment : m_segments)
        total += segment.duration;
    return ZRMovieTime::make(total, m_timeScale);
}

// An index outside the track list is ignored, here and in the three setters below.
void ZRPlatformMovie::setTrackMatrix(qsizetype track, const QTransform& matrix)
{
    if (track >= 0 && track < m_tracks.size())
        m_tracks[track].matrix = matrix;
}

void ZRPlatformMovie::setTrackClipRect(qsizetype track, const std::optional<QRect>& clipRect)
{
    if (track >= 0 && track < m_tracks.size())
        m_tracks[track].clipRect = clipRect;
}

void ZRPlatformMovie::setTrackDimensions(qsizetype track, const QSizeF& dimensions)
{
    if (track >= 0 && track < m_tracks.size())
        m_tracks[track].dimensions = dimensions;
}

void ZRPlatformMovie::setTrackEnabled(qsizetype track, bool enabled)
{
    if (track >= 0 && track < m_tracks.size())
        m_tracks[track].enabled = enabled;
}

bool ZRPlatformMovie::hasVideo() const
{
    // A disabled video track still counts here, unlike in displayBounds and the frame methods.
    return std::any_of(m_tracks.begin(), m_tracks.end(),
        [](const ZRMovieTrack& track) { return track.kind == ZRMovieTrack::Kind::Video && track.isVisual(); });
}

bool ZRPlatformMovie::hasAudio() const
{
    return std::any_of(m_tracks.begin(), m_tracks.end(),
        [](const ZRMovieTrack& track) { return track.kind == ZRMovieTrack::Kind::Audio; });
}

bool ZRPlatformMovie::isStillImage() const
{
    // The test for emptiness is needed because all_of is true for an empty list.
    return !m_segments.isEmpty()
        && std::all_of(m_segments.begin(), m_segments.end(),
            [](const ZRMovieSegment& segment) { return segment.source->isStillImage(); });
}

// The result need not begin at the origin: a quarter turn clockwise of a 1920 by 1080 picture
// covers x from -1080 to 0. composedFrame shifts by this corner when it draws.
QRectF ZRPlatformMovie::displayBounds() const
{
    QRectF united;
    for (const ZRMovieTrack& track : m_tracks)
        if (track.enabled && track.isVisual())
            united = united.isNull() ? track.displayRect() : united.united(track.displayRect());
    return united;
}

QSizeF ZRPlatformMovie::naturalSize() const { return displayBounds().size(); }

qsizetype ZRPlatformMovie::splitAt(qint64 time)
{
    qint64 start = 0;
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        ZRMovieSegment& segment = m_segments[i];
        // A time on a boundary returns the segment that begins there without cutting, so no empty
        // piece arises. A time past the end returns the list's size.
        if (time <= start)
            return i;
        if (time < start + segment.duration) {
            // With segments 10 and 20 long, time 15 cuts the second into 5 and 15 and answers
            // index 2. The tail is copied before the head is shortened, and the insertion comes
            // last because it can invalidate the reference to the segment.
            ZRMovieSegment tail = segment;
            const qint64 head = time - start;
            segment.duration = head;
            tail.sourceStart += head;
            tail.duration -= head;
            m_segments.insert(i + 1, tail);
            return i + 1;
        }
        start += segment.duration;
    }
    return m_segments.size();
}

bool ZRPlatformMovie::deleteSegment(const ZRMovieTimeRange& range)
{
    if (!m_editable)
        return false;
    if (m_timeScale <= 0)
        return true; // nothing to delete from an empty movie
    const qint64 total = duration().timeValue;
    const qint64 start = std::clamp<qint64>(unitsInScale(range.time, m_timeScale), 0, total);
    // The start is the lower limit, so a range with negative length becomes empty and deletes
    // nothing.
    const qint64 end = std::clamp<qint64>(unitsInScale(range.end(), m_timeScale), start, total);
    if (end > start) {
        // The start is cut first, since the later cut at the end only inserts behind it and leaves
        // this index valid. Deleting 3 to 7 from one segment of 10 leaves pieces of 3, 4 and 3,
        // with indexes 1 and 2, and removes the middle one.
        const qsizetype first = splitAt(start);
        const qsizetype last = splitAt(end);
        m_segments.remove(first, last - first);
    }
    return true;
}

bool ZRPlatformMovie::insertSegment(
    const ZRPlatformMovie& source, const ZRMovieTimeRange& sourceRange, const ZRMovieTime& time)
{
    if (!m_editable)
        return false;
    if (m_timeScale <= 0)
        m_timeScale = source.m_timeScale;
    // With no scale on one side nothing can be placed, so this succeeds only if there was nothing
    // to insert.
    if (m_timeScale <= 0 || source.m_timeScale <= 0)
        return source.m_segments.isEmpty();

    // The stretch of the source, cut from a copy (the source may be this movie).
    const QList<ZRMovieSegment> sourceSegments = source.m_segments;
    const qint32 sourceScale = source.m_timeScale;
    const qint64 sourceTotal = source.duration().timeValue;
    const qint64 from = std::clamp<qint64>(unitsInScale(sourceRange.time, sourceScale), 0, sourceTotal);
    const qint64 to = std::clamp<qint64>(unitsInScale(sourceRange.end(), sourceScale), from, sourceTotal);
    QList<ZRMovieSegment> pieces;
    qint64 start = 0;
    for (const ZRMovieSegment& segment : sourceSegments) {
        // Each segment is cut to its overlap with the wanted range. For segments 10 and 20 long
        // and the range 5 to 15, the first gives its last 5 units and the second its first 5.
        const qint64 pieceStart = std::max(from, start);
        const qint64 pieceEnd = std::min(to, start + segment.duration);
        if (pieceEnd > pieceStart) {
            const qint64 begin = segment.sourceStart + (pieceStart - start);
            // As in setTimeScale, both edges are converted to this movie's scale and subtracted,
            // so that rounding errors do not add up over the pieces.
            ZRMovieSegment piece { segment.source, unitsInScale(ZRMovieTime::make(begin, sourceScale), m_timeScale),
                0 };
            piece.duration = unitsInScale(ZRMovieTime::make(begin + pieceEnd - pieceStart, sourceScale), m_timeScale)
                - piece.sourceStart;
            if (piece.duration > 0)
                pieces.append(piece);
        }
        start += segment.duration;
    }
    // Copied like the segments, because mergeTracks appends to this movie's own list, which may be
    // the source's.
    const QList<ZRMovieTrack> sourceTracks = source.m_tracks;

    const qint64 total = duration().timeValue;
    const qsizetype index = splitAt(std::clamp<qint64>(unitsInScale(time, m_timeScale), 0, total));
    // The index rises with each piece, which keeps the pieces in their source order.
    for (qsizetype i = 0; i < pieces.size(); ++i)
        m_segments.insert(index + i, pieces[i]);
    mergeTracks(sourceTracks);
    // A movie without a location takes that of the first located movie with segments inserted into
    // it, and url() and path() answer it from then on.
    if (m_location.isEmpty() && !sourceSegments.isEmpty() && !source.m_location.isEmpty()) {
        m_location = source.m_location;
        m_locationIsURL = source.m_locationIsURL;
    }
    return true;
}

bool ZRPlatformMovie::appendMovie(const ZRPlatformMovie& source)
{
    const ZRMovieTime end = duration();
    // The whole source is inserted at this movie's end. A movie without a scale passes time 0 in
    // the source's scale, which insertSegment then adopts.
    return insertSegment(source, { ZRMovieTime::make(0, source.m_timeScale), source.duration() },
        m_timeScale > 0 ? end : ZRMovieTime::make(0, source.m_timeScale));
}

// Tracks already present keep their own matrix, clip and size. If this movie has one audio track
// and the other has two, the first is matched (ordinal 0, have 1) and the second is appended
// (ordinal 1, have 1).
void ZRPlatformMovie::mergeTracks(const QList<ZRMovieTrack>& tracks)
{
    QHash<int, int> seen; // kind -> how many of that kind the other movie had so far
    for (const ZRMovieTrack& track : tracks) {
        const int ordinal = seen[int(track.kind)]++;
        int have = 0;
        for (const ZRMovieTrack& own : m_tracks)
            have += own.kind == track.kind;
        if (ordinal >= have)
            m_tracks.append(track);
    }
}

QImage ZRPlatformMovie::frameImageAtTime(const ZRMovieTime& time)
{
    // Looked up before decoding, so a movie that shows no picture never asks a source for one.
    const auto video = std::find_if(m_tracks.begin(), m_tracks.end(), [](const ZRMovieTrack& track) {
        return track.kind == ZRMovieTrack::Kind::Video && track.enabled && track.isVisual();
    });
    const qint64 total = duration().timeValue;
    if (video == m_tracks.end() || total <= 0)
        return {};
    // The end itself belongs to no segment, so the last time with a picture is one unit before it.
    const qint64 at = std::clamp<qint64>(unitsInScale(time, m_timeScale), 0, total - 1);

    QImage picture;
    qint64 start = 0;
    for (const ZRMovieSegment& segment : m_segments) {
        if (at < start + segment.duration) {
            // The offset into the segment is added to its start in the file; the time goes out in
            // the movie's scale, which may differ from the source's own.
            picture
                = segment.source->frameImageAtTime(ZRMovieTime::make(segment.sourceStart + at - start, m_timeScale));
            break;
        }
        start += segment.duration;
    }
    return composedFrame(picture);
}

QImage ZRPlatformMovie::composedFrame(const QImage& original) const
{
    const auto video = std::find_if(m_tracks.begin(), m_tracks.end(), [](const ZRMovieTrack& track) {
        return track.kind == ZRMovieTrack::Kind::Video && track.enabled && track.isVisual();
    });
    if (original.isNull() || video == m_tracks.end())
        return {};
    const ZRMovieTrack& track = *video;
    QImage picture = original;
    const QRect bounds = track.boundsRect();
    // The aspect ratio is ignored on purpose: the track's dimensions are the display size the
    // picture has to fill.
    if (picture.size() != bounds.size())
        picture = picture.scaled(bounds.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRectF united = displayBounds();
    const QSize size(qRound(united.width()), qRound(united.height()));
    // Nothing to draw when the picture already looks as shown. The size is compared as well
    // because other enabled visual tracks can make the union larger than this picture.
    if (track.matrix.isIdentity() && !track.clipRect && size == picture.size())
        return picture;
    if (size.isEmpty())
        return {};

    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    // Parts the picture does not cover stay transparent if it has an alpha channel and are black
    // otherwise.
    canvas.fill(picture.hasAlphaChannel() ? Qt::transparent : Qt::black);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The left matrix applies first: track coordinates become movie coordinates, then the union's
    // top left corner moves to the canvas origin.
    painter.setTransform(track.matrix * QTransform::fromTranslate(-united.x(), -united.y()));
    // Set after the transform, so the clip is read in track coordinates and turns and scales with
    // the picture.
    painter.setClipRect(track.clipRect.value_or(bounds));
    painter.drawImage(QPointF(0, 0), picture);
    painter.end();
    return canvas;
}

QString ZRPlatformMovie::mpvEDLString() const
{
    if (m_segments.isEmpty() || m_timeScale <= 0)
        return {};
    QStringList entries;
    for (const ZRMovieSegment& segment : m_segments) {
        const QString location = segment.source->location();
        // The length counts UTF-8 bytes, not characters. A segment of "/a/b.mov" from 300 lasting
        // 600 at scale 600 gives "%8%/a/b.mov,0.500000,1.000000".
        entries.append(QStringLiteral("%%1%%2,%3,%4")
                           .arg(location.toUtf8().size())
                           .arg(location, edlSeconds(segment.sourceStart, m_timeScale),
                               edlSeconds(segment.duration, m_timeScale)));
    }
    return QStringLiteral("edl://") + entries.join(u';');
}
