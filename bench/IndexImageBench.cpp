// Index images of a generated 10-minute 1280x720 clip: building sheets of 100 and
// 1,000 frames (taking every frame from the movie layer), re-composing them from
// the kept frames after a change of columns, and beside them ffmpeg making the
// same sheet with its select, scale and tile filters, all in the same run. Peak
// memory is reported as the process's high-water mark after each benchmark.

#include "ZRBenchSupport.h"
#include "library/movies/ZRIndexImageSettings.h"
#include "library/movies/ZRMovieRepresentationOriginal.h"
#include "platform/values/ZRUserDefaults.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {
constexpr double kDuration = 600.0;
constexpr int kRate = 25;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString clipPath()
{
    static const QString path = [] {
        const QString target = folder().filePath(QStringLiteral("clip.mp4"));
        // A keyframe every 2 s, as encoders of ordinary movies set them.
        QProcess::execute(QStringLiteral("ffmpeg"),
            { "-v", "error", "-y", "-f", "lavfi", "-i",
                QStringLiteral("testsrc2=size=1280x720:rate=%1:duration=%2").arg(kRate).arg(kDuration), "-c:v",
                "libx264", "-preset", "veryfast", "-g", "50", "-pix_fmt", "yuv420p", target });
        return target;
    }();
    return path;
}

// The process's peak resident memory in megabytes.
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void setSettings(int frames, int columns)
{
    ZRDictionary settings = ZRIndexImageSettings::defaultSettings();
    settings.setInteger(frames, ZRIndexImageSettings::kNumberOfImages);
    settings.setInteger(columns, ZRIndexImageSettings::kMaximumColumns);
    ZRIndexImageSettings::saveIndexImageSettings(settings);
}

std::shared_ptr<ZRMovieRepresentationOriginal> newMovie()
{
    auto movie = ZRMovieRepresentationOriginal::movieRepresentationWithPath(clipPath());
    movie->setDuration(kDuration);
    return movie;
}

void BM_IndexImageBuild(benchmark::State& state)
{
    const int frames = int(state.range(0));
    setSettings(frames, 6);
    QSize size;
    for (auto _ : state) {
        auto movie = newMovie();
        const QImage sheet = movie->indexImageInstanceOnly(false, nullptr);
        size = sheet.size();
        benchmark::DoNotOptimize(sheet.constBits());
    }
    state.counters["frames"] = frames;
    state.counters["sheet_w"] = size.width();
    state.counters["sheet_h"] = size.height();
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_IndexImageBuild)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_IndexImageRecomposeAfterColumnChange(benchmark::State& state)
{
    const int frames = int(state.range(0));
    setSettings(frames, 6);
    auto movie = newMovie();
    movie->indexImageInstanceOnly(false, nullptr);
    int columns = 6;
    for (auto _ : state) {
        columns = columns == 6 ? 10 : 6;
        setSettings(frames, columns);
        const QImage sheet = movie->indexImageInstanceOnly(true, nullptr); // only from the kept frames
        if (sheet.isNull())
            state.SkipWithError("the kept frames were not used");
        benchmark::DoNotOptimize(sheet.constBits());
    }
    state.counters["frames"] = frames;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_IndexImageRecomposeAfterColumnChange)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// ffmpeg's own sheet: the frames at duration x i / (n + 1), scaled to 140 points
// wide, tiled in 6 columns with 9 points of spacing.
void BM_FFmpegTileSheet(benchmark::State& state)
{
    const int frames = int(state.range(0));
    // Frame k is picked when some i of 1 ... n has floor(total x i / (n + 1)) = k:
    // one comparison per frame instead of an expression of n terms (which ffmpeg's
    // parser cannot take for 1,000).
    const int total = int(kDuration * kRate);
    const QString crossing = QStringLiteral("floor((n+1)*%1/%2)").arg(frames + 1).arg(total);
    const QString before = QStringLiteral("floor(n*%1/%2)").arg(frames + 1).arg(total);
    const QString filter = QStringLiteral("select='gt(%1\\,%2)*lte(%1\\,%3)',scale=140:78,tile=6x%4:padding=13:margin=9")
                               .arg(crossing, before)
                               .arg(frames)
                               .arg((frames + 5) / 6);
    const QString script = folder().filePath(QStringLiteral("filter-%1.txt").arg(frames));
    QFile file(script);
    file.open(QIODevice::WriteOnly);
    file.write(filter.toUtf8());
    file.close();
    const QString output = folder().filePath(QStringLiteral("ffmpeg-%1.png").arg(frames));
    for (auto _ : state) {
        const int status = QProcess::execute(QStringLiteral("ffmpeg"),
            { "-v", "error", "-y", "-i", clipPath(), "-filter_script:v", script, "-frames:v", "1", output });
        if (status != 0)
            state.SkipWithError("ffmpeg failed");
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_FFmpegTileSheet)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
} // namespace

int main(int argc, char** argv)
{
    return ZRBenchMain(argc, argv, [] { clipPath(); });
}
