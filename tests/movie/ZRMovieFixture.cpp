/*
 * Makes small test movies by running ffmpeg as a child process, and gives the tests independent
 * results to compare with: frames decoded by ffmpeg, figures read by ffprobe and a picture
 * difference. Each named movie is made at its first request in one shared folder and found there
 * afterwards, and an empty path means that the run failed. The rotated and the anamorphic movie
 * are copied from the plain clip, so asking for either makes the clip first. The programs are
 * started by bare name and must be on the search path.
 */
#include "ZRMovieFixture.h"

#include "support/ZRTestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cmath>

namespace ZRMovieFixture {

namespace {

    QString moviesFolder()
    {
        static const QString folder = [] {
            const QString path = ZRTestEnvironment::homePath() + QStringLiteral("/fixture-movies");
            QDir().mkpath(path);
            return path;
        }();
        return folder;
    }

    // The file's name alone decides whether it is made: changed arguments have no effect while a
    // file of that name is in the folder. The path goes last because ffmpeg reads the options
    // before it as belonging to that output.
    QString madeOnce(const QString& name, const QStringList& arguments)
    {
        const QString path = moviesFolder() + u'/' + name;
        if (!QFile::exists(path) && !runFFmpeg(arguments + QStringList { path }))
            return {};
        return path;
    }

} // namespace

bool runFFmpeg(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Without -nostdin ffmpeg would read the test's own input, and without -y it would ask before
    // overwriting.
    process.start(QStringLiteral("ffmpeg"), QStringList { "-nostdin", "-v", "error", "-y" } + arguments);
    // The wait, up to two minutes, also returns false when ffmpeg could not be started. The exit
    // code means something only after a normal exit, so that is asked first.
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString clipPath()
{
    // Both generated inputs are endless, so -t ends the file. The pixel format is named because
    // testsrc delivers RGB, for which libx264 would otherwise choose a 4:4:4 profile.
    return madeOnce(QStringLiteral("clip.mp4"),
        { "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-f", "lavfi", "-i", "sine=frequency=440", "-t", "4",
            "-c:v", "libx264", "-g", "25", "-pix_fmt", "yuv420p", "-c:a", "aac" });
}

QString rotatedClipPath()
{
    return madeOnce(QStringLiteral("rotated.mp4"), { "-i", clipPath(), "-c", "copy", "-metadata:s:v:0", "rotate=90" });
}

QString anamorphicClipPath()
{
    // 320 x 240 is 4:3, so showing it as 16:9 makes each pixel 4/3 as wide as high: 320 * 4/3 is
    // 426.67, a shown width of about 427.
    return madeOnce(QStringLiteral("anamorphic.mp4"), {"-i", clipPath(), "-c", "copy", "-aspect", "16:9", "-an"});
}

QString audioPath()
{
    return madeOnce(
        QStringLiteral("tone.m4a"), { "-f", "lavfi", "-i", "sine=frequency=440", "-t", "2", "-c:a", "aac" });
}

QString stillImagePath()
{
    return madeOnce(QStringLiteral("still.png"), { "-f", "lavfi", "-i", "testsrc2=size=320x240", "-frames:v", "1" });
}

QString snippetPath()
{
    return madeOnce(QStringLiteral("snippet.mp4"),
        { "-f", "lavfi", "-i", "smptebars=size=320x240:rate=25", "-t", "1", "-c:v", "libx264", "-g", "25", "-pix_fmt",
            "yuv420p" });
}

QImage ffmpegFrame(const QString& path, double seconds, const QString& filters)
{
    static int counter = 0;
    const QString output = moviesFolder() + QStringLiteral("/frame-%1.png").arg(++counter);
    // With -ss before -i ffmpeg jumps to a key frame and decodes on to the exact time. Three
    // decimals suffice for the frames here: 1.04 becomes "1.040".
    QStringList arguments { "-ss", QString::number(seconds, 'f', 3), "-i", path };
    if (!filters.isEmpty())
        arguments += { "-vf", filters };
    if (!runFFmpeg(arguments + QStringList { "-frames:v", "1", output }))
        return {};
    QImage image(output);
    QFile::remove(output);
    return image;
}

Probe probe(const QString& path)
{
    QProcess process;
    process.start(
        QStringLiteral("ffprobe"), { "-v", "error", "-print_format", "json", "-show_format", "-show_streams", path });
    // ok stays false until the end, so an early return reports failure.
    Probe result;
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return result;
    const QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    result.formatName = root["format"].toObject()["format_name"].toString();
    result.duration = root["format"].toObject()["duration"].toString().toDouble();
    for (const QJsonValue& value : root["streams"].toArray()) {
        const QJsonObject stream = value.toObject();
        if (stream["codec_type"] == QLatin1String("video")) {
            result.width = stream["width"].toInt();
            result.height = stream["height"].toInt();
            result.videoCodec = stream["codec_name"].toString();
        } else if (stream["codec_type"] == QLatin1String("audio")) {
            result.audioCodec = stream["codec_name"].toString();
            // ffprobe writes durations as JSON strings. A missing one gives 0, which sends the
            // code to the tag: "00:00:04.010000000" splits into three parts and gives 0 * 3600 + 0
            // * 60 + 4.01.
            result.audioDuration = stream["duration"].toString().toDouble();
            // Matroska keeps stream lengths in a tag, "00:00:04.010000000".
            const QStringList tagged = stream["tags"].toObject()["DURATION"].toString().split(u':');
            if (result.audioDuration == 0 && tagged.size() == 3)
                result.audioDuration = tagged[0].toDouble() * 3600 + tagged[1].toDouble() * 60 + tagged[2].toDouble();
        }
    }
    result.ok = true;
    return result;
}

double meanDifference(const QImage& a, const QImage& b)
{
    // A null b has the size 0 x 0 and so fails the size check against a valid a.
    if (a.isNull() || a.size() != b.size())
        return 1e9;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column)
            sum += std::abs(qRed(p[column]) - qRed(q[column])) + std::abs(qGreen(p[column]) - qGreen(q[column]))
                + std::abs(qBlue(p[column]) - qBlue(q[column]));
    }
    // Components run from 0 to 255, so pictures whose red differs by 3 everywhere and nothing else
    // give 1.0.
    return sum / (3.0 * x.width() * x.height());
}

FileServer::FileServer(const QString& folder)
{
    m_process.setWorkingDirectory(folder);
    // Port 0 lets the system choose a free port, which the banner then tells; -u stops Python from
    // holding the banner back in its buffer.
    m_process.start(QStringLiteral("python3"), { "-u", "-m", "http.server", "0", "--bind", "127.0.0.1" });
    if (!m_process.waitForStarted())
        return;
    for (int i = 0; i < 50 && m_port.isEmpty(); ++i) {
        m_process.waitForReadyRead(200);
        const QString banner = QString::fromUtf8(m_process.readAllStandardOutput());
        if (const qsizetype at = banner.indexOf(QLatin1String(" port ")); at >= 0)
            m_port = banner.mid(at + 6).section(u' ', 0, 0);
    }
}

FileServer::~FileServer()
{
    m_process.kill();
    m_process.waitForFinished();
}
} // namespace ZRMovieFixture
