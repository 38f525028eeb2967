#pragma once

// Shared pieces of the benchmark programs.

#include "foundation/movies/ZRExportComponentInfo.h"
#include "foundation/movies/ZRMovieConversion.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

// The movie benchmarks' clips: 5 s, 640 x 360 H.264 with AAC audio, each of its
// own hue, made eight at a time into the folder; their paths, or none when ffmpeg
// failed.
inline QStringList ZRBenchMakeClips(const QString& folder, int count)
{
    QStringList clips;
    QList<QProcess*> running;
    bool ok = true;
    auto finishOne = [&] {
        QProcess* process = running.takeFirst();
        ok = process->waitForFinished(120000) && process->exitCode() == 0 && ok;
        delete process;
    };
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("%1/clip %2.mp4").arg(folder).arg(i, 3, 10, QLatin1Char('0'));
        auto* process = new QProcess;
        process->start(QStringLiteral("ffmpeg"),
            { "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                QStringLiteral("testsrc2=size=640x360:rate=25,hue=h=%1").arg(i * 3.6), "-f", "lavfi", "-i",
                "sine=frequency=440", "-t", "5", "-c:v", "libx264", "-preset", "veryfast", "-g", "50", "-pix_fmt",
                "yuv420p", "-c:a", "aac", path });
        running.append(process);
        clips.append(path);
        if (running.size() == 8)
            finishOne();
    }
    while (!running.isEmpty())
        finishOne();
    return ok ? clips : QStringList();
}

// Runs a program to its end; false unless it exited with 0. Its standard output
// goes to the output when given.
inline bool ZRBenchRun(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// What ffprobe and ffmpeg do for a clip where the application's movie services
// learn its duration and take one frame: ffprobe for the duration and size, then
// ffmpeg for the frame at the fraction of the duration, written into the folder.
inline bool ZRBenchProbeAndGrab(const QString& clip, double fraction, const QString& frame)
{
    QByteArray output;
    if (!ZRBenchRun(QStringLiteral("ffprobe"),
            { "-v", "error", "-select_streams", "v:0", "-show_entries", "stream=width,height:format=duration", "-of",
                "default=noprint_wrappers=1", clip },
            &output))
        return false;
    double duration = 0;
    for (const QByteArray& line : output.split('\n'))
        if (line.startsWith("duration="))
            duration = line.mid(9).toDouble();
    return ZRBenchRun(QStringLiteral("ffmpeg"),
        { "-nostdin", "-v", "error", "-y", "-ss", QString::number(duration * fraction, 'f', 3), "-i", clip, "-frames:v",
            "1", frame });
}

// The peer programs' benchmark beside a movie benchmark: ffprobe and ffmpeg for
// each clip (ZRBenchProbeAndGrab), the frames written into the folder; the seconds
// of one pass go to *seconds and "ms per movie" to the counters.
inline void ZRBenchProbeAndGrabClips(
    benchmark::State& state, const QStringList& clips, double fraction, const QString& folder, double* seconds)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int index = 0;
        for (const QString& clip : clips) {
            const QString frame = QStringLiteral("%1/frame %2.png").arg(folder).arg(index++);
            if (!ZRBenchProbeAndGrab(clip, fraction, frame)) {
                state.SkipWithError("ffprobe or ffmpeg failed");
                return;
            }
        }
        *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms per movie"] = *seconds * 1000 / clips.size();
}

// A 1600x1200 picture with enough detail that decoding it costs what a photo costs.
inline QImage ZRBenchPhoto(int index, QRandomGenerator& random)
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1600, 1200);
    gradient.setColorAt(0, QColor::fromHsv(index % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((index * 7) % 360, 180, 90));
    painter.fillRect(image.rect(), gradient);
    for (int n = 0; n < 400; ++n) {
        painter.setBrush(QColor::fromRgb(random.generate()));
        painter.drawEllipse(
            QPointF(random.bounded(1600), random.bounded(1200)), random.bounded(60) + 5, random.bounded(60) + 5);
    }
    return image;
}

// The listed record of the exporter with the identifier, or nil.
inline ZRDictionary ZRBenchExportComponent(const QString& identifier)
{
    const ZRDictionary list = ZRMovieConversion::availableExportComponents();
    for (const QString& name : list.allKeys())
        if (ZRExportComponentInfo::identifier(list.dictionaryForKey(name)) == identifier)
            return list.dictionaryForKey(name);
    return {};
}

// The main of a benchmark: a home of its own (so that nothing touches the user's
// settings), the application object on the offscreen platform (unless another is
// asked for), the fixtures made before timing starts, then the benchmarks, and
// what is to be done after them while the application object still lives.
inline int ZRBenchMain(
    int argc, char** argv, const std::function<void()>& prepare, const std::function<void()>& finish = {})
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    prepare();
    benchmark::RunSpecifiedBenchmarks();
    if (finish)
        finish();
    benchmark::Shutdown();
    return 0;
}
