#pragma once

#include "platform/movie/ZRMovieTime.h"
#include "platform/movie/ZRMovieTrack.h"

#include <QImage>
#include <QList>
#include <QString>

#include <memory>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// One opened media file (or URL) with its demuxer, and a decoder of its first video
// stream made on first use. Every segment cut from the file shares it, so a file
// pasted or appended several times is opened once.
//
// Inputs are opened with a protocol whitelist ("file" for local paths, and
// "http,https,tcp,tls" only for URLs opened as URLs) and a format whitelist of
// movie, audio and picture demuxers: playlists and scripts (hls, concat) are
// refused, pictures are never read as numbered series, and data references of
// QuickTime movies are not followed. So an input never makes the layer read
// other files or reach the network.
class ZRMovieSource {
public:
    struct Stream {
        ZRMovieTrack::Kind kind = ZRMovieTrack::Kind::Other;
        int index = -1; // the demuxer's stream index
        QString codecName;
        QSizeF dimensions; // display size, rotation applied (pictures only)
    };

    // A local file; maximumLoadTime > 0 bounds how long opening may block.
    static std::shared_ptr<ZRMovieSource> openFile(const QString& path, double maximumLoadTime, QString* error);
    // An http or https URL.
    static std::shared_ptr<ZRMovieSource> openURL(const QString& url, double maximumLoadTime, QString* error);
    ~ZRMovieSource();
    ZRMovieSource(const ZRMovieSource&) = delete;
    ZRMovieSource& operator=(const ZRMovieSource&) = delete;

    QString location() const { return m_location; } // the path, or the URL string
    bool isURL() const { return m_isURL; }
    const QList<Stream>& streams() const { return m_streams; }
    // The time scale of the first video stream (else of the first audio stream, else 600).
    qint32 naturalTimeScale() const { return m_timeScale; }
    // The length in that time scale; a still image lasts one frame. 0 when unknown.
    qint64 duration() const { return m_duration; }
    bool isStillImage() const { return m_stillImage; }
    // The clockwise rotation in degrees that the container asks for (0, 90, 180, 270).
    int containerRotation() const { return m_rotation; }

    // The picture of the first video stream shown at the time (measured from the
    // file's start): seek to the key frame before it, decode up to the frame on
    // screen at that time, scale to the display size and turn by the container's
    // rotation. A null image when there is no picture.
    QImage frameImageAtTime(const ZRMovieTime& time);

    // Opens a demuxer of the location with the same protocol whitelist (for readers
    // that need their own, such as the exporter) and reads its stream information.
    // The interrupt callback, when given, is installed before anything is read.
    // Answers a negative FFmpeg error code on failure.
    static int openInputContext(AVFormatContext** format, const QString& location, bool isURL,
        int (*interrupt)(void*) = nullptr, void* opaque = nullptr);
    static QString errorText(int code);

private:
    ZRMovieSource() = default;
    bool open(QString* error);
    bool openDecoder();
    bool seekTo(qint64 pts);
    QImage imageFromFrame(AVFrame* frame);
    void closeInput();
    static int interruptCallback(void* opaque);

    QString m_location;
    bool m_isURL = false;
    double m_maximumLoadTime = 0;
    qint64 m_deadline = 0; // QDateTime msecs; 0 = none

    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_decoder = nullptr;
    SwsContext* m_scaler = nullptr;
    AVFrame* m_frame = nullptr;
    AVFrame* m_candidate = nullptr;
    AVPacket* m_packet = nullptr;
    int m_videoIndex = -1;
    bool m_packetsRead = false;

    QList<Stream> m_streams;
    qint32 m_timeScale = 600;
    qint64 m_duration = 0;
    qint64 m_startTime = 0; // of the file, in microseconds
    bool m_stillImage = false;
    int m_rotation = 0;

    // The last picture made, kept for a repeated request of the same frame.
    QImage m_cachedImage;
    qint64 m_cachedPts = 0;
    qint64 m_cachedEndPts = 0;
};
