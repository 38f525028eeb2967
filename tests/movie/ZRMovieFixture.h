#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <ostream>

// Movies made with the ffmpeg program once per test program, in its temporary home.
namespace ZRMovieFixture {
// 4 s, 320 x 240, 25 frames per second, H.264 with AAC audio, a key frame every second.
QString clipPath();
// The clip with a container rotation of a quarter turn.
QString rotatedClipPath();
// The clip's pictures with a sample aspect ratio of 4:3 (shown 16:9), no audio.
QString anamorphicClipPath();
// 2 s of AAC audio only.
QString audioPath();
// A 320 x 240 PNG picture.
QString stillImagePath();
// 1 s, 320 x 240, a different test picture, no audio.
QString snippetPath();

// What ffprobe, an outside opinion, says of a written movie (ok false when it
// cannot read it).
struct Probe {
    bool ok = false;
    QString formatName;
    double duration = 0;
    int width = 0, height = 0;
    QString videoCodec, audioCodec;
    double audioDuration = 0;
};
Probe probe(const QString& path);

// Runs ffmpeg with the arguments (after "-v error -y"); false when it fails.
bool runFFmpeg(const QStringList& arguments);
// The frame that ffmpeg itself decodes at the time, with optional filters.
QImage ffmpegFrame(const QString& path, double seconds, const QString& filters = {});
// The mean absolute difference of the colour components of two equally sized
// images, or a large value when the sizes differ.
double meanDifference(const QImage& a, const QImage& b);

// A small web server (Python's) for the files of a folder on 127.0.0.1, for as
// long as it lives. It answers no range requests: movies it serves need their
// index first ("-movflags +faststart").
class FileServer {
public:
    explicit FileServer(const QString& folder);
    ~FileServer();
    FileServer(const FileServer&) = delete;
    FileServer& operator=(const FileServer&) = delete;

    // Empty when the server did not start.
    QString port() const { return m_port; }
    QString urlOf(const QString& name) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port, name); }

private:
    QProcess m_process;
    QString m_port;
};
} // namespace ZRMovieFixture

inline void PrintTo(const QSizeF& size, std::ostream* out) { *out << size.width() << " x " << size.height(); }

inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height() << ")";
}
