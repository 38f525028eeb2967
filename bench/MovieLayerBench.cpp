// How long it takes to learn a movie's duration and natural size and to grab one
// poster frame at 10 % of it: through the movie layer in this process, against the
// ffprobe and ffmpeg programs run once each per movie, on the same 100 clips.
//
// Run: build/bin/MovieLayerBench  (makes its clips in a temporary folder first)

#include "platform/movie/ZRPlatformMovie.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int kClipCount = 100;

QStringList clips;
QString framesFolder;
double layerSeconds = 0;
double toolSeconds = 0;

bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// 100 clips of 5 s, 640 x 360 H.264 with AAC audio, made eight at a time.
bool makeClips(const QString& folder)
{
    QList<QProcess*> running;
    bool ok = true;
    auto finishOne = [&] {
        QProcess* process = running.takeFirst();
        ok = process->waitForFinished(120000) && process->exitCode() == 0 && ok;
        delete process;
    };
    for (int i = 0; i < kClipCount; ++i) {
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
    return ok;
}

void BM_MovieLayer(benchmark::State& state)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const QString& clip : clips) {
            ZRPlatformMovie movie;
            if (!movie.openFile(clip)) {
                state.SkipWithError("cannot open a clip");
                return;
            }
            const ZRMovieTime duration = movie.duration();
            const QSizeF size = movie.naturalSize();
            const QImage poster
                = movie.frameImageAtTime(ZRMovieTime::make(duration.timeValue / 10, duration.timeScale));
            if (poster.isNull() || size.isEmpty()) {
                state.SkipWithError("no poster frame");
                return;
            }
            benchmark::DoNotOptimize(poster.constBits());
        }
        layerSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms per movie"] = layerSeconds * 1000 / clips.size();
}

void BM_FFprobeAndFFmpeg(benchmark::State& state)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int index = 0;
        for (const QString& clip : clips) {
            QByteArray output;
            if (!run(QStringLiteral("ffprobe"),
                    { "-v", "error", "-select_streams", "v:0", "-show_entries", "stream=width,height:format=duration",
                        "-of", "default=noprint_wrappers=1", clip },
                    &output)) {
                state.SkipWithError("ffprobe failed");
                return;
            }
            double duration = 0;
            for (const QByteArray& line : output.split('\n'))
                if (line.startsWith("duration="))
                    duration = line.mid(9).toDouble();
            const QString frame = QStringLiteral("%1/frame %2.png").arg(framesFolder).arg(index++);
            if (!run(QStringLiteral("ffmpeg"),
                    { "-nostdin", "-v", "error", "-y", "-ss", QString::number(duration / 10, 'f', 3), "-i", clip,
                        "-frames:v", "1", frame })) {
                state.SkipWithError("ffmpeg failed");
                return;
            }
        }
        toolSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms per movie"] = toolSeconds * 1000 / clips.size();
}

BENCHMARK(BM_MovieLayer)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FFprobeAndFFmpeg)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    framesFolder = folder.path();
    std::printf("making %d clips in %s ...\n", kClipCount, qPrintable(folder.path()));
    if (!folder.isValid() || !makeClips(folder.path())) {
        std::fprintf(stderr, "cannot make the clips with ffmpeg\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (layerSeconds > 0 && toolSeconds > 0)
        std::printf("\nduration, natural size and a poster frame at 10 %% of %lld clips:\n"
                    "  movie layer, one process:      %8.1f ms (%.2f ms per movie)\n"
                    "  ffprobe + ffmpeg per clip:     %8.1f ms (%.2f ms per movie)\n"
                    "  ratio (programs / layer):      %8.1f\n",
            qlonglong(clips.size()), layerSeconds * 1000, layerSeconds * 1000 / clips.size(), toolSeconds * 1000,
            toolSeconds * 1000 / clips.size(), toolSeconds / layerSeconds);
    return 0;
}
