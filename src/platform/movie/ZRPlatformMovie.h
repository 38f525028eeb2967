#pragma once

#include "platform/movie/ZRMovieSegment.h"
#include "platform/movie/ZRMovieTime.h"
#include "platform/movie/ZRMovieTimeRange.h"
#include "platform/movie/ZRMovieTrack.h"
#include "platform/values/ZRValue.h"

#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QUrl>

// The movie of the movie framework, over FFmpeg: an edit list of stretches of
// media files with tracks, a time scale, frame images at times and the edit list
// in the player's form. The application's movie class derives from it; the movie
// editing and sequencing services work on it.
//
// A movie is made empty and then opened, so that a subclass instance can be opened
// the same way (and a sequence is an empty movie to which its files are appended).
// Opening reads the container's header synchronously; an opened movie is loaded
// completely. A movie belongs to one thread at a time.
class ZRPlatformMovie : public ZRObject {
public:
    // The framework's load states.
    enum LoadState : qint64 {
        LoadStateError = -1,
        LoadStateLoading = 1000,
        LoadStateLoaded = 2000,
        LoadStatePlayable = 10000,
        LoadStatePlaythroughOK = 20000,
        LoadStateComplete = 100000,
    };

    ZRPlatformMovie(); // the empty movie: no tracks, no time scale
    ~ZRPlatformMovie() override;

    // Opens a local file as a movie of the whole file. maximumLoadTime > 0 bounds
    // how long opening may block (seconds). On failure the load state is an error and
    // the reason is given.
    bool openFile(const QString& path, double maximumLoadTime = 0, QString* error = nullptr);
    // Opens a URL on purpose: a file URL as a file, http and https over the network.
    bool openURL(const QUrl& url, double maximumLoadTime = 0, QString* error = nullptr);

    LoadState loadState() const { return m_loadState; }
    QUrl url() const; // of the file or URL it was opened from; empty for a made movie
    QString path() const;

    qint32 timeScale() const { return m_timeScale; }
    // Changes the time scale; the edit list keeps its times, rounded to the new scale.
    void setTimeScale(qint32 timeScale);
    ZRMovieTime duration() const;

    const QList<ZRMovieTrack>& tracks() const { return m_tracks; }
    void setTrackMatrix(qsizetype track, const QTransform& matrix);
    void setTrackClipRect(qsizetype track, const std::optional<QRect>& clipRect);
    void setTrackDimensions(qsizetype track, const QSizeF& dimensions);
    void setTrackEnabled(qsizetype track, bool enabled);
    bool hasVideo() const;
    bool hasAudio() const;
    bool isStillImage() const; // a picture file of one frame
    // The size of the picture as shown: the union of the enabled visual tracks'
    // clipped and transformed pictures.
    QSizeF naturalSize() const;

    // The editable attribute; edits of a movie that is not editable are refused.
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }

    // The movie's clock; a movie that plays answers its player's time.
    virtual ZRMovieTime currentTime() const { return m_currentTime; }
    virtual void setCurrentTime(const ZRMovieTime& time) { m_currentTime = time; }
    ZRMovieTimeRange selection() const { return m_selection; }
    void setSelection(const ZRMovieTimeRange& selection) { m_selection = selection; }
    ZRMovieTime posterTime() const { return m_posterTime; }
    void setPosterTime(const ZRMovieTime& time) { m_posterTime = time; }

    // Edits. Times of other scales are converted to the movie's; ranges are clipped
    // to the movie. Each answers false for a movie that is not editable.
    bool deleteSegment(const ZRMovieTimeRange& range);
    // Inserts a stretch of another movie (its tracks matched by kind and order; kinds
    // the movie lacks are added) at a time of this movie. An empty movie takes the
    // other movie's time scale.
    bool insertSegment(const ZRPlatformMovie& source, const ZRMovieTimeRange& sourceRange, const ZRMovieTime& time);
    // Appends the whole of another movie.
    bool appendMovie(const ZRPlatformMovie& source);
    const QList<ZRMovieSegment>& segments() const { return m_segments; }

    // The picture shown at a time (clamped into the movie), with every track's
    // matrix and clip applied, at the natural size. A null image for movies without
    // pictures or when decoding fails.
    QImage frameImageAtTime(const ZRMovieTime& time);
    QImage posterImage() { return frameImageAtTime(m_posterTime); }
    // A picture of the first enabled video track (at any size: it is scaled to the
    // track's dimensions) drawn as the movie shows it: the track's clip and matrix
    // applied, at the natural size. Frames and exports are drawn alike through it.
    // A null image when the movie shows no picture.
    QImage composedFrame(const QImage& picture) const;

    // The edit list as an mpv EDL ("edl://path,start,length;..."); every path is
    // length-prefixed ("%<bytes>%<path>") so that ";" and "," in names survive.
    // Times are seconds from the file's start. Empty for a movie without segments.
    QString mpvEDLString() const;

private:
    QRectF displayBounds() const; // what the visual tracks show, in movie coordinates
    qsizetype splitAt(qint64 time); // index of the segment that begins at the time
    void mergeTracks(const QList<ZRMovieTrack>& tracks);
    bool adoptSource(const std::shared_ptr<ZRMovieSource>& source);

    QList<ZRMovieSegment> m_segments;
    QList<ZRMovieTrack> m_tracks;
    qint32 m_timeScale = 0;
    bool m_editable = false;
    LoadState m_loadState = LoadStateComplete;
    QString m_location;
    bool m_locationIsURL = false;
    ZRMovieTime m_currentTime;
    ZRMovieTimeRange m_selection;
    ZRMovieTime m_posterTime;
};
